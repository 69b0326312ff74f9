#include "board/core/Keys.h"

#include "board/core/Board.h"

#include <string_view>

namespace board {

namespace {

// The letter and digit keys by their place on the keyboard: the X11 key codes of the main
// block's rows, with the code each key has under a US layout.
int physicalKeyCode(quint32 scanCode) {
    // Each row of keys and the key code of its first key.
    constexpr struct {
        quint32 first;
        std::string_view keys;
    } rows[] = {{10, "1234567890"}, {24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
    for (const auto& row : rows) {
        if (scanCode >= row.first && scanCode - row.first < row.keys.size()) {
            return row.keys[scanCode - row.first];
        }
    }
    return 0;
}

bool isLatinLetterOrDigit(int qtKey) {
    return (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z);
}

int layoutKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace

int keyCodeFor(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode) {
    if (!isLatinLetterOrDigit(qtKey) && !modifiers.testFlag(Qt::KeypadModifier)) {
        if (const int physical = physicalKeyCode(nativeScanCode)) {
            return physical;
        }
    }
    return layoutKeyCode(qtKey, modifiers);
}

namespace {

// The codes of the keys the handlers tell apart, as the layout gives them; every other key
// gives 0, which a handler takes as "any other key".
int layoutKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        const int digit = qtKey - Qt::Key_0;
        return modifiers.testFlag(Qt::KeypadModifier) ? 96 + digit : 48 + digit;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return 65 + (qtKey - Qt::Key_A);
    }
    switch (qtKey) {
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        default:
            return 0;
    }
}

}  // namespace

std::int16_t keys::arrowDirection(int keyCode) {
    switch (keyCode) {
        case left:
            return kLeft;
        case up:
            return kUp;
        case right:
            return kRight;
        case down:
            return kDown;
        default:
            return kNoDirection;
    }
}

}  // namespace board
