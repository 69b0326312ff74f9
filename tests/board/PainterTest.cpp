#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cmath>
#include <functional>
#include <iterator>

#include "StandIns.h"
#include "board/gui/Painter.h"

namespace {

using board::Board;
using board::Canvas;
using board::Colour;
using board::PaintMode;
namespace colours = board::colours;

constexpr PaintMode kModes[] = {PaintMode::overlay, PaintMode::clean};

// Cell (4, 6): pixels 100..124 by 150..174.
constexpr int kCol = 4, kRow = 6, kX = 100, kY = 150;

// The far edges are exclusive: x = 124 is inside and x = 125 belongs to the next cell.
bool insideCell(int x, int y) {
    return x >= kX && x < kX + 25 && y >= kY && y < kY + 25;
}

// Counts against the default back colour, not an earlier snapshot, so the canvas must have been
// blank outside the cell beforehand.
int pixelsOutsideTheCellChanged(const Canvas& canvas) {
    int changed = 0;
    for (int y = 0; y < Canvas::Height; ++y) {
        for (int x = 0; x < Canvas::Width; ++x) {
            if (!insideCell(x, y) && canvas.pixel(x, y) != colours::back) {
                ++changed;
            }
        }
    }
    return changed;
}

Colour at(const Canvas& canvas, int dx, int dy) {
    return canvas.pixel(kX + dx, kY + dy);
}

// The code is written anew on each call because painting may change it, as clearing a floor does.
// Codes must fit in 16 bits to survive the cast.
void paint(Canvas& canvas, Board& b, int code, PaintMode mode) {
    b(kCol, kRow) = static_cast<std::int16_t>(code);
    board::paintCell(canvas, b, kCol, kRow, mode);
}

TEST(Painter, AWallCoversItsWholeCellInBrickAndMortar) {
    for (PaintMode mode : kModes) {
        Canvas canvas;
        Board b;
        // Yellow is in neither wall colour, so a pixel the wall leaves unpainted fails the loop
        // below. The box must stop at column 124, or the count of outside changes would not be 0.
        canvas.filledBox(kX, kY, kX + 25, kY + 25, colours::yellow);
        paint(canvas, b, board::wall, mode);
        for (int dy = 0; dy < 25; ++dy) {
            for (int dx = 0; dx < 25; ++dx) {
                const Colour c = at(canvas, dx, dy);
                ASSERT_TRUE(c == colours::brick || c == colours::mortar) << dx << "," << dy;
            }
        }
        EXPECT_EQ(pixelsOutsideTheCellChanged(canvas), 0);
        EXPECT_EQ(at(canvas, 3, 1), colours::mortar);  // mortar line
        EXPECT_EQ(at(canvas, 3, 3), colours::brick);
        EXPECT_EQ(at(canvas, 10, 2), colours::mortar);  // joints of the running bond
        EXPECT_EQ(at(canvas, 5, 7), colours::mortar);
        // Column 10 is mortar at row 2 but brick here, while column 5 is mortar at row 7: the
        // joints shift between courses.
        EXPECT_EQ(at(canvas, 10, 7), colours::brick);
        EXPECT_EQ(at(canvas, 20, 24), colours::mortar);
    }
}

TEST(Painter, FoodOverAWallShowsBoth) {
    Canvas canvas;
    Board b;
    paint(canvas, b, board::wall, PaintMode::overlay);
    paint(canvas, b, board::food, PaintMode::overlay);
    EXPECT_EQ(at(canvas, 15, 12), colours::yellow);  // the ring
    // The cell's centre is (12, 12), so the yellow pixel checked above lies 3 to its right, and
    // the wall must survive in the hole.
    EXPECT_EQ(at(canvas, 12, 12), colours::brick);   // inside the ring
    EXPECT_EQ(at(canvas, 2, 2), colours::brick);
}

// A floor shows nothing of its own in either mode: what the cell showed stays. (The board is
// the painter's to read only; where the editor turns a floor into an empty cell, its work does.)
TEST(Painter, AFloorDrawsNothing) {
    for (PaintMode mode : kModes) {
        Canvas canvas;
        Board b;
        paint(canvas, b, board::wall, PaintMode::overlay);
        const QImage walled = canvas.image();
        paint(canvas, b, board::floor, mode);
        EXPECT_EQ(canvas.image(), walled);
    }
}

TEST(Painter, TheStartZigzagIsNeverErasedFirst) {
    Canvas canvas;
    Board b;
    paint(canvas, b, board::food, PaintMode::overlay);
    // Clean mode would erase the food for other pictures; the start code is the exception.
    paint(canvas, b, board::start, PaintMode::clean);
    EXPECT_EQ(at(canvas, 15, 12), colours::yellow);  // food ring still there
    EXPECT_EQ(at(canvas, 24, 0), colours::green);    // zigzag strokes
    EXPECT_EQ(at(canvas, 0, 7), colours::green);
    EXPECT_EQ(at(canvas, 0, 20), colours::green);
    EXPECT_EQ(pixelsOutsideTheCellChanged(canvas), 0);
}

TEST(Painter, CleanModeErasesTheCellBeforeItsPicture) {
    for (int code : {board::food, board::monster, board::respaun, board::bonus}) {
        Canvas canvas;
        Board b;
        paint(canvas, b, board::wall, PaintMode::overlay);
        paint(canvas, b, code, PaintMode::clean);
        // Pixel (22, 3) is brick under a wall and is touched by none of these four pictures, so
        // its colour tells only whether the cell was erased.
        EXPECT_EQ(at(canvas, 22, 3), colours::back) << code;  // brick gone
        // The counterpart in overlay mode proves that the pixel really held brick, so the check
        // above cannot pass merely because nothing was there.
        Canvas overlaid;
        paint(overlaid, b, board::wall, PaintMode::overlay);
        paint(overlaid, b, code, PaintMode::overlay);
        EXPECT_NE(at(overlaid, 22, 3), colours::back) << code;
    }
}

TEST(Painter, MonsterEyesLieOverTheRingsOnlyWhenOverlaid) {
    // (10, 12) lies on the left eye and on the ring of radius 2.
    Canvas overlaid, cleaned;
    Board b;
    paint(overlaid, b, board::monster, PaintMode::overlay);
    paint(cleaned, b, board::monster, PaintMode::clean);
    EXPECT_EQ(at(overlaid, 10, 12), colours::yellow);
    EXPECT_EQ(at(cleaned, 10, 12), colours::black);
    EXPECT_EQ(at(cleaned, 17, 9), colours::yellow);  // top of the right eye
    EXPECT_EQ(at(cleaned, 12, 7), colours::black);   // outer ring
    Canvas figure;
    board::drawMonsterFigure(figure, kCol, kRow);
    // Comparing whole images also shows that the figure, drawn without a board, puts nothing
    // outside its cell.
    EXPECT_EQ(figure.image(), cleaned.image());
}

TEST(Painter, RespawnCageAndBonusGlyph) {
    Canvas canvas;
    Board b;
    paint(canvas, b, board::respaun, PaintMode::overlay);
    EXPECT_EQ(at(canvas, 0, 0), colours::black);
    EXPECT_EQ(at(canvas, 24, 12), colours::black);
    EXPECT_EQ(at(canvas, 12, 6), colours::black);
    EXPECT_EQ(at(canvas, 12, 3), colours::back);
    Canvas glyph;
    paint(glyph, b, board::bonus, PaintMode::overlay);
    EXPECT_EQ(at(glyph, 16, 0), colours::green);
    EXPECT_EQ(at(glyph, 17, 0), colours::back);
    EXPECT_EQ(at(glyph, 0, 24), colours::green);
    EXPECT_EQ(at(glyph, 17, 17), colours::green);  // the loop's right edge
}

TEST(Painter, CodesWithoutAPictureDrawNothingAndKeepTheirCode) {
    // The last two values are the limits of a 16-bit code, so they reach the board unchanged and
    // can be compared with code afterwards.
    for (int code : {0, 8, -1, 100, -32768, 32767}) {
        for (PaintMode mode : kModes) {
            Canvas canvas;
            Board b;
            paint(canvas, b, board::wall, PaintMode::overlay);
            // Taken after the wall is painted, so even a mode that only erased the cell would show
            // as a difference.
            const QImage before = canvas.image();
            paint(canvas, b, code, mode);
            EXPECT_EQ(canvas.image(), before) << code;
            EXPECT_EQ(b(kCol, kRow), code);
        }
    }
}

TEST(Painter, TheSpareColumnAndCellsOffTheBoardDrawNothing) {
    Canvas canvas;
    Board b;
    // The board can store codes in column 20 and row 20, so these two cells hold real pictures
    // that must still not be drawn.
    b(20, 5) = board::wall;
    b(5, 20) = board::monster;
    board::paintCell(canvas, b, 20, 5, PaintMode::clean);
    board::paintCell(canvas, b, 5, 20, PaintMode::clean);
    // Column 21 is off the board itself, where indexing throws, so paintCell has to turn such
    // cells away before reading their code.
    board::paintCell(canvas, b, 21, 0, PaintMode::clean);
    board::paintCell(canvas, b, -1, 3, PaintMode::clean);
    board::paintCell(canvas, b, 3, 1000, PaintMode::clean);
    EXPECT_EQ(canvas.image(), Canvas().image());
}

TEST(Painter, TheCursorFrameIsRemovedWhollyByErasingItsCell) {
    Canvas canvas;
    board::drawCursorFrame(canvas, kCol, kRow);
    EXPECT_EQ(at(canvas, 0, 0), colours::yellow);
    EXPECT_EQ(at(canvas, 24, 24), colours::yellow);
    EXPECT_EQ(at(canvas, 12, 0), colours::yellow);
    EXPECT_EQ(at(canvas, 12, 12), colours::back);
    EXPECT_EQ(pixelsOutsideTheCellChanged(canvas), 0);
    board::eraseCell(canvas, kCol, kRow);
    EXPECT_EQ(canvas.image(), Canvas().image());
}

TEST(Painter, EraseUsesTheBackColourTheCanvasHasNow) {
    Canvas canvas;
    canvas.setBackColour(board::rgb(1, 2, 3));
    board::eraseCell(canvas, 0, 0);
    EXPECT_EQ(canvas.pixel(24, 24), board::rgb(1, 2, 3));
    // Pixel (25, 25) is the first one past the corner of cell (0, 0). It keeps the old colour, as
    // setting a back colour does not repaint what is already there.
    EXPECT_EQ(canvas.pixel(25, 25), colours::back);
}

// Every code, 0 to 8 and -1, in every mode, each painted over an older picture (a white
// diagonal) with the cursor frame on a last row: compared pixel for pixel with the sheet
// tests/fixtures/cell-pictures.png, which was checked by eye against the pictures' drawings.
// GLUTTO_WRITE_FIXTURES=1 writes the sheet anew after a deliberate change of a picture.
TEST(Painter, EveryPictureInEveryModeMatchesTheCheckedSheet) {
    Canvas canvas;
    Board b;
    const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1};
    const int modes = static_cast<int>(std::size(kModes));
    for (int row = 0; row < modes; ++row) {
        for (int column = 0; column < 10; ++column) {
            const int x = 25 * column, y = 25 * row;
            canvas.line(x, y, x + 25, y + 25, board::rgb(255, 255, 255));
            b(column, row) = static_cast<std::int16_t>(codes[column]);
            board::paintCell(canvas, b, column, row, kModes[row]);
        }
    }
    for (int column = 0; column < 8; ++column) {
        b(column, modes) = static_cast<std::int16_t>(column);
        board::paintCell(canvas, b, column, modes, PaintMode::overlay);
        board::drawCursorFrame(canvas, column, modes);
    }
    testing_support::expectMatchesFixture(canvas.image().copy(0, 0, 250, 25 * (modes + 1)),
                                          QStringLiteral("cell-pictures"));
}

// The surface drawn larger from its shapes, as a view of the board shows it: after each
// drawing only the area it changed is drawn again, and the picture is the one drawn whole,
// at whole and fractional factors. The filled parts (walls, the cage, the cursor's frame) are
// each device pixel the pixel under its middle; the strokes (food, monsters, the start, the
// bonus) lie within their own pixels, drawn on each of them.
TEST(Shapes, TheSurfaceDrawnLargerFromItsShapesAgreesPartByPartWithTheWholeAndWithItsPixels) {
    Board board;
    const struct {
        int code, x, y;
    } cells[] = {{board::wall, 0, 0},    {board::food, 1, 0},  {board::monster, 2, 0},
                 {board::respaun, 3, 0}, {board::bonus, 0, 1}, {board::start, 1, 1},
                 {board::wall, 2, 1},    {board::food, 3, 1}};
    for (const qreal factor : {1.3, 2.0, 2.4, 4.32}) {
        SCOPED_TRACE(factor);
        Canvas canvas;
        QRect changed;
        canvas.setChangeListener([&](const QRect& area) { changed |= area; });
        const QSize size(qRound(500 * factor), qRound(500 * factor));
        QImage parts(size, QImage::Format_RGB32);
        canvas.drawShapes(parts, factor, canvas.image().rect());
        const auto drawn = [&](const std::function<void()>& drawing) {
            changed = QRect();
            drawing();
            canvas.drawShapes(parts, factor, changed);
        };
        for (const auto& c : cells) {
            board(c.x, c.y) = static_cast<std::int16_t>(c.code);
            drawn([&] { board::paintCell(canvas, board, c.x, c.y, PaintMode::clean); });
        }
        drawn([&] { board::drawCursorFrame(canvas, 2, 1); });
        drawn([&] { board::eraseCell(canvas, 1, 0); });
        drawn([&] { board::drawMonsterFigure(canvas, 1, 0); });
        drawn([&] { canvas.line(60, 80, 90, 95, board::colours::yellow); });  // across two cells
        QImage whole(size, QImage::Format_RGB32);
        canvas.drawShapes(whole, factor, canvas.image().rect());
        ASSERT_EQ(parts, whole);
        for (int y = 0; y < 50 * factor; ++y) {
            for (int x = 0; x < 100 * factor; ++x) {
                const QPoint pixel(static_cast<int>(std::floor((x + 0.5) / factor)),
                                   static_cast<int>(std::floor((y + 0.5) / factor)));
                const QRgb exact = canvas.image().pixel(pixel);
                // The wall at (0, 0), the cage at (3, 0), the wall and frame at (2, 1).
                const int cx = pixel.x() / 25, cy = pixel.y() / 25;
                const bool filled = (cy == 0 && (cx == 0 || cx == 3)) || (cy == 1 && cx == 2);
                if (filled) {
                    ASSERT_EQ(whole.pixel(x, y), exact) << x << "," << y;
                }
            }
        }
        // Off the drawn pixels of the food in cell (3, 1), its stroke leaves the green alone,
        // and each drawn pixel shows some of its yellow at its middle's device pixel.
        for (int py = 25; py < 50; ++py) {
            for (int px = 75; px < 100; ++px) {
                const QRect device = board::devicePixelsOf(QRect(px, py, 1, 1), factor);
                const QRgb middle = whole.pixel(device.center());
                if (canvas.image().pixel(px, py) == qRgb(0, 128, 0)) {
                    const int inside = (px - 87) * (px - 87) + (py - 37) * (py - 37);
                    if (inside > 16 || inside < 4) {  // well clear of the ring of radius 3
                        ASSERT_EQ(middle, qRgb(0, 128, 0)) << px << "," << py;
                    }
                } else {
                    ASSERT_NE(middle, qRgb(0, 128, 0)) << px << "," << py;
                }
            }
        }
    }
}

// The shapes a filled box covers are forgotten, so a board drawn again and again keeps no
// more than it shows; drawings that pile up with nothing covering them are kept to a bound,
// past which the surface is shown by its pixels until it is cleared.
TEST(Shapes, ACoveredShapeIsForgottenAndTooManyGiveWayToThePixels) {
    Canvas canvas;
    for (std::size_t i = 0; i < 2 * Canvas::kMostShapes; ++i) {
        board::eraseCell(canvas, 4, 6);
        board::drawFoodPicture(canvas, 4, 6);
    }
    EXPECT_TRUE(canvas.keepsItsShapes());
    for (std::size_t i = 0; i <= Canvas::kMostShapes; ++i) {
        board::drawFoodPicture(canvas, 4, 6);
    }
    EXPECT_FALSE(canvas.keepsItsShapes());
    board::eraseCell(canvas, 4, 6);
    EXPECT_FALSE(canvas.keepsItsShapes());  // a cell covered: the rest is still not kept
    canvas.clear();
    EXPECT_TRUE(canvas.keepsItsShapes());
}

}  // namespace
