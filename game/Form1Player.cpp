// The player step: one tick of the player timer moves the player one cell along its heading,
// eats, may end the level, re-arms the monster timer and checks for a monster on its cell.
#include "board/Painter.h"
#include "game/Form1.h"
#include "game/Form2.h"
#include "game/rules/Catching.h"
#include "game/rules/PlayerStep.h"

namespace game {

void Form1::placeSprite() {
    Picture4->move(board::kCellPixels * state.playerX, board::kCellPixels * state.playerY);
}

void Form1::faceHeading() {
    const GamePictures& sprites = pictures_.withSprites();
    Picture4->setPicture(state.heading == kLeft    ? sprites.facingLeft
                         : state.heading == kUp    ? sprites.facingUp
                         : state.heading == kRight ? sprites.facingRight
                                                   : sprites.facingDown);
}

// Returns whether the level ended (victory or next level).
bool Form1::endLevelIfCleared() {
    switch (rules::endLevelIfCleared(state)) {
        case rules::LevelEnd::victory:
            cue(*win);
            runtime_.messageBox(QStringLiteral(" победа!!! "));
            Picture1->setFocus();
            showLevel();
            Picture1->setPicture(pictures_.normal);
            menuToggle();
            stopPlay();
            return true;
        case rules::LevelEnd::nextLevel:
            stopPlay();
            cue(*win);
            Picture1->setFocus();
            showLevel();
            Picture1->setPicture(pictures_.up);
            menuToggle();
            Timer1->setEnabled(true);
            return true;
        case rules::LevelEnd::none:
            break;
    }
    return false;  // a level beyond the last: play goes on
}

void Form1::takeBonus() {
    Timer3->setEnabled(false);
    cue(*bonus1);
    Timer4->setEnabled(true);
    Label1->move(504, Label1->y());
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
    switch (rules::loseLevel(state)) {
        case rules::Loss::gameOver:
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
            rules::clearAfterGameOver(state);
            break;
        case rules::Loss::levelDown:
            Picture1->setFocus();
            menuToggle();
            showLevel();
            Picture1->setPicture(pictures_.up);
            stopPlay();
            break;
        case rules::Loss::none:
            break;
    }
}

void Form1::Timer2_Timer() {
    if (!rules::leavesPictureBehind(state)) {
        board::eraseCell(Picture3->canvas(), state.playerX, state.playerY);
    }
    if (rules::stepPlayer(state)) {
        faceHeading();
    }
    placeSprite();
    if (rules::eatFood(state)) {
        board::eraseCell(Picture3->canvas(), state.playerX, state.playerY);
    }
    if (const QString counter = numberText(state.foodLeft); Text1->text() != counter) {
        Text1->setText(counter);  // the same text again would only cost a repaint
    }
    const bool levelEnded = endLevelIfCleared();
    if (rules::takeBonus(state)) {
        takeBonus();
    }
    if (levelEnded) {
        // The level is won: a monster reaching the player in this same step is too late.
        return;
    }
    Timer3->setEnabled(true);
    const rules::Contact contact = rules::contactAfterStep(state);
    for (int i = 0; i < contact.harmless; ++i) {
        cue(*eat);
    }
    if (contact.caught) {
        levelLost(CaughtBy::playerStep);
    }
}

}  // namespace game
