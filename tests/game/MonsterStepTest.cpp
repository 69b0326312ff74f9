#include "GameFixture.h"

#include "board/gui/Painter.h"

namespace {

using game_testing::GameTest;
namespace colours = board::colours;

const std::initializer_list<const char*> kOpen = {
    "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "...................o"};

struct MonsterStepTest : GameTest {
    void SetUp() override {
        startGame();
        startLevel();
        ASSERT_TRUE(form->Timer3->enabled());
    }
    void field(std::initializer_list<const char*> rows) {
        state().board = testing_support::boardFrom(rows);
    }
    void player(int x, int y) {
        state().playerX = static_cast<std::int16_t>(x);
        state().playerY = static_cast<std::int16_t>(y);
    }
    void monsters(std::vector<std::pair<float, float>> places) {
        state().monsterX = {0};
        state().monsterY = {0};
        for (const auto& [x, y] : places) {
            state().monsterX.push_back(x);
            state().monsterY.push_back(y);
        }
        state().monsterCount = static_cast<float>(places.size());
    }
    std::pair<float, float> monster(std::size_t m) {
        return {state().monsterX[m], state().monsterY[m]};
    }
    void tick() {
        h.runtime.dispatch([this] { form->Timer3_Timer(); });
    }
    board::Colour pixel(int x, int y) { return form->Picture3->canvas().pixel(x, y); }
};

// The chase signs start at 0: a monster in the player's row with its way along the row walled
// has no sideways rule to take before any sign is set, and walks at random, reseeding the
// game's random source for its draw.
TEST_F(MonsterStepTest, TheRandomWalkDrawsFromTheGamesRandomSource) {
    field(kOpen);
    state().board(4, 5) = board::wall;
    player(2, 5);
    monsters({{5, 5}});
    h.random.script({0.8f});  // r = 4: up, if it is open
    const int reseedsBefore = h.random.reseeds;
    tick();
    EXPECT_EQ(monster(1), (std::pair<float, float>{5, 4}));
    EXPECT_EQ(h.random.scriptLeft(), 0u);
    EXPECT_EQ(h.random.reseeds - reseedsBefore, 1);
    // The free ways it saw are forgotten after the move.
    EXPECT_EQ(state().rightFree + state().leftFree + state().downFree + state().upFree, 0.0f);
}

TEST_F(MonsterStepTest, AMonsterWalledInOnFourSidesStaysAndTheTickEnds) {
    field(kOpen);
    for (const auto& [x, y] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}}) {
        state().board(x, y) = board::wall;
    }
    player(7, 7);
    monsters({{5, 5}});
    h.random.script({0.9f});
    tick();
    EXPECT_EQ(monster(1), (std::pair<float, float>{5, 5}));
    EXPECT_EQ(pixel(5 * 25 + 12, 5 * 25 + 7), colours::black);  // still drawn
    EXPECT_FALSE(form->Timer3->enabled());
}

TEST_F(MonsterStepTest, WithTheBonusAMonsterOnThePlayersCellGoesToTheLastCageAndMovesOn) {
    field(kOpen);
    for (const auto& [x, y] : {std::pair{3, 5}, {10, 2}, {10, 7}}) {
        state().board(x, y) = board::respaun;
    }
    state().bonusActive = game::kTrue;
    player(15, 15);
    monsters({{15, 15}});
    tick();
    EXPECT_EQ(state().respawnX, 10);
    EXPECT_EQ(state().respawnY, 7);
    EXPECT_EQ(monster(1), (std::pair<float, float>{10, 8}));  // moved on toward the player
    EXPECT_EQ(sound.played().last(), QStringLiteral("gop"));
    EXPECT_EQ(pixel(10 * 25 + 12, 7 * 25 + 6), colours::black);  // the cage repainted behind it
}

TEST_F(MonsterStepTest, WithTheBonusAMonsterMovingOntoThePlayerShowsOnlyTheCage) {
    field(kOpen);
    for (const auto& [x, y] : {std::pair{3, 5}, {10, 2}, {10, 7}}) {
        state().board(x, y) = board::respaun;
    }
    state().bonusActive = game::kTrue;
    player(15, 15);
    monsters({{14, 15}});
    tick();
    EXPECT_EQ(monster(1), (std::pair<float, float>{10, 7}));
    EXPECT_EQ(pixel(10 * 25, 7 * 25), colours::black);             // cage frame
    EXPECT_EQ(pixel(10 * 25 + 17, 7 * 25 + 9), colours::back);     // no eye
    EXPECT_EQ(pixel(15 * 25 + 17, 15 * 25 + 9), colours::yellow);  // the figure left on the player
    EXPECT_FALSE(form->Timer3->enabled());
    EXPECT_TRUE(form->Timer2->enabled());
}

TEST_F(MonsterStepTest, WithoutACageACaughtMonsterLeavesPlayAndTheHighestFreezes) {
    field(kOpen);
    state().bonusActive = game::kTrue;
    player(10, 11);
    monsters({{9, 11}, {3, 3}, {17, 12}});
    tick();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("3"));
    EXPECT_EQ(monster(1), (std::pair<float, float>{1, 1}));
    EXPECT_EQ(state().monsterCount, 2.0f);
    EXPECT_EQ(monster(3),
              (std::pair<float, float>{16, 12}));  // stepped in this tick: bound read once
    form->Timer3->setEnabled(true);
    tick();
    EXPECT_EQ(monster(3), (std::pair<float, float>{16, 12}));  // frozen from now on
    EXPECT_EQ(pixel(16 * 25 + 17, 12 * 25 + 9), colours::yellow);
    EXPECT_EQ(monster(1), (std::pair<float, float>{1, 2}));  // walks on from (1, 1)
}

TEST_F(MonsterStepTest, TwoMonstersReachingThePlayerInOneTickCostOneLevel) {
    field(kOpen);
    state().level = 3;
    player(10, 10);
    monsters({{9, 10}, {11, 10}});
    tick();
    EXPECT_EQ(state().level, 2);
    EXPECT_EQ(form->number->text(), QStringLiteral("2"));
    EXPECT_EQ(monster(2), (std::pair<float, float>{11, 10}));  // not stepped
    EXPECT_EQ(sound.played().count(QStringLiteral("eat")), 1);
    EXPECT_EQ(state().panelDirection, -1.0f);
    EXPECT_FALSE(form->Timer2->enabled());
    EXPECT_TRUE(form->Timer1->enabled());
    EXPECT_EQ(form->Picture1->picture().toImage(), form->form2().up->picture().toImage());
}

TEST_F(MonsterStepTest, CaughtOnLevelOneIsGameOverLeavingColumnAndRowZero) {
    field(game_testing::kWalledCorridor);
    player(3, 3);
    monsters({{4, 3}});
    // Back on level 1 from level 2, the panel shows the level picture; the title picture is up
    // again before the box, with the level in its label.
    form->Picture1->setPicture(form->form2().up->picture());
    QImage titleDuringTheBox;
    QString labelDuringTheBox;
    h.messages.whileOpen = [&] {
        titleDuringTheBox = form->Picture1->picture().toImage();
        labelDuringTheBox = form->number->text();
    };
    tick();
    EXPECT_EQ(titleDuringTheBox, form->form2().normal->picture().toImage());
    EXPECT_EQ(labelDuringTheBox, QStringLiteral("1"));
    EXPECT_EQ(form->focusWidget(), form->Picture1);  // the keys go to the menu
    EXPECT_EQ(h.messages.texts, QStringList{QStringLiteral("gameover")});
    EXPECT_EQ(sound.played().mid(1), (QStringList{"eat", "gameover"}));
    EXPECT_EQ(form->number->text(), QStringLiteral("1"));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(state().board(0, i), board::wall) << i;
        EXPECT_EQ(state().board(i, 0), board::wall) << i;
    }
    for (int x = 1; x < 20; ++x) {
        for (int y = 1; y < 20; ++y) {
            ASSERT_EQ(state().board(x, y), board::non) << x << "," << y;
        }
    }
    EXPECT_EQ(pixel(3 * 25 + 3, 2 * 25 + 3), colours::brick);  // not repainted
    EXPECT_FALSE(form->Timer2->enabled());
    EXPECT_FALSE(form->Timer3->enabled());
    EXPECT_EQ(form->Picture1->picture().toImage(), form->form2().normal->picture().toImage());
}

TEST_F(MonsterStepTest, TheCellLeftIsRepaintedFromTheBoard) {
    field(kOpen);
    state().board(5, 5) = board::food;
    state().board(5, 8) = board::start;
    state().board(12, 5) = board::bonus;
    player(15, 5);
    monsters({{5, 5}, {5, 8}});
    tick();
    EXPECT_EQ(pixel(5 * 25 + 15, 5 * 25 + 12), colours::yellow);  // the food ring stays
    EXPECT_EQ(pixel(5 * 25 + 12, 5 * 25 + 7), colours::back);     // the figure is gone
    EXPECT_EQ(pixel(5 * 25 + 12, 8 * 25 + 7), colours::back);     // a start cell: plain
    EXPECT_EQ(state().board(5, 5), board::food);                  // monsters never write
    // A monster standing on the bonus shows the bonus over its figure.
    monsters({{11, 5}});
    form->Timer3->setEnabled(true);
    tick();
    EXPECT_EQ(monster(1), (std::pair<float, float>{12, 5}));
    EXPECT_EQ(pixel(12 * 25 + 16, 5 * 25), colours::green);
    EXPECT_EQ(pixel(12 * 25, 5 * 25 + 12), colours::green);
}

TEST_F(MonsterStepTest, WithNoMonstersATickDoesNothingAndTheTimerStaysOn) {
    state().monsterCount = 0;
    const QImage before = form->Picture3->canvas().image();
    tick();
    EXPECT_TRUE(form->Timer3->enabled());
    EXPECT_EQ(form->Picture3->canvas().image(), before);
}

// On the clocks: the monsters take one step per player step at most, a monster interval after
// the player step that re-armed them.
TEST_F(MonsterStepTest, MonstersMoveOnlyWhileThePlayerTimerRuns) {
    field(kOpen);
    player(0, 0);
    monsters({{10, 0}});
    form->Timer3->setEnabled(false);
    form->Timer2->setEnabled(false);
    h.clock.advance(1000);
    EXPECT_EQ(monster(1), (std::pair<float, float>{10, 0}));
    form->Timer2->setEnabled(true);
    h.clock.advance(70 + 150);  // player tick at 70 re-arms; monster tick at 220
    EXPECT_EQ(monster(1), (std::pair<float, float>{9, 0}));
    h.clock.advance(9);
    EXPECT_EQ(monster(1), (std::pair<float, float>{9, 0}));
}

}  // namespace
