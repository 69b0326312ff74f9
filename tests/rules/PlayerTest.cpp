// The player's rules, the level start and the way through the levels, on small boards, with
// no window and no clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CoreSupport.h"
#include "game/rules/Catching.h"
#include "game/rules/LevelStart.h"
#include "game/rules/PlayerStep.h"

namespace {

namespace rules = game::rules;
using rules::Spot;

// A field with walls to test against: (3, 3) walled on every side but below; food at (19, 19)
// and (1, 0), the bonus at (2, 0), a cage at (3, 0).
const std::initializer_list<const char*> kWalls = {
    "SoBR", "", "...#", "..#.#", "", "", "", "", "", "",
    "",     "", "",     "",      "", "", "", "", "", "...................o"};

game::GameState at(int x, int y, std::int16_t heading = game::kNoHeading) {
    game::GameState state;
    state.board = testing_support::boardFrom(kWalls);
    state.playerX = static_cast<std::int16_t>(x);
    state.playerY = static_cast<std::int16_t>(y);
    state.heading = heading;
    return state;
}

// The edge cells are the playfield's own (the last four rows): a map with no border walls is
// walked to them, and no step goes beyond them.
TEST(PlayerStep, WallsAndEdgesStopThePlayer) {
    const struct {
        int x, y;
        std::int16_t heading;
        int toX, toY;
    } cases[] = {
        {3, 3, game::kLeft, 3, 3},    {3, 3, game::kUp, 3, 3},      {3, 3, game::kRight, 3, 3},
        {3, 3, game::kDown, 3, 4},    {0, 5, game::kLeft, 0, 5},    {5, 0, game::kUp, 5, 0},
        {19, 5, game::kRight, 19, 5}, {5, 19, game::kDown, 5, 19},  {5, 5, game::kNoHeading, 5, 5},
        {5, 5, game::kRight, 6, 5},   {5, 5, game::kUp, 5, 4},      {5, 5, 99, 5, 5},
        {5, 5, game::kLeft, 4, 5},    {5, 5, game::kDown, 5, 6},    {1, 5, game::kLeft, 0, 5},
        {5, 1, game::kUp, 5, 0},      {18, 5, game::kRight, 19, 5}, {5, 18, game::kDown, 5, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.heading);
        game::GameState state = at(c.x, c.y, c.heading);
        const bool moved = rules::stepPlayer(state);
        const Spot to{c.toX, c.toY};
        EXPECT_EQ(rules::playerSpot(state), to) << c.x << "," << c.y << " heading " << c.heading;
        EXPECT_EQ(moved, to != (Spot{c.x, c.y})) << c.x << "," << c.y << " heading " << c.heading;
        EXPECT_EQ(state.heading, c.heading);
    }
}

// What lies under the player after its step: food is eaten, the bonus taken, a cage stays.
TEST(PlayerStep, FoodIsEatenTheBonusTakenAndTheCageStays) {
    const struct {
        int x;
        bool eaten, bonus, pictureBehind;
        std::int16_t left;
    } cases[] = {
        {1, true, false, false, board::non},
        {2, false, true, false, board::non},
        {3, false, false, true, board::respaun},
        {4, false, false, false, board::non},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x);
        game::GameState state = at(c.x, 0);
        state.foodLeft = 2;
        EXPECT_EQ(rules::leavesPictureBehind(state), c.pictureBehind) << c.x;
        EXPECT_EQ(rules::eatFood(state), c.eaten) << c.x;
        EXPECT_EQ(rules::takeBonus(state), c.bonus) << c.x;
        EXPECT_EQ(state.foodLeft, c.eaten ? 1.0f : 2.0f) << c.x;
        EXPECT_EQ(state.bonusActive, c.bonus ? game::kTrue : game::kFalse) << c.x;
        EXPECT_EQ(state.board(c.x, 0), c.left) << c.x;
        EXPECT_EQ(state.board(19, 19), board::food);  // only the player's cell changes
    }
}

// The level ends when no food is left: the last level is a victory back to level 1, a level
// before it goes on to the next, and a level beyond the last (a continued save) plays on.
TEST(Progress, NoFoodLeftEndsTheLevel) {
    const struct {
        float foodLeft;
        std::int16_t level, lastLevel;
        rules::LevelEnd end;
        std::int16_t levelAfter, headingAfter;
    } cases[] = {
        {0, 3, 3, rules::LevelEnd::victory, 1, game::kRight},
        {0, 1, 1, rules::LevelEnd::victory, 1, game::kRight},
        {0, 2, 3, rules::LevelEnd::nextLevel, 3, game::kNoHeading},
        {0, 7, 3, rules::LevelEnd::none, 7, game::kRight},
        {1, 3, 3, rules::LevelEnd::none, 3, game::kRight},
        {-1, 2, 3, rules::LevelEnd::none, 2, game::kRight},
        {0.5f, 2, 3, rules::LevelEnd::none, 2, game::kRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << ", " << c.lastLevel);
        game::GameState state = at(5, 5, game::kRight);
        state.foodLeft = c.foodLeft;
        state.level = c.level;
        state.lastLevel = c.lastLevel;
        EXPECT_EQ(rules::endLevelIfCleared(state), c.end) << c.level << " of " << c.lastLevel;
        EXPECT_EQ(state.level, c.levelAfter) << c.level << " of " << c.lastLevel;
        EXPECT_EQ(state.heading, c.headingAfter) << c.level << " of " << c.lastLevel;
    }
}

TEST(Progress, CaughtOnLevelOneIsGameOverAboveItALevelDownBelowItNothing) {
    const struct {
        std::int16_t level;
        rules::Loss loss;
        std::int16_t after;
    } cases[] = {
        {1, rules::Loss::gameOver, 1},  {2, rules::Loss::levelDown, 1},
        {9, rules::Loss::levelDown, 8}, {0, rules::Loss::none, 0},
        {-3, rules::Loss::none, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level);
        game::GameState state = at(5, 5);
        state.level = c.level;
        EXPECT_EQ(rules::loseLevel(state), c.loss) << c.level;
        EXPECT_EQ(state.level, c.after) << c.level;
    }
}

TEST(Progress, AGameOverClearsAllButColumnAndRowZero) {
    game::GameState state = at(5, 5);
    for (int i = 0; i < board::Board::Size; ++i) {
        state.board(0, i) = state.board(i, 0) = board::wall;
        state.board(20, i) = state.board(i, 20) = board::food;
    }
    rules::clearAfterGameOver(state);
    for (int x = 0; x < board::Board::Size; ++x) {
        for (int y = 0; y < board::Board::Size; ++y) {
            const std::int16_t expected = x == 0 || y == 0     ? board::wall
                                          : x == 20 || y == 20 ? board::food
                                                               : board::non;
            ASSERT_EQ(state.board(x, y), expected) << x << "," << y;
        }
    }
}

// After the player's step, a monster on its cell catches it on level 1 and above, only the
// first one counting; below level 1 each costs its cue; with the bonus the step ignores them.
TEST(Contact, TheFirstMonsterOnThePlayerCatchesIt) {
    const struct {
        const char* what;
        std::int16_t level;
        game::Flag bonus;
        float count;
        rules::Contact contact;
    } cases[] = {
        {"level 1", 1, game::kFalse, 3, {0, true}},
        {"level 4", 4, game::kFalse, 3, {0, true}},
        {"below level 1", 0, game::kFalse, 3, {2, false}},
        {"with the bonus", 4, game::kTrue, 3, {0, false}},
        {"the count leaves the monsters on the player out", 4, game::kFalse, 1, {0, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what);
        game::GameState state = at(5, 5);
        state.level = c.level;
        state.bonusActive = c.bonus;
        state.monsterX = {0, 9, 5, 5};
        state.monsterY = {0, 9, 5, 5};
        state.monsterCount = c.count;
        const rules::Contact contact = rules::contactAfterStep(state);
        EXPECT_EQ(contact.harmless, c.contact.harmless) << c.what;
        EXPECT_EQ(contact.caught, c.contact.caught) << c.what;
    }
}

// The loops over the monsters take the count rounded half to even, never past the arrays.
TEST(Contact, TheMonstersInPlayFollowTheRoundedCount) {
    const struct {
        float count;
        std::size_t last;
    } cases[] = {
        {3, 3},    {2.5f, 2}, {3.5f, 3},
        {1.4f, 1}, {0.5f, 0}, {0, 0},
        {-2, 0},   {9, 3},    {std::numeric_limits<float>::quiet_NaN(), 0},
        {1e9f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count);
        game::GameState state = at(5, 5);
        state.monsterX = state.monsterY = {0, 1, 2, 3};
        state.monsterCount = c.count;
        EXPECT_EQ(rules::lastMonsterInPlay(state), c.last) << c.count;
    }
    game::GameState none = at(5, 5);
    none.monsterCount = 2;
    EXPECT_EQ(rules::lastMonsterInPlay(none), 0u);  // no arrays yet
}

// The level start: the arrays sized to the count, keeping what the indices that remain held;
// the player on the last start cell, column by column; monsters numbered in scan order, and
// those beyond the count left out.
TEST(LevelStart, TheCountSizesTheArraysAndTheMapPlacesEveryone) {
    const struct {
        float count;
        std::size_t size;
        std::vector<float> xs, ys;
    } cases[] = {
        {3, 4, {0, 0, 18, 13}, {0, 9, 19, 17}},
        {2.5f, 3, {0, 0, 18}, {0, 9, 19}},
        {3.5f, 5, {0, 0, 18, 13, 14}, {0, 9, 19, 17, 18}},
        {1, 2, {0, 0}, {0, 9}},
        {0, 1, {0}, {0}},
        {-1, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count);
        game::GameState state;
        state.board = testing_support::boardFrom(
            {"", "", "", "", "", "S",           "", "", "", "M",
             "", "", "", "", "", "..........S", "", "", "", "..................Mo"});
        state.board(20, 3) = board::monster;  // beyond the playfield: no monster
        state.monsterX = {0, 11, 12, 13, 14};
        state.monsterY = {0, 15, 16, 17, 18};
        rules::startLevel(state, {c.count, 1});
        EXPECT_EQ(state.monsterX, c.xs) << c.count;
        EXPECT_EQ(state.monsterY, c.ys) << c.count;
        EXPECT_EQ(state.monsterCount, c.count);
        EXPECT_EQ(state.foodLeft, 1.0f);
        EXPECT_EQ(rules::playerSpot(state), (Spot{10, 15})) << c.count;
    }
    // A count no board could hold: at most one monster a cell of the playfield is stepped.
    for (const float count : {400.0f, 401.0f, 32767.0f}) {
        SCOPED_TRACE(count);
        game::GameState state;
        state.board = testing_support::boardFrom({"SM"});
        rules::startLevel(state, {count, 1});
        EXPECT_EQ(state.monsterX.size(), 401u);
        EXPECT_EQ(rules::lastMonsterInPlay(state), 400u);
        EXPECT_EQ(state.monsterCount, count);
        EXPECT_EQ(state.monsterX[1], 1.0f);
    }
}

TEST(LevelStart, AStartBeyondThePlayfieldCountsAndNoStartLeavesThePlayerWhereItWas) {
    game::GameState state = at(5, 6);
    state.board = testing_support::boardFrom(kWalls);
    state.board(0, 0) = board::non;
    rules::startLevel(state, {0, 1});
    EXPECT_EQ(rules::playerSpot(state), (Spot{5, 6}));
    state.board(20, 20) = board::start;
    rules::startLevel(state, {0, 1});
    EXPECT_EQ(rules::playerSpot(state), (Spot{20, 20}));
}

TEST(LevelStart, AStartTakesAwayTheHeadingAndTheBonus) {
    game::GameState state = at(5, 6, game::kUp);
    state.bonusActive = game::kTrue;
    rules::prepareStart(state);
    EXPECT_EQ(state.heading, game::kNoHeading);
    EXPECT_EQ(state.bonusActive, game::kFalse);
}

}  // namespace
