#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace board {

// The four directions, as the game's heading and the editor's cursor direction hold them;
// 0 is none.
constexpr std::int16_t kNoDirection = 0;
constexpr std::int16_t kLeft = 10;
constexpr std::int16_t kUp = 11;
constexpr std::int16_t kRight = 12;
constexpr std::int16_t kDown = 13;

// The eight cell codes. Only `wall` blocks the player and the monsters.
enum Cell : std::int16_t {
    non = 0,
    wall = 1,
    floor = 2,
    food = 3,
    start = 4,
    monster = 5,
    respaun = 6,
    bonus = 7,
};

// The name of a code as the editor's tool buttons spell it; empty for values outside 0..7.
std::string_view cellName(int code);

// The code a drawn board's character stands for, in the drawings of the shipped levels and
// the tests' boards: '.' non, '#' wall, ',' floor, 'o' food, 'S' start, 'M' monster,
// 'R' respaun, 'B' bonus; nothing for any other character.
std::optional<std::int16_t> cellForGlyph(char glyph);

// A cell of the board, by column and row.
struct Spot {
    int x;
    int y;
    bool operator==(const Spot&) const = default;
};

// The playfield grid: 21 by 21 signed 16-bit codes addressed as board(x, y), x the column and
// y the row, both 0..20. Columns and rows 0..19 are the playfield a map file holds; column 20
// and row 20 give the neighbour tests of the last column and row a cell to read.
class Board {
  public:
    static constexpr int Size = 21;
    static constexpr int Playfield = 20;

    // A cell outside 0..20 is a program fault, never memory: it raises a RuntimeError.
    std::int16_t& operator()(int x, int y);
    std::int16_t operator()(int x, int y) const;

    static constexpr bool contains(int x, int y) {
        return x >= 0 && x < Size && y >= 0 && y < Size;
    }
    // The code at (x, y), or `outside` when (x, y) is not on the board.
    std::int16_t valueOr(int x, int y, std::int16_t outside) const {
        return contains(x, y) ? cells_[index(x, y)] : outside;
    }

    void fill(std::int16_t code) { cells_.fill(code); }
    bool operator==(const Board&) const = default;

  private:
    static constexpr std::size_t index(int x, int y) {
        return static_cast<std::size_t>(x) * Size + static_cast<std::size_t>(y);
    }
    std::array<std::int16_t, Size * Size> cells_{};
};

// How the tile painter draws a cell of a board. A floor cell shows nothing of its own in
// either mode.
enum class PaintMode {
    overlay,  // the picture is drawn over what the cell shows
    clean,    // as overlay, but food, monster, respawn and bonus cells are erased first
};

}  // namespace board
