#pragma once

namespace game::rules {

// How long the bonus lasts once the player takes it.
constexpr int kBonusMs = 9000;

// The step intervals before the config and the options set them: the player's, and the
// monsters', which every player step re-arms.
constexpr int kPlayerStepMs = 70;
constexpr int kMonsterStepMs = 150;

// The grades, 1 to 3: how many milliseconds the monsters' step is slower than the player's.
constexpr int kGrades = 3;
constexpr int kGradeOffsets[kGrades] = {300, 80, 20};

// The grade the options window shows until the config or the user chooses one.
constexpr int kDesignedGrade = 2;

bool isGrade(int grade);
// The monsters' step interval at `grade` (1 to 3) for the player's `playerMs`.
int monsterStepMs(int playerMs, int grade);

// The menu panels: each tick of the slide moves them this far, the top panel up from 0 and
// the bottom one down from 240. Play starts once either has gone past its mark (the top
// panel at -241, the bottom one at 504); the slide away ends with the bottom panel there, and
// the slide in with it back at 240.
constexpr int kPanelStep = 5;
constexpr int kTopShown = 0;
constexpr int kBottomShown = 240;
constexpr int kTopAway = -241;
constexpr int kBottomAway = 504;

// The whole slide from the menu, as these make it: the top panel passes its mark at the tick
// that starts play, the bottom one at the tick that ends the slide, and each rests there, a
// step past its mark. The slide back in takes as many ticks as the slide away.
constexpr int ticksToPass(int distance) {
    return (distance + kPanelStep - 1) / kPanelStep;
}
constexpr int kTicksUntilPlay = ticksToPass(kTopShown - kTopAway);
constexpr int kSlideTicks = ticksToPass(kBottomAway - kBottomShown);
constexpr int kTopAtRest = kTopShown - kTicksUntilPlay * kPanelStep;
constexpr int kBottomAtRest = kBottomShown + kSlideTicks * kPanelStep;

}  // namespace game::rules
