// The player's figure and the window icon, drawn with QtGui alone: the thumbnailer draws the
// figure without the rest of the game's windows.
#include <QPainterPath>
#include <cmath>

#include "board/gui/Palette.h"
#include "game/Art.h"
#include "game/Drawing.h"

namespace game {

using namespace drawing;

namespace {

const QColor kBoardGreen = board::qColor(board::colours::back);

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
    drawFirstSprite(painter);
    return pixmap;
}

void drawFirstSprite(QPainter& painter) {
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
}

void paintWindowIcon(QPainter& painter, double side) {
    prepare(painter);
    const double margin = side * 0.06;
    drawGlutton(painter, QRectF(margin, margin, side - 2 * margin, side - 2 * margin), 20, 70);
}

}  // namespace game
