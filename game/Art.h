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

// The game's pictures, kept for the life of the window: the panel images of the top panel
// (the title and the level's), loaded at start-up, and the player's sprite for each way it
// faces, drawn when first needed (none shows in the menu). The chooser's picture stores show
// them, however often it is made again.
struct GamePictures {
    QPixmap normal;  // "wall.jpg"
    QPixmap up;      // "level n.jpg"
    QPixmap facingUp, facingDown, facingLeft, facingRight;
    // The sprites, drawn the first time.
    const GamePictures& withSprites();
};

}  // namespace game
