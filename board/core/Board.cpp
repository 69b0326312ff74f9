#include "board/core/Board.h"

#include <iterator>
#include <string>

#include "board/core/Errors.h"

namespace board {

namespace {
[[noreturn]] void outsideBoard(int x, int y) {
    throw RuntimeError("Ошибка в программе: клетка (" + std::to_string(x) + ", " +
                       std::to_string(y) + ") лежит вне поля");
}
}  // namespace

std::string_view cellName(int code) {
    static constexpr std::string_view names[] = {"non",   "wall",    "floor",   "food",
                                                 "start", "monster", "respaun", "bonus"};
    if (code < 0 || code >= static_cast<int>(std::size(names))) {
        return {};
    }
    return names[static_cast<std::size_t>(code)];
}

std::optional<std::int16_t> cellForGlyph(char glyph) {
    static constexpr std::pair<char, Cell> glyphs[] = {
        {'.', non},   {'#', wall},    {',', floor},   {'o', food},
        {'S', start}, {'M', monster}, {'R', respaun}, {'B', bonus},
    };
    for (const auto& [drawn, code] : glyphs) {
        if (drawn == glyph) {
            return code;
        }
    }
    return std::nullopt;
}

std::int16_t& Board::operator()(int x, int y) {
    if (!contains(x, y)) {
        outsideBoard(x, y);
    }
    return cells_[index(x, y)];
}

std::int16_t Board::operator()(int x, int y) const {
    if (!contains(x, y)) {
        outsideBoard(x, y);
    }
    return cells_[index(x, y)];
}

}  // namespace board
