#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "board/Canvas.h"
#include "board/Runtime.h"

namespace board {

// A picture box that keeps its drawings: shows a Canvas, repaints only the area a drawing
// changed, scales by a whole factor on high-density screens so pixels stay crisp, and hands
// its keys to the form as key codes. Releases that are only key repeat are dropped, so a held
// key gives repeated presses and one release.
class CanvasBox : public QWidget {
  public:
    CanvasBox(Runtime& runtime, QWidget* parent, Colour backColour = rgb(0, 128, 0));

    Canvas& canvas() { return canvas_; }
    const Canvas& canvas() const { return canvas_; }

    std::function<void(int keyCode)> onKeyDown;
    std::function<void(int keyCode)> onKeyUp;
    // Whether Ctrl, Alt, AltGr and Meta pressed on their own (and Shift pressed while one of
    // them is held) reach the handlers as keys. Where they begin shortcuts, a person holds them
    // before the shortcut's key, and they must do nothing meanwhile.
    bool modifierKeysAlone = true;

    // The whole factor the surface is drawn at on this screen.
    int pixelScale() const;
    // What the widget has repainted since the last call: for checking that a drawing
    // repaints only its own area.
    QRegion takePaintedRegion();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    QRectF surfaceRect() const;
    // Drawings mark the 25-pixel cells they touch; the marked cells are handed to the toolkit
    // as one region once the running handler has returned to the event loop.
    void markChanged(const QRect& area);
    void flushChanged();
    static constexpr int kCells = Canvas::Width / 25;
    Runtime& runtime_;
    Canvas canvas_;
    QRegion painted_;
    std::array<std::array<bool, kCells>, kCells> changed_{};
    bool flushPending_ = false;
};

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

// A button that shows only its picture, centred; pressed, it sinks by a pixel.
class PictureButton : public QAbstractButton {
  public:
    explicit PictureButton(QWidget* parent);
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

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
class DescendingScrollBar : public QScrollBar {
  public:
    DescendingScrollBar(int left, int right, QWidget* parent);
    int barValue() const { return left_ + right_ - value(); }
    void setBarValue(int shown) { setValue(left_ + right_ - shown); }

  private:
    int left_;
    int right_;
};

// Runs `handler` through the dispatch point on every click of `button`.
void onClick(QAbstractButton* button, Runtime& runtime, std::function<void()> handler);

// A picture file for a picture box or a button face. A missing or unreadable file raises a
// FileError naming it.
QPixmap loadPicture(const QString& path);
// The pictures of several files, read side by side; when some fail, the FileError is that of
// the first in the list.
std::vector<QPixmap> loadPictures(const QStringList& paths);

// Runs `then` from the event loop once `window` has painted its first frame: for work the
// first frame does not show.
void afterFirstFrame(QWidget* window, std::function<void()> then);

// The faces the windows name are replaced by installed free fonts with Cyrillic glyphs, and
// the forms' default face is set for the whole program.
void installFormFonts();
// The start-up of either program, and of the tests that drive their windows: the process's
// signals, then the fonts.
void startUp();
QFont formFont(const QString& family, double pointSize, bool bold = false, bool italic = false);

// No caption is drawn smaller than this.
constexpr double kSmallestCaptionPoints = 7.0;

// When the text is wider than the control less `margin`, takes the condensed face and then
// shrinks it, down to the smallest caption size, until the text fits: the free faces that
// replace the named ones run wider than the faces the layouts were made for.
void fitFontToWidth(QWidget* control, const QString& text, int margin = 2);

// A one-pixel line control from (x1, y1) to (x2, y2), both ends included, horizontal or
// vertical, in the default colour (black).
QWidget* makeLine(QWidget* parent, int x1, int y1, int x2, int y2);

// The same for the caption of a radio button or a frame: the room is what the style leaves
// beside the indicator, or after the title's indent.
void fitCaption(QRadioButton* button);
void fitCaption(QGroupBox* frame);

// Places a control at left, top, width, height in pixels of its parent.
void place(QWidget* control, int left, int top, int width, int height);

// Sets the background (and optionally the text) colour of a control.
void setColours(QWidget* control, QColor background, QColor text = QColor());

// A transparent square of `side` pixels with `paint` painted on it, the painting finished.
QPixmap drawnSquare(int side, const std::function<void(QPainter&)>& paint);

// A window icon drawn by `paint` at each size a desktop shows, so that none is scaled.
QIcon drawnIcon(const std::function<void(QPainter&, double side)>& paint);

}  // namespace board
