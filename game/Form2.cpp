#include "game/Form2.h"

#include "game/Art.h"
#include "game/Form1.h"

namespace game {

namespace {
board::PictureBox* store(QWidget* parent, int left, int top, int width, int height,
                         const QPixmap& picture) {
    auto* box = new board::PictureBox(parent);
    board::place(box, left, top, width, height);
    box->setPicture(picture);
    box->hide();
    return box;
}
}  // namespace

Form2::Form2(board::Runtime& runtime, Form1& game)
    : FileChooser(runtime, Layout::game, &game), game_(game) {
    setWindowFlag(Qt::Window);
    setCursor(windowCursor());
    // The stores lie outside the window's visible area.
    Picture1 = store(this, 400, 0, 25, 25, playerSprite(Facing::up));
    Picture2 = store(this, 400, 30, 25, 25, playerSprite(Facing::down));
    Picture3 = store(this, 400, 60, 25, 25, playerSprite(Facing::left));
    Picture4 = store(this, 400, 90, 25, 25, playerSprite(Facing::right));
    normal = store(this, 400, 120, 33, 73, QPixmap());
    up = store(this, 440, 120, 97, 41, QPixmap());
    const QColor cream(255, 255, 192);
    Command1->setIcon(QIcon(chooserFace(QStringLiteral("показать"), cream, QSize(181, 37))));
    Command1->setIconSize(QSize(181, 37));
    Command1->setToolTip(QStringLiteral("Показать выбранную карту на поле"));
    Command2->setIcon(
        QIcon(chooserFace(QStringLiteral("играть"), QColor(255, 224, 192), QSize(181, 37))));
    Command2->setIconSize(QSize(181, 37));
    Command2->setToolTip(QStringLiteral("Играть на показанной карте"));
}

// The board is cleared by the map-start timer once the chosen file has read well, so a name
// that cannot be read leaves the shown map in place.
void Form2::Command1_Click() {
    game_.showChosenMap();
}

void Form2::Command2_Click() {
    // Hidden first, so the board can take the keys.
    hide();
    game_.playChosenMap();
}

}  // namespace game

namespace game {

void Form2::Form_Unload() {
    game_.mapSelectionClosed();
}

}  // namespace game
