#pragma once

#include <QImage>

#include "board/core/Board.h"

namespace game {

// The most pixels a side of a thumbnail has.
constexpr int kLargestThumbnail = 512;

// A map's board as the game shows it when its level starts: every cell painted with the
// game's tiles, and the player's figure on the start cell; `side` pixels square, made smaller
// or larger smoothly from the board's 500.
QImage mapThumbnail(const board::Board& board, int side);

}  // namespace game
