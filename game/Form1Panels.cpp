// The menu's buttons and the board's keys, forwarded to the play; the options window, and the
// menu's order of buttons for Tab.
#include <algorithm>
#include <iterator>

#include <QApplication>
#include <QKeyEvent>

#include "game/Form1.h"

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
    if (QApplication::applicationState() != Qt::ApplicationActive) {
        App_Deactivate();
    }
}

void Form1::startGamepads() {
    gamepads_->start();
}

namespace {

struct KeyStroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// The key a controller's press stands for: on the board the d-pad steers as the arrows do;
// off it, it moves the ring as Tab and Shift+Tab do.
KeyStroke keyFor(PadInput input, bool steering) {
    const KeyStroke tab{Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")};
    const KeyStroke backTab{Qt::Key_Backtab, Qt::ShiftModifier, QString()};
    const auto arrow = [](Qt::Key key) { return KeyStroke{key, Qt::NoModifier, QString()}; };
    switch (input) {
        case PadInput::dpadLeft:
            return steering ? arrow(Qt::Key_Left) : backTab;
        case PadInput::dpadUp:
            return steering ? arrow(Qt::Key_Up) : backTab;
        case PadInput::dpadRight:
            return steering ? arrow(Qt::Key_Right) : tab;
        case PadInput::dpadDown:
            return steering ? arrow(Qt::Key_Down) : tab;
        case PadInput::stickLeft:
            return arrow(Qt::Key_Left);
        case PadInput::stickUp:
            return arrow(Qt::Key_Up);
        case PadInput::stickRight:
            return arrow(Qt::Key_Right);
        case PadInput::stickDown:
            return arrow(Qt::Key_Down);
        case PadInput::south:
            return {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")};
        case PadInput::east:
        case PadInput::start:
            break;
    }
    return {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")};
}

}  // namespace

// The controller's press comes as the key it stands for, to whatever has the keys: the board,
// a menu button, the options window or the chooser.
void Form1::Gamepad_Input(PadInput input) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) {
        target = QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : this;
    }
    const auto [key, modifiers, text] = keyFor(input, target == Picture3);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    // The press may have closed the window that had the keys.
    if (QWidget* now = QApplication::focusWidget(); now == target) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(target, &release);
    }
}

void Form1::Gamepad_Unplugged() {
    play_->focusLost();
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

// Unlike leaveOptions, this has the play discard the options before the game window takes the
// focus back.
void Form1::optionsDiscarded() {
    play_->discardOptions();
    returnFromOptions();
}

bool Form1::focusNextPrevChild(bool next) {
    if (!play_->inMenu()) {
        // True tells Qt the key is dealt with, though the focus has not moved.
        return true;
    }
    QWidget* const menu[] = {Command1, Command3, Command5, Command6, Command4, Command2};
    const int count = static_cast<int>(std::size(menu));
    const auto at = std::find(std::begin(menu), std::end(menu), focusWidget());
    // With the focus on none of the buttons, as when the top panel holds it, Tab starts at index 0
    // and Shift+Tab at 5.
    int index = next ? 0 : count - 1;
    if (at != std::end(menu)) {
        // Going back adds count - 1 rather than subtracting 1, so the remainder cannot be
        // negative: from 0, (0 + 5) % 6 gives 5, and forward from 5, (5 + 1) % 6 gives 0.
        index = (static_cast<int>(at - std::begin(menu)) + (next ? 1 : count - 1)) % count;
    }
    menu[index]->setFocus(Qt::TabFocusReason);
    return true;
}

}  // namespace game
