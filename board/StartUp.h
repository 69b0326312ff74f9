#pragma once

#include <QWidget>
#include <functional>

namespace board {

// The start-up of either program, and of the tests that drive their windows: the allocator's
// arenas, the process's signals, the fonts and the style.
void startUp();

// Runs `then` from the event loop once `window` has painted its first frame: for work the
// first frame does not show.
void afterFirstFrame(QWidget* window, std::function<void()> then);

}  // namespace board
