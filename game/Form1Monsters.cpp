// The monster step.
#include "Form1.h"

namespace game {

void Form1::Timer3_Timer() {}

}  // namespace game
