#include "game/rules/LevelStart.h"

#include <algorithm>

#include "board/core/Numbers.h"

namespace game::rules {

namespace {

void applyMapCounts(GameState& state, const board::MapCounts& counts) {
    state.monsterCount = counts.monsterCount;
    state.foodLeft = counts.foodLeft;
    const int last = board::toInt16(state.monsterCount, "число монстров");
    // A count beyond the playfield's cells names monsters that could never stand on it: the
    // game steps at most as many as the board holds.
    constexpr int kMostMonsters = board::Board::Playfield * board::Board::Playfield;
    const std::size_t size =
        last < 0 ? 0 : static_cast<std::size_t>(std::min(last, kMostMonsters)) + 1;
    state.monsterX.resize(size, 0.0f);
    state.monsterY.resize(size, 0.0f);
}

void placePlayer(GameState& state) {
    for (int x = 0; x < board::Board::Size; ++x) {
        for (int y = 0; y < board::Board::Size; ++y) {
            if (state.board(x, y) == board::start) {
                state.playerX = static_cast<std::int16_t>(x);
                state.playerY = static_cast<std::int16_t>(y);
            }
        }
    }
}

void placeMonsters(GameState& state) {
    std::size_t m = 0;
    for (int x = 0; x < board::Board::Playfield; ++x) {
        for (int y = 0; y < board::Board::Playfield; ++y) {
            // m + 1 must be a valid index. With size 4, a fourth monster cell finds m at 3, and 4
            // < 4 fails.
            if (state.board(x, y) == board::monster && m + 1 < state.monsterX.size()) {
                ++m;
                state.monsterX.at(m) = static_cast<float>(x);
                state.monsterY.at(m) = static_cast<float>(y);
            }
        }
    }
}

}  // namespace

void prepareStart(GameState& state) {
    state.heading = kNoHeading;
    state.bonusActive = kFalse;
}

void startLevel(GameState& state, const board::MapCounts& counts) {
    applyMapCounts(state, counts);
    placePlayer(state);
    placeMonsters(state);
}

}  // namespace game::rules
