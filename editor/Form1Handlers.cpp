// The window's controls, keys and mouse, forwarded to the work: after a button the board has
// the keys again.
#include <algorithm>

#include "board/core/Board.h"
#include "board/gui/Painter.h"
#include "editor/Form1.h"

namespace editor {

namespace {

// The playfield cell under a pixel of the board, or nothing off the playfield.
std::optional<std::pair<int, int>> playfieldCell(QPoint pixel) {
    const int x = pixel.x() >= 0 ? pixel.x() / board::kCellPixels : -1;
    const int y = pixel.y() >= 0 ? pixel.y() / board::kCellPixels : -1;
    const bool inside =
        x >= 0 && x < board::Board::Playfield && y >= 0 && y < board::Board::Playfield;
    return inside ? std::optional(std::pair{x, y}) : std::nullopt;
}

// The playfield cell nearest a pixel: the one under it, or the edge cell toward it.
std::pair<int, int> nearestCell(QPoint pixel) {
    const auto clamped = [](int pixels) {
        return std::clamp(pixels >= 0 ? pixels / board::kCellPixels : -1, 0,
                          board::Board::Playfield - 1);
    };
    return {clamped(pixel.x()), clamped(pixel.y())};
}

}  // namespace

void Form1::Tool_Click(int code) {
    work_->chooseTool(code);
    Picture1->setFocus();
}

void Form1::Command9_Click() {
    Picture1->setFocus();
    work_->drawBorder();
}

void Form1::Command11_Click() {
    Picture1->setFocus();
    work_->cornerClicked();
}

void Form1::Command10_Click() {
    Picture1->setFocus();
    work_->fillClicked();
}

void Form1::file_Click() {
    showChooser();
}

void Form1::spray_Click() {
    board::bringUpOver(sprayWindow(), *this);
}

void Form1::new_Click() {
    work_->newBoard();
}

void Form1::play_Click() {
    work_->tryInGame();
}

void Form1::Picture1_KeyDown(int keyCode) {
    work_->keyDown(keyCode);
}

void Form1::Picture1_KeyUp(int) {
    work_->keyUp();
}

void Form1::playKey_Activated() {
    work_->tryInGame();
}

void Form1::undoKey_Activated() {
    work_->undo();
}

void Form1::redoKey_Activated() {
    work_->redo();
}

void Form1::saveKey_Activated() {
    work_->saveToOwnFile();
}

// The chooser, with the keys in its file list, where a map is picked to load.
void Form1::openKey_Activated() {
    showChooser();
    form2().File1->setFocus(Qt::ShortcutFocusReason);
}

void Form1::newKey_Activated() {
    new_Click();
}

void Form1::menuKey_Activated() {
    menuBar->toggleFromKeyboard();
}

void Form1::cem_Change() {
    work_->typeFillCode(cem->text());
}

void Form1::Picture1_MouseDown(Qt::MouseButton button, QPoint pixel) {
    const auto cell = playfieldCell(pixel);
    if (!cell) {
        return;
    }
    work_->pointTo(cell);
    if (button == Qt::LeftButton) {
        work_->pressCell(cell->first, cell->second);
    } else if (button == Qt::RightButton) {
        work_->pickTool(cell->first, cell->second);
    }
}

void Form1::Picture1_MouseMove(Qt::MouseButtons held, QPoint pixel) {
    const auto cell = playfieldCell(pixel);
    if (held & Qt::LeftButton) {
        work_->dragTo(nearestCell(pixel), cell.has_value());
    }
    work_->pointTo(cell);
}

void Form1::Picture1_MouseLeave() {
    work_->pointTo(std::nullopt);
}

void Form1::Picture1_MouseUp(Qt::MouseButton button, QPoint) {
    if (button == Qt::LeftButton) {
        work_->release();
    }
}

}  // namespace editor
