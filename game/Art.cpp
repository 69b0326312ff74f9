#include "game/Art.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>

#include "board/Fonts.h"
#include "board/Pictures.h"
#include "game/Palette.h"

namespace game {

namespace {

const QColor kBoardGreen = palette::boardGreen;
const QColor kBody(255, 196, 40);
const QColor kBodyShade(214, 120, 16);
const QColor kOutline(90, 40, 0);
const QColor kCream = palette::cream;
const QColor kBrick = palette::brick;

// A picture of `size` filled with `fill`, at `density` device pixels to each of its own: a
// painter on it draws in its own pixels.
QPixmap blank(QSize size, QColor fill, int density = 1) {
    QPixmap pixmap(size * density);
    pixmap.setDevicePixelRatio(density);
    pixmap.fill(fill);
    return pixmap;
}

void prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
}

// The glutton: a round body with a gaping mouth toward `angle` (degrees, counter-clockwise
// from the right), an eye above the mouth.
void drawGlutton(QPainter& painter, QRectF body, double angle, double gape) {
    QRadialGradient shade(body.center() - QPointF(body.width() * 0.2, body.height() * 0.2),
                          body.width() * 0.7);
    shade.setColorAt(0, kBody.lighter(120));
    shade.setColorAt(1, kBodyShade);
    QPainterPath path;
    path.moveTo(body.center());
    path.arcTo(body, angle + gape / 2, 360 - gape);
    path.closeSubpath();
    painter.setPen(QPen(kOutline, 1.2));
    painter.setBrush(shade);
    painter.drawPath(path);
    const double unit = body.width() / 21.0;
    const double radians = (angle + 90) * 3.14159265358979 / 180.0;
    const double eyeReach = body.width() * 0.26;
    QPointF eye =
        body.center() + QPointF(std::cos(radians) * eyeReach, -std::sin(radians) * eyeReach);
    const double toward = angle * 3.14159265358979 / 180.0;
    eye += QPointF(std::cos(toward) * 2.0 * unit, -std::sin(toward) * 2.0 * unit);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(eye, 2.6 * unit, 2.6 * unit);
    painter.setBrush(Qt::black);
    painter.drawEllipse(
        eye + QPointF(std::cos(toward) * 0.8 * unit, -std::sin(toward) * 0.8 * unit), 1.3 * unit,
        1.3 * unit);
}

double angleOf(Facing facing) {
    switch (facing) {
        case Facing::up:
            return 90;
        case Facing::left:
            return 180;
        case Facing::down:
            return 270;
        case Facing::right:
            break;
    }
    return 0;
}

QPixmap labelled(QSize size, QColor top, QColor bottom, const QString& text, double points) {
    QPixmap pixmap = blank(size, kCream);
    QPainter painter(&pixmap);
    prepare(painter);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setPen(QPen(kOutline, 1.5));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 7, 7);
    painter.setFont(board::formFont(QStringLiteral("Comic Sans MS"), points, true));
    painter.setPen(QColor(60, 20, 0));
    painter.drawText(QRectF(0, 1, size.width(), size.height()), Qt::AlignCenter, text);
    painter.setPen(QColor(255, 250, 220));
    painter.drawText(QRectF(-1, 0, size.width(), size.height()), Qt::AlignCenter, text);
    return pixmap;
}

QCursor cursorFrom(const std::function<void(QPainter&)>& draw, QPoint hotSpot) {
    const QPixmap pixmap = board::drawnSquare(32, [&](QPainter& painter) {
        prepare(painter);
        draw(painter);
    });
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

}  // namespace

QPixmap playerSprite(Facing facing, int density) {
    QPixmap pixmap = blank(QSize(25, 25), kBoardGreen, density);
    QPainter painter(&pixmap);
    prepare(painter);
    drawGlutton(painter, QRectF(2, 2, 21, 21), angleOf(facing), 70);
    return pixmap;
}

QPixmap playerFirstSprite(int density) {
    QPixmap pixmap = blank(QSize(25, 25), kBoardGreen, density);
    QPainter painter(&pixmap);
    prepare(painter);
    QRadialGradient shade(QPointF(9, 9), 15);
    shade.setColorAt(0, kBody.lighter(120));
    shade.setColorAt(1, kBodyShade);
    painter.setPen(QPen(kOutline, 1.2));
    painter.setBrush(shade);
    painter.drawEllipse(QRectF(2, 2, 21, 21));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(9, 10), 2.6, 2.6);
    painter.drawEllipse(QPointF(16, 10), 2.6, 2.6);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(9.5, 10.5), 1.3, 1.3);
    painter.drawEllipse(QPointF(16.5, 10.5), 1.3, 1.3);
    painter.setPen(QPen(kOutline, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(7, 9, 11, 9), 200 * 16, 140 * 16);
    return pixmap;
}

QPixmap gradePicture(int grade) {
    static const QString names[] = {QStringLiteral("легко"), QStringLiteral("норма"),
                                    QStringLiteral("жёстко")};
    static const QColor tops[] = {QColor(120, 220, 120), QColor(250, 210, 90),
                                  QColor(240, 110, 80)};
    const int index = std::clamp(grade, 1, 3) - 1;
    return labelled(QSize(73, 33), tops[index], tops[index].darker(150), names[index], 10.5);
}

QPixmap markerPicture() {
    QPixmap pixmap = blank(QSize(25, 25), kCream);
    QPainter painter(&pixmap);
    prepare(painter);
    QPainterPath arrow;
    arrow.moveTo(21, 12.5);
    arrow.lineTo(5, 3);
    arrow.lineTo(9, 12.5);
    arrow.lineTo(5, 22);
    arrow.closeSubpath();
    painter.setPen(QPen(kOutline, 1.2));
    painter.setBrush(kBodyShade);
    painter.drawPath(arrow);
    return pixmap;
}

QPixmap chooserFace(const QString& label, QColor background, QSize size) {
    QPixmap pixmap = blank(size, background);
    QPainter painter(&pixmap);
    prepare(painter);
    painter.setPen(QPen(kBrick, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(3, 3, size.width() - 6, size.height() - 6), 6, 6);
    painter.setFont(board::formFont(QStringLiteral("Comic Sans MS"), 12, true));
    painter.setPen(kBrick);
    painter.drawText(QRectF(0, 0, size.width(), size.height()), Qt::AlignCenter, label);
    return pixmap;
}

QCursor windowCursor() {
    return cursorFrom(
        [](QPainter& painter) {
            QPainterPath arrow;
            arrow.moveTo(1, 1);
            arrow.lineTo(1, 22);
            arrow.lineTo(7, 17);
            arrow.lineTo(11, 26);
            arrow.lineTo(15, 24);
            arrow.lineTo(11, 15);
            arrow.lineTo(19, 15);
            arrow.closeSubpath();
            painter.setPen(QPen(kOutline, 1.5));
            painter.setBrush(kBody);
            painter.drawPath(arrow);
        },
        QPoint(1, 1));
}

QCursor boardCursor() {
    return cursorFrom(
        [](QPainter& painter) {
            painter.setPen(QPen(kBody, 3));
            painter.drawEllipse(QPointF(15.5, 15.5), 8, 8);
            painter.drawLine(QPointF(15.5, 2), QPointF(15.5, 10));
            painter.drawLine(QPointF(15.5, 21), QPointF(15.5, 29));
            painter.drawLine(QPointF(2, 15.5), QPointF(10, 15.5));
            painter.drawLine(QPointF(21, 15.5), QPointF(29, 15.5));
            painter.setPen(QPen(kOutline, 1));
            painter.drawEllipse(QPointF(15.5, 15.5), 9.5, 9.5);
        },
        QPoint(15, 15));
}

void paintWindowIcon(QPainter& painter, double side) {
    prepare(painter);
    const double margin = side * 0.06;
    drawGlutton(painter, QRectF(margin, margin, side - 2 * margin, side - 2 * margin), 20, 70);
}

QIcon windowIcon() {
    return board::drawnIcon(paintWindowIcon);
}

bool GamePictures::drawSpritesAt(int density) {
    if (density == spriteDensity_) {
        return false;
    }
    spriteDensity_ = density;
    facingUp = facingDown = facingLeft = facingRight = QPixmap();
    return true;
}

const GamePictures& GamePictures::withSprites() {
    if (facingUp.isNull()) {
        facingUp = playerSprite(Facing::up, spriteDensity_);
        facingDown = playerSprite(Facing::down, spriteDensity_);
        facingLeft = playerSprite(Facing::left, spriteDensity_);
        facingRight = playerSprite(Facing::right, spriteDensity_);
    }
    return *this;
}

}  // namespace game
