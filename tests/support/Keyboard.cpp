#include "Keyboard.h"

#include <QTest>
#include <vector>

namespace testing_support {

Qt::KeyboardModifier Keyboard::modifierOf(Qt::Key key) {
    switch (key) {
        case Qt::Key_Control:
            return Qt::ControlModifier;
        case Qt::Key_Shift:
            return Qt::ShiftModifier;
        case Qt::Key_Alt:
            return Qt::AltModifier;
        case Qt::Key_Meta:
            return Qt::MetaModifier;
        case Qt::Key_AltGr:
            return Qt::GroupSwitchModifier;
        default:
            return Qt::NoModifier;
    }
}

namespace {

// The text a key types: a letter or a digit, as the layout and Shift give it; none with Ctrl,
// Alt or Meta held.
QString textOf(Qt::Key key, Qt::KeyboardModifiers held) {
    if (held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return {};
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar letter(u'a' + (key - Qt::Key_A));
        return held & Qt::ShiftModifier ? letter.toUpper() : letter;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(held & Qt::ShiftModifier)) {
        return QChar(u'0' + (key - Qt::Key_0));
    }
    return {};
}

// One event as the window system delivers it, without the modifier presses QTest adds.
void deliver(QWindow* window, bool press, Qt::Key key, Qt::KeyboardModifiers held, bool repeat) {
    QTest::simulateEvent(window, press, key, held, textOf(key, held), repeat);
}

}  // namespace

void Keyboard::holdDown(Qt::Key modifier, int modifierMs) {
    // A modifier pressed reports itself as held only from its release on.
    deliver(window_(), true, modifier, held_, false);
    held_ |= modifierOf(modifier);
    advance_(modifierMs);
}

void Keyboard::letGo(Qt::Key modifier, int afterMs) {
    advance_(afterMs);
    deliver(window_(), false, modifier, held_, false);
    held_ &= ~modifierOf(modifier);
}

void Keyboard::type(Qt::Key key, std::initializer_list<Qt::Key> modifiers, int holdMs,
                    int modifierMs) {
    for (const Qt::Key modifier : modifiers) {
        holdDown(modifier, modifierMs);
    }
    deliver(window_(), true, key, held_, false);
    const bool repeats = modifierOf(key) == Qt::NoModifier;
    int heldFor = 0;
    for (int next = kRepeatDelayMs; repeats && next < holdMs; next += kRepeatMs) {
        advance_(next - heldFor);
        heldFor = next;
        // Auto-repeat: a release and a press, both marked as repeats.
        deliver(window_(), false, key, held_, true);
        deliver(window_(), true, key, held_, true);
    }
    advance_(holdMs - heldFor);
    deliver(window_(), false, key, held_ | modifierOf(key), false);
    for (auto modifier = std::rbegin(modifiers); modifier != std::rend(modifiers); ++modifier) {
        letGo(*modifier, modifierMs / 4);
    }
}

void doubleClick(QWidget* widget, QPoint at, Qt::MouseButton button) {
    QTest::mousePress(widget, button, {}, at);
    QTest::mouseRelease(widget, button, {}, at);
    QTest::mouseDClick(widget, button, {}, at);
    QTest::mouseRelease(widget, button, {}, at);
}

}  // namespace testing_support
