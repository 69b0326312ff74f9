#include "board/core/MapFile.h"

namespace board {

namespace {
Board readCells(ItemReader& reader, const Board& current) {
    Board cells = current;
    for (int x = 0; x < Board::Playfield; ++x) {
        for (int y = 0; y < Board::Playfield; ++y) {
            cells(x, y) = reader.nextInt16();
        }
    }
    return cells;
}
}  // namespace

MapCounts readMap(const QString& path, Board& board) {
    ItemReader reader = ItemReader::open(path);
    return readMap(reader, board);
}

MapCountItems readMapKeepingCountText(const QString& path, Board& board) {
    ItemReader reader = ItemReader::open(path);
    return readMapKeepingCountText(reader, board);
}

MapCounts readMap(ItemReader& reader, Board& board) {
    const Board cells = readCells(reader, board);
    MapCounts counts;
    counts.monsterCount = reader.nextSingle();
    counts.foodLeft = reader.nextSingle();
    board = cells;
    return counts;
}

MapCountItems readMapKeepingCountText(ItemReader& reader, Board& board) {
    const Board cells = readCells(reader, board);
    MapCountItems counts;
    counts.monsters = reader.nextText();
    counts.food = reader.nextText();
    board = cells;
    return counts;
}

std::string mapBytes(const Board& board, std::string_view monsterCountText,
                     std::string_view foodCountText) {
    ItemWriter writer;
    for (int x = 0; x < Board::Playfield; ++x) {
        for (int y = 0; y < Board::Playfield; ++y) {
            writer.number(static_cast<int>(board(x, y)));
        }
    }
    writer.text(monsterCountText);
    writer.text(foodCountText);
    return writer.bytes();
}

void writeMap(const QString& path, const Board& board, std::string_view monsterCountText,
              std::string_view foodCountText) {
    writeWholeFile(path, mapBytes(board, monsterCountText, foodCountText));
}

}  // namespace board
