#include "game/Form2.h"

#include "board/gui/Controls.h"
#include "board/gui/Fonts.h"
#include "board/gui/Palette.h"
#include "game/Art.h"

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

namespace {
const QColor kBackground = board::qColor(board::colours::cream);
const QColor kPlayButton(255, 224, 192);
}  // namespace

// The game's layout, "save load": the lists and the name box on cream, the two buttons with
// picture faces.
void Form2::buildLayout() {
    setFixedFrame(QStringLiteral("save load"), 374, 306);
    board::setColours(this, kBackground);
    board::place(Dir1, 0, 0, 185, 174);
    board::place(Drive1, 0, 176, 185, 29);
    board::place(File1, 184, 0, 185, 216);
    board::place(Option1, 0, 208, 97, 25);
    Option1->setText(QStringLiteral("все файлы"));
    board::place(Option2, 96, 208, 89, 25);
    Option2->setText(QStringLiteral("*.qxm*"));
    board::fitCaption(Option1);
    board::fitCaption(Option2);
    board::place(Text1, 184, 216, 185, 33);
    Text1->setFrame(false);
    Text1->setFont(board::formFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    Text1->setText(QString::fromLatin1(kInitialName));
    board::place(Command1, 0, 256, 185, 41);
    board::place(Command2, 184, 256, 185, 41);
    for (QWidget* control :
         {static_cast<QWidget*>(Dir1), static_cast<QWidget*>(File1), static_cast<QWidget*>(Option1),
          static_cast<QWidget*>(Option2), static_cast<QWidget*>(Text1)}) {
        board::setColours(control, kBackground);
    }
    board::setColours(Command2, kPlayButton);
}

Form2::Form2(board::Runtime& runtime, ChooserHost& game, QWidget* parent)
    : FileChooser(runtime, parent), game_(game) {
    buildLayout();
    File1->onClick = [this] { runtime_.dispatch([this] { File1_Click(); }); };
    setCursor(windowCursor());
    // The stores lie outside the window's visible area and show the pictures the game holds.
    const GamePictures& pictures = game_.pictures();
    Picture1 = store(this, 400, 0, 25, 25, pictures.facingUp);
    Picture2 = store(this, 400, 30, 25, 25, pictures.facingDown);
    Picture3 = store(this, 400, 60, 25, 25, pictures.facingLeft);
    Picture4 = store(this, 400, 90, 25, 25, pictures.facingRight);
    normal = store(this, 400, 120, 33, 73, pictures.normal);
    up = store(this, 440, 120, 97, 41, pictures.up);
    const QSize face(181, 37);
    Command1->setIcon(QIcon(chooserFace(QStringLiteral("показать"), kBackground, face)));
    Command1->setIconSize(face);
    Command1->setToolTip(QStringLiteral("Показать выбранную карту на поле"));
    Command2->setIcon(QIcon(
        chooserFace(QStringLiteral("играть"), board::qColor(board::colours::playFace), face)));
    Command2->setIconSize(face);
    Command2->setToolTip(QStringLiteral("Играть на показанной карте"));
}

// The board is cleared by the map-start timer once the chosen file has read well, so a name
// that cannot be read leaves the shown map in place.
void Form2::File1_Click() {
    Text1->setText(File1->fileName());
}

void Form2::Command1_Click() {
    game_.showChosenMap(chosenName());
}

void Form2::Command2_Click() {
    // Hidden first, so the board can take the keys.
    hide();
    game_.playChosenMap();
}

}  // namespace game

namespace game {

void Form2::Form_Unload() {
    game_.chooserClosed();
}

}  // namespace game
