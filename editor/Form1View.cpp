// The window as the work's view: the board's surface, the count boxes, the cursor's column
// and row, the fill code, the caption and the chooser, as the work tells them.
#include "board/gui/Painter.h"
#include "board/gui/ScaledView.h"
#include "editor/Form1.h"

namespace editor {

void Form1::clearBoard() {
    canvas().clear();
}

void Form1::paintCell(const board::Board& board, int x, int y, board::PaintMode mode) {
    board::paintCell(canvas(), board, x, y, mode);
}

void Form1::eraseCell(int x, int y) {
    board::eraseCell(canvas(), x, y);
}

void Form1::drawCursorFrame(int x, int y) {
    board::drawCursorFrame(canvas(), x, y);
}

void Form1::showCounts(const QString& food, const QString& monsters) {
    board::tellShownChange(Text1);
    board::tellShownChange(Text2);
    Text2->setText(monsters);
    Text1->setText(food);
}

void Form1::showCursor(int x, int y) {
    board::tellShownChange(Label4);
    board::tellShownChange(Label5);
    Label4->setText(QString::number(x));
    Label5->setText(QString::number(y));
}

void Form1::showFillCode(const QString& code) {
    board::tellShownChange(cem);
    const QSignalBlocker told(cem);  // the work knows it already
    cem->setText(code);
}

void Form1::showCaption(const QString& caption) {
    setWindowTitle(caption);
}

void Form1::showChosenTool(int code) {
    for (const auto& [button, itsCode] : toolButtons()) {
        board::tellShownChange(button);
        button->setChecked(itsCode == code);
    }
}

void Form1::showToolPreview(std::optional<std::pair<int, int>> cell, int code) {
    const QImage picture = cell ? toolPicture(code) : QImage();
    if (picture.isNull()) {
        Picture1->hideOverlay();
        return;
    }
    Picture1->showOverlay(
        picture, QPoint(cell->first * board::kCellPixels, cell->second * board::kCellPixels));
}

// The cell as the tool leaves it: cleared to the board's green, then its picture. A tool that
// writes an empty cell shows the cleared cell; a code no tool has, a code with no picture of
// its own and a tool that writes nothing show none.
QImage Form1::toolPicture(int code) {
    const auto known = toolPictures_.find(code);
    if (known != toolPictures_.end()) {
        return known->second;
    }
    QImage picture;
    const Tool* tool = toolOfCode(code);
    if (tool != nullptr && tool->writes != Writes::nothing) {
        board::Canvas scratch(canvas().backColour());
        board::Board one;
        one.fill(board::non);
        one(0, 0) = tool->writes == Writes::emptyCell ? std::int16_t{board::non} : tool->code;
        board::paintCell(scratch, one, 0, 0, board::PaintMode::overlay);
        picture = scratch.image().copy(0, 0, board::kCellPixels, board::kCellPixels);
    }
    toolPictures_.emplace(code, picture);
    return picture;
}

void Form1::showChooser() {
    board::bringUpOver(form2(), *this);
}

void Form1::refreshChooser() {
    form2().refreshList();
}

// Once the save's handler has ended, as if the user had pressed the close box again.
void Form1::closeWindow() {
    runtime_.post([this] { close(); });
}

}  // namespace editor
