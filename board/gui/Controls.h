#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <functional>

#include "board/core/Runtime.h"

namespace board {

// A picture box: an optional picture at its top-left corner over a background colour, and
// room for child controls.
class PictureBox : public QWidget {
  public:
    explicit PictureBox(QWidget* parent, QColor background = QColor());
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap picture_;
    QColor background_;
};

// A button that shows only its picture, centred; pressed, it sinks by a pixel. With the
// keyboard's focus it shows a ring that stands out on any picture, and Return, Enter or Space
// press it.
class PictureButton : public QAbstractButton {
  public:
    explicit PictureButton(QWidget* parent);
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPixmap picture_;
};

// A push button whose caption wraps onto several lines when the button is too narrow for it.
class WrappingButton : public QPushButton {
  public:
    WrappingButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A horizontal scroll bar whose value runs down from `left` at its left end to `right` at its
// right end (left > right). An arrow click or a track click moves it by one toward the side
// clicked, and the thumb follows. (The toolkit's inverted bar moves the thumb away instead.)
// The ring that shows where the keys go, drawn inside `area`: yellow on black, seen on the
// light panels and the dark ones, on every control that takes the keys.
void drawFocusRing(QPainter& painter, const QRect& area);

// A horizontal scroll bar whose value falls from left to right. It takes the keys as a slider
// does: the arrows move it by a step, Page Up (right) and Page Down (left) by a page, Home and
// End to its ends.
class DescendingScrollBar : public QScrollBar {
  public:
    DescendingScrollBar(int left, int right, QWidget* parent);
    int barValue() const { return left_ + right_ - value(); }
    void setBarValue(int shown) { setValue(left_ + right_ - shown); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    // Page Up and Page Down move the bar by a tenth of its range, as a slider's pages do; an
    // arrow or a click on the track moves it by one.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int left_;
    int right_;
};

// Runs `handler` through the dispatch point on every click of `button`.
void onClick(QAbstractButton* button, Runtime& runtime, std::function<void()> handler);

// A one-pixel line control from (x1, y1) to (x2, y2), both ends included, horizontal or
// vertical, in the default colour (black).
QWidget* makeLine(QWidget* parent, int x1, int y1, int x2, int y2);

// Places a control at left, top, width, height in pixels of its parent.
void place(QWidget* control, int left, int top, int width, int height);

// Sets the background (and optionally the text) colour of a control.
void setColours(QWidget* control, QColor background, QColor text = QColor());

}  // namespace board
