// The window as the play's view: it paints the board, places the sprite and the panels and
// shows the labels, the top panel's picture and the keys' place as the play tells it.
#include "board/gui/Fonts.h"
#include "board/gui/Painter.h"
#include "board/gui/ScaledView.h"
#include "game/Form1.h"
#include "game/Form2.h"
#include "game/Form3.h"

namespace game {

void Form1::clearBoard() {
    Picture3->canvas().clear();
}

void Form1::paintCell(const board::Board& board, int x, int y) {
    board::paintCell(Picture3->canvas(), board, x, y, board::PaintMode::overlay);
}

void Form1::eraseCell(int x, int y) {
    board::eraseCell(Picture3->canvas(), x, y);
}

void Form1::drawFigure(Figure figure, int x, int y) {
    board::Canvas& canvas = Picture3->canvas();
    switch (figure) {
        case Figure::monster:
            board::drawMonsterFigure(canvas, x, y);
            break;
        case Figure::respawn:
            board::drawRespawnPicture(canvas, x, y);
            break;
        case Figure::bonus:
            board::drawBonusPicture(canvas, x, y);
            break;
        case Figure::food:
            board::drawFoodPicture(canvas, x, y);
            break;
    }
}

void Form1::placeSprite(int x, int y) {
    Picture4->move(board::kCellPixels * x, board::kCellPixels * y);
}

void Form1::faceSprite(std::int16_t heading) {
    const GamePictures& sprites = pictures_.withSprites();
    Picture4->setPicture(heading == kLeft    ? sprites.facingLeft
                         : heading == kUp    ? sprites.facingUp
                         : heading == kRight ? sprites.facingRight
                                             : sprites.facingDown);
}

void Form1::placePanels(int top, int bottom) {
    Picture1->move(0, top);
    Picture2->move(0, bottom);
}

void Form1::showTopPicture(TopPicture picture) {
    Picture1->setPicture(picture == TopPicture::level ? pictures_.up : pictures_.normal);
}

// Until the first frame there is no counter: it is told when it is made.
void Form1::showFoodLeft(const QString& text) {
    if (Text1 != nullptr) {
        board::tellShownChange(Text1);
        Text1->setText(text);
    }
}

// The level label, in a size that fits however many digits it has.
void Form1::showLevel(const QString& text) {
    board::tellShownChange(number);
    if (!text.isEmpty()) {
        number->setFont(board::formFont(QStringLiteral("Tahoma"), 36, true));
        board::fitFontToWidth(number, text, 4);
    }
    number->setText(text);
}

// The bonus mark stands on the strip while the bonus lasts, and beyond the window's edge
// otherwise.
void Form1::showBonus(bool inForce) {
    Label1->move(inForce ? 504 : 700, Label1->y());
}

void Form1::showTitle(const QString& text) {
    setWindowTitle(text);
}

void Form1::giveKeysTo(KeysTo where) {
    (where == KeysTo::board ? static_cast<QWidget*>(Picture3) : Picture1)->setFocus();
}

void Form1::refreshChooser() {
    if (form2Exists()) {
        form2().refreshList();
    }
}

// The options window is made when it is first opened, and shows the play's options from then
// on: one not made yet has nothing to bring up to date. Made at start-up, it would draw its
// captioned pictures, and load their fonts, before the first frame that never shows them.
void Form1::showOptions(int speedBar, int grade) {
    if (form3Exists()) {
        form3().showOptions(speedBar, grade);
    }
}

}  // namespace game
