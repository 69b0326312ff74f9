#pragma once

#include <cstddef>

#include "game/rules/GameState.h"

namespace game::rules {

using board::Spot;

Spot playerSpot(const GameState& state);

// The player leaves a cage's picture standing behind it; any other cell is cleared.
bool leavesPictureBehind(const GameState& state);

// One cell along the heading, unless the edge of the playfield or a wall is in the way.
// Gives whether the player moved; with no heading nothing moves.
bool stepPlayer(GameState& state);

// Food under the player is eaten: the cell is cleared and one less is left.
bool eatFood(GameState& state);

// With no food left the level ends: on the last level in victory, back to level 1; below it,
// on the next level, with no heading. A level beyond the last plays on.
enum class LevelEnd { none, victory, nextLevel };
LevelEnd endLevelIfCleared(GameState& state);

// The bonus under the player is taken: the cell is cleared and the bonus is in force.
bool takeBonus(GameState& state);

// The monsters on the player's cell after its step, without the bonus: the first of them
// catches the player on level 1 and above; below level 1 each costs only its cue.
struct Contact {
    int harmless = 0;
    bool caught = false;
};
Contact contactAfterStep(const GameState& state);

// The number of the last monster a loop over the monsters visits: the monster count rounded
// half to even, read once as the loop starts, and never past the arrays.
std::size_t lastMonsterInPlay(const GameState& state);

}  // namespace game::rules
