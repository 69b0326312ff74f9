// The monster step: one tick of the monster timer steps every monster once, in the order of
// their numbers. A monster closes in on the player along the axis on which the player is
// farther away, along the other axis when that way is walled off, and walks at random when
// neither works. Before and after its move it checks the player's cell: with the bonus in force
// the player sends it to the respawn cage, otherwise it catches the player.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "board/Painter.h"
#include "game/Form1.h"
#include "game/Form2.h"

namespace game {

namespace {

// A monster's directions in the order the random walk tries them.
enum Direction { right, left, down, up, stay };
constexpr int kDirections = 4;
constexpr int kStepX[] = {1, -1, 0, 0};
constexpr int kStepY[] = {0, 0, 1, -1};

// Enough draws that a monster with an open way takes it, short of hanging the program on a
// random source that never names it.
constexpr int kMostDraws = 1000;

int cellOf(float position) {
    return static_cast<int>(std::nearbyint(position));
}

}  // namespace

// A neighbour off the board reads as a wall, so no monster ever leaves the board.
float Form1::freeFlag(int x, int y) const {
    return state.board.valueOr(x, y, board::wall) != board::wall ? 1.0f : 0.0f;
}

void Form1::Timer3_Timer() {
    const std::size_t last = lastMonsterInPlay();
    for (std::size_t m = 1; m <= last; ++m) {
        if (monsterStep(m)) {
            return;  // the player was caught: no later monster moves in this tick
        }
    }
}

bool Form1::monsterStep(std::size_t m) {
    float& x = state.monsterX[m];
    float& y = state.monsterY[m];
    const auto onPlayer = [&] {
        return x == static_cast<float>(state.playerX) && y == static_cast<float>(state.playerY);
    };
    board::Canvas& canvas = Picture3->canvas();

    if (onPlayer() && state.bonusActive) {
        cue(*gop);
        if (!sendToRespawn(m)) {
            return false;
        }
    }
    board::eraseCell(canvas, cellOf(x), cellOf(y));
    const int cx = cellOf(x), cy = cellOf(y);
    state.rightFree = freeFlag(cx + 1, cy);
    state.leftFree = freeFlag(cx - 1, cy);
    state.downFree = freeFlag(cx, cy + 1);
    state.upFree = freeFlag(cx, cy - 1);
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

    moveMonster(m, chooseDirection());

    bool caught = false;
    if (onPlayer() && !state.bonusActive) {
        levelLost(CaughtBy::monsterStep);
        caught = true;
    }
    if (onPlayer() && state.bonusActive) {
        cue(*gop);
        const float countBefore = state.monsterCount;
        if (!sendToRespawn(m)) {
            setWindowTitle(numberText(countBefore));
            return caught;
        }
    }
    state.rightFree = state.leftFree = state.downFree = state.upFree = 0.0f;
    Timer3->setEnabled(false);
    const std::int16_t under = state.board.valueOr(cellOf(x), cellOf(y), board::non);
    if (under == board::respaun) {
        board::drawRespawnPicture(canvas, cellOf(x), cellOf(y));
    } else if (under == board::bonus) {
        board::drawBonusPicture(canvas, cellOf(x), cellOf(y));
    }
    return caught;
}

int Form1::chooseDirection() {
    const GameState& s = state;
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
        if (rule.chaseDir == rule.sign && rule.free == 1.0f && rule.distances) {
            return rule.move;
        }
    }
    return randomWalk();
}

// Each attempt reseeds and draws once; r names the first direction tried, and the walk goes on
// through the fixed order without wrapping round. Walled in on all four sides, the monster
// stays where it is.
int Form1::randomWalk() {
    const float free[kDirections] = {state.rightFree, state.leftFree, state.downFree, state.upFree};
    if (std::none_of(std::begin(free), std::end(free), [](float f) { return f == 1.0f; })) {
        return stay;
    }
    for (int attempt = 0; attempt < kMostDraws; ++attempt) {
        runtime_.random().reseedFromClock();
        const float r = std::floor(runtime_.random().next() * 4) + 1;
        for (int d = std::max(0, static_cast<int>(r) - 1); d < kDirections; ++d) {
            if (free[d] == 1.0f) {
                return d;
            }
        }
    }
    return stay;
}

void Form1::moveMonster(std::size_t m, int direction) {
    float& x = state.monsterX[m];
    float& y = state.monsterY[m];
    board::Canvas& canvas = Picture3->canvas();
    const int cx = cellOf(x), cy = cellOf(y);
    board::eraseCell(canvas, cx, cy);
    switch (state.board.valueOr(cx, cy, board::non)) {
        case board::respaun:
            board::drawRespawnPicture(canvas, cx, cy);
            break;
        case board::bonus:
            board::drawBonusPicture(canvas, cx, cy);
            break;
        case board::food:
            board::drawFoodPicture(canvas, cx, cy);
            break;
        default:
            break;
    }
    if (direction != stay) {
        x += static_cast<float>(kStepX[direction]);
        y += static_cast<float>(kStepY[direction]);
    }
    board::drawMonsterFigure(canvas, cellOf(x), cellOf(y));
}

// Returns whether a cage took the monster; without one it is taken out of play.
bool Form1::sendToRespawn(std::size_t m) {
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
        board::eraseCell(Picture3->canvas(), state.respawnX, state.respawnY);
        return true;
    }
    state.monsterX[m] = 1.0f;
    state.monsterY[m] = 1.0f;
    state.monsterCount -= 1;
    return false;
}

}  // namespace game
