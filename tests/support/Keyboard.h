#pragma once

#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <Qt>
#include <functional>
#include <initializer_list>

namespace testing_support {

// A person's keyboard, as the window system reports it to a window: a modifier is a key of
// its own, pressed and held before the next key, with the modifiers held so far; a key is held
// for its time on the test's clock, and one held past the repeat delay sends repeated presses
// as auto-repeat does (modifiers do not repeat); the keys are let go in the reverse order,
// each release with the modifiers still held, as X11 reports them.
class Keyboard {
  public:
    // `window` is where the keys go; `advance` moves the test's clock on by some milliseconds.
    Keyboard(std::function<QWindow*()> window, std::function<void(int ms)> advance)
        : window_(std::move(window)), advance_(std::move(advance)) {}

    static constexpr int kTypingMs = 120;    // how long a person holds a key when typing it
    static constexpr int kModifierMs = 200;  // how long a modifier is held before the key
    static constexpr int kRepeatDelayMs = 600;
    static constexpr int kRepeatMs = 40;

    // `key` pressed with `modifiers` (Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt, ...) held
    // down first, in that order, and then each let go; with whatever was held down before.
    void type(Qt::Key key, std::initializer_list<Qt::Key> modifiers = {}, int holdMs = kTypingMs,
              int modifierMs = kModifierMs);
    // A modifier pressed and held until it is let go, `modifierMs` before the next key.
    void holdDown(Qt::Key modifier, int modifierMs = kModifierMs);
    void letGo(Qt::Key modifier, int afterMs = kModifierMs / 4);

    static Qt::KeyboardModifier modifierOf(Qt::Key key);

  private:
    std::function<QWindow*()> window_;
    std::function<void(int)> advance_;
    Qt::KeyboardModifiers held_;
};

// A double click as a real pointer gives it: a press and a release, then the second press,
// which comes as the double click, and its release. Each button goes back up, so a later move
// of the pointer drags nothing.
void doubleClick(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);

}  // namespace testing_support
