// The player step: one tick of the player timer moves the player one cell along its heading,
// eats, may end the level, re-arms the monster timer and checks for a monster on its cell.
#include "board/Painter.h"
#include "game/Form1.h"
#include "game/Form2.h"

namespace game {

namespace {
struct Move {
    std::int16_t heading;
    int dx, dy;
};
constexpr Move kMoves[] = {{kLeft, -1, 0}, {kUp, 0, -1}, {kRight, 1, 0}, {kDown, 0, 1}};
}  // namespace

void Form1::placeSprite() {
    Picture4->move(board::kCellPixels * state.playerX, board::kCellPixels * state.playerY);
}

void Form1::movePlayer() {
    for (const Move& move : kMoves) {
        if (move.heading != state.heading) {
            continue;
        }
        const int x = state.playerX + move.dx;
        const int y = state.playerY + move.dy;
        // The edge test comes first, so the wall test reads only playfield cells.
        const bool insideField =
            x >= 0 && x < board::Board::Playfield && y >= 0 && y < board::Board::Playfield;
        if (insideField && state.board(x, y) != board::wall) {
            state.playerX = static_cast<std::int16_t>(x);
            state.playerY = static_cast<std::int16_t>(y);
            const GamePictures& sprites = pictures_.withSprites();
            Picture4->setPicture(move.heading == kLeft    ? sprites.facingLeft
                                 : move.heading == kUp    ? sprites.facingUp
                                 : move.heading == kRight ? sprites.facingRight
                                                          : sprites.facingDown);
        }
        return;
    }
}

// Returns whether the level ended (victory or next level).
bool Form1::endLevelIfCleared() {
    if (state.foodLeft != 0.0f) {
        return false;
    }
    if (state.lastLevel == state.level) {
        state.level = 1;
        cue(*win);
        runtime_.messageBox(QStringLiteral(" победа!!! "));
        Picture1->setFocus();
        showLevel();
        Picture1->setPicture(pictures_.normal);
        menuToggle();
        stopPlay();
        return true;
    }
    if (state.level < state.lastLevel) {
        stopPlay();
        cue(*win);
        state.level = static_cast<std::int16_t>(state.level + 1);
        Picture1->setFocus();
        showLevel();
        Picture1->setPicture(pictures_.up);
        menuToggle();
        state.heading = kNoHeading;
        Timer1->setEnabled(true);
        return true;
    }
    return false;  // a level beyond the last: play goes on
}

void Form1::takeBonus() {
    Timer3->setEnabled(false);
    cue(*bonus1);
    state.bonusActive = kTrue;
    Timer4->setEnabled(true);
    Label1->move(504, Label1->y());
    state.board(state.playerX, state.playerY) = board::non;
}

// A monster caught the player. The player step and the monster step do the same, but for
// two things: the monster step shows the level in the label first, where the player step's
// game over leaves the label empty; and the monster step's game over puts the title panel
// up before its box, the player step's after it.
void Form1::levelLost(CaughtBy cause) {
    cue(*eat);
    const bool monsterStep = cause == CaughtBy::monsterStep;
    if (monsterStep) {
        showLevel();
    }
    if (state.level == 1) {
        state.level = 1;
        Picture1->setFocus();
        menuToggle();
        stopPlay();
        if (monsterStep) {
            Picture1->setPicture(pictures_.normal);
        } else {
            number->setText(QString());
        }
        runtime_.messageBox(QStringLiteral("gameover"));
        cue(*gameover);
        Picture1->setPicture(pictures_.normal);
        clearAfterGameOver();
    } else if (state.level > 1) {
        state.level = static_cast<std::int16_t>(state.level - 1);
        Picture1->setFocus();
        menuToggle();
        showLevel();
        Picture1->setPicture(pictures_.up);
        stopPlay();
    }
}

void Form1::clearAfterGameOver() {
    for (int x = 1; x < board::Board::Playfield; ++x) {
        for (int y = 1; y < board::Board::Playfield; ++y) {
            state.board(x, y) = board::non;
        }
    }
}

void Form1::checkContact() {
    if (state.bonusActive) {
        return;  // the monster step resolves it on its next tick
    }
    const std::size_t last = lastMonsterInPlay();
    for (std::size_t m = 1; m <= last; ++m) {
        if (state.monsterX[m] == static_cast<float>(state.playerX) &&
            state.monsterY[m] == static_cast<float>(state.playerY)) {
            if (state.level >= 1) {
                levelLost(CaughtBy::playerStep);
                return;
            }
            cue(*eat);  // a level below 1 costs nothing, and the loop goes on
        }
    }
}

void Form1::Timer2_Timer() {
    if (state.board(state.playerX, state.playerY) != board::respaun) {
        board::eraseCell(Picture3->canvas(), state.playerX, state.playerY);
    }
    movePlayer();
    placeSprite();
    if (state.board(state.playerX, state.playerY) == board::food) {
        state.board(state.playerX, state.playerY) = board::non;
        board::eraseCell(Picture3->canvas(), state.playerX, state.playerY);
        state.foodLeft -= 1;
    }
    if (const QString counter = numberText(state.foodLeft); Text1->text() != counter) {
        Text1->setText(counter);  // the same text again would only cost a repaint
    }
    const bool levelEnded = endLevelIfCleared();
    if (state.board(state.playerX, state.playerY) == board::bonus) {
        takeBonus();
    }
    if (levelEnded) {
        // The level is won: a monster reaching the player in this same step is too late.
        return;
    }
    Timer3->setEnabled(true);
    checkContact();
}

}  // namespace game
