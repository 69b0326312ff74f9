// The menu panels' slide and the grades, with no window and no clock.
#include <gtest/gtest.h>

#include "game/rules/Panels.h"
#include "game/rules/Tuning.h"

namespace {

namespace rules = game::rules;
using rules::kBottomAtRest, rules::kSlideTicks, rules::kTicksUntilPlay, rules::kTopAtRest;

// The game's design, stated once: the bonus lasts 9 seconds, and the slide away from the menu
// starts play at its 49th tick and ends at its 53rd, the top panel resting at -245 and the
// bottom one at 505. Every other test uses these by their names.
TEST(Tuning, TheGamesDesignedFigures) {
    EXPECT_EQ(rules::kBonusMs, 9000);
    EXPECT_EQ(kTicksUntilPlay, 49);
    EXPECT_EQ(kSlideTicks, 53);
    EXPECT_EQ(kTopAtRest, -245);
    EXPECT_EQ(kBottomAtRest, 505);
}

// The case table fills this by position as {ticks, playFrom, top, bottom}, so a reordered field
// would silently change what each row expects.
struct SlideRun {
    int ticks = 0;
    int playFrom = 0;  // the first tick that starts play, 0 for none
    int top = 0, bottom = 0;
};

// The slide tick by tick from the panels at `top` and `bottom` until it ends (at most 200).
SlideRun slide(float direction, game::Flag mapSelecting, int top, int bottom) {
    game::GameState state;
    state.panelDirection = direction;
    state.mapSelecting = mapSelecting;
    SlideRun run;
    // The cap makes a slide that never reports its end return with 200 ticks, which is what the
    // row with no direction expects.
    for (bool ends = false; !ends && run.ticks < 200;) {
        const rules::Slide s = rules::slidePanels(state, top, bottom);
        // Counted before the checks below, so the first tick is 1 and 0 stays free to mean that
        // play never started.
        ++run.ticks;
        // Each tick starts from the positions the last one gave; the state passed in stays the
        // same throughout.
        top = s.top;
        bottom = s.bottom;
        ends = s.ends;
        // Keeps the first tick only, whatever later ticks report.
        if (s.startsPlay && run.playFrom == 0) {
            run.playFrom = run.ticks;
        }
    }
    run.top = top;
    run.bottom = bottom;
    return run;
}

TEST(Slide, ThePanelsSlideToTheirEndsAndPlayStartsOnTheWayAway) {
    const struct {
        const char* what;
        float direction;
        game::Flag mapSelecting;
        int top, bottom;
        SlideRun run;
    } cases[] = {
        {"away from the menu",
         1,
         game::kFalse,
         0,
         240,
         {kSlideTicks, kTicksUntilPlay, kTopAtRest, kBottomAtRest}},
        {"away while a map is chosen: no play",
         1,
         game::kTrue,
         0,
         240,
         {kSlideTicks, 0, kTopAtRest, kBottomAtRest}},
        {"in from play", -1, game::kFalse, kTopAtRest, kBottomAtRest, {kSlideTicks, 0, 0, 240}},
        {"in from half way", -1, game::kFalse, -120, 360, {24, 0, 0, 240}},
        {"away from half way", 1, game::kFalse, -120, 360, {29, 25, kTopAtRest, kBottomAtRest}},
        {"away, already there: one tick",
         1,
         game::kFalse,
         kTopAtRest,
         kBottomAtRest,
         {1, 1, kTopAtRest, kBottomAtRest}},
        {"away, at its very ends: one tick", 1, game::kFalse, -241, 504, {1, 1, -241, 504}},
        {"in, at its very ends: one tick", -1, game::kFalse, 0, 240, {1, 0, 0, 240}},
        {"away, the top panel at its mark first",
         1,
         game::kFalse,
         -236,
         300,
         {41, 1, -241, kBottomAtRest}},
        {"away, the bottom panel at its mark first", 1, game::kFalse, -100, 499, {1, 1, -105, 504}},
        {"no direction: nothing moves, it never ends", 0, game::kFalse, 0, 240, {200, 0, 0, 240}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what);
        const SlideRun run = slide(c.direction, c.mapSelecting, c.top, c.bottom);
        EXPECT_EQ(run.ticks, c.run.ticks) << c.what;
        EXPECT_EQ(run.playFrom, c.run.playFrom) << c.what;
        EXPECT_EQ(run.top, c.run.top) << c.what;
        EXPECT_EQ(run.bottom, c.run.bottom) << c.what;
    }
}

TEST(Grades, EachGradeSlowsTheMonstersByItsOffset) {
    const struct {
        // The grade's offset is added to the player's step: 300, 80 and 20 ms for grades 1 to 3,
        // so 70 gives 370, 150 and 90.
        int playerMs, grade, monsterMs;
    } cases[] = {
        {70, 1, 370}, {70, 2, 150}, {70, 3, 90}, {1, 3, 21}, {1000, 1, 1300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grade);
        EXPECT_TRUE(rules::isGrade(c.grade));
        EXPECT_EQ(rules::monsterStepMs(c.playerMs, c.grade), c.monsterMs) << c.grade;
    }
    // 0 and 4 lie just outside the valid range of 1 to 3.
    for (const int notAGrade : {0, 4, -1}) {
        EXPECT_FALSE(rules::isGrade(notAGrade)) << notAGrade;
    }
    // The defaults: grade 2 at the default player step.
    EXPECT_EQ(rules::monsterStepMs(rules::kPlayerStepMs, 2), rules::kMonsterStepMs);
}

}  // namespace
