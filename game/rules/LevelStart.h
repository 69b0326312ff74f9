#pragma once

#include "board/core/MapFile.h"
#include "game/rules/GameState.h"

namespace game::rules {

// Before a start, a continue or a chosen map: no heading, no bonus.
void prepareStart(GameState& state);

// A level begins on `state.board` with the counts its map gave: the monster arrays are sized
// to the count, keeping the positions held at the indices that remain; the player stands on
// the start cell (the last one, column by column, if there are several; the whole board,
// column and row 20 included); monsters are numbered in scan order over the playfield, and
// monster cells beyond the count are left out of play.
void startLevel(GameState& state, const board::MapCounts& counts);

}  // namespace game::rules
