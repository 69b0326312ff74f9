// Painting with the mouse: a left click moves the cursor to the cell and writes the tool there
// as a cursor step does, a drag paints every cell it passes, cell by cell, and one stroke from
// press to release is one undo step; a right click picks the cell's code as the tool.
#include <cstdlib>

#include "board/Board.h"
#include "board/Painter.h"
#include "editor/Form1.h"

namespace editor {

namespace {

// The playfield cell under a pixel of the board, or nothing off the playfield.
std::optional<QPoint> playfieldCell(QPoint pixel) {
    const QPoint cell(pixel.x() >= 0 ? pixel.x() / board::kCellPixels : -1,
                      pixel.y() >= 0 ? pixel.y() / board::kCellPixels : -1);
    const bool inside = cell.x() >= 0 && cell.x() < board::Board::Playfield && cell.y() >= 0 &&
                        cell.y() < board::Board::Playfield;
    return inside ? std::optional<QPoint>(cell) : std::nullopt;
}

}  // namespace

void Form1::Picture1_MouseDown(Qt::MouseButton button, QPoint pixel) {
    const std::optional<QPoint> cell = playfieldCell(pixel);
    if (!cell) {
        return;
    }
    beginAction();
    if (button == Qt::LeftButton) {
        cursorStepTo(cell->x(), cell->y());
        strokeCell_ = cell;
    } else if (button == Qt::RightButton) {
        state.currentTool = state.board(cell->x(), cell->y());
        cem->setText(QString::number(state.currentTool));
    }
}

// The cursor walks from the cell painted last to the one under the pointer one cell at a time,
// along the longer way first, so a fast drag leaves no cell out. Off the playfield the stroke
// pauses, and it goes on from the cell where the pointer comes back.
void Form1::Picture1_MouseMove(Qt::MouseButtons held, QPoint pixel) {
    if (!(held & Qt::LeftButton)) {
        return;
    }
    const std::optional<QPoint> cell = playfieldCell(pixel);
    if (!cell) {
        strokeCell_.reset();
        return;
    }
    if (!strokeCell_) {
        cursorStepTo(cell->x(), cell->y());
        strokeCell_ = cell;
        return;
    }
    QPoint at = *strokeCell_;
    const QPoint to = *cell;
    const int dx = std::abs(to.x() - at.x()), dy = std::abs(to.y() - at.y());
    const int sx = to.x() > at.x() ? 1 : -1, sy = to.y() > at.y() ? 1 : -1;
    // Error term of the line: each step goes along x or along y, whichever keeps the walk
    // nearer the straight line from the first cell to the last.
    int error = dx - dy;
    while (at != to) {
        const bool alongX = at.y() == to.y() || (at.x() != to.x() && 2 * error > -dy);
        if (alongX) {
            error -= dy;
            at.rx() += sx;
        } else {
            error += dx;
            at.ry() += sy;
        }
        cursorStepTo(at.x(), at.y());
    }
    strokeCell_ = to;
}

void Form1::Picture1_MouseUp(Qt::MouseButton button, QPoint) {
    if (button == Qt::LeftButton) {
        strokeCell_.reset();
    }
}

}  // namespace editor
