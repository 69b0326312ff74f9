/*
 * Works out and applies one monster's move, using look-around fields in GameState that all
 * monsters share. lookAround fills the free flags, chase signs and distances for one monster,
 * chooseDirection reads them, moveMonster applies the result and forgetWays clears the flags.
 * chooseDirection takes no monster number, so lookAround must have run for the same monster just
 * before it. sendToCage stands apart from this chain and sets a position directly.
 */
#include "game/rules/MonsterStep.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace game::rules {

namespace {

constexpr int kDirections = 4;
// Both step tables are indexed by Direction, with y growing downwards. There is no entry for stay,
// so moveMonster must test for it before indexing.
constexpr int kStepX[] = {1, -1, 0, 0};
constexpr int kStepY[] = {0, 0, 1, -1};

// Enough draws that a monster with an open way takes it, short of hanging the program on a
// random source that never names it.
constexpr int kMostDraws = 1000;

int cellOf(float position) {
    // Under the default rounding mode halves go to the even cell: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(position));
}

float freeFlag(const GameState& state, int x, int y) {
    return state.board.valueOr(x, y, board::wall) != board::wall ? 1.0f : 0.0f;
}

Direction randomWalk(const GameState& state, board::RandomSource& random) {
    // The order must match Direction, because the index found below is cast straight to it.
    const float free[kDirections] = {state.rightFree, state.leftFree, state.downFree, state.upFree};
    if (std::none_of(std::begin(free), std::end(free), [](float f) { return f == 1.0f; })) {
        return stay;
    }
    for (int attempt = 0; attempt < kMostDraws; ++attempt) {
        random.reseedFromClock();
        // A draw of 0.6 gives floor(2.4) + 1 = 3, so the search starts at index 2, down. If down
        // and up are both walled off, the inner loop runs out and the next attempt draws again.
        const float r = std::floor(random.next() * 4) + 1;
        for (int d = std::max(0, static_cast<int>(r) - 1); d < kDirections; ++d) {
            if (free[d] == 1.0f) {
                return static_cast<Direction>(d);
            }
        }
    }
    return stay;
}

}  // namespace

Spot monsterSpot(const GameState& state, std::size_t m) {
    return {cellOf(state.monsterX[m]), cellOf(state.monsterY[m])};
}

bool monsterOnPlayer(const GameState& state, std::size_t m) {
    // Positions here are set from whole cells and change by whole steps, so exact float comparison
    // holds.
    return state.monsterX[m] == static_cast<float>(state.playerX) &&
           state.monsterY[m] == static_cast<float>(state.playerY);
}

void lookAround(GameState& state, std::size_t m) {
    const float x = state.monsterX[m], y = state.monsterY[m];
    const Spot at = monsterSpot(state, m);
    state.rightFree = freeFlag(state, at.x + 1, at.y);
    state.leftFree = freeFlag(state, at.x - 1, at.y);
    state.downFree = freeFlag(state, at.x, at.y + 1);
    state.upFree = freeFlag(state, at.x, at.y - 1);
    const float px = state.playerX, py = state.playerY;
    if (px > x) {
        state.chaseDirX = 1.0f;
    } else if (px < x) {
        state.chaseDirX = -1.0f;
    }
    if (py > y) {
        state.chaseDirY = 1.0f;
    } else if (py < y) {
        state.chaseDirY = -1.0f;
    }
    state.chaseDistX = std::fabs(px - x);
    state.chaseDistY = std::fabs(py - y);
}

void forgetWays(GameState& state) {
    state.rightFree = state.leftFree = state.downFree = state.upFree = 0.0f;
}

Direction chooseDirection(const GameState& state, board::RandomSource& random) {
    const GameState& s = state;
    // Rules are tried from the top: the first four follow the longer axis, the last four the
    // shorter one. With the player 5 to the right and 2 down, right comes first; if it is walled
    // off, the second down rule matches because 2 < 5. The distance tests are strict, so at equal
    // distances no rule matches and the random walk decides.
    const struct {
        float sign;
        float chaseDir;
        float free;
        bool distances;
        Direction move;
    } rules[] = {
        {1.0f, s.chaseDirX, s.rightFree, s.chaseDistX > s.chaseDistY, right},
        {-1.0f, s.chaseDirX, s.leftFree, s.chaseDistX > s.chaseDistY, left},
        {1.0f, s.chaseDirY, s.downFree, s.chaseDistY > s.chaseDistX, down},
        {-1.0f, s.chaseDirY, s.upFree, s.chaseDistY > s.chaseDistX, up},
        {1.0f, s.chaseDirX, s.rightFree, s.chaseDistX < s.chaseDistY, right},
        {-1.0f, s.chaseDirX, s.leftFree, s.chaseDistX < s.chaseDistY, left},
        {1.0f, s.chaseDirY, s.downFree, s.chaseDistY < s.chaseDistX, down},
        {-1.0f, s.chaseDirY, s.upFree, s.chaseDistY < s.chaseDistX, up},
    };
    for (const auto& rule : rules) {
        // On the player's own column chaseDirX still holds an earlier sign, so a monster blocked
        // vertically may sidestep that way. A sign that is still 0 matches no rule.
        if (rule.chaseDir == rule.sign && rule.free == 1.0f && rule.distances) {
            return rule.move;
        }
    }
    return randomWalk(state, random);
}

Spot moveMonster(GameState& state, std::size_t m, Direction direction) {
    if (direction != stay) {
        state.monsterX[m] += static_cast<float>(kStepX[direction]);
        state.monsterY[m] += static_cast<float>(kStepY[direction]);
    }
    return monsterSpot(state, m);
}

std::optional<Spot> sendToCage(GameState& state, std::size_t m) {
    state.respawnFound = kFalse;
    for (int x = 0; x < board::Board::Playfield; ++x) {
        for (int y = 0; y < board::Board::Playfield; ++y) {
            if (state.board(x, y) == board::respaun) {
                state.respawnFound = kTrue;
                state.respawnX = static_cast<std::int16_t>(x);
                state.respawnY = static_cast<std::int16_t>(y);
            }
        }
    }
    if (state.respawnFound) {
        state.monsterX[m] = state.respawnX;
        state.monsterY[m] = state.respawnY;
        return Spot{state.respawnX, state.respawnY};
    }
    state.monsterX[m] = 1.0f;
    state.monsterY[m] = 1.0f;
    state.monsterCount -= 1;
    return std::nullopt;
}

}  // namespace game::rules
