#include "board/Board.h"

#include <string>

#include "board/Errors.h"

namespace board {

namespace {
[[noreturn]] void outsideBoard(int x, int y) {
    throw RuntimeError("Ошибка в программе: клетка (" + std::to_string(x) + ", " +
                       std::to_string(y) + ") лежит вне поля");
}
}  // namespace

std::string_view cellName(int code) {
    static constexpr std::array<std::string_view, 8> names = {
        "non", "wall", "floor", "food", "start", "monster", "respaun", "bonus"};
    if (code < 0 || code >= static_cast<int>(names.size())) {
        return {};
    }
    return names[static_cast<std::size_t>(code)];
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
