#pragma once

#include <QCursor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace game {

// The game's built-in pictures, drawn by code: the player's sprites (25 by 25, on the board's
// dark green), the options window's grade buttons and marker, the chooser's button faces,
// the two mouse pointers and the window icon.
enum class Facing { up, down, left, right };

QPixmap playerSprite(Facing facing);
QPixmap playerFirstSprite();      // the figure before its first move, looking at the player
QPixmap gradePicture(int grade);  // 73 by 33, grades 1 to 3
QPixmap markerPicture();          // 25 by 25
QPixmap chooserFace(const QString& label, QColor background, QSize size);
QCursor windowCursor();
QCursor boardCursor();
QIcon windowIcon();
// The icon's drawing, on a square of `side` pixels: for pictures and scalable files alike.
void paintWindowIcon(QPainter& painter, double side);

}  // namespace game
