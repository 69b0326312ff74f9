#pragma once

#include "game/rules/GameState.h"

namespace game::rules {

// A monster caught the player: on level 1 the game is over; above it the player goes down a
// level; below it nothing is lost.
enum class Loss { none, gameOver, levelDown };
Loss loseLevel(GameState& state);

// A game over clears columns and rows 1 to 19 of the board.
void clearAfterGameOver(GameState& state);

// The bonus wears off.
void endBonus(GameState& state);

}  // namespace game::rules
