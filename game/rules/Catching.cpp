/*
 * Applies the cost of being caught to the game state; loseLevel changes at most the level number
 * and leaves the board alone.
 */
#include "game/rules/Catching.h"

namespace game::rules {

Loss loseLevel(GameState& state) {
    if (state.level == 1) {
        return Loss::gameOver;
    }
    if (state.level > 1) {
        state.level = static_cast<std::int16_t>(state.level - 1);
        return Loss::levelDown;
    }
    return Loss::none;
}

void clearAfterGameOver(GameState& state) {
    // Starting at 1 leaves column 0 and row 0 as they were.
    for (int x = 1; x < board::Board::Playfield; ++x) {
        for (int y = 1; y < board::Board::Playfield; ++y) {
            state.board(x, y) = board::non;
        }
    }
}

void endBonus(GameState& state) {
    state.bonusActive = kFalse;
}

}  // namespace game::rules
