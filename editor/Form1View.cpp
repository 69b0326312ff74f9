// The window as the work's view: the board's surface, the count boxes, the cursor's column
// and row, the fill code, the caption and the chooser, as the work tells them.
#include "board/Painter.h"
#include "editor/Form1.h"

namespace editor {

void Form1::clearBoard() {
    canvas().clear();
}

void Form1::paintCell(board::Board& board, int x, int y, board::PaintMode mode) {
    board::paintCell(canvas(), board, x, y, mode);
}

void Form1::eraseCell(int x, int y) {
    board::eraseCell(canvas(), x, y);
}

void Form1::drawCursorFrame(int x, int y) {
    board::drawCursorFrame(canvas(), x, y);
}

void Form1::showCounts(const QString& food, const QString& monsters) {
    Text2->setText(monsters);
    Text1->setText(food);
}

void Form1::showCursor(int x, int y) {
    Label4->setText(QString::number(x));
    Label5->setText(QString::number(y));
}

void Form1::showFillCode(const QString& code) {
    const QSignalBlocker told(cem);  // the work knows it already
    cem->setText(code);
}

void Form1::showCaption(const QString& caption) {
    setWindowTitle(caption);
}

void Form1::showChooser() {
    form2().show();
    form2().raise();
}

void Form1::refreshChooser() {
    form2().refreshList();
}

}  // namespace editor
