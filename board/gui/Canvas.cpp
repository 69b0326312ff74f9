#include "board/gui/Canvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace board {

namespace {

// Far enough off the surface to be clipped, near enough that pixel arithmetic cannot overflow.
constexpr double kCoordinateLimit = 1.0e6;

int toPixel(float value) {
    if (std::isnan(value)) {
        return static_cast<int>(-kCoordinateLimit);
    }
    const double clamped =
        std::clamp(static_cast<double>(value), -kCoordinateLimit, kCoordinateLimit);
    return static_cast<int>(std::nearbyint(clamped));
}

QRgb toQRgb(Colour c) {
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}

// The pixel of the minor axis for a pixel of the major axis, sampled at the pixel's centre and
// kept within the span between the ends, which differ: a level or upright line is a run.
int minorPixel(int major, int majorFrom, int majorDelta, int minorFrom, int minorTo) {
    const double t = (major + 0.5 - majorFrom) / majorDelta;
    const int minor = static_cast<int>(std::floor(minorFrom + t * (minorTo - minorFrom)));
    return std::clamp(minor, std::min(minorFrom, minorTo), std::max(minorFrom, minorTo) - 1);
}

}  // namespace

QRect devicePixelsOf(const QRect& pixels, qreal factor) {
    const auto first = [factor](int pixel) {
        return static_cast<int>(std::ceil(pixel * factor - 0.5));
    };
    return QRect(QPoint(first(pixels.left()), first(pixels.top())),
                 QPoint(first(pixels.right() + 1) - 1, first(pixels.bottom() + 1) - 1));
}

Canvas::Canvas(Colour backColour)
    : image_(Width, Height, QImage::Format_RGB32), backColour_(backColour) {
    image_.fill(toQRgb(backColour_));
    keep({Shape::Kind::fill, image_.rect(), {}, {}, toQRgb(backColour_)}, true);
}

// The square a pixel lies in, by whole division: QPoint's own division rounds.
QPoint Canvas::squareOf(QPoint pixel) {
    return {pixel.x() / kSquare, pixel.y() / kSquare};
}

std::vector<Canvas::Shape>& Canvas::filedFor(const QRect& pixels) {
    const QPoint first = squareOf(pixels.topLeft()), last = squareOf(pixels.bottomRight());
    if (first != last) {
        return spanning_;
    }
    return squares_[static_cast<std::size_t>(first.y() * kSquaresAcross + first.x())];
}

template <typename Self, typename Visit>
void Canvas::forEachFileMeeting(Self& canvas, const QRect& pixels, Visit visit) {
    const QRect on = pixels & canvas.image_.rect();
    if (on.isEmpty()) {
        return;
    }
    const QPoint first = squareOf(on.topLeft()), last = squareOf(on.bottomRight());
    for (int y = first.y(); y <= last.y(); ++y) {
        for (int x = first.x(); x <= last.x(); ++x) {
            visit(canvas.squares_[static_cast<std::size_t>(y * kSquaresAcross + x)]);
        }
    }
    visit(canvas.spanning_);
}

void Canvas::keep(const Shape& shape, bool covers) {
    const QRect pixels = shape.pixels & image_.rect();
    if (pixels.isEmpty() || shapesLost_) {
        return;
    }
    if (covers) {
        forEachFileMeeting(*this, pixels, [&](std::vector<Shape>& file) {
            shapeCount_ -=
                std::erase_if(file, [&](const Shape& old) { return pixels.contains(old.pixels); });
        });
    }
    if (shapeCount_ >= kMostShapes) {
        shapesLost_ = true;
        for (auto& square : squares_) {
            square.clear();
        }
        spanning_.clear();
        shapeCount_ = 0;
        return;
    }
    Shape kept = shape;
    kept.pixels = pixels;
    kept.order = nextOrder_++;
    filedFor(pixels).push_back(kept);
    ++shapeCount_;
}

void Canvas::drawShapes(QImage& target, qreal factor, const QRect& area) const {
    std::vector<const Shape*> meeting;
    forEachFileMeeting(*this, area, [&](const std::vector<Shape>& file) {
        for (const Shape& shape : file) {
            if (shape.pixels.intersects(area)) {
                meeting.push_back(&shape);
            }
        }
    });
    std::sort(meeting.begin(), meeting.end(),
              [](const Shape* a, const Shape* b) { return a->order < b->order; });
    QPainter painter(&target);
    const QRect shown = devicePixelsOf(area & image_.rect(), factor);
    for (const Shape* shape : meeting) {
        const QRect own = devicePixelsOf(shape->pixels, factor) & shown;
        if (shape->kind == Shape::Kind::fill) {
            painter.fillRect(own, QColor(shape->colour));
            continue;
        }
        // A stroke a pixel wide, kept within its own pixels, as the surface keeps it.
        painter.save();
        painter.setClipRect(own);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor(shape->colour), factor, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        if (shape->kind == Shape::Kind::slant) {
            painter.drawLine(QPointF(shape->from) * factor, QPointF(shape->to) * factor);
        } else {
            const qreal radius = shape->to.x() * factor;
            painter.drawEllipse(QPointF(shape->from) * factor + QPointF(factor, factor) / 2, radius,
                                radius);
        }
        painter.restore();
    }
}

void Canvas::notify(const QRect& area) {
    const QRect visible = area.intersected(image_.rect());
    if (changed_ && !visible.isEmpty()) {
        changed_(visible);
    }
}

void Canvas::plot(int x, int y, QRgb colour) {
    if (x >= 0 && x < Width && y >= 0 && y < Height) {
        reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = colour;
    }
}

void Canvas::fillRect(int left, int top, int right, int bottom, QRgb colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, Width);
    bottom = std::min(bottom, Height);
    for (int y = top; y < bottom; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::fill(row + left, row + std::max(left, right), colour);
    }
}

void Canvas::line(float x1f, float y1f, float x2f, float y2f, Colour colour) {
    const int x1 = toPixel(x1f), y1 = toPixel(y1f), x2 = toPixel(x2f), y2 = toPixel(y2f);
    const int dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) {
        return;
    }
    const QRgb c = toQRgb(colour);
    // Level and upright lines, most of every picture, are plain runs of pixels.
    if (dy == 0 || dx == 0) {
        const QRect run = dy == 0 ? QRect(std::min(x1, x2), y1, std::abs(dx), 1)
                                  : QRect(x1, std::min(y1, y2), 1, std::abs(dy));
        fillRect(run.left(), run.top(), run.left() + run.width(), run.top() + run.height(), c);
        keep({Shape::Kind::fill, run, {}, {}, c});
        notify(run);
        return;
    }
    QRect touched;
    const auto put = [&](int x, int y) {
        plot(x, y, c);
        touched |= QRect(x, y, 1, 1);
    };
    if (std::abs(dx) >= std::abs(dy)) {
        const int from = std::max(std::min(x1, x2), 0);
        const int to = std::min(std::max(x1, x2), Width);
        for (int x = from; x < to; ++x) {
            put(x, minorPixel(x, x1, dx, y1, y2));
        }
    } else {
        const int from = std::max(std::min(y1, y2), 0);
        const int to = std::min(std::max(y1, y2), Height);
        for (int y = from; y < to; ++y) {
            put(minorPixel(y, y1, dy, x1, x2), y);
        }
    }
    keep({Shape::Kind::slant, touched, {x1, y1}, {x2, y2}, c});
    notify(touched);
}

void Canvas::box(float x1f, float y1f, float x2f, float y2f, Colour colour) {
    const int left = std::min(toPixel(x1f), toPixel(x2f));
    const int right = std::max(toPixel(x1f), toPixel(x2f));
    const int top = std::min(toPixel(y1f), toPixel(y2f));
    const int bottom = std::max(toPixel(y1f), toPixel(y2f));
    if (left == right || top == bottom) {
        return;
    }
    const QRgb c = toQRgb(colour);
    fillRect(left, top, right, top + 1, c);
    fillRect(left, bottom - 1, right, bottom, c);
    fillRect(left, top, left + 1, bottom, c);
    fillRect(right - 1, top, right, bottom, c);
    keep({Shape::Kind::fill, QRect(left, top, right - left, 1), {}, {}, c});
    keep({Shape::Kind::fill, QRect(left, bottom - 1, right - left, 1), {}, {}, c});
    keep({Shape::Kind::fill, QRect(left, top, 1, bottom - top), {}, {}, c});
    keep({Shape::Kind::fill, QRect(right - 1, top, 1, bottom - top), {}, {}, c});
    notify(QRect(left, top, right - left, bottom - top));
}

void Canvas::filledBox(float x1f, float y1f, float x2f, float y2f, Colour colour) {
    const int left = std::min(toPixel(x1f), toPixel(x2f));
    const int right = std::max(toPixel(x1f), toPixel(x2f));
    const int top = std::min(toPixel(y1f), toPixel(y2f));
    const int bottom = std::max(toPixel(y1f), toPixel(y2f));
    // A box without width or height fills nothing, and the report of nothing is dropped.
    fillRect(left, top, right, bottom, toQRgb(colour));
    keep({Shape::Kind::fill,
          QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
          {},
          {},
          toQRgb(colour)},
         true);
    notify(QRect(left, top, right - left, bottom - top));
}

void Canvas::circle(float xf, float yf, float radiusf, Colour colour) {
    const int cx = toPixel(xf), cy = toPixel(yf), r = toPixel(radiusf);
    if (r < 0) {
        return;
    }
    const QRgb c = toQRgb(colour);
    // Midpoint circle: one octant computed, eight mirrored.
    int x = r, y = 0, error = 1 - r;
    while (x >= y) {
        plot(cx + x, cy + y, c);
        plot(cx + y, cy + x, c);
        plot(cx - y, cy + x, c);
        plot(cx - x, cy + y, c);
        plot(cx - x, cy - y, c);
        plot(cx - y, cy - x, c);
        plot(cx + y, cy - x, c);
        plot(cx + x, cy - y, c);
        ++y;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x) + 1;
        }
    }
    const QRect pixels(cx - r, cy - r, 2 * r + 1, 2 * r + 1);
    if (r == 0) {
        keep({Shape::Kind::fill, pixels, {}, {}, c});
    } else {
        keep({Shape::Kind::circle, pixels, {cx, cy}, {r, 0}, c});
    }
    notify(pixels);
}

void Canvas::clear() {
    image_.fill(toQRgb(backColour_));
    shapesLost_ = false;
    keep({Shape::Kind::fill, image_.rect(), {}, {}, toQRgb(backColour_)}, true);
    notify(image_.rect());
}

Colour Canvas::pixel(int x, int y) const {
    if (x < 0 || x >= Width || y < 0 || y >= Height) {
        return backColour_;
    }
    const QRgb value = image_.pixel(x, y);
    return rgb(qRed(value), qGreen(value), qBlue(value));
}

}  // namespace board
