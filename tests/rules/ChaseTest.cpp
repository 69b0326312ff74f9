// The monsters' rules on small boards, with no window and no clock.
#include <gtest/gtest.h>

#include "CoreSupport.h"
#include "game/rules/MonsterStep.h"

namespace {

namespace rules = game::rules;
using rules::Spot;

// With no rows given, a board starts without walls of its own, and each test adds the walls or
// cages it needs.
const std::initializer_list<const char*> kOpen = {};

// Builds the state by hand, with x as the column and y as the row growing downwards, so (5, 6)
// lies below (5, 5). Whatever is not set here keeps the default of GameState.
game::GameState field(std::vector<Spot> walls, Spot player, std::vector<Spot> monsters) {
    game::GameState state;
    state.board = testing_support::boardFrom(kOpen);
    for (const Spot& wall : walls) {
        state.board(wall.x, wall.y) = board::wall;
    }
    state.playerX = static_cast<std::int16_t>(player.x);
    state.playerY = static_cast<std::int16_t>(player.y);
    // Entry 0 is a filler, because monsters are numbered from 1: the first spot passed in becomes
    // monster 1. The count set below leaves the filler out.
    state.monsterX = {0};
    state.monsterY = {0};
    for (const Spot& m : monsters) {
        state.monsterX.push_back(static_cast<float>(m.x));
        state.monsterY.push_back(static_cast<float>(m.y));
    }
    state.monsterCount = static_cast<float>(monsters.size());
    return state;
}

// One monster's move, as the monster step takes it: it looks around, chooses and moves.
Spot step(game::GameState& state, std::size_t m, board::RandomSource& random) {
    // This must come first: chooseDirection is given no monster number, so it can only go by the
    // free ways that lookAround has just left in the state for monster m.
    rules::lookAround(state, m);
    return rules::moveMonster(state, m, rules::chooseDirection(state, random));
}

// Scripts a long run of draws with an optional ending: repeated(999, 0.9f, {0.3f}) is 999 draws
// that fail against a walled way up, then a thousandth that goes left.
std::vector<float> repeated(std::size_t times, float draw, std::vector<float> then) {
    std::vector<float> draws(times, draw);
    draws.insert(draws.end(), then.begin(), then.end());
    return draws;
}

// A monster at (5, 5) and the walls of each case; the player where the case puts it.
TEST(Chase, TheRulesCloseInOrWalkAtRandom) {
    // A draw d picks way floor(d * 4) + 1, so 0.1, 0.3, 0.6 and 0.9 give r = 1 to 4. The cases
    // show r = 1 trying right then left, r = 2 left then down, r = 3 down then up, and r = 4 only
    // up. When the ways tried are walled, another draw follows, up to a thousand.
    const struct {
        const char* what;
        std::vector<Spot> walls;
        Spot player;
        // The sign of an earlier chase along x: -1 for left, 1 for right, 0 for none yet. It
        // decides when the player is in the monster's column and the way along y is walled.
        float chaseDirX;
        // Exactly the draws the case must use up; an empty list means that the move is settled
        // without chance.
        std::vector<float> draws;
        Spot to;
    } cases[] = {
        {"farther along x: right", {}, {8, 6}, 0, {}, {6, 5}},
        {"right walled: down on the nearer axis", {{6, 5}}, {8, 6}, 0, {}, {5, 6}},
        {"right and down walled: random, r = 1 tries right then left",
         {{6, 5}, {5, 6}},
         {8, 6},
         0,
         {0.1f},
         {4, 5}},
        {"farther along y: up", {}, {6, 1}, 0, {}, {5, 4}},
        {"equal distances always walk at random", {}, {7, 7}, 0, {0.6f}, {5, 6}},
        {"equal distances up and left too", {}, {3, 3}, 0, {0.1f}, {6, 5}},
        {"same column, wall below, no kept sign: random", {{5, 6}}, {5, 9}, 0, {0.99f}, {5, 4}},
        {"same column, wall below, kept sign left", {{5, 6}}, {5, 9}, -1, {}, {4, 5}},
        {"same column, wall below, kept sign right", {{5, 6}}, {5, 9}, 1, {}, {6, 5}},
        {"kept sign right but right walled: random", {{5, 6}, {6, 5}}, {5, 9}, 1, {0.3f}, {4, 5}},
        {"r = 2 with left walled goes down, not right", {{4, 5}}, {7, 7}, 0, {0.3f}, {5, 6}},
        {"r = 4 with up walled draws again", {{5, 4}}, {7, 7}, 0, {0.9f, 0.1f}, {6, 5}},
        {"r = 3 with down and up walled draws again",
         {{5, 6}, {5, 4}},
         {7, 7},
         0,
         {0.5f, 0.75f, 0.3f},
         {4, 5}},
        {"only left open: found on the thousandth draw",
         {{6, 5}, {5, 6}, {5, 4}},
         {7, 7},
         0,
         repeated(999, 0.9f, {0.3f}),
         {4, 5}},
        {"not found in a thousand draws: it stays",
         {{6, 5}, {5, 6}, {5, 4}},
         {7, 7},
         0,
         repeated(1000, 0.9f, {}),
         {5, 5}},
        {"walled in on four sides: it stays, drawing nothing",
         {{6, 5}, {4, 5}, {5, 6}, {5, 4}},
         {7, 7},
         0,
         {},
         {5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what);
        // A fresh state for each case, so that no kept sign or free way carries over from the one
        // before.
        game::GameState state = field(c.walls, c.player, {{5, 5}});
        state.chaseDirX = c.chaseDirX;
        testing_support::ScriptedRandom random(c.draws);
        EXPECT_EQ(step(state, 1, random), c.to) << c.what;
        // The returned spot and the one stored in the state have to agree, also when the monster
        // stays put.
        EXPECT_EQ(rules::monsterSpot(state, 1), c.to) << c.what;
        EXPECT_EQ(random.drawn(), c.draws.size()) << c.what;
        EXPECT_EQ(random.reseeds, static_cast<int>(c.draws.size())) << c.what;  // one per draw
    }
}

// The chase signs belong to the state, not to a monster, so one monster's move can steer the next.
// Monster 1 is 6 columns left of the player and sets the x sign; monster 2 is 7 rows above and
// sets the y sign.
TEST(Chase, TheChaseSignIsKeptAcrossMonstersAndTicks) {
    game::GameState state = field({}, {10, 10}, {{4, 10}, {10, 3}});
    testing_support::ScriptedRandom random({0.0f});
    EXPECT_EQ(step(state, 1, random), (Spot{5, 10}));
    EXPECT_EQ(step(state, 2, random), (Spot{10, 4}));
    // Monster 1 set chaseDirX to +1; monster 2, in the player's column, keeps it.
    EXPECT_EQ(state.chaseDirX, 1.0f);
    EXPECT_EQ(state.chaseDirY, 1.0f);
    state.board(10, 5) = board::wall;  // monster 2 blocked below: the kept sign sends it right
    EXPECT_EQ(step(state, 2, random), (Spot{11, 4}));
    // The cell alone would not prove the kept sign, since a low draw sends a monster right as
    // well; that nothing was drawn does.
    EXPECT_EQ(random.drawn(), 0u);
}

TEST(Chase, NeighboursOffTheBoardReadAsWalls) {
    // Column 20 and row 0, row 20 and column 0: the neighbours at 21 and -1 are not on the
    // board.
    game::GameState state = field({}, {5, 5}, {{20, 0}, {0, 20}});
    testing_support::ScriptedRandom random({0.0f});
    rules::lookAround(state, 1);
    EXPECT_EQ(state.rightFree, 0.0f);
    EXPECT_EQ(state.upFree, 0.0f);
    EXPECT_EQ(rules::moveMonster(state, 1, rules::chooseDirection(state, random)),
              (Spot{19, 0}));  // left, toward the player
    // The four ways are shared by all monsters, so this overwrites those of monster 1, which had
    // to be checked before.
    rules::lookAround(state, 2);
    EXPECT_EQ(state.leftFree, 0.0f);
    EXPECT_EQ(state.downFree, 0.0f);
    // The player is 5 columns to the right but 15 rows up, so the longer axis wins: up, from row
    // 20 to row 19.
    EXPECT_EQ(rules::moveMonster(state, 2, rules::chooseDirection(state, random)), (Spot{0, 19}));
    rules::forgetWays(state);
    EXPECT_EQ(state.rightFree + state.leftFree + state.downFree + state.upFree, 0.0f);
}

// The cage taken is the last in scan order, column by column, each from the top: the
// playfield's edges included.
TEST(Cage, TheCageTakenIsTheLastInColumnOrder) {
    // A later column beats a lower row: of (0, 19) and (19, 0) the second is taken. The order in
    // which the cages are listed does not matter, as (2, 19) is listed last and still loses to
    // (19, 19).
    const struct {
        std::vector<Spot> cages;
        Spot taken;
    } cases[] = {
        {{{0, 5}}, {0, 5}},
        {{{4, 0}}, {4, 0}},
        {{{0, 19}, {19, 0}}, {19, 0}},
        {{{19, 3}, {19, 19}, {2, 19}}, {19, 19}},
        {{{3, 5}, {10, 2}, {10, 7}}, {10, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "taken " << c.taken.x << "," << c.taken.y);
        // Monster 1 stands on the player; monster 2 is there to show that sending one away leaves
        // the others and the count alone.
        game::GameState state = field({}, {10, 10}, {{10, 10}, {4, 4}});
        for (const Spot& cage : c.cages) {
            state.board(cage.x, cage.y) = board::respaun;
        }
        EXPECT_EQ(rules::sendToCage(state, 1), c.taken);
        EXPECT_EQ(rules::monsterSpot(state, 1), c.taken);
        EXPECT_EQ(rules::monsterSpot(state, 2), (Spot{4, 4}));
        EXPECT_EQ(state.respawnFound, game::kTrue);
        EXPECT_EQ(state.monsterCount, 2.0f);
    }
}

// Without a cage the monster leaves play: parked at (1, 1), one monster fewer, so the highest
// numbered one drops out of the loop.
TEST(Cage, WithoutACageACaughtMonsterLeavesPlay) {
    // The count falls from 3 to 2, so the loop now ends at monster 2 and it is monster 3, at (17,
    // 12), that is no longer reached; monster 1 keeps its number.
    game::GameState state = field({}, {10, 11}, {{10, 11}, {3, 3}, {17, 12}});
    EXPECT_EQ(rules::sendToCage(state, 1), std::nullopt);
    EXPECT_EQ(rules::monsterSpot(state, 1), (Spot{1, 1}));
    EXPECT_EQ(state.respawnFound, game::kFalse);
    EXPECT_EQ(state.monsterCount, 2.0f);
    EXPECT_EQ(rules::lastMonsterInPlay(state), 2u);
}

// Both coordinates must match: monster 2 is one column off and monster 3 one row off, and neither
// counts as a catch.
TEST(Cage, AMonsterIsOnThePlayerOnlyOnItsVeryCell) {
    game::GameState state = field({}, {4, 4}, {{4, 4}, {5, 4}, {4, 3}});
    EXPECT_TRUE(rules::monsterOnPlayer(state, 1));
    EXPECT_FALSE(rules::monsterOnPlayer(state, 2));
    EXPECT_FALSE(rules::monsterOnPlayer(state, 3));
}

}  // namespace
