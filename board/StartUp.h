#pragma once

#include <QWidget>
#include <functional>

namespace board {

// The start-up of either program, and of the tests that drive their windows: the allocator's
// arenas, the process's signals, the fonts and the style.
void startUp();

// Before the application is made: in a Wayland session that also offers X11 (XWayland), the
// windows go through X11, unless the user chose a platform (QT_QPA_PLATFORM). There the window
// manager honours the fixed size and offers no maximise button, and full screen and back keep
// the window's place; the toolkit's own Wayland title bar does neither.
void chooseWindowSystem();

// Runs `then` from the event loop once `window` has painted its first frame: for work the
// first frame does not show.
void afterFirstFrame(QWidget* window, std::function<void()> then);

}  // namespace board
