#include "game/Art.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <functional>

#include "board/gui/Fonts.h"
#include "board/gui/Palette.h"
#include "board/gui/Pictures.h"
#include "game/Drawing.h"

namespace game {

using namespace drawing;

namespace {

const QColor kBoardGreen = board::qColor(board::colours::back);
const QColor kCream = board::qColor(board::colours::cream);
const QColor kBrick = board::qColor(board::colours::pictureBrick);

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
    painter.setPen(board::qColor(board::colours::letteringInk));
    painter.drawText(QRectF(0, 1, size.width(), size.height()), Qt::AlignCenter, text);
    painter.setPen(board::qColor(board::colours::letteringLight));
    painter.drawText(QRectF(-1, 0, size.width(), size.height()), Qt::AlignCenter, text);
    return pixmap;
}

// The hot spot is given in the same 32 by 32 coordinates that `draw` paints in, so moving a shape
// means moving its hot spot too.
QCursor cursorFrom(const std::function<void(QPainter&)>& draw, QPoint hotSpot) {
    const QPixmap pixmap = board::drawnSquare(32, [&](QPainter& painter) {
        prepare(painter);
        draw(painter);
    });
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

}  // namespace

QPixmap gradePicture(int grade) {
    static const QString names[] = {QStringLiteral("легко"), QStringLiteral("норма"),
                                    QStringLiteral("жёстко")};
    static const QColor tops[] = {board::qColor(board::colours::gradeEasy),
                                  board::qColor(board::colours::gradeNormal),
                                  board::qColor(board::colours::gradeHard)};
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
    // This point lies inside the line between the two back corners and gives the right-pointing
    // arrow its notch.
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
    // The stroke is 2 wide and centred 3 from the edge, so the frame covers pixels 2 to 4 and
    // leaves a border of the background colour around it.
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
            // The thin dark ring lies on the outer edge of the thick one, whose stroke reaches
            // from 6.5 to 9.5 around the centre.
            painter.drawEllipse(QPointF(15.5, 15.5), 9.5, 9.5);
        },
        QPoint(15, 15));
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
