#include "board/gui/CanvasBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "board/core/Keys.h"
#include "board/gui/ScaledView.h"

namespace board {

CanvasBox::CanvasBox(Runtime& runtime, QWidget* parent, Colour backColour)
    : QWidget(parent), runtime_(runtime), canvas_(backColour) {
    setFixedSize(Canvas::Width, Canvas::Height);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_.setChangeListener([this](const QRect& area) { markChanged(area); });
}

void CanvasBox::markChanged(const QRect& area) {
    if (!scaled_.isNull()) {
        scaledStale_ += area;
    }
    const int left = area.left() / 25, right = area.right() / 25;
    const int top = area.top() / 25, bottom = area.bottom() / 25;
    for (int x = left; x <= right; ++x) {
        for (int y = top; y <= bottom; ++y) {
            changed_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = true;
        }
    }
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
    flushPending_ = false;
    QRegion region;
    for (int y = 0; y < kCells; ++y) {
        // Runs of changed cells in a row make one rectangle each.
        for (int x = 0; x < kCells;) {
            if (!changed_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) {
                ++x;
                continue;
            }
            const int runStart = x;
            while (x < kCells &&
                   changed_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) {
                changed_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = false;
                ++x;
            }
            region +=
                shownArea(QRect(runStart * 25, y * 25, (x - runStart) * 25, 25)).toAlignedRect();
        }
    }
    update(region);
    tellShownChange(this, region);
}

void CanvasBox::showOverlay(const QImage& picture, QPoint at) {
    if (!overlay_.isNull() && at == overlayAt_ && picture.cacheKey() == overlay_.cacheKey()) {
        return;
    }
    hideOverlay();
    overlay_ = picture;
    overlayAt_ = at;
    markOverlay();
}

void CanvasBox::hideOverlay() {
    if (overlay_.isNull()) {
        return;
    }
    markOverlay();
    overlay_ = QImage();
}

void CanvasBox::markOverlay() {
    markChanged(overlayArea().intersected(canvas_.image().rect()));
}

int CanvasBox::pixelScale() const {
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

namespace {

bool isWhole(qreal factor) {
    return std::abs(factor - std::round(factor)) < 1e-9;
}

// Which pixel of `length` pixels each of the device pixels from `first` to `last` shows, at
// `factor` device pixels to a pixel: the one under its middle.
std::vector<int> pixelsUnder(int first, int last, qreal factor, int length) {
    std::vector<int> pixels;
    for (int device = first; device <= last; ++device) {
        pixels.push_back(
            std::clamp(static_cast<int>(std::floor((device + 0.5) / factor)), 0, length - 1));
    }
    return pixels;
}

// The device pixels of `area` on `to`, whose corner is device pixel `toCorner`, each from the
// pixel of `from` under its middle; `from`'s corner is pixel `fromCorner` of the surface.
void scaleInto(QImage& to, QPoint toCorner, const QRect& area, const QImage& from,
               QPoint fromCorner, qreal factor) {
    const QRect inside = area & to.rect().translated(toCorner);
    if (inside.isEmpty()) {
        return;
    }
    const QRect pixels(fromCorner, from.size());
    const std::vector<int> columns =
        pixelsUnder(inside.left(), inside.right(), factor, pixels.right() + 1);
    const std::vector<int> rows =
        pixelsUnder(inside.top(), inside.bottom(), factor, pixels.bottom() + 1);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const int row =
            std::max(0, rows[static_cast<std::size_t>(y - inside.top())] - pixels.top());
        const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(row));
        auto* out = reinterpret_cast<QRgb*>(to.scanLine(y - toCorner.y()));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const int column = columns[static_cast<std::size_t>(x - inside.left())] - pixels.left();
            out[x - toCorner.x()] = in[std::max(0, column)];
        }
    }
}

}  // namespace

const QImage& CanvasBox::surfaceAt(qreal factor) {
    const QImage& surface = canvas_.image();
    const QSize size(static_cast<int>(std::lround(surface.width() * factor)),
                     static_cast<int>(std::lround(surface.height() * factor)));
    if (scaled_.size() != size || scaled_.devicePixelRatio() != factor) {
        scaled_ = QImage(size, QImage::Format_RGB32);
        scaledStale_ = surface.rect();
    }
    // Drawn in its own device pixels; shown at the factor.
    scaled_.setDevicePixelRatio(1);
    // Larger, the surface is drawn from its shapes; smaller, each device pixel shows the pixel
    // under its middle.
    const bool fromShapes = factor > 1 && canvas_.keepsItsShapes();
    for (const QRect& area : scaledStale_) {
        if (fromShapes) {
            canvas_.drawShapes(scaled_, factor, area);
        } else {
            scaleInto(scaled_, QPoint(), devicePixelsOf(area, factor), surface, QPoint(), factor);
        }
    }
    scaledStale_ = QRegion();
    scaled_.setDevicePixelRatio(factor);
    return scaled_;
}

QImage CanvasBox::overlayAt(qreal factor, QPoint* deviceCorner) const {
    const QRect area = devicePixelsOf(overlayArea(), factor);
    QImage shown(area.size(), QImage::Format_ARGB32);
    const QImage picture = overlay_.convertToFormat(QImage::Format_ARGB32);
    scaleInto(shown, area.topLeft(), area, picture, overlayAt_, factor);
    shown.setDevicePixelRatio(factor);
    *deviceCorner = area.topLeft();
    return shown;
}

void CanvasBox::paintEvent(QPaintEvent* event) {
    painted_ += event->region();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const qreal factor = painter.deviceTransform().m11();
    if (std::abs(factor - 1) < 1e-9) {
        painter.drawImage(shownArea(canvas_.image().rect()), canvas_.image());
    } else {
        painter.drawImage(QPointF(), surfaceAt(factor));
    }
    if (overlay_.isNull()) {
        return;
    }
    painter.setOpacity(kOverlayOpacity);
    if (isWhole(factor)) {
        painter.drawImage(shownArea(overlayArea()), overlay_);
    } else {
        QPoint corner;
        const QImage shown = overlayAt(factor, &corner);
        painter.drawImage(QPointF(corner) / factor, shown);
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
    return {static_cast<int>(std::floor(position.x() * Canvas::Width / width())),
            static_cast<int>(std::floor(position.y() * Canvas::Height / height()))};
}

// A press or a release, with its button and the canvas pixel under it, through the dispatch
// point.
void CanvasBox::dispatchButton(const ButtonHandler& handler, QMouseEvent* event) {
    if (handler) {
        const Qt::MouseButton button = event->button();
        const QPoint pixel = canvasPixel(event->position());
        runtime_.dispatch([handler, button, pixel] { handler(button, pixel); });
    }
}

void CanvasBox::mousePressEvent(QMouseEvent* event) {
    dispatchButton(onMouseDown, event);
}

void CanvasBox::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove) {
        const Qt::MouseButtons held = event->buttons();
        const QPoint pixel = canvasPixel(event->position());
        runtime_.dispatch([this, held, pixel] { onMouseMove(held, pixel); });
    }
}

void CanvasBox::mouseReleaseEvent(QMouseEvent* event) {
    dispatchButton(onMouseUp, event);
}

void CanvasBox::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (onMouseLeave) {
        runtime_.dispatch([this] { onMouseLeave(); });
    }
}

}  // namespace board
