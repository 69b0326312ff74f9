// The remembered corner and the rectangle fill.
#include <algorithm>
#include <optional>

#include "board/Numbers.h"
#include "board/Painter.h"
#include "editor/Form1.h"

namespace editor {

namespace {
// The fill code in `cem`, or nothing when the cell is to keep its code: a text that is not a
// number, a number above 7, or one too far below zero for a 16-bit code.
std::optional<std::int16_t> fillCode(const QString& text) {
    const auto value = board::parseDecimal(text.trimmed().toStdString());
    if (!value || *value > 7) {
        return std::nullopt;
    }
    return board::fitInt16(*value);
}
}  // namespace

void Form1::rememberCorner() {
    state.memoryX = state.cursorX;
    state.memoryY = state.cursorY;
}

void Form1::Command11_Click() {
    beginAction();
    Picture1->setFocus();
    rememberCorner();
}

void Form1::Command10_Click() {
    beginAction();
    Picture1->setFocus();
    fillArea();
}

void Form1::fillArea() {
    const auto corner = [](float value) {
        return std::clamp(static_cast<int>(board::roundHalfEven(value)), 0,
                          board::Board::Playfield - 1);
    };
    const int x1 = std::min(corner(state.memoryX), static_cast<int>(state.cursorX));
    const int x2 = std::max(corner(state.memoryX), static_cast<int>(state.cursorX));
    const int y1 = std::min(corner(state.memoryY), static_cast<int>(state.cursorY));
    const int y2 = std::max(corner(state.memoryY), static_cast<int>(state.cursorY));
    for (int x = x1; x <= x2; ++x) {
        for (int y = y1; y <= y2; ++y) {
            if (const auto code = fillCode(cem->text())) {
                state.board(x, y) = *code;
            }
            board::paintCell(canvas(), state.board, x, y, board::PaintMode::clearFloor);
        }
    }
}

}  // namespace editor
