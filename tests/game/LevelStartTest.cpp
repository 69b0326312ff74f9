#include "GameFixture.h"
#include "OpenWindows.h"

#include "board/gui/Painter.h"
#include "game/rules/Tuning.h"

namespace {

using game_testing::GameTest;
namespace colours = board::colours;

const std::initializer_list<const char*> kTwoStarts = {
    "####################", "#S.................#", "#..M...............#", "#..................#",
    "#.......M..........#", "#..................#", "#..................#", "#......S...........#",
    "#..................#", "#..................#", "#..................#", "#....S.............#",
    "#..................#", "#..................#", "#..................#", "#..................#",
    "#..................#", "#.............o....#", "#..................#", "####################",
};

TEST_F(GameTest, StartLoadsTheLevelMapPaintsItAndPlacesThePlayerAndMonsters) {
    writeLevel(QStringLiteral("1.qxm"), kTwoStarts);
    startGame();
    // What an earlier level left on the board goes.
    form->Picture3->canvas().filledBox(0, 0, 500, 500, colours::brick);
    h.runtime.dispatch([&] { form->Command1_Click(); });
    EXPECT_EQ(sound.played(), QStringList{QStringLiteral("start")});
    EXPECT_TRUE(form->Timer1->enabled());
    EXPECT_EQ(state().panelDirection, 1.0f);
    EXPECT_EQ(state().monsterCount, 2.0f);
    EXPECT_EQ(state().foodLeft, 1.0f);
    // Two starts in column 7 and one in column 5: the last scanned is (7, 7).
    EXPECT_EQ(state().playerX, 7);
    EXPECT_EQ(state().playerY, 7);
    EXPECT_EQ(form->Picture4->pos(), QPoint(175, 175));
    // Monsters in scan order: column 3 comes before column 8.
    ASSERT_EQ(state().monsterX.size(), 3u);
    EXPECT_EQ(state().monsterX[1], 3.0f);
    EXPECT_EQ(state().monsterY[1], 2.0f);
    EXPECT_EQ(state().monsterX[2], 8.0f);
    EXPECT_EQ(state().monsterY[2], 4.0f);
    const board::Canvas& canvas = form->Picture3->canvas();
    EXPECT_EQ(canvas.pixel(2, 2), colours::brick);                         // a wall
    EXPECT_EQ(canvas.pixel(14 * 25 + 15, 17 * 25 + 12), colours::yellow);  // food
    EXPECT_EQ(canvas.pixel(3 * 25 + 12, 2 * 25 + 7), colours::black);      // monster body
    // No start picture: the start cells show the back colour.
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{5, 11}, std::pair{7, 7}}) {
        for (int d = 0; d < 25; ++d) {
            ASSERT_EQ(canvas.pixel(25 * x + d, 25 * y + d / 4), colours::back) << x << "," << y;
        }
    }
    EXPECT_TRUE(form->number->text().isEmpty());          // start leaves the level label alone
    EXPECT_EQ(form->Text1->text(), QStringLiteral("0"));  // until the first step
}

TEST_F(GameTest, StartOrContinueWhileThePanelsSlideDoesNothing) {
    folder.write("save.qxs", " 2 \r\n");
    startGame();
    h.runtime.dispatch([&] { form->Command1_Click(); });
    h.clock.advance(10);
    const int top = form->Picture1->y();
    h.runtime.dispatch([&] { form->Command1_Click(); });
    EXPECT_EQ(sound.played(), QStringList{QStringLiteral("start")});
    EXPECT_EQ(state().panelDirection, 1.0f);
    h.runtime.dispatch([&] { form->Command3_Click(); });
    EXPECT_EQ(sound.played(), QStringList{QStringLiteral("start")});
    EXPECT_EQ(state().panelDirection, 1.0f);
    EXPECT_EQ(state().level, 1);
    finishSlide();
    EXPECT_EQ(form->Picture1->y(), game::rules::kTopAtRest);
    EXPECT_LT(top, 0);
}

TEST_F(GameTest, ContinueReadsTheSavedLevelAndShowsIt) {
    folder.write("save.qxs", " 3 \r\n");
    writeConfig(" 5 \r\n 70 \r\n 2 \r\n");
    startGame();
    writeConfig(" 4 \r\n 70 \r\n 2 \r\n");  // continue reads the last level again
    h.runtime.dispatch([&] { form->Command3_Click(); });
    EXPECT_EQ(sound.played(), QStringList{QStringLiteral("load")});
    EXPECT_EQ(state().level, 3);
    EXPECT_EQ(state().lastLevel, 4);
    EXPECT_EQ(form->number->text(), QStringLiteral("3"));
    EXPECT_EQ(state().playerX, 1);
    EXPECT_TRUE(h.messages.texts.isEmpty());
    EXPECT_EQ(form->focusWidget(), form->Picture3);  // the arrows steer the continued level
}

// A level begins with the player standing and no bonus, whatever the level left in the menu
// had: a heading and a bonus still running when the user went back to the menu.
TEST_F(GameTest, StartAndContinueBeginWithThePlayerStillAndNoBonus) {
    folder.write("save.qxs", " 1 \r\n");
    const struct {
        const char* way;
        void (*click)(testing_support::GameWindow&);
    } ways[] = {{"start", [](testing_support::GameWindow& f) { f.Command1_Click(); }},
                {"continue", [](testing_support::GameWindow& f) { f.Command3_Click(); }}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        startGame();
        state().heading = game::kRight;
        state().bonusActive = game::kTrue;
        h.runtime.dispatch([&] { w.click(*form); });
        EXPECT_EQ(state().heading, game::kNoHeading);
        EXPECT_EQ(state().bonusActive, game::kFalse);
        EXPECT_TRUE(h.messages.texts.isEmpty());
        form.reset();
    }
}

TEST_F(GameTest, ContinueWithoutAUsableSaveReturnsToTheMenu) {
    const struct {
        const char* what;
        const char* save;
        const char* message;
    } cases[] = {{"no save file", nullptr, "Нет сохранённой игры"},
                 {"not a number", "abc\r\n", "Нет сохранённой игры"},
                 {"empty", "", "Нет сохранённой игры"},
                 {"no such level", " 9 \r\n", "Этот уровень нельзя начать"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dataPath("save.qxs"));
        if (c.save != nullptr) {
            folder.write("save.qxs", c.save);
        }
        testing_support::Harness local;
        game_testing::RecordingSound recording;
        testing_support::GameWindow window(local.runtime, recording);
        local.runtime.load([&] { window.Form_Load(); });
        window.state.level = 2;
        local.runtime.dispatch([&] { window.Command3_Click(); });
        EXPECT_FALSE(local.runtime.ended());
        ASSERT_EQ(local.messages.texts.size(), 1);
        EXPECT_TRUE(local.messages.texts[0].startsWith(QString::fromUtf8(c.message)))
            << local.messages.texts[0].toStdString();
        EXPECT_EQ(window.state.level, 2);
        EXPECT_EQ(window.state.panelDirection, -1.0f);
        while (window.Timer1->enabled()) {
            local.clock.advance(1);
        }
        EXPECT_EQ(window.Picture1->y(), 0);
        EXPECT_EQ(window.Picture2->y(), 240);
        EXPECT_FALSE(window.Timer2->enabled());
    }
}

// Continue clicked while the panels slide in, with no save to continue, waits for them: no
// message, and they go on into the menu.
TEST_F(GameTest, AContinueDuringASlideWaitsAndTheSlideEndsInTheMenu) {
    startGame();
    startLevel();
    h.runtime.dispatch([&] { form->Command7_Click(); });
    h.clock.advance(20);
    const int top = form->Picture1->y();
    ASSERT_LT(top, 0);
    h.runtime.dispatch([&] { form->Command3_Click(); });
    EXPECT_EQ(h.messages.texts.size(), 0);
    EXPECT_EQ(state().panelDirection, -1.0f);
    finishSlide();
    EXPECT_EQ(form->Picture1->y(), 0);
    EXPECT_EQ(form->Picture2->y(), 240);
    EXPECT_FALSE(form->Timer2->enabled());
}

// A level map the player's folder lacks is no reason to end the game: the message names the
// file, the menu stays and nothing of the level before is lost.
TEST_F(GameTest, AMissingLevelMapGetsItsMessageAndTheMenuStays) {
    startGame();
    startLevel();
    h.runtime.dispatch([&] { form->Command7_Click(); });
    finishSlide();
    const board::Board before = state().board;
    const QImage canvas = form->Picture3->canvas().image();
    QFile::remove(dataPath("1.qxm"));
    h.runtime.dispatch([&] { form->Command1_Click(); });
    EXPECT_EQ(h.messages.texts, QStringList{"Этот уровень нельзя начать.\n\nНе удаётся открыть " +
                                            dataPath("1.qxm") + ": такого файла нет"});
    EXPECT_FALSE(h.runtime.ended());
    EXPECT_FALSE(form->Timer1->enabled());
    EXPECT_EQ(state().panelDirection, -1.0f);
    EXPECT_EQ(state().board, before);
    EXPECT_EQ(form->Picture3->canvas().image(), canvas);
    h.clock.advance(1000);
    EXPECT_EQ(form->Picture1->y(), 0);
    EXPECT_FALSE(form->Timer2->enabled());
    // Once the map is back, the same button plays it.
    writeLevel(QStringLiteral("1.qxm"), game_testing::kWalledCorridor);
    startLevel();
    EXPECT_TRUE(form->Timer2->enabled());
    EXPECT_EQ(form->Picture1->y(), game::rules::kTopAtRest);
}

}  // namespace
