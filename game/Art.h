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

// The sprites at `density` device pixels to each of their own: drawn for the screen, or the
// scaled stage, they are as sharp as its pixels.
QPixmap playerSprite(Facing facing, int density = 1);
QPixmap playerFirstSprite(int density = 1);  // the figure before its first move, looking out
// The same figure drawn by `painter` on a 25 by 25 square of the board's green at its origin:
// with no application, where no pixmap can be made.
void drawFirstSprite(QPainter& painter);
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
    // The sprites, drawn the first time they are needed after each change of their density.
    const GamePictures& withSprites();
    // The sprites are to be drawn at `density` device pixels to each of their own (at first 1);
    // whether that is another density than before.
    bool drawSpritesAt(int density);
    int spriteDensity() const { return spriteDensity_; }

  private:
    int spriteDensity_ = 1;
};

}  // namespace game
