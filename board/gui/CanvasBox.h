#pragma once

#include <QRegion>
#include <QWidget>

#include "board/core/Runtime.h"
#include "board/gui/Canvas.h"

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
    // The mouse over the surface, in the Canvas's pixels: a button pressed, the pointer moved
    // with the buttons held, a button let go. Points off the surface are reported as they are,
    // outside 0 .. 499.
    using ButtonHandler = std::function<void(Qt::MouseButton button, QPoint pixel)>;
    ButtonHandler onMouseDown;
    std::function<void(Qt::MouseButtons held, QPoint pixel)> onMouseMove;
    ButtonHandler onMouseUp;
    // The pointer has left the surface.
    std::function<void()> onMouseLeave;
    // Whether Ctrl, Alt, AltGr and Meta pressed on their own (and Shift pressed while one of
    // them is held) reach the handlers as keys. Where they begin shortcuts, a person holds them
    // before the shortcut's key, and they must do nothing meanwhile.
    bool modifierKeysAlone = true;

    // A picture shown faintly over the surface at `at` (in the Canvas's pixels), above all
    // that is drawn there and no part of the Canvas: where the pointer would draw, what it
    // would draw. Shown again unchanged, it repaints nothing.
    void showOverlay(const QImage& picture, QPoint at);
    void hideOverlay();
    // The overlay's area on the Canvas, empty when none is shown.
    QRect overlayArea() const {
        return overlay_.isNull() ? QRect() : QRect(overlayAt_, overlay_.size());
    }
    static constexpr double kOverlayOpacity = 0.45;

    // The whole factor of device pixels each surface pixel at least covers on this screen.
    int pixelScale() const;
    // What the widget has repainted since the last call: for checking that a drawing
    // repaints only its own area.
    QRegion takePaintedRegion();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    // The surface fills the box at every scale: a canvas pixel's width in the box's pixels.
    double pixelWidth() const;
    // Where an area of the Canvas is shown on the widget.
    QRectF shownArea(const QRect& area) const;
    // The overlay's cells, to be shown again.
    void markOverlay();
    QPoint canvasPixel(const QPointF& position) const;
    void dispatchButton(const ButtonHandler& handler, QMouseEvent* event);
    // Drawings mark the 25-pixel cells they touch; the marked cells are handed to the toolkit
    // as one region once the running handler has returned to the event loop.
    void markChanged(const QRect& area);
    void flushChanged();
    // The surface at `factor` device pixels to each of its own, other than one: larger, drawn
    // from the shapes drawn on it; smaller, each device pixel showing the pixel under its
    // middle. Made again only where a drawing changed it, and drawn one to one, a part
    // repainted on its own shows what the whole shows: the toolkit's own scaling samples a part
    // from its own corner and, between two whole scales, lands a device pixel off. The overlay,
    // if any, at the same factor, and where it lies.
    const QImage& surfaceAt(qreal factor);
    QImage overlayAt(qreal factor, QPoint* deviceCorner) const;
    static constexpr int kCells = Canvas::Width / 25;
    Runtime& runtime_;
    Canvas canvas_;
    QRegion painted_;
    std::array<std::array<bool, kCells>, kCells> changed_{};
    bool flushPending_ = false;
    QImage overlay_;
    QPoint overlayAt_;
    QImage scaled_;        // the surface at another factor than one
    QRegion scaledStale_;  // what of it has changed since, in the surface's pixels
};

}  // namespace board
