// The menu's buttons and the board's keys, forwarded to the play; the options window, and the
// menu's order of buttons for Tab.
#include <algorithm>
#include <iterator>

#include <QGuiApplication>

#include "game/Form1.h"
#include "game/Form2.h"
#include "game/Form3.h"

namespace game {

void Form1::Command1_Click() {
    play_->startLevel();
}

void Form1::Command3_Click() {
    play_->continueSaved();
}

void Form1::Command5_Click() {
    play_->saveGame();
}

void Form1::Command4_Click() {
    play_->selectMap();
}

void Form1::Command7_Click() {
    play_->menuButton();
}

void Form1::Picture3_KeyDown(int keyCode) {
    play_->keyDown(keyCode);
}

void Form1::App_Deactivate() {
    play_->focusLost();
}

void Form1::deactivateTimer_Timer() {
    deactivateTimer->setEnabled(false);
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
        App_Deactivate();
    }
}

void Form1::Command6_Click() {
    runtime_.end();
}

void Form1::showChosenMap(const QString& name) {
    play_->showChosenMap(name);
}

void Form1::playChosenMap() {
    play_->playChosenMap();
}

void Form1::chooseGrade(int grade) {
    play_->chooseGrade(grade);
}

void Form1::moveSpeedBar(int value) {
    play_->moveSpeedBar(value);
}

void Form1::optionsDiscarded() {
    play_->discardOptions();
    returnFromOptions();
}

bool Form1::focusNextPrevChild(bool next) {
    if (!play_->inMenu()) {
        return true;
    }
    QWidget* const menu[] = {Command1, Command3, Command5, Command6, Command4, Command2};
    const int count = static_cast<int>(std::size(menu));
    const auto at = std::find(std::begin(menu), std::end(menu), focusWidget());
    int index = next ? 0 : count - 1;
    if (at != std::end(menu)) {
        index = (static_cast<int>(at - std::begin(menu)) + (next ? 1 : count - 1)) % count;
    }
    menu[index]->setFocus(Qt::TabFocusReason);
    return true;
}

}  // namespace game
