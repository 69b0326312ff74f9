#include "game/rules/PlayerStep.h"

#include <algorithm>

#include "board/core/Numbers.h"

namespace game::rules {

namespace {
struct Move {
    std::int16_t heading;
    int dx, dy;
};
// y grows downwards, so up is -1. A heading with no entry here matches nothing, and stepPlayer
// returns false.
constexpr Move kMoves[] = {{kLeft, -1, 0}, {kUp, 0, -1}, {kRight, 1, 0}, {kDown, 0, 1}};
}  // namespace

Spot playerSpot(const GameState& state) {
    return {state.playerX, state.playerY};
}

bool leavesPictureBehind(const GameState& state) {
    return state.board(state.playerX, state.playerY) == board::respaun;
}

bool stepPlayer(GameState& state) {
    for (const Move& move : kMoves) {
        if (move.heading != state.heading) {
            continue;
        }
        const int x = state.playerX + move.dx;
        const int y = state.playerY + move.dy;
        // The edge test comes first, so the wall test reads only playfield cells.
        const bool insideField =
            x >= 0 && x < board::Board::Playfield && y >= 0 && y < board::Board::Playfield;
        if (!insideField || state.board(x, y) == board::wall) {
            return false;
        }
        state.playerX = static_cast<std::int16_t>(x);
        state.playerY = static_cast<std::int16_t>(y);
        return true;
    }
    return false;
}

bool eatFood(GameState& state) {
    // A reference into the board, so the assignment below clears the real cell.
    std::int16_t& cell = state.board(state.playerX, state.playerY);
    if (cell != board::food) {
        return false;
    }
    cell = board::non;
    state.foodLeft -= 1;
    return true;
}

LevelEnd endLevelIfCleared(GameState& state) {
    // Only exactly zero ends the level; a negative count plays on. Taking 1 at a time from a whole
    // count reaches 0 exactly.
    if (state.foodLeft != 0.0f) {
        return LevelEnd::none;
    }
    if (state.lastLevel == state.level) {
        state.level = 1;
        return LevelEnd::victory;
    }
    if (state.level < state.lastLevel) {
        state.level = static_cast<std::int16_t>(state.level + 1);
        state.heading = kNoHeading;
        return LevelEnd::nextLevel;
    }
    return LevelEnd::none;
}

bool takeBonus(GameState& state) {
    std::int16_t& cell = state.board(state.playerX, state.playerY);
    if (cell != board::bonus) {
        return false;
    }
    state.bonusActive = kTrue;
    cell = board::non;
    return true;
}

Contact contactAfterStep(const GameState& state) {
    Contact contact;
    if (state.bonusActive) {
        return contact;  // the monster step resolves it on its next tick
    }
    // Index 0 is no monster, so a result of 0 means the loop below does not run.
    const std::size_t last = lastMonsterInPlay(state);
    for (std::size_t m = 1; m <= last; ++m) {
        if (state.monsterX[m] == static_cast<float>(state.playerX) &&
            state.monsterY[m] == static_cast<float>(state.playerY)) {
            if (state.level >= 1) {
                contact.caught = true;
                return contact;
            }
            ++contact.harmless;  // a level below 1 costs nothing, and the loop goes on
        }
    }
    return contact;
}

std::size_t lastMonsterInPlay(const GameState& state) {
    const auto rounded = board::fitInt16(state.monsterCount);
    // The empty test must come before the size() - 1 below, which would wrap round to a huge
    // value. With a count of 5 and arrays of size 4, the result is 3.
    if (!rounded || *rounded < 1 || state.monsterX.empty()) {
        return 0;
    }
    return std::min(static_cast<std::size_t>(*rounded), state.monsterX.size() - 1);
}

}  // namespace game::rules
