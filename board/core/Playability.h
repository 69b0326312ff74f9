#pragma once

#include <QStringList>

#include "board/core/Board.h"

namespace board {

// What keeps the game from finishing a map, in the game's own terms: it needs exactly one
// start, some food, every food and bonus cell within the player's reach from the start (through
// playfield cells that are not walls), and a respawn cell wherever there are monsters, which
// the bonus sends back there. It warns too of a monster so near the start (three steps or
// fewer) that it catches the player at once. Empty when the map can be won.
QStringList playabilityProblems(const Board& board);

}  // namespace board
