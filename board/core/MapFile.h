#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "board/core/Board.h"
#include "board/core/Items.h"

namespace board {

// A map file: 402 lines. Lines 1 to 400 are the playfield's codes, column by column from
// column 0, each column from row 0 down, so cell (x, y) is line 20x + y + 1. Line 401 is the
// monster count, line 402 the food count.
// The 1-based line of cell (x, y) in a map file.
constexpr int mapLineOf(int x, int y) {
    return Board::Playfield * x + y + 1;
}

struct MapCounts {
    float monsterCount = 0;
    float foodLeft = 0;
};

// The count items as they stand in the file (the editor's count boxes may hold any text).
struct MapCountItems {
    std::string monsters;
    std::string food;
};

// Both readers take all 402 items and change the board only when every item read well: a file
// that fails leaves the board as it was. Column 20 and row 20 are never touched.
MapCounts readMap(const QString& path, Board& board);
MapCountItems readMapKeepingCountText(const QString& path, Board& board);
// The same from the bytes of a file; `path` names it in messages.
MapCounts readMap(ItemReader& reader, Board& board);
MapCountItems readMapKeepingCountText(ItemReader& reader, Board& board);

// Creates or replaces the file whole; a failed write leaves the old file as it was.
void writeMap(const QString& path, const Board& board, std::string_view monsterCountText,
              std::string_view foodCountText);

// The bytes writeMap writes.
std::string mapBytes(const Board& board, std::string_view monsterCountText,
                     std::string_view foodCountText);

}  // namespace board
