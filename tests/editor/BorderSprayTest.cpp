#include <QApplication>

#include "EditorFixture.h"

#include "board/gui/Painter.h"

namespace {

using namespace editor_testing;
namespace colours = board::colours;

// Takes in the spare column and row 20, so a code that strays there raises the count as well.
int count(const board::Board& b, int code) {
    int n = 0;
    for (int x = 0; x <= 20; ++x) {
        for (int y = 0; y <= 20; ++y) {
            n += b(x, y) == code;
        }
    }
    return n;
}

TEST_F(EditorTest, TheBorderWallsTheOuterRing) {
    state().board(0, 5) = board::food;
    state().board(19, 0) = board::start;
    state().board(5, 5) = board::food;
    h.runtime.dispatch([&] { form->Command9_Click(); });
    // Two full rows of 20 and the 18 cells left in each side column: 20 + 20 + 18 + 18 = 76.
    EXPECT_EQ(count(state().board, board::wall), 76);
    EXPECT_EQ(state().board(5, 5), board::food);
    EXPECT_EQ(cellPixel(0, 5, 12, 12), colours::brick);  // the food on the edge is covered
    EXPECT_EQ(cellPixel(19, 0, 24, 0), colours::brick);  // so is the start
    EXPECT_EQ(cellPixel(0, 0, 0, 0), colours::brick);    // and the cursor frame
    EXPECT_EQ(state().board(20, 0), 0);
    EXPECT_EQ(form->Text1->text(), QStringLiteral("0"));  // counts wait for the next step
}

struct SprayTest : EditorTest {
    editor::spra& window() { return form->sprayWindow(); }
    void set(QLineEdit* box, const char* text) { box->setText(QString::fromUtf8(text)); }
    // The click has to leave Timer5 running, and one millisecond later the timer must be off, so a
    // click gives one spray. A refused spray passes the same two checks; read results only after
    // this call.
    void sprayNow() {
        h.runtime.dispatch([&] { window().Command1->click(); });
        EXPECT_TRUE(form->Timer5->enabled());
        h.clock.advance(1);
        EXPECT_FALSE(form->Timer5->enabled());
    }
};

TEST_F(SprayTest, TheWindowHasItsFramesAndDesignTexts) {
    editor::spra& w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("spray"));
    EXPECT_EQ(w.size(), QSize(245, 178));
    EXPECT_EQ(w.regionFrame->geometry(), QRect(0, 8, 129, 129));
    EXPECT_EQ(w.regionFrame->title(), QStringLiteral("область"));
    EXPECT_EQ(w.tactFrame->geometry(), QRect(128, 8, 113, 73));
    EXPECT_EQ(w.codeFrame->geometry(), QRect(128, 80, 113, 57));
    EXPECT_EQ(w.Text2->parentWidget(), w.regionFrame);
    EXPECT_EQ(w.Text6->parentWidget(), w.tactFrame);
    EXPECT_EQ(w.Text1->parentWidget(), w.codeFrame);
    // Each rectangle is relative to the box's own frame, which is why Text2, Text6 and Text1 can
    // all sit at (8, 24).
    const struct {
        QLineEdit* box;
        QRect rect;
        const char* text;
    } boxes[] = {{w.Text2, {8, 24, 41, 25}, "1"},  {w.Text3, {72, 24, 41, 25}, "1"},
                 {w.Text4, {8, 56, 41, 25}, "18"}, {w.Text5, {72, 56, 41, 25}, "18"},
                 {w.Text6, {8, 24, 49, 25}, "1"},  {w.Text1, {8, 24, 41, 25}, "1"}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(testing::Message() << "row " << (&b - &*std::begin(boxes)));
        EXPECT_EQ(b.box->geometry(), b.rect);
        EXPECT_EQ(b.box->text(), QString::fromUtf8(b.text));
    }
    testing_support::expectPlacements({{"Label2", w.Label2, {48, 24, 25, 25}},
                                       {"Label3", w.Label3, {48, 56, 25, 25}},
                                       {"Label4", w.Label4, {8, 88, 41, 17}},
                                       {"Label5", w.Label5, {72, 88, 41, 17}},
                                       {"Label6", w.Label6, {64, 24, 41, 41}},
                                       {"Command1", w.Command1, {0, 144, 65, 33}},
                                       {"Command2", w.Command2, {64, 144, 57, 33}}});
    EXPECT_EQ(w.Label6->text(), QStringLiteral("всего 400 клеток"));
    EXPECT_EQ(w.Command1->text(), QStringLiteral("залить"));
    EXPECT_EQ(w.Command2->text(), QStringLiteral("очистить"));
}

// The region rule: x = floor(xTo * r + 2) - xFrom, y likewise.
TEST_F(SprayTest, EachTactPicksItsCellByTheRegionRule) {
    // One tact takes two draws, x first. With from 1 and to 18, a draw of 0.5 gives floor(9 + 2) -
    // 1 = 10 and 0.25 gives floor(4.5 + 2) - 1 = 5. The start shifts the result and does not bound
    // it: from 3 with draw 0 gives 2 - 3 = -1, and from -1 with 0.999 gives 19 + 1 = 20.
    const struct {
        const char *xFrom, *yFrom, *xTo, *yTo;
        std::vector<float> draws;
        std::vector<std::pair<int, int>> cells;
    } cases[] = {
        {"1", "1", "18", "18", {0.0f, 0.0f}, {{1, 1}}},
        {"1", "1", "18", "18", {0.999f, 0.999f}, {{18, 18}}},
        {"1", "1", "18", "18", {0.5f, 0.25f}, {{10, 5}}},
        {"2", "3", "18", "18", {0.0f, 0.0f}, {{0, -1}}},  // row -1: off the board, not written
        {"2", "1", "18", "18", {0.999f, 0.999f}, {{17, 18}}},
        {"1", "1", "30", "30", {0.999f, 0.62f}, {{30, 19}}},  // column 30: not written
        {"1", "1", "19", "19", {0.999f, 0.999f}, {{19, 19}}},
        {"2", "2", "1", "1", {0.5f, 0.5f}, {{0, 0}}},        // the top-left corner itself
        {"-1", "1", "18", "18", {0.999f, 0.0f}, {{20, 1}}},  // the spare column: stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xFrom) + " " + c.yFrom + " " + c.xTo + " " + c.yTo);
        state().board.fill(0);
        set(window().Text2, c.xFrom);
        set(window().Text3, c.yFrom);
        set(window().Text4, c.xTo);
        set(window().Text5, c.yTo);
        set(window().Text6, "1");
        set(window().Text1, "5");
        h.random.script(c.draws);
        sprayNow();
        const auto [x, y] = c.cells[0];
        // A cell off the board is not read back; for it the check is that the monster count over
        // the whole board stays 0.
        const bool onBoard = board::Board::contains(x, y);
        EXPECT_EQ(count(state().board, board::monster), onBoard ? 1 : 0) << x << "," << y;
        if (onBoard) {
            EXPECT_EQ(state().board(x, y), board::monster) << x << "," << y;
        }
        EXPECT_TRUE(h.messages.texts.isEmpty());
    }
}

TEST_F(SprayTest, FourHundredTactsStayInsideTheRingAndRepaintEverything) {
    // Outside the sprayed region, so only the repaint can change it.
    state().board(0, 0) = board::floor;
    set(window().Text6, "400");
    set(window().Text1, "3");
    sprayNow();
    const int food = count(state().board, board::food);
    // The design region, 1 to 18 both ways, has 18 * 18 = 324 cells, the upper limit. Repeated
    // hits leave fewer, so the lower bound is loose.
    EXPECT_GT(food, 200);
    EXPECT_LE(food, 324);
    for (int k = 0; k < 20; ++k) {
        EXPECT_NE(state().board(k, 0), board::food);
        EXPECT_NE(state().board(0, k), board::food);
        EXPECT_NE(state().board(19, k), board::food);
        EXPECT_NE(state().board(k, 19), board::food);
    }
    EXPECT_EQ(state().board(0, 0), board::non);  // a floor becomes 0 in the repaint
    for (int x = 1; x <= 18; ++x) {
        for (int y = 1; y <= 18; ++y) {
            if (state().board(x, y) == board::food) {
                ASSERT_EQ(cellPixel(x, y, 15, 12), colours::yellow);
            }
        }
    }
}

TEST_F(SprayTest, FractionsAndZeroTacts) {
    // With 0 tacts nothing is sprayed, yet the repaint still runs and turns this floor into 0.
    state().board(4, 4) = board::floor;
    set(window().Text6, "0");
    sprayNow();
    EXPECT_EQ(count(state().board, board::wall), 0);
    EXPECT_EQ(state().board(4, 4), board::non);
    set(window().Text6, "2.5");
    // 2.5 tacts make two: the 0.1 pair gives (2, 2) and the 0.9 pair (17, 17), two different cells
    // and so two walls. The 0.5 pair stays in the script.
    h.random.script({0.1f, 0.1f, 0.9f, 0.9f, 0.5f, 0.5f});
    sprayNow();
    EXPECT_EQ(count(state().board, board::wall), 2);
    EXPECT_EQ(h.random.scriptLeft(), 2u);  // the third tact never drew
}

TEST_F(SprayTest, TextsThatAreNotNumbersGetAMessageAndSprayNothing) {
    const struct {
        QLineEdit* editor::spra::*box;
        const char* text;
        const char* message;
    } cases[] = {
        {&editor::spra::Text6, "много",
         "Распылить нельзя: в поле «количество тактов» стоит «много», а нужно число."},
        {&editor::spra::Text2, "",
         "Распылить нельзя: в поле «область: x от» стоит «», а нужно число."},
        {&editor::spra::Text5, "1e999",
         "Распылить нельзя: в поле «область: y до» стоит «1e999», а нужно число."},
        {&editor::spra::Text1, "40000",
         "Распылить нельзя: код «40000» не помещается в 16 бит (от -32768 до 32767)."},
        {&editor::spra::Text6, "1e9", "Распылить нельзя: тактов не больше 1000000."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text);
        // A row sets its own box and the tact count, so a bad text left by the row before could
        // raise the wrong message. Closing the window and flushing the deferred deletions lets the
        // next window() call start from the design texts.
        form->sprayWindow().close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        h.messages.texts.clear();
        state().board.fill(0);
        set(window().*c.box, c.text);
        set(window().Text6, c.box == &editor::spra::Text6 ? c.text : "50");
        sprayNow();
        ASSERT_EQ(h.messages.texts.size(), 1) << c.text;
        EXPECT_EQ(h.messages.texts[0], QString::fromUtf8(c.message));
        EXPECT_EQ(count(state().board, 1), 0) << c.text;
        EXPECT_FALSE(h.runtime.ended());
    }
}

TEST_F(SprayTest, ClearingTheInsideKeepsTheRing) {
    h.runtime.dispatch([&] { form->Command9_Click(); });
    state().board(5, 5) = board::food;
    board::drawFoodPicture(form->Picture1->canvas(), 5, 5);  // shown, as a key would leave it
    ASSERT_NE(cellPixel(5, 5, 15, 12), colours::back);
    // A code in the spare column, to show that clearing the inside leaves column 20 alone.
    state().board(20, 5) = 9;
    h.runtime.dispatch([&] { window().Command2->click(); });
    h.clock.advance(1);
    EXPECT_EQ(count(state().board, board::wall), 76);
    EXPECT_EQ(state().board(5, 5), board::non);
    EXPECT_EQ(state().board(20, 5), 9);
    EXPECT_EQ(cellPixel(5, 5, 15, 12), colours::back);
    EXPECT_EQ(cellPixel(0, 5, 3, 3), colours::brick);
    EXPECT_FALSE(form->Timer6->enabled());
}

}  // namespace
