#pragma once

#include "board/core/Board.h"
#include "board/gui/Canvas.h"
#include "board/gui/Palette.h"

namespace board {

// The fixed colours of the cell pictures.

constexpr int kCellPixels = 25;

// Draws the picture of board(column, row) into its cell; it never writes the board. Codes 0,
// 2 and every value outside 1..7 draw nothing. A column or row outside the board draws nothing and
// reads nothing; index 20 lies off the surface.
void paintCell(Canvas& canvas, const Board& board, int column, int row, PaintMode mode);

// The cell in the canvas's back colour, read from the canvas at this moment.
void eraseCell(Canvas& canvas, int column, int row);

// The editor's cursor: a yellow outline over the whole cell.
void drawCursorFrame(Canvas& canvas, int column, int row);

// The single pictures, drawn without any erase, for the cells a moving figure leaves.
void drawFoodPicture(Canvas& canvas, int column, int row);
// The monster as drawn over a cleaned cell: both eyes once, then the five rings.
void drawMonsterFigure(Canvas& canvas, int column, int row);
void drawRespawnPicture(Canvas& canvas, int column, int row);
void drawBonusPicture(Canvas& canvas, int column, int row);

}  // namespace board
