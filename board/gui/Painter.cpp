#include "board/gui/Painter.h"

namespace board {

namespace {

struct CellOrigin {
    float x;
    float y;
};

CellOrigin originOf(int column, int row) {
    return {static_cast<float>(kCellPixels * column), static_cast<float>(kCellPixels * row)};
}

void drawEye(Canvas& canvas, CellOrigin o, float dx) {
    canvas.circle(o.x + dx, o.y + 12, 3, colours::yellow);
}

// The overlay picture of a monster: the eyes are drawn again with each ring, so wherever a
// smaller ring crosses an eye the eye's yellow ends on top.
void drawMonsterOverlay(Canvas& canvas, int column, int row) {
    const CellOrigin o = originOf(column, row);
    for (int k = 1; k <= 5; ++k) {
        drawEye(canvas, o, 17);
        drawEye(canvas, o, 7);
        canvas.circle(o.x + 12, o.y + 12, static_cast<float>(k), colours::black);
    }
}

// The wall's and the start's pictures, which only a whole cell's paint draws.
void drawWallPicture(Canvas& canvas, int column, int row) {
    const CellOrigin o = originOf(column, row);
    canvas.filledBox(o.x, o.y, o.x + 25, o.y + 25, colours::brick);
    for (int k = 1; k <= 21; k += 5) {
        canvas.line(o.x, o.y + static_cast<float>(k), o.x + 25, o.y + static_cast<float>(k),
                    colours::mortar);
    }
    // Running bond: joints at 10 and 20 in the bands 0-5, 10-15 and 20-25, at 15 and 5 in the
    // bands 5-10 and 15-20.
    struct Joint {
        float dx, top;
    };
    static constexpr Joint joints[] = {{10, 0},  {20, 0},  {15, 5}, {5, 5},   {10, 10},
                                       {20, 10}, {15, 15}, {5, 15}, {10, 20}, {20, 20}};
    for (const Joint& j : joints) {
        canvas.line(o.x + j.dx, o.y + j.top, o.x + j.dx, o.y + j.top + 5, colours::mortar);
    }
}

void drawStartPicture(Canvas& canvas, int column, int row) {
    const CellOrigin o = originOf(column, row);
    canvas.line(o.x + 25, o.y, o.x, o.y + 7, colours::green);
    canvas.line(o.x, o.y + 7, o.x + 25, o.y + 14, colours::green);
    canvas.line(o.x + 25, o.y + 14, o.x, o.y + 21, colours::green);
}

}  // namespace

void eraseCell(Canvas& canvas, int column, int row) {
    const CellOrigin o = originOf(column, row);
    canvas.filledBox(o.x, o.y, o.x + kCellPixels, o.y + kCellPixels, canvas.backColour());
}

void drawCursorFrame(Canvas& canvas, int column, int row) {
    const CellOrigin o = originOf(column, row);
    canvas.box(o.x, o.y, o.x + kCellPixels, o.y + kCellPixels, colours::yellow);
}

void drawFoodPicture(Canvas& canvas, int column, int row) {
    const CellOrigin o = originOf(column, row);
    canvas.circle(o.x + 12, o.y + 12, 3, colours::yellow);
}

void drawMonsterFigure(Canvas& canvas, int column, int row) {
    const CellOrigin o = originOf(column, row);
    drawEye(canvas, o, 17);
    drawEye(canvas, o, 7);
    for (int k = 1; k <= 5; ++k) {
        canvas.circle(o.x + 12, o.y + 12, static_cast<float>(k), colours::black);
    }
}

void drawRespawnPicture(Canvas& canvas, int column, int row) {
    const CellOrigin o = originOf(column, row);
    canvas.box(o.x, o.y, o.x + 25, o.y + 25, colours::black);
    for (int k = 1; k <= 21; k += 5) {
        canvas.line(o.x, o.y + static_cast<float>(k), o.x + 25, o.y + static_cast<float>(k),
                    colours::black);
    }
}

void drawBonusPicture(Canvas& canvas, int column, int row) {
    const CellOrigin o = originOf(column, row);
    canvas.line(o.x, o.y, o.x + 17, o.y, colours::green);
    canvas.line(o.x, o.y, o.x, o.y + 25, colours::green);
    canvas.circle(o.x + 9, o.y + 17, 8, colours::green);
}

void paintCell(Canvas& canvas, const Board& board, int column, int row, PaintMode mode) {
    if (!Board::contains(column, row)) {
        return;
    }
    const bool clean = mode == PaintMode::clean;
    switch (board(column, row)) {
        case wall:
            drawWallPicture(canvas, column, row);
            break;
        case food:
            if (clean) {
                eraseCell(canvas, column, row);
            }
            drawFoodPicture(canvas, column, row);
            break;
        case start:
            drawStartPicture(canvas, column, row);
            break;
        case monster:
            if (clean) {
                eraseCell(canvas, column, row);
                drawMonsterFigure(canvas, column, row);
            } else {
                drawMonsterOverlay(canvas, column, row);
            }
            break;
        case respaun:
            if (clean) {
                eraseCell(canvas, column, row);
            }
            drawRespawnPicture(canvas, column, row);
            break;
        case bonus:
            if (clean) {
                eraseCell(canvas, column, row);
            }
            drawBonusPicture(canvas, column, row);
            break;
        default:
            break;
    }
}

}  // namespace board
