// Painting with the mouse, through real pointer events on the board.
#include <QTest>
#include <set>

#include "EditorFixture.h"
#include "Keyboard.h"
#include "board/gui/Painter.h"

namespace {

using editor_testing::EditorTest;

struct MouseTest : EditorTest {
    // The centre of a cell, in the board's pixels.
    static QPoint centre(int x, int y) { return {25 * x + 12, 25 * y + 12}; }
    void pressAt(Qt::MouseButton button, QPoint pixel) {
        QTest::mousePress(form->Picture1, button, {}, pixel);
    }
    void moveTo(QPoint pixel) { QTest::mouseMove(form->Picture1, pixel); }
    void releaseAt(Qt::MouseButton button, QPoint pixel) {
        QTest::mouseRelease(form->Picture1, button, {}, pixel);
    }
    void tool(QPushButton* button) {
        click(button);
        h.clock.advance(100);  // the tool's own cursor step
    }
    // The cells holding `code` on the playfield.
    std::set<std::pair<int, int>> cellsOf(std::int16_t code) {
        std::set<std::pair<int, int>> cells;
        for (int x = 0; x < 20; ++x) {
            for (int y = 0; y < 20; ++y) {
                if (state().board(x, y) == code) {
                    cells.insert({x, y});
                }
            }
        }
        return cells;
    }
    testing_support::Keyboard keyboard{[this] { return form->windowHandle(); },
                                       [this](int ms) { h.clock.advance(ms); }};
};

TEST_F(MouseTest, AClickMovesTheCursorThereAndWritesTheToolAsACursorStepDoes) {
    form->show();
    tool(form->Command3);  // food
    pressAt(Qt::LeftButton, centre(5, 7));
    releaseAt(Qt::LeftButton, centre(5, 7));
    EXPECT_EQ(state().cursorX, 5);
    EXPECT_EQ(state().cursorY, 7);
    EXPECT_EQ(state().board(5, 7), board::food);
    EXPECT_EQ(form->Label4->text(), QStringLiteral("5"));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("7"));
    EXPECT_EQ(cellPixel(5, 7, 0, 0), board::colours::yellow);  // the frame stands on it
    // The counts lag a step behind, as the cursor's do: the next click shows the food.
    pressAt(Qt::LeftButton, centre(19, 19));
    releaseAt(Qt::LeftButton, centre(19, 19));
    EXPECT_EQ(form->Text1->text(), QStringLiteral("2"));  // (0, 0) from the tool, and (5, 7)
    // At most one start: a second click with the start tool writes nothing.
    tool(form->Command4);
    pressAt(Qt::LeftButton, centre(8, 8));
    releaseAt(Qt::LeftButton, centre(8, 8));
    EXPECT_EQ(state().board(8, 8), board::non);
    EXPECT_EQ(cellsOf(board::start), (std::set<std::pair<int, int>>{{19, 19}}));
    // Off the playfield nothing happens; the keys go on from where the mouse left the cursor.
    pressAt(Qt::LeftButton, {-3, 40});
    EXPECT_EQ(state().cursorX, 8);
    keyboard.type(Qt::Key_Left);
    EXPECT_EQ(state().cursorX, 7);
}

// One pointer move from (2, 2) to (9, 5) paints a path of cells, each sharing an edge with
// the one before, from the first cell to the last: no gaps however fast the pointer went.
TEST_F(MouseTest, AFastDragPaintsEveryCellItPasses) {
    const struct {
        std::pair<int, int> from, to;
    } cases[] = {{{2, 2}, {9, 5}},
                 {{9, 5}, {2, 2}},
                 {{10, 0}, {10, 19}},
                 {{0, 19}, {19, 0}},
                 {{4, 4}, {4, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.first << "," << c.from.second << " to "
                                        << c.to.first << "," << c.to.second);
        click(form->Command8);  // empty cell: nothing painted by the tool itself
        h.clock.advance(100);
        state().board.fill(board::non);
        tool(form->Command1);  // wall
        state().board.fill(board::non);
        pressAt(Qt::LeftButton, centre(c.from.first, c.from.second));
        moveTo(centre(c.to.first, c.to.second));
        releaseAt(Qt::LeftButton, centre(c.to.first, c.to.second));
        const auto walls = cellsOf(board::wall);
        const int length =
            std::abs(c.to.first - c.from.first) + std::abs(c.to.second - c.from.second) + 1;
        EXPECT_EQ(static_cast<int>(walls.size()), length);
        EXPECT_TRUE(walls.count(c.from));
        EXPECT_TRUE(walls.count(c.to));
        // A monotone staircase: every cell but the first has a neighbour before it on the way.
        for (const auto& [x, y] : walls) {
            if (std::pair(x, y) == c.from) {
                continue;
            }
            const int backX = c.to.first > c.from.first ? -1 : 1;
            const int backY = c.to.second > c.from.second ? -1 : 1;
            EXPECT_TRUE(walls.count({x + backX, y}) || walls.count({x, y + backY}))
                << x << "," << y;
        }
        const std::pair<int, int> cursor(state().cursorX, state().cursorY);
        EXPECT_EQ(cursor, c.to);
    }
}

// The cell pressed and every cell of a drag shows the tool's picture as soon as it is written,
// as a pen draws; the keys' cursor step keeps showing it at the next step.
TEST_F(MouseTest, EveryCellAStrokeTouchesShowsTheToolAtOnce) {
    form->show();
    tool(form->Command1);  // wall
    pressAt(Qt::LeftButton, centre(5, 7));
    EXPECT_EQ(cellPixel(5, 7, 12, 12), board::colours::brick);
    moveTo(centre(8, 7));
    for (int x = 6; x <= 8; ++x) {
        EXPECT_EQ(cellPixel(x, 7, 12, 12), board::colours::brick) << x;
    }
    releaseAt(Qt::LeftButton, centre(8, 7));
    // The keys: the cell reached shows its code at the next step only.
    keyboard.type(Qt::Key_Down);
    EXPECT_EQ(state().board(8, 8), board::wall);
    EXPECT_NE(cellPixel(8, 8, 12, 12), board::colours::brick);
}

// A stroke over cells already painted shows the tool's picture alone on them: the floor tool,
// which clears, leaves the walls it crosses as a cell that never held anything, also inside
// the cursor's frame on the cell where the stroke ends.
TEST_F(MouseTest, AStrokeOverPaintedCellsShowsTheToolAlone) {
    form->show();
    tool(form->Command1);  // wall
    pressAt(Qt::LeftButton, centre(5, 7));
    moveTo(centre(8, 7));
    releaseAt(Qt::LeftButton, centre(8, 7));
    pressAt(Qt::LeftButton, centre(15, 15));  // the cursor leaves the walls
    releaseAt(Qt::LeftButton, centre(15, 15));
    tool(form->Command2);  // floor
    pressAt(Qt::LeftButton, centre(5, 7));
    moveTo(centre(8, 7));
    releaseAt(Qt::LeftButton, centre(8, 7));
    for (int x = 5; x <= 8; ++x) {
        SCOPED_TRACE(x);
        ASSERT_EQ(state().board(x, 7), board::non);
        for (int dx = 3; dx < 22; ++dx) {
            for (int dy = 3; dy < 22; ++dy) {
                ASSERT_EQ(cellPixel(x, 7, dx, dy), cellPixel(2, 12, dx, dy)) << dx << "," << dy;
            }
        }
    }
}

// A fast drag off the board paints every cell up to the edge cell it leaves by.
TEST_F(MouseTest, AFastDragOffTheBoardPaintsUpToTheEdge) {
    const struct {
        const char* name;
        QPoint from;
        QPoint off;
        std::set<std::pair<int, int>> painted;
    } cases[] = {
        {"off the right, in one move",
         centre(14, 3),
         {540, 3 * 25 + 12},
         {{14, 3}, {15, 3}, {16, 3}, {17, 3}, {18, 3}, {19, 3}}},
        {"off the bottom", centre(2, 16), {2 * 25 + 12, 530}, {{2, 16}, {2, 17}, {2, 18}, {2, 19}}},
        {"off the top left corner", centre(2, 1), {-40, -40}, {{2, 1}, {1, 1}, {0, 1}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool(form->Command3);  // food
        state().board.fill(board::non);
        pressAt(Qt::LeftButton, c.from);
        moveTo(c.off);
        releaseAt(Qt::LeftButton, c.off);
        EXPECT_EQ(cellsOf(board::food), c.painted);
    }
}

TEST_F(MouseTest, ADragThatLeavesTheFieldGoesOnFromWhereItComesBack) {
    tool(form->Command3);  // food
    state().board.fill(board::non);
    pressAt(Qt::LeftButton, centre(17, 3));
    moveTo(centre(19, 3));
    moveTo({520, 3 * 25 + 12});  // off the right edge
    moveTo(centre(19, 8));       // back, further down
    releaseAt(Qt::LeftButton, centre(19, 8));
    EXPECT_EQ(cellsOf(board::food),
              (std::set<std::pair<int, int>>{{17, 3}, {18, 3}, {19, 3}, {19, 8}}));
    // Moving with no button held paints nothing.
    moveTo(centre(2, 2));
    EXPECT_EQ(state().board(2, 2), board::non);
}

TEST_F(MouseTest, OneStrokeIsOneUndoStep) {
    form->show();
    tool(form->Command1);  // wall, written at (0, 0)
    const board::Board before = state().board;
    pressAt(Qt::LeftButton, centre(3, 3));
    moveTo(centre(6, 3));
    moveTo(centre(6, 9));
    releaseAt(Qt::LeftButton, centre(6, 9));
    const board::Board stroke = state().board;
    ASSERT_EQ(cellsOf(board::wall).size(), 11u);  // (0, 0) and ten of the stroke
    form->Picture1->setFocus();
    keyboard.type(Qt::Key_Z, {Qt::Key_Control});
    EXPECT_EQ(state().board, before);
    keyboard.type(Qt::Key_Y, {Qt::Key_Control});
    EXPECT_EQ(state().board, stroke);
    // A second stroke is a step of its own.
    pressAt(Qt::LeftButton, centre(12, 12));
    releaseAt(Qt::LeftButton, centre(12, 12));
    keyboard.type(Qt::Key_Z, {Qt::Key_Control});
    EXPECT_EQ(state().board, stroke);
}

TEST_F(MouseTest, ARightClickPicksTheCellsCodeAsTheTool) {
    drawBoard({"", "", "", "", "....M", "", "", "", "", "",
               "", "", "", "", "",      "", "", "", "", "...................o"});
    const board::Board before = state().board;
    pressAt(Qt::RightButton, centre(4, 4));
    releaseAt(Qt::RightButton, centre(4, 4));
    EXPECT_EQ(state().currentTool, board::monster);
    EXPECT_EQ(form->cem->text(), QStringLiteral("5"));  // shown beside «чем»
    EXPECT_EQ(state().board, before);                   // picking writes nothing
    pressAt(Qt::LeftButton, centre(10, 10));
    releaseAt(Qt::LeftButton, centre(10, 10));
    EXPECT_EQ(state().board(10, 10), board::monster);
    pressAt(Qt::RightButton, centre(19, 19));
    EXPECT_EQ(form->cem->text(), QStringLiteral("3"));
}

// Before a click the cell under the pointer shows the tool's picture, faint over what the cell
// holds, and the board itself is untouched; the chosen tool's button is marked. When the
// pointer leaves the board the preview goes; the button stays marked, as the pointer leaves
// the board to reach the buttons.
TEST_F(MouseTest, TheToolShowsUnderThePointerAndOnItsButtonBeforeItPaints) {
    form->show();
    const auto shownCell = [&](int x, int y) {
        return form->Picture1->grab()
            .toImage()
            .convertToFormat(QImage::Format_RGB32)
            .copy(25 * x, 25 * y, 25, 25);
    };
    const auto boardCell = [&](int x, int y) {
        return form->Picture1->canvas()
            .image()
            .convertToFormat(QImage::Format_RGB32)
            .copy(25 * x, 25 * y, 25, 25);
    };
    tool(form->Command3);  // food
    for (const auto& [button, checked] :
         {std::pair{form->Command3, true}, {form->Command1, false}, {form->Command2, false}}) {
        EXPECT_EQ(button->isChecked(), checked) << button->text().toStdString();
    }
    const QImage empty = boardCell(6, 6);
    moveTo(centre(6, 6));
    QApplication::processEvents();
    const QImage previewed = shownCell(6, 6);
    EXPECT_EQ(boardCell(6, 6), empty);
    EXPECT_EQ(state().board(6, 6), board::non);
    EXPECT_EQ(shownCell(7, 6), boardCell(7, 6));  // the preview keeps to its cell
    // The food as a click paints it, and the preview was it at a little under half strength
    // over the empty cell.
    pressAt(Qt::LeftButton, centre(6, 6));
    releaseAt(Qt::LeftButton, centre(6, 6));
    pressAt(Qt::LeftButton, centre(2, 2));  // the frame moves away
    releaseAt(Qt::LeftButton, centre(2, 2));
    const QImage painted = boardCell(6, 6);
    ASSERT_NE(painted, empty);
    int differing = 0;
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 25; ++x) {
            const QColor under(empty.pixel(x, y)), over(painted.pixel(x, y)),
                shown(previewed.pixel(x, y));
            const auto blend = [](int a, int b) {
                return a + (b - a) * board::CanvasBox::kOverlayOpacity;
            };
            EXPECT_NEAR(shown.red(), blend(under.red(), over.red()), 2) << x << "," << y;
            EXPECT_NEAR(shown.green(), blend(under.green(), over.green()), 2) << x << "," << y;
            differing += over != under ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 8);
    // A new tool shows at once under the pointer; the pointer gone, the preview goes.
    moveTo(centre(9, 9));
    tool(form->Command1);  // wall
    QApplication::processEvents();
    EXPECT_NE(shownCell(9, 9), boardCell(9, 9));
    EXPECT_TRUE(form->Command1->isChecked());
    EXPECT_FALSE(form->Command3->isChecked());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form->Picture1, &leave);
    QApplication::processEvents();
    EXPECT_EQ(shownCell(9, 9), boardCell(9, 9));
    EXPECT_TRUE(form->Command1->isChecked());
    // Every tool with a picture of its own shows it, the last of the codes, the bonus, too.
    moveTo(centre(12, 12));
    for (QPushButton* button :
         {form->Command3, form->Command4, form->Command5, form->Command6, form->Command7}) {
        tool(button);
        QApplication::processEvents();
        EXPECT_NE(shownCell(12, 12), boardCell(12, 12)) << button->text().toStdString();
    }
}

}  // namespace
