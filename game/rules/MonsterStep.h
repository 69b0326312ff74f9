#pragma once

#include <cstddef>
#include <optional>

#include "board/core/Random.h"
#include "game/rules/GameState.h"
#include "game/rules/PlayerStep.h"

namespace game::rules {

// A monster's moves, in the order the random walk tries them.
enum Direction { right, left, down, up, stay };

// The cell monster `m` stands on.
Spot monsterSpot(const GameState& state, std::size_t m);
bool monsterOnPlayer(const GameState& state, std::size_t m);

// Before its move a monster looks around: which of its four neighbours are free (a neighbour
// off the board reads as a wall), and where the player is. A sign is set only when the player
// is off the monster's column or row, so the last one set is kept across monsters and ticks.
void lookAround(GameState& state, std::size_t m);
// After its move it forgets the free ways.
void forgetWays(GameState& state);

// A monster closes in on the player along the axis on which the player is farther away,
// along the other axis when that way is walled off, and walks at random when neither works.
// The random walk reseeds and draws once per attempt: the draw names the first direction
// tried, and the walk goes on through the fixed order without wrapping round. It gives up
// after a thousand draws, and a monster walled in on all four sides stays.
Direction chooseDirection(const GameState& state, board::RandomSource& random);

// Monster `m` moves one cell, or stays. Gives the cell it stands on after.
Spot moveMonster(GameState& state, std::size_t m, Direction direction);

// With the bonus in force, a monster on the player's cell goes to the cage: the last respawn
// cell, column by column. Gives the cage; with none the monster is taken out of play, parked
// at (1, 1), and the monster count goes down by one.
std::optional<Spot> sendToCage(GameState& state, std::size_t m);

}  // namespace game::rules
