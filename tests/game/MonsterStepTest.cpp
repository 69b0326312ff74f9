#include "GameFixture.h"

#include "board/Painter.h"

namespace {

using game_testing::GameTest;
namespace colours = board::colours;

const std::initializer_list<const char*> kOpen = {
    "....................", "....................", "....................", "....................",
    "....................", "....................", "....................", "....................",
    "....................", "....................", "....................", "....................",
    "....................", "....................", "....................", "....................",
    "....................", "....................", "....................", "...................o",
};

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

std::vector<float> repeated(std::size_t times, float draw, std::vector<float> then) {
    std::vector<float> draws(times, draw);
    draws.insert(draws.end(), then.begin(), then.end());
    return draws;
}

// A monster at (5, 5) and the walls of each case; the player where the case puts it.
TEST_F(MonsterStepTest, TheRulesCloseInOrWalkAtRandom) {
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> walls;
        int playerX, playerY;
        float chaseDirX;
        std::vector<float> draws;
        std::pair<float, float> to;
    } cases[] = {
        {"farther along x: right", {}, 8, 6, 0, {}, {6, 5}},
        {"right walled: down on the nearer axis", {{6, 5}}, 8, 6, 0, {}, {5, 6}},
        {"right and down walled: random, r = 1 tries right then left",
         {{6, 5}, {5, 6}},
         8,
         6,
         0,
         {0.1f},
         {4, 5}},
        {"farther along y: up", {}, 6, 1, 0, {}, {5, 4}},
        {"equal distances always walk at random", {}, 7, 7, 0, {0.6f}, {5, 6}},
        {"equal distances up and left too", {}, 3, 3, 0, {0.1f}, {6, 5}},
        {"same column, wall below, no kept sign: random", {{5, 6}}, 5, 9, 0, {0.99f}, {5, 4}},
        {"same column, wall below, kept sign left", {{5, 6}}, 5, 9, -1, {}, {4, 5}},
        {"same column, wall below, kept sign right", {{5, 6}}, 5, 9, 1, {}, {6, 5}},
        {"kept sign right but right walled: random", {{5, 6}, {6, 5}}, 5, 9, 1, {0.3f}, {4, 5}},
        {"r = 2 with left walled goes down, not right", {{4, 5}}, 7, 7, 0, {0.3f}, {5, 6}},
        {"r = 4 with up walled draws again", {{5, 4}}, 7, 7, 0, {0.9f, 0.1f}, {6, 5}},
        {"r = 3 with down and up walled draws again",
         {{5, 6}, {5, 4}},
         7,
         7,
         0,
         {0.5f, 0.75f, 0.3f},
         {4, 5}},
        {"only left open: found on the thousandth draw",
         {{6, 5}, {5, 6}, {5, 4}},
         7,
         7,
         0,
         repeated(999, 0.9f, {0.3f}),
         {4, 5}},
        {"not found in a thousand draws: it stays",
         {{6, 5}, {5, 6}, {5, 4}},
         7,
         7,
         0,
         repeated(1000, 0.9f, {}),
         {5, 5}},
    };
    for (const auto& c : cases) {
        field(kOpen);
        for (const auto& [x, y] : c.walls) {
            state().board(x, y) = board::wall;
        }
        player(c.playerX, c.playerY);
        monsters({{5, 5}});
        state().chaseDirX = c.chaseDirX;
        state().chaseDirY = 0;
        h.random.script(c.draws);
        const int reseedsBefore = h.random.reseeds;
        tick();
        EXPECT_EQ(monster(1), c.to) << c.what;
        EXPECT_EQ(h.random.scriptLeft(), 0u) << c.what;
        EXPECT_EQ(h.random.reseeds - reseedsBefore, static_cast<int>(c.draws.size())) << c.what;
        EXPECT_FALSE(form->Timer3->enabled()) << c.what;
        EXPECT_EQ(state().rightFree + state().leftFree + state().downFree + state().upFree, 0.0f);
    }
}

// The chase signs start at 0: a monster in the player's row with its way along the row walled
// has no sideways rule to take before any sign is set, and walks at random.
TEST_F(MonsterStepTest, BeforeAnySignIsSetAMonsterInThePlayersRowWalksAtRandom) {
    field(kOpen);
    state().board(4, 5) = board::wall;
    player(2, 5);
    monsters({{5, 5}});
    h.random.script({0.8f});  // r = 4: up, if it is open
    tick();
    EXPECT_EQ(monster(1), (std::pair<float, float>{5, 4}));
}

TEST_F(MonsterStepTest, TheChaseSignIsKeptAcrossMonstersAndTicks) {
    field(kOpen);
    player(10, 10);
    monsters({{4, 10}, {10, 3}});
    state().chaseDirX = 0;
    tick();
    // Monster 1 set chaseDirX to +1; monster 2, in the player's column, keeps it.
    EXPECT_EQ(state().chaseDirX, 1.0f);
    EXPECT_EQ(state().chaseDirY, 1.0f);
    EXPECT_EQ(monster(1), (std::pair<float, float>{5, 10}));
    EXPECT_EQ(monster(2), (std::pair<float, float>{10, 4}));
    state().board(10, 5) = board::wall;  // monster 2 blocked below: the kept sign sends it right
    tick();
    EXPECT_EQ(monster(2), (std::pair<float, float>{11, 4}));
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

TEST_F(MonsterStepTest, NeighboursOffTheBoardReadAsWalls) {
    field(kOpen);
    player(5, 5);
    // Column 20 and row 0: the neighbours at 21 and -1 are not on the board.
    monsters({{20, 0}, {0, 20}});
    h.random.script({0.0f, 0.0f});
    tick();
    EXPECT_EQ(monster(1), (std::pair<float, float>{19, 0}));  // rule 2: left, toward the player
    EXPECT_EQ(monster(2), (std::pair<float, float>{0, 19}));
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

// The cage taken is the last in scan order, column by column, each from the top: the
// playfield's edges included.
TEST_F(MonsterStepTest, TheCageTakenIsTheLastInColumnOrder) {
    const struct {
        std::vector<std::pair<int, int>> cages;
        std::pair<int, int> taken;
    } cases[] = {
        {{{0, 5}}, {0, 5}},
        {{{4, 0}}, {4, 0}},
        {{{0, 19}, {19, 0}}, {19, 0}},
        {{{19, 3}, {19, 19}, {2, 19}}, {19, 19}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "taken " << c.taken.first << "," << c.taken.second);
        field(kOpen);
        for (const auto& [x, y] : c.cages) {
            state().board(x, y) = board::respaun;
        }
        state().bonusActive = game::kTrue;
        player(10, 10);
        monsters({{10, 10}});
        tick();
        EXPECT_EQ(state().respawnFound, game::kTrue);
        const std::pair<int, int> taken{state().respawnX, state().respawnY};
        EXPECT_EQ(taken, c.taken);
    }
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
    field(game_testing::kCorridor);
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
