#include <QTest>

#include "EditorFixture.h"
#include "OpenWindows.h"

#include "board/gui/Painter.h"

namespace {

using namespace editor_testing;
namespace colours = board::colours;

TEST_F(EditorTest, StartsWithTheFrameOnTheFirstCellAndEveryControlInPlace) {
    testing_support::EditorWindow& f = *form;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("gridsmith"));
    EXPECT_EQ(f.focusWidget(), f.Picture1);  // the keys work at once
    EXPECT_EQ(f.client->size(), QSize(676, 500));
    const struct {
        const char* name;
        QWidget* control;
        QRect rect;
        const char* text;
    } placements[] = {
        {"Picture1", f.Picture1, {0, 0, 500, 500}, nullptr},
        {"Command1", f.Command1, {504, 0, 65, 33}, "wall=1"},
        {"Command2", f.Command2, {504, 32, 65, 33}, "floor=2"},
        {"Command3", f.Command3, {504, 64, 65, 33}, "food=3"},
        {"Command4", f.Command4, {504, 96, 65, 33}, "start=4"},
        {"Command5", f.Command5, {504, 128, 65, 33}, "monster=5"},
        {"Command6", f.Command6, {504, 160, 65, 33}, "respaun=6"},
        {"Command7", f.Command7, {504, 192, 65, 33}, "bonus=7"},
        {"Command8", f.Command8, {504, 224, 65, 33}, "non=0"},
        {"Command9", f.Command9, {504, 256, 65, 33}, "Бордюр"},
        {"Command11", f.Command11, {504, 296, 33, 49}, "память =q"},
        {"Command10", f.Command10, {536, 296, 33, 49}, "залить =w"},
        {"cem", f.cem, {568, 296, 49, 33}, "0"},
        {"Label6", f.Label6, {576, 336, 41, 17}, "чем"},
        {"Text1", f.Text1, {576, 0, 97, 33}, "0"},
        {"Label1", f.Label1, {576, 32, 97, 33}, "жрачка"},
        {"Text2", f.Text2, {576, 64, 97, 33}, "0"},
        {"Label2", f.Label2, {576, 96, 97, 33}, "гопники"},
        {"Label4", f.Label4, {576, 136, 33, 25}, "x"},
        {"Label5", f.Label5, {632, 136, 33, 25}, "y"},
        {"Label3", f.Label3, {576, 472, 65, 25}, "V 1.0.5"},
    };
    for (const auto& p : placements) {
        SCOPED_TRACE(testing::Message() << p.name);
        EXPECT_EQ(p.control->geometry(), p.rect) << p.name;
        if (p.text == nullptr) {
            continue;
        }
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(p.control)) {
            text = button->text();
        } else if (auto* box = qobject_cast<QLineEdit*>(p.control)) {
            text = box->text();
        } else if (auto* shown = qobject_cast<QLabel*>(p.control)) {
            text = shown->text();
        }
        EXPECT_EQ(text, QString::fromUtf8(p.text)) << p.name;
    }
    // The menus read "file", "new" and "spray", each with its first letter underlined for Alt.
    const std::pair<QAction*, const char*> menus[] = {
        {f.file, "file"}, {f.newBoard, "new"}, {f.spray, "spray"}};
    for (const auto& [menu, caption] : menus) {
        EXPECT_EQ(menu->text(), u'&' + QString::fromUtf8(caption));
    }
    EXPECT_EQ(f.Label1->palette().color(QPalette::WindowText), QColor(192, 192, 0));
    EXPECT_EQ(f.Timer2->interval(), 100);
    EXPECT_EQ(state().currentTool, 2);
    EXPECT_EQ(cellPixel(0, 0, 0, 0), colours::yellow);
    EXPECT_EQ(cellPixel(0, 0, 12, 12), colours::back);
    EXPECT_EQ(state().board, board::Board{});
}

TEST_F(EditorTest, TheFirstKeyWritesTheFloorToolAsZero) {
    state().board(0, 0) = board::wall;
    // 65 is no arrow, so the step stays on (0, 0) and writes there. The floor tool is stored as 0,
    // which replaces the wall, while cem shows the tool's own number, 2.
    press(65);
    EXPECT_EQ(state().board(0, 0), board::non);
    EXPECT_EQ(form->Label4->text(), QStringLiteral("0"));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("0"));
    EXPECT_EQ(form->cem->text(), QStringLiteral("2"));
}

// Each row: the keys pressed from a fresh start (cursor at (0, 0), tool 2), then where the
// cursor is and what some cells hold.
TEST_F(EditorTest, KeysMoveTheCursorAndWriteTheTool) {
    // An arrow moves first and the tool is written in the cell reached: digit 1 walls (0, 0), then
    // two steps right wall (1, 0) and (2, 0). Tools 4 and 6 do not write a second copy of their
    // code, so the cells after the first stay 0. An 8 leaves tool 7 in force: its step rewrites
    // (1, 0) and the next arrow writes (2, 0).
    const struct {
        const char* what;
        std::vector<int> keys;
        int cursorX, cursorY;
        std::vector<std::tuple<int, int, int>> cells;
    } cases[] = {
        {"left and up at the edge stay", {kLeftKey, kUpKey}, 0, 0, {{0, 0, 0}}},
        {"walls behind the cursor",
         {digit(1), kRightKey, kRightKey},
         2,
         0,
         {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}},
        {"down three", {kDownKey, kDownKey, kDownKey}, 0, 3, {}},
        {"each arrow moves one cell",
         {kRightKey, kRightKey, kRightKey, kDownKey, kDownKey, kDownKey, kLeftKey, kUpKey},
         2,
         2,
         {}},
        {"tool 0 moves without writing",
         {digit(1), digit(0), kRightKey},
         1,
         0,
         {{0, 0, 1}, {1, 0, 0}}},
        {"one start only",
         {digit(4), kRightKey, kRightKey},
         2,
         0,
         {{0, 0, 4}, {1, 0, 0}, {2, 0, 0}}},
        {"one respawn only", {digit(6), kDownKey}, 0, 1, {{0, 0, 6}, {0, 1, 0}}},
        {"Q and W are followed by a step", {digit(3), kQ, kW}, 0, 0, {{0, 0, 3}}},
        {"other keys only write", {digit(5), 32, 112, 101}, 0, 0, {{0, 0, 5}}},
        {"7 is the last tool's key; 8 chooses none",
         {digit(7), kRightKey, digit(8), kRightKey},
         2,
         0,
         {{0, 0, 7}, {1, 0, 7}, {2, 0, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what);
        // Board, cursor and tool carry over from key to key, so each row gets a new window, built
        // and loaded with the same two calls as in the fixture's constructor.
        form = std::make_unique<testing_support::EditorWindow>(h.runtime);
        h.runtime.load([&] { form->Form_Load(); });
        for (int key : c.keys) {
            press(key);
        }
        EXPECT_EQ(state().cursorX, c.cursorX) << c.what;
        EXPECT_EQ(state().cursorY, c.cursorY) << c.what;
        for (const auto& [x, y, code] : c.cells) {
            EXPECT_EQ(state().board(x, y), code) << c.what << " at " << x << "," << y;
        }
        EXPECT_EQ(form->cem->text(), QString::number(state().currentTool)) << c.what;
        EXPECT_FALSE(form->Timer2->enabled()) << c.what;
    }
}

TEST_F(EditorTest, TheRightAndBottomEdgesHoldTheCursor) {
    // Only 19 steps lead from cell 0 to the last one, so the later presses push against the edge.
    for (int i = 0; i < 25; ++i) {
        press(kRightKey);
        press(kDownKey);
    }
    EXPECT_EQ(state().cursorX, 19);
    EXPECT_EQ(state().cursorY, 19);
    EXPECT_EQ(state().board(20, 19), 0);
    EXPECT_EQ(state().board(19, 20), 0);
}

TEST_F(EditorTest, TheWrittenCodeAppearsAtTheNextStep) {
    press(digit(1));  // writes a wall under the frame: not drawn yet
    EXPECT_EQ(state().board(0, 0), board::wall);
    EXPECT_EQ(cellPixel(0, 0, 5, 3), colours::back);
    press(kRightKey);  // the cell left is erased and painted from its code
    EXPECT_EQ(cellPixel(0, 0, 5, 3), colours::brick);
    EXPECT_EQ(cellPixel(1, 0, 5, 3), colours::back);  // the new wall under the frame
    EXPECT_EQ(cellPixel(1, 0, 0, 0), colours::yellow);
    EXPECT_EQ(cellPixel(0, 0, 24, 24), colours::brick);  // no frame left behind
}

TEST_F(EditorTest, TheCountsLagOneStep) {
    // The 5 is written after a count of 0. The step right counts it and writes a second monster at
    // (1, 0). The 3 counts both, then replaces the second with food, which the step down is the
    // first to count.
    press(digit(5));
    EXPECT_EQ(form->Text2->text(), QStringLiteral("0"));
    press(kRightKey);
    EXPECT_EQ(form->Text2->text(), QStringLiteral("1"));
    press(digit(3));
    EXPECT_EQ(form->Text1->text(), QStringLiteral("0"));
    EXPECT_EQ(form->Text2->text(), QStringLiteral("2"));  // the monster written by the step before
    press(kDownKey);
    EXPECT_EQ(form->Text1->text(), QStringLiteral("1"));
    EXPECT_EQ(state().foodTally, 0.0f);  // every step leaves the tallies at zero
}

TEST_F(EditorTest, TwoStartsOnTheBoardStopTheStartTool) {
    // The tool must hold back when there is more than one start too, not just at exactly one.
    state().board(5, 5) = board::start;
    state().board(6, 6) = board::start;
    press(digit(4));
    EXPECT_EQ(state().board(0, 0), board::non);
}

TEST_F(EditorTest, AKeyReleasedBefore100MsStartsNoStep) {
    tap(kRightKey, 99);
    h.clock.advance(200);  // long after: the release dropped the step
    EXPECT_EQ(state().cursorX, 0);
    EXPECT_EQ(form->Label4->text(), QStringLiteral("x"));
    tap(kRightKey, 100);
    EXPECT_EQ(state().cursorX, 1);
    // A held key's repeated presses do not delay its step.
    h.runtime.dispatch([&] { form->Picture1_KeyDown(kRightKey); });
    h.clock.advance(60);
    // This press at 60 ms must not restart the wait: the step is due at 100 ms, and a restart
    // would put it off to 160.
    h.runtime.dispatch([&] { form->Picture1_KeyDown(kRightKey); });
    h.clock.advance(40);
    EXPECT_EQ(state().cursorX, 2);
    // Held with no repeat, the key has made its one step.
    h.clock.advance(500);
    EXPECT_EQ(state().cursorX, 2);
}

TEST_F(EditorTest, ToolButtonsSetTheToolAndTheFillCodeForFiveCodes) {
    const struct {
        QPushButton* button;
        int tool;
        const char* cem;
    } cases[] = {
        {form->Command1, 1, "1"}, {form->Command2, 2, "2"}, {form->Command3, 3, "3"},
        {form->Command4, 4, "x"}, {form->Command5, 5, "5"}, {form->Command6, 6, "x"},
        {form->Command7, 7, "7"}, {form->Command8, 0, "x"},
    };
    // The focus check in the loop needs an active window; hasFocus() is false in an inactive one.
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - &*std::begin(cases)));
        press(kRightKey);  // an arrow stored last: the tool's step still does not move
        // A text that no tool writes, so the rows for tools 4, 6 and 0 show that their buttons
        // leave the fill code alone. It is set after the arrow's step, because a step puts the
        // tool's number into cem.
        form->cem->setText(QStringLiteral("x"));
        const int column = state().cursorX;
        click(c.button);
        EXPECT_EQ(state().currentTool, c.tool);
        EXPECT_EQ(form->cem->text(), QString::fromUtf8(c.cem));
        EXPECT_TRUE(form->Timer2->enabled());
        h.clock.advance(100);
        EXPECT_EQ(state().cursorX, column);
        EXPECT_TRUE(form->Picture1->hasFocus());
    }
    // Eight rows with one step right each end at column 8. The last arrow still had tool 7 and
    // wrote the bonus there.
    EXPECT_EQ(state().board(8, 0), board::bonus);  // tool 0 kept what the arrow step wrote
}

TEST_F(EditorTest, NewClearsTheBoardAndTheCanvasAndShowsItsCounts) {
    press(digit(1));
    press(kRightKey);
    form->Text1->setText(QStringLiteral("7"));
    h.messages.answers = {1};  // the walls are not to be saved first
    h.runtime.dispatch([&] { form->new_Click(); });
    EXPECT_EQ(h.messages.questions.size(), 1);
    EXPECT_EQ(state().board, board::Board{});
    EXPECT_EQ(form->Picture1->canvas().image(), board::Canvas().image());
    EXPECT_EQ(state().cursorX, 0);
    EXPECT_EQ(state().currentTool, 0);
    EXPECT_EQ(form->Text1->text(), QStringLiteral("0"));
    EXPECT_EQ(form->Text2->text(), QStringLiteral("0"));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("1"));  // the cursor's place, until its step
}

TEST_F(EditorTest, ClosingTheWindowEndsTheProgram) {
    form->show();
    form->close();
    // One entry of 0: the program was ended once, with exit code 0.
    EXPECT_EQ(h.programEnd.codes, std::vector<int>{0});
}

}  // namespace
