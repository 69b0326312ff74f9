#include "editor/KeyboardMenuBar.h"

#include <QApplication>
#include <QKeyEvent>

namespace editor {

void KeyboardMenuBar::toggleFromKeyboard() {
    if (hasFocus()) {
        setActiveAction(nullptr);
        giveKeysBack();
        return;
    }
    if (actions().isEmpty()) {
        return;
    }
    returnFocusTo_ = QApplication::focusWidget();
    setActiveAction(actions().first());
    setFocus(Qt::MenuBarFocusReason);
}

void KeyboardMenuBar::giveKeysBack() {
    if (hasFocus() && returnFocusTo_ != nullptr) {
        returnFocusTo_->setFocus(Qt::MenuBarFocusReason);
    }
}

// The toolkit's menu bar keeps the focus after an item chosen from the keyboard, or after
// Esc, when no Alt key opened it: the keys go back to where they were.
void KeyboardMenuBar::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    QMenuBar::keyPressEvent(event);
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter ||
        key == Qt::Key_Space) {
        giveKeysBack();
    }
}

void KeyboardMenuBar::focusOutEvent(QFocusEvent* event) {
    QMenuBar::focusOutEvent(event);
    returnFocusTo_ = nullptr;
}

}  // namespace editor
