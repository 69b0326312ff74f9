#pragma once

#include <QMenuBar>
#include <QPointer>

namespace editor {

// The menu bar, reached from the keyboard as well: F10 highlights its first item, the arrows
// move along it, Return or Space chooses, and Esc or F10 again goes back; either way the keys
// go back to the control that had them. Alt with an item's underlined letter chooses that item, and
// Alt alone highlights the first, as the toolkit does.
class KeyboardMenuBar : public QMenuBar {
  public:
    using QMenuBar::QMenuBar;
    void toggleFromKeyboard();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void giveKeysBack();
    QPointer<QWidget> returnFocusTo_;
};

}  // namespace editor
