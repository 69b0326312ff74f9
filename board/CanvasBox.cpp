/*
 * Shows a Canvas in a widget of fixed size and turns input into dispatched calls. Each drawing
 * arrives through the canvas's change listener, which marks cells in changed_ and queues a single
 * flushChanged; that turns the marks into a region for update, and paintEvent copies those parts
 * of the image and lays the overlay on top. Key and mouse events are translated into key codes or
 * canvas pixels and reach the form's handlers, where set, through runtime_.dispatch.
 */
#include "board/CanvasBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "board/Keys.h"

namespace board {

CanvasBox::CanvasBox(Runtime& runtime, QWidget* parent, Colour backColour)
    : QWidget(parent), runtime_(runtime), canvas_(backColour) {
    setFixedSize(Canvas::Width, Canvas::Height);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then skips erasing the background, so paintEvent has to cover every area it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_.setChangeListener([this](const QRect& area) { markChanged(area); });
}

void CanvasBox::markChanged(const QRect& area) {
    // The indices are not checked, so the area must already be cut to the surface, as notify and
    // markOverlay do. Pixels 20..30 touch cells 0 and 1; pixel 499 falls in cell 19, the last.
    const int left = area.left() / 25, right = area.right() / 25;
    const int top = area.top() / 25, bottom = area.bottom() / 25;
    for (int x = left; x <= right; ++x) {
        for (int y = top; y <= bottom; ++y) {
            changed_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = true;
        }
    }
    // While a flush is waiting, further drawings only add marks, so a handler that draws hundreds
    // of shapes queues one call.
    if (!flushPending_) {
        flushPending_ = true;
        QMetaObject::invokeMethod(
            this, [this] { flushChanged(); }, Qt::QueuedConnection);
    }
}

QRectF CanvasBox::shownArea(const QRect& area) const {
    const double unit = pixelWidth();
    return {area.x() * unit, area.y() * unit, area.width() * unit, area.height() * unit};
}

void CanvasBox::flushChanged() {
    // Cleared so that the next mark queues a new flush.
    flushPending_ = false;
    QRegion region;
    for (int y = 0; y < kCells; ++y) {
        // Runs of changed cells in a row make one rectangle each.
        for (int x = 0; x < kCells;) {
            if (!changed_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) {
                ++x;
                continue;
            }
            // Changed cells 3, 4 and 5 in row 2 give one rectangle at (75, 50), 75 wide and 25
            // high. Each mark is cleared as the run passes it.
            const int runStart = x;
            while (x < kCells &&
                   changed_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) {
                changed_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = false;
                ++x;
            }
            // toAlignedRect rounds outwards, so a cell edge that falls inside a widget pixel is
            // still repainted.
            region +=
                shownArea(QRect(runStart * 25, y * 25, (x - runStart) * 25, 25)).toAlignedRect();
        }
    }
    update(region);
}

void CanvasBox::showOverlay(const QImage& picture, QPoint at) {
    // cacheKey identifies the image data without comparing pixels: copies of one QImage match, but
    // an equal picture built anew counts as changed.
    if (!overlay_.isNull() && at == overlayAt_ && picture.cacheKey() == overlay_.cacheKey()) {
        return;
    }
    // The old overlay's area must be marked while overlay_ and overlayAt_ still describe it, or
    // its picture would stay on the screen.
    hideOverlay();
    overlay_ = picture;
    overlayAt_ = at;
    markOverlay();
}

void CanvasBox::hideOverlay() {
    if (overlay_.isNull()) {
        return;
    }
    // Marked before the picture is dropped, because overlayArea is empty afterwards.
    markOverlay();
    overlay_ = QImage();
}

void CanvasBox::markOverlay() {
    markChanged(overlayArea().intersected(canvas_.image().rect()));
}

int CanvasBox::pixelScale() const {
    // The small addition lets a ratio stored as just under 2 count as 2, while 1.5 still gives 1.
    return std::max(1, static_cast<int>(std::floor(devicePixelRatioF() + 1e-6)));
}

// The surface fills the widget at every scale, so a child placed on a cell (the sprite), a
// drawing on that cell and a click on it agree. At a whole scale each surface pixel is a
// square of whole device pixels; between two (1.25, 1.5) each is drawn as the nearest whole
// number of device pixels, never blurred.
double CanvasBox::pixelWidth() const {
    return static_cast<double>(width()) / Canvas::Width;
}

QRegion CanvasBox::takePaintedRegion() {
    QRegion region = painted_;
    painted_ = QRegion();
    return region;
}

void CanvasBox::paintEvent(QPaintEvent* event) {
    painted_ += event->region();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const double unit = pixelWidth();
    for (const QRect& area : event->region()) {
        // The widget area is taken back to canvas pixels and rounded outwards to whole ones.
        // Drawing to shownArea(source) instead of the area itself keeps those pixels on their
        // grid.
        const QRect source =
            QRectF(area.x() / unit, area.y() / unit, area.width() / unit, area.height() / unit)
                .toAlignedRect()
                .intersected(canvas_.image().rect());
        painter.drawImage(shownArea(source), canvas_.image(), source);
    }
    if (!overlay_.isNull()) {
        // Qt clips painting to the event's region, where the surface has just been redrawn, so
        // repeated paints do not build up the overlay's opacity.
        painter.setOpacity(kOverlayOpacity);
        painter.drawImage(shownArea(overlayArea()), overlay_);
    }
}

namespace {
// Ctrl, Alt, AltGr or Meta, or Shift pressed while one of those is held: a shortcut is being
// begun.
bool isShortcutModifier(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            return true;
        case Qt::Key_Shift:
            return event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        default:
            return false;
    }
}
}  // namespace

void CanvasBox::keyPressEvent(QKeyEvent* event) {
    if (!modifierKeysAlone && isShortcutModifier(*event)) {
        // Accepting the event keeps it from passing on to the parent widget.
        event->accept();
        return;
    }
    const int code = keyCodeFor(event->key(), event->modifiers(), event->nativeScanCode());
    if (onKeyDown) {
        runtime_.dispatch([this, code] { onKeyDown(code); });
    }
}

void CanvasBox::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat() || (!modifierKeysAlone && isShortcutModifier(*event))) {
        return;
    }
    const int code = keyCodeFor(event->key(), event->modifiers(), event->nativeScanCode());
    if (onKeyUp) {
        runtime_.dispatch([this, code] { onKeyUp(code); });
    }
}

QPoint CanvasBox::canvasPixel(const QPointF& position) const {
    // floor, not a plain cast, keeps points just off the left or top edge outside: -0.5 becomes
    // -1, where a cast would report pixel 0.
    return {static_cast<int>(std::floor(position.x() * Canvas::Width / width())),
            static_cast<int>(std::floor(position.y() * Canvas::Height / height()))};
}

// A press or a release, with its button and the canvas pixel under it, through the dispatch
// point.
void CanvasBox::dispatchButton(const ButtonHandler& handler, QMouseEvent* event) {
    if (handler) {
        const Qt::MouseButton button = event->button();
        const QPoint pixel = canvasPixel(event->position());
        // The closure holds copies of the handler, button and pixel, so it depends on neither the
        // event nor the reference.
        runtime_.dispatch([handler, button, pixel] { handler(button, pixel); });
    }
}

void CanvasBox::mousePressEvent(QMouseEvent* event) {
    dispatchButton(onMouseDown, event);
}

void CanvasBox::mouseMoveEvent(QMouseEvent* event) {
    // The constructor leaves mouse tracking off, so Qt sends moves only while a button is held
    // unless the owner turns tracking on.
    if (onMouseMove) {
        const Qt::MouseButtons held = event->buttons();
        const QPoint pixel = canvasPixel(event->position());
        runtime_.dispatch([this, held, pixel] { onMouseMove(held, pixel); });
    }
}

void CanvasBox::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that took the press, so the pixel may lie off the
    // surface.
    dispatchButton(onMouseUp, event);
}

void CanvasBox::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (onMouseLeave) {
        runtime_.dispatch([this] { onMouseLeave(); });
    }
}

}  // namespace board
