#include "EditorFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "board/gui/Painter.h"

namespace {

using namespace editor_testing;
namespace colours = board::colours;

struct FillTest : EditorTest {
    void corner(int x, int y) { state().memoryX = x, state().memoryY = y; }
    // The cursor is kept in 16 bits, hence the explicit narrowing. Neither helper starts a cursor
    // step, so they place the points without writing a cell.
    void cursor(int x, int y) {
        state().cursorX = static_cast<std::int16_t>(x);
        state().cursorY = static_cast<std::int16_t>(y);
    }
    // Indexes run to 20 inclusive, 21 by 21 cells, one row and column beyond the 20 by 20
    // playfield. A fill that spills over the edge is therefore counted too.
    int cellsHolding(int code) {
        int n = 0;
        for (int x = 0; x <= 20; ++x) {
            for (int y = 0; y <= 20; ++y) {
                n += state().board(x, y) == code;
            }
        }
        return n;
    }
};

// Q, W and the digits as a user with a Russian layout types them: the key events carry
// Cyrillic letters and shifted symbols, and the keys' scan codes.
TEST_F(FillTest, QWAndTheDigitsWorkUnderARussianLayoutAndWithShift) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->Picture1->setFocus();
    // The event's key value is the Cyrillic letter or the shifted symbol, so the scan code is what
    // still tells which key was hit. The 100 ms between press and release let the cursor step
    // finish before the next key.
    const auto type = [&](int key, Qt::KeyboardModifiers modifiers, quint32 scanCode,
                          const QString& text) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
        QApplication::sendEvent(form->Picture1, &down);
        h.clock.advance(100);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, text);
        QApplication::sendEvent(form->Picture1, &up);
    };
    type(0x2116, Qt::ShiftModifier, 12, QStringLiteral("№"));  // Shift+3: the food tool
    EXPECT_EQ(state().currentTool, 3);
    EXPECT_EQ(state().board(0, 0), board::food);
    type(0x0419, Qt::NoModifier, 24, QStringLiteral("й"));  // Q: remember (0, 0)
    for (int i = 0; i < 3; ++i) {
        type(Qt::Key_Right, Qt::NoModifier, 114, QString());
        type(Qt::Key_Down, Qt::NoModifier, 116, QString());
    }
    type(0x0426, Qt::NoModifier, 25, QStringLiteral("ц"));  // W: fill to (3, 3)
    // The area from (0, 0) to (3, 3) is 4 by 4, so 16. The cells the food tool wrote on the way
    // down lie inside it and add nothing.
    EXPECT_EQ(cellsHolding(board::food), 16);
    type(Qt::Key_Exclam, Qt::ShiftModifier, 10, QStringLiteral("!"));  // Shift+1: walls
    EXPECT_EQ(state().currentTool, 1);
    EXPECT_EQ(form->cem->text(), QStringLiteral("1"));
}

TEST_F(FillTest, TheRectangleSpansCornerAndCursorEitherWay) {
    // The cell count is (|cx - mx| + 1) * (|cy - my| + 1): for (3, 4) and (0, 0) that is 4 * 5 =
    // 20, and for equal points 1.
    const struct {
        int cx, cy, mx, my;
        int cells;
    } cases[] = {
        {3, 4, 0, 0, 20}, {0, 0, 3, 4, 20}, {5, 5, 5, 5, 1},
        {2, 7, 9, 7, 8},  {4, 1, 4, 6, 6},  {19, 19, 0, 0, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << ", " << c.cy << ", " << c.mx << ", " << c.my);
        state().board.fill(0);
        cursor(c.cx, c.cy);
        corner(c.mx, c.my);
        form->cem->setText(QStringLiteral("1"));
        h.runtime.dispatch([&] { form->Command10_Click(); });
        EXPECT_EQ(cellsHolding(1), c.cells) << c.cx << "," << c.cy << " " << c.mx << "," << c.my;
        // The count alone would also fit a rectangle of the right size in the wrong place, so both
        // extreme corners are checked as well.
        EXPECT_EQ(state().board(std::min(c.cx, c.mx), std::min(c.cy, c.my)), 1);
        EXPECT_EQ(state().board(std::max(c.cx, c.mx), std::max(c.cy, c.my)), 1);
    }
}

TEST_F(FillTest, TheFillCodeDecidesBoardAndCanvas) {
    // The limit applies before rounding: "7.4" is refused although it would round to 7, while
    // "6.6" becomes 7. "2.5" goes to the even neighbour 2, the floor, which stores 0 and wipes the
    // picture. A plain "0" stores the same 0 but leaves the bricks on the canvas.
    const struct {
        const char* cem;
        int code;             // what the filled cells hold; -100 for "kept"
        board::Colour shown;  // the colour at (5, 3) of a filled cell that showed a wall
    } cases[] = {
        {"1", 1, colours::brick},      {"2", 0, colours::back},    {"3", 3, colours::brick},
        {"0", 0, colours::brick},      {"-1", -1, colours::brick}, {"8", -100, colours::brick},
        {"2.5", 0, colours::back},     {"6.6", 7, colours::brick}, {"7.4", -100, colours::brick},
        {"abc", -100, colours::brick}, {"", -100, colours::brick}, {"-40000", -100, colours::brick},
    };
    for (const auto& c : cases) {
        // The row number comes from pointer subtraction, which works only because c is a reference
        // into the array. With a copy it would be meaningless.
        SCOPED_TRACE(testing::Message() << "row " << (&c - &*std::begin(cases)));
        state().board.fill(0);
        form->Picture1->canvas().clear();
        for (int x = 0; x <= 2; ++x) {
            for (int y = 0; y <= 2; ++y) {
                state().board(x, y) = board::wall;
                board::paintCell(form->Picture1->canvas(), state().board, x, y,
                                 board::PaintMode::overlay);
            }
        }
        // Changed after painting, so this cell holds a floor while the canvas still shows a wall.
        // It reveals that a refused code still turns the floors in the area to 0.
        state().board(2, 2) = board::floor;
        cursor(2, 2);
        corner(0, 0);
        form->cem->setText(QString::fromUtf8(c.cem));
        h.runtime.dispatch([&] { form->Command10_Click(); });
        // -100 only marks the "kept" rows of the table and is not a code a cell is expected to
        // hold.
        const int expected = c.code == -100 ? board::wall : c.code;
        EXPECT_EQ(state().board(1, 1), expected) << c.cem;
        EXPECT_EQ(cellPixel(1, 1, 5, 3), c.shown) << c.cem;
        if (c.code == -100) {
            EXPECT_EQ(state().board(2, 2), board::non) << c.cem;  // a floor becomes 0
        }
    }
}

TEST_F(FillTest, FoodOverWallsShowsBricksWithRings) {
    state().board(1, 1) = board::wall;
    board::paintCell(form->Picture1->canvas(), state().board, 1, 1, board::PaintMode::overlay);
    // No corner is set, so the area starts at (0, 0) and covers four cells. Cell (1, 1) shows the
    // ring over its old bricks, (0, 0) the ring alone.
    cursor(1, 1);
    form->cem->setText(QStringLiteral("3"));
    h.runtime.dispatch([&] { form->Command10_Click(); });
    EXPECT_EQ(cellPixel(1, 1, 15, 12), colours::yellow);
    EXPECT_EQ(cellPixel(1, 1, 3, 3), colours::brick);
    EXPECT_EQ(cellPixel(0, 0, 15, 12), colours::yellow);
}

// The limit of one start that holds when the tool writes cell by cell does not apply to an area: 3
// * 3 gives 9.
TEST_F(FillTest, FourOverThreeByThreeGivesNineStarts) {
    cursor(4, 4);
    corner(2, 2);
    form->cem->setText(QStringLiteral("4"));
    h.runtime.dispatch([&] { form->Command10_Click(); });
    EXPECT_EQ(cellsHolding(4), 9);
}

TEST_F(FillTest, KeysQAndWFillThenTheStepWritesTheTool) {
    press(digit(1));  // tool 1 at (0, 0)
    press(kRightKey);
    press(kRightKey);
    press(kQ);  // corner (2, 0); the step writes a wall there too
    EXPECT_EQ(state().memoryX, 2.0f);
    press(kDownKey);
    press(kDownKey);
    form->cem->setText(QStringLiteral("3"));  // typed: W reads it before the key copies the tool
    // W first fills (2, 0) to (2, 2) with food, then its step writes the wall tool at the cursor
    // and puts "1" back in cem. Swapping the two would leave food at (2, 2).
    press(kW);
    EXPECT_EQ(state().board(2, 1), board::food);
    EXPECT_EQ(state().board(2, 2), board::wall);  // the cursor cell gets the tool after the fill
    EXPECT_EQ(form->cem->text(), QStringLiteral("1"));
    // The button fills without a step: the cursor cell keeps the fill code.
    form->cem->setText(QStringLiteral("7"));
    h.runtime.dispatch([&] { form->Command10_Click(); });
    EXPECT_EQ(state().board(2, 2), board::bonus);
    // A stopped Timer2 is the sign that no cursor step was set going, which would have overwritten
    // the bonus with the tool.
    EXPECT_FALSE(form->Timer2->enabled());
}

TEST_F(FillTest, BeforeAnyCornerTheFillStartsAtTheTopLeft) {
    cursor(2, 1);
    form->cem->setText(QStringLiteral("5"));
    h.runtime.dispatch([&] { form->Command10_Click(); });
    // From (0, 0) to (2, 1) is 3 columns by 2 rows, hence 6. The handler called next moves the
    // corner to the cursor, so a later fill would start from there.
    EXPECT_EQ(cellsHolding(5), 6);
    h.runtime.dispatch([&] { form->Command11_Click(); });
    EXPECT_EQ(state().memoryX, 2.0f);
    EXPECT_EQ(state().memoryY, 1.0f);
    EXPECT_FALSE(form->Timer2->enabled());
}

}  // namespace
