#include "GameFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include "board/gui/Painter.h"
#include "game/Art.h"

namespace {

using game_testing::GameTest;
namespace colours = board::colours;

// A field with walls to test against: (3, 3) walled on every side but below.
const std::initializer_list<const char*> kWalls = {
    "S", "", "...#", "..#.#", "", "", "", "", "", "",
    "",  "", "",     "",      "", "", "", "", "", "...................o"};

struct PlayerStepTest : GameTest {
    // Leaves the level running. The monster and food counts are text for the level file and need
    // not match the letters in the rows.
    void play(std::initializer_list<const char*> rows, const char* monsters = nullptr,
              const char* food = nullptr) {
        writeLevel(QStringLiteral("1.qxm"), rows, monsters, food);
        startGame();
        startLevel();
        // A fatal assertion returns from play only, so the calling test still runs on after this
        // failure.
        ASSERT_TRUE(form->Timer2->enabled());
    }
    // Changes the state alone; the sprite reaches the new cell with the next step.
    void placePlayer(int x, int y) {
        state().playerX = static_cast<std::int16_t>(x);
        state().playerY = static_cast<std::int16_t>(y);
    }
};

TEST_F(PlayerStepTest, TheSpriteShowsTheImageOfTheLastMove) {
    play(kWalls);
    game::Form2& stores = form->form2();
    const QImage first = form->Picture4->picture().toImage();
    placePlayer(5, 5);
    state().heading = game::kLeft;
    step();
    EXPECT_EQ(form->Picture4->picture().toImage(), stores.Picture3->picture().toImage());
    // One step left from (5, 5) ends on (4, 5), and cells are 25 pixels wide, so the sprite is at
    // (100, 125).
    EXPECT_EQ(form->Picture4->pos(), QPoint(25 * 4, 25 * 5));  // the sprite stands on its cell
    state().heading = game::kDown;
    step();
    EXPECT_EQ(form->Picture4->picture().toImage(), stores.Picture2->picture().toImage());
    // Blocked: the picture stays.
    placePlayer(3, 3);
    // The cell above (3, 3) is the wall at (3, 2), so the image of the earlier move down has to
    // remain.
    state().heading = game::kUp;
    step();
    EXPECT_EQ(form->Picture4->picture().toImage(), stores.Picture2->picture().toImage());
    // The starting image differs from the one for down, so the check after the move down could not
    // pass on a picture that never changed.
    EXPECT_NE(first, stores.Picture2->picture().toImage());
}

// The sprite is drawn for as many device pixels as each of the stage's pixels covers: before
// its first move and after it, in a window made larger, full screen and back at its size.
TEST_F(PlayerStepTest, TheSpriteIsDrawnForTheDensityTheStageIsShownAt) {
    play(kWalls);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const auto shows = [&](const QPixmap& expected) {
        const QPixmap& shown = form->Picture4->picture();
        return shown.devicePixelRatio() == expected.devicePixelRatio() &&
               shown.toImage() == expected.toImage();
    };
    EXPECT_TRUE(shows(game::playerFirstSprite(1)));
    form->resize(1314, 1000);  // twice the stage
    EXPECT_TRUE(shows(game::playerFirstSprite(2)));
    placePlayer(5, 5);
    state().heading = game::kLeft;
    step();
    EXPECT_TRUE(shows(game::playerSprite(game::Facing::left, 2)));
    form->resize(1577, 1200);  // 2.4 times: three device pixels to each of the sprite's
    EXPECT_TRUE(shows(game::playerSprite(game::Facing::left, 3)));
    form->resize(657, 500);
    EXPECT_TRUE(shows(game::playerSprite(game::Facing::left, 1)));
    EXPECT_EQ(form->Picture4->picture().deviceIndependentSize(), QSizeF(25, 25));
}

// The panels' pictures and buttons are read again for the density the stage is shown at: the
// pictures made for it in a window made larger, the screen's own back at the designed size.
TEST_F(PlayerStepTest, ThePanelsPicturesAreReadForTheDensityTheStageIsShownAt) {
    // The shipped pictures, with those made for the denser screens.
    for (const QString& name :
         QDir(QStringLiteral(GAME_DATA_DIR "/graphix")).entryList({QStringLiteral("*.jpg")})) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(GAME_DATA_DIR "/graphix/") + name,
                                folder.clear(QStringLiteral("graphix/") + name)));
    }
    play(kWalls);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const auto densities = [&] {
        return std::pair{form->Picture1->picture().devicePixelRatio(),
                         form->Command1->picture().devicePixelRatio()};
    };
    EXPECT_EQ(densities(), (std::pair{1.0, 1.0}));
    form->resize(1314, 1000);  // twice the stage
    EXPECT_EQ(densities(), (std::pair{2.0, 2.0}));
    form->resize(1577, 1200);  // 2.4 times: the pictures made for three
    EXPECT_EQ(densities(), (std::pair{3.0, 3.0}));
    form->resize(657, 500);
    EXPECT_EQ(densities(), (std::pair{1.0, 1.0}));
    EXPECT_EQ(form->Command1->picture().deviceIndependentSize(), QSizeF(257, 57));
}

// In a window larger than the stage, the food counter shown scaled changes as food is eaten.
TEST_F(PlayerStepTest, TheScaledStageShowsTheCountersNewText) {
    play(game_testing::kWalledCorridor, nullptr, "12");
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->resize(1314, 1000);  // twice the stage
    QApplication::processEvents();
    const QRect counter(2 * 504, 0, 2 * 73, 2 * 53);
    const QImage before = form->grab().toImage().copy(counter);
    state().heading = game::kRight;
    step();
    ASSERT_EQ(form->Text1->text(), QStringLiteral("11"));
    QApplication::processEvents();
    EXPECT_NE(form->grab().toImage().copy(counter), before);
}

TEST_F(PlayerStepTest, EatingClearsTheCellAndTheCounterShowsWhatIsLeft) {
    play(game_testing::kWalledCorridor, nullptr, "12");
    state().heading = game::kRight;
    step();
    EXPECT_EQ(state().board(2, 1), board::non);
    EXPECT_EQ(state().foodLeft, 11.0f);
    EXPECT_EQ(form->Text1->text(), QStringLiteral("11"));
    EXPECT_EQ(form->Picture3->canvas().pixel(2 * 25 + 15, 25 + 12), colours::back);
    state().foodLeft = 0.5f;
    step();
    EXPECT_EQ(form->Text1->text(), QStringLiteral("-0.5"));
    state().foodLeft = -1;
    step();
    EXPECT_EQ(form->Text1->text(), QStringLiteral("-1"));
}

TEST_F(PlayerStepTest, TheRespawnCageSurvivesThePlayer) {
    play({"SR", "", "", "", "", "", "", "", "", "",
          "",   "", "", "", "", "", "", "", "", "...................o"});
    state().heading = game::kRight;
    step();
    // The first step enters the R cell at (1, 0) and the second leaves it, so the pixels below are
    // read after the player has gone.
    step();
    EXPECT_EQ(state().playerX, 2);
    const board::Canvas& canvas = form->Picture3->canvas();
    EXPECT_EQ(canvas.pixel(25, 0), colours::black);
    EXPECT_EQ(canvas.pixel(30, 6), colours::black);
}

TEST_F(PlayerStepTest, EveryStepReArmsTheMonsterTimerEvenStandingStill) {
    play(kWalls);
    form->Timer3->setEnabled(false);
    state().heading = game::kNoHeading;
    step();
    EXPECT_TRUE(form->Timer3->enabled());
    // The 1 is the single food of kWalls, in the corner at (19, 19).
    EXPECT_EQ(form->Text1->text(), QStringLiteral("1"));
}

TEST_F(PlayerStepTest, ClearingTheLastLevelIsAVictory) {
    writeConfig(" 1 \r\n 70 \r\n 2 \r\n");
    play(game_testing::kWalledCorridor);
    state().heading = game::kRight;
    step();
    step();
    EXPECT_EQ(state().foodLeft, 0.0f);
    EXPECT_EQ(h.messages.texts, QStringList{QStringLiteral(" победа!!! ")});
    EXPECT_EQ(sound.played(), (QStringList{"start", "win"}));
    EXPECT_EQ(state().level, 1);
    EXPECT_EQ(form->number->text(), QStringLiteral("1"));
    EXPECT_EQ(form->Picture1->picture().toImage(), form->form2().normal->picture().toImage());
    EXPECT_EQ(state().panelDirection, -1.0f);
    EXPECT_TRUE(form->Timer1->enabled());
    EXPECT_FALSE(form->Timer2->enabled());
    EXPECT_FALSE(form->Timer3->enabled());
    EXPECT_EQ(form->focusWidget(), form->Picture1);  // the keys go to the menu
}

TEST_F(PlayerStepTest, ClearingALevelBeforeTheLastGoesToTheNext) {
    writeConfig(" 5 \r\n 70 \r\n 2 \r\n");
    play(game_testing::kWalledCorridor);
    state().level = 3;
    state().heading = game::kRight;
    step();
    step();
    EXPECT_TRUE(h.messages.texts.isEmpty());
    EXPECT_EQ(state().level, 4);
    EXPECT_EQ(state().heading, game::kNoHeading);
    EXPECT_EQ(form->number->text(), QStringLiteral("4"));
    EXPECT_EQ(form->Picture1->picture().toImage(), form->form2().up->picture().toImage());
    EXPECT_FALSE(form->Timer2->enabled());
    EXPECT_FALSE(form->Timer3->enabled());
    EXPECT_EQ(form->focusWidget(), form->Picture1);
    finishSlide();
    EXPECT_EQ(form->Picture1->y(), 0);
    // The next start loads level 4.
    writeLevel(QStringLiteral("4.qxm"), kWalls);
    h.runtime.dispatch([&] { form->Command1_Click(); });
    EXPECT_EQ(state().board(3, 2), board::wall);
}

TEST_F(PlayerStepTest, TheBonusStopsTheMonstersForAnIntervalAndShowsItsMark) {
    play({"SB", "", "", "", "", "", "", "", "", "",
          "",   "", "", "", "", "", "", "", "", "...................o"});
    state().heading = game::kRight;
    step();
    EXPECT_EQ(state().bonusActive, game::kTrue);
    EXPECT_EQ(state().board(1, 0), board::non);
    EXPECT_EQ(sound.played(), (QStringList{"start", "bonus1"}));
    EXPECT_EQ(form->Label1->x(), 504);
    EXPECT_TRUE(form->Timer4->enabled());
    // Disabled, then re-armed by the same step: the next monster tick is a full interval away.
    EXPECT_TRUE(form->Timer3->enabled());
    // A timer that had merely kept running would also be enabled; the due time is what tells a
    // fresh start.
    EXPECT_EQ(form->Timer3->dueAt(), h.clock.nowMs() + form->Timer3->interval());
}

TEST_F(PlayerStepTest, CaughtOnLevelOneIsGameOver) {
    play(kWalls, "1");
    // Monsters are counted from index 1, and the 0 in front fills the unused slot. This one waits
    // at (6, 5), the cell the player enters from (5, 5).
    state().monsterX = {0, 6};
    state().monsterY = {0, 5};
    placePlayer(5, 5);
    state().heading = game::kRight;
    // Back on level 1 from level 2, the panel shows the level picture and its label the level.
    // The player's own step empties the label before the box and puts the title picture up
    // after it.
    form->Picture1->setPicture(form->form2().up->picture());
    form->number->setText(QStringLiteral("1"));
    QImage titleDuringTheBox;
    // A text that is not empty to begin with, so the check for an empty label fails if the box
    // never opens.
    QString labelDuringTheBox = QStringLiteral("unread");
    h.messages.whileOpen = [&] {
        titleDuringTheBox = form->Picture1->picture().toImage();
        labelDuringTheBox = form->number->text();
    };
    step();
    EXPECT_EQ(titleDuringTheBox, form->form2().up->picture().toImage());
    EXPECT_EQ(labelDuringTheBox, QString());
    EXPECT_EQ(form->focusWidget(), form->Picture1);  // the keys go to the menu
    EXPECT_EQ(h.messages.texts, QStringList{QStringLiteral("gameover")});
    EXPECT_EQ(sound.played(), (QStringList{"start", "eat", "gameover"}));
    EXPECT_TRUE(form->number->text().isEmpty());
    EXPECT_EQ(state().level, 1);
    EXPECT_EQ(state().panelDirection, -1.0f);
    EXPECT_FALSE(form->Timer2->enabled());
    EXPECT_FALSE(form->Timer3->enabled());
    // Columns and rows 1 to 19 are cleared without repainting; column 0 and row 0 stay.
    const board::Board walls = testing_support::boardFrom(kWalls);
    for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < 20; ++y) {
            const bool kept = x == 0 || y == 0;
            ASSERT_EQ(state().board(x, y), kept ? walls(x, y) : std::int16_t{0}) << x << "," << y;
        }
    }
    EXPECT_EQ(state().board(0, 0), board::start);
    // The wall at (3, 2) is gone from the board by now, but its brick is still on the canvas at
    // pixel (78, 53).
    EXPECT_EQ(form->Picture3->canvas().pixel(3 * 25 + 3, 2 * 25 + 3), colours::brick);
    // The food at (19, 19) was cleared with the rest, yet the counters keep their values.
    EXPECT_EQ(state().foodLeft, 1.0f);
    EXPECT_EQ(state().monsterCount, 1.0f);
    EXPECT_EQ(form->Picture1->picture().toImage(), form->form2().normal->picture().toImage());
}

TEST_F(PlayerStepTest, CaughtAboveLevelOneGoesBackOneAndTwoMonstersCostOneLevel) {
    play(kWalls, "2");
    state().level = 3;
    // Both monsters stand on (6, 5). Losing a level for each would end on level 1 instead of 2.
    state().monsterX = {0, 6, 6};
    state().monsterY = {0, 5, 5};
    placePlayer(5, 5);
    state().heading = game::kRight;
    step();
    EXPECT_EQ(state().level, 2);
    EXPECT_EQ(form->number->text(), QStringLiteral("2"));
    EXPECT_EQ(sound.played(), (QStringList{"start", "eat"}));
    EXPECT_EQ(form->Picture1->picture().toImage(), form->form2().up->picture().toImage());
    EXPECT_TRUE(form->Timer1->enabled());
    EXPECT_FALSE(form->Timer2->enabled());
    EXPECT_TRUE(h.messages.texts.isEmpty());
    EXPECT_EQ(form->focusWidget(), form->Picture1);

    // Caught on level 2, the player goes back to level 1; the game goes on.
    play(kWalls, "2");
    // Game over depends on the level at the moment of being caught: from 2 the player drops to 1
    // without a message.
    state().level = 2;
    state().monsterX = {0, 6};
    state().monsterY = {0, 5};
    placePlayer(5, 5);
    state().heading = game::kRight;
    h.messages.texts.clear();
    step();
    EXPECT_EQ(state().level, 1);
    EXPECT_EQ(form->number->text(), QStringLiteral("1"));
    EXPECT_TRUE(h.messages.texts.isEmpty());
}

TEST_F(PlayerStepTest, TheBonusMakesTheStepIgnoreAMonsterOnThePlayersCell) {
    play(kWalls, "1");
    state().monsterX = {0, 6};
    state().monsterY = {0, 5};
    state().bonusActive = game::kTrue;
    placePlayer(5, 5);
    state().heading = game::kRight;
    step();
    // This is the check that matters, since being caught on level 1 would leave the level at 1 too
    // but stop this timer.
    EXPECT_TRUE(form->Timer2->enabled());
    EXPECT_EQ(state().level, 1);
}

// The last food and a monster on the same cell in the same step: the level is won, and the
// panels end in the menu.
TEST_F(PlayerStepTest, ClearingTheLevelWinsOverAMonsterMetInTheSameStep) {
    writeConfig(" 5 \r\n 70 \r\n 2 \r\n");
    play(game_testing::kWalledCorridor, "1", "1");
    state().level = 2;
    state().monsterX = {0, 2};
    state().monsterY = {0, 1};
    state().heading = game::kRight;
    step();
    EXPECT_EQ(state().level, 3);
    EXPECT_EQ(sound.played(), (QStringList{"start", "win"}));
    EXPECT_EQ(state().panelDirection, -1.0f);
    finishSlide();
    EXPECT_EQ(form->Picture1->y(), 0);
    EXPECT_EQ(form->Picture2->y(), 240);
    EXPECT_FALSE(form->Timer2->enabled());
}

}  // namespace
