// The monster step: one tick of the monster timer steps every monster once, in the order of
// their numbers, by the chase rules. Before and after its move a monster checks the player's
// cell: with the bonus in force the player sends it to the respawn cage, otherwise it catches
// the player. The window repaints the cells it leaves and enters.
#include "board/Painter.h"
#include "game/Form1.h"
#include "game/Form2.h"
#include "game/rules/MonsterStep.h"

namespace game {

void Form1::Timer3_Timer() {
    const std::size_t last = rules::lastMonsterInPlay(state);
    for (std::size_t m = 1; m <= last; ++m) {
        if (monsterStep(m)) {
            return;  // the player was caught: no later monster moves in this tick
        }
    }
}

bool Form1::monsterStep(std::size_t m) {
    board::Canvas& canvas = Picture3->canvas();
    if (rules::monsterOnPlayer(state, m) && state.bonusActive) {
        if (!sendToCage(m)) {
            return false;
        }
    }
    const rules::Spot from = rules::monsterSpot(state, m);
    board::eraseCell(canvas, from.x, from.y);
    rules::lookAround(state, m);
    const rules::Direction direction = rules::chooseDirection(state, runtime_.random());
    repaintLeftCell(from);
    const rules::Spot to = rules::moveMonster(state, m, direction);
    board::drawMonsterFigure(canvas, to.x, to.y);

    bool caught = false;
    if (rules::monsterOnPlayer(state, m) && !state.bonusActive) {
        levelLost(CaughtBy::monsterStep);
        caught = true;
    }
    if (rules::monsterOnPlayer(state, m) && state.bonusActive) {
        const float countBefore = state.monsterCount;
        if (!sendToCage(m)) {
            setWindowTitle(numberText(countBefore));
            return caught;
        }
    }
    rules::forgetWays(state);
    Timer3->setEnabled(false);
    const rules::Spot at = rules::monsterSpot(state, m);
    const std::int16_t under = state.board.valueOr(at.x, at.y, board::non);
    if (under == board::respaun) {
        board::drawRespawnPicture(canvas, at.x, at.y);
    } else if (under == board::bonus) {
        board::drawBonusPicture(canvas, at.x, at.y);
    }
    return caught;
}

// The cell a monster leaves shows again what lies on it: a cage, the bonus or food.
void Form1::repaintLeftCell(rules::Spot cell) {
    board::Canvas& canvas = Picture3->canvas();
    board::eraseCell(canvas, cell.x, cell.y);
    switch (state.board.valueOr(cell.x, cell.y, board::non)) {
        case board::respaun:
            board::drawRespawnPicture(canvas, cell.x, cell.y);
            break;
        case board::bonus:
            board::drawBonusPicture(canvas, cell.x, cell.y);
            break;
        case board::food:
            board::drawFoodPicture(canvas, cell.x, cell.y);
            break;
        default:
            break;
    }
}

// Returns whether a cage took the monster; without one it is out of play.
bool Form1::sendToCage(std::size_t m) {
    cue(*gop);
    const std::optional<rules::Spot> cage = rules::sendToCage(state, m);
    if (cage) {
        board::eraseCell(Picture3->canvas(), cage->x, cage->y);
    }
    return cage.has_value();
}

}  // namespace game
