/*
 * Derives the monsters' interval from the player's: 70 ms at grade 2 gives 150, and an invalid
 * grade adds nothing.
 */
#include "game/rules/Tuning.h"

namespace game::rules {

bool isGrade(int grade) {
    return grade >= 1 && grade <= kGrades;
}

int monsterStepMs(int playerMs, int grade) {
    return playerMs + (isGrade(grade) ? kGradeOffsets[grade - 1] : 0);
}

}  // namespace game::rules
