#pragma once

#include <QLoggingCategory>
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

// The start-up's steps, each with the milliseconds since the first one was marked, told on
// the "glutto.startup" logging category (QT_LOGGING_RULES="glutto.startup=true"), for
// whoever wants to know where a start's time goes. From any thread.
Q_DECLARE_LOGGING_CATEGORY(startUpLog)
void markStartUp(const char* step);

// Runs `then` from the event loop once `window` has painted its first frame: for work the
// first frame does not show.
void afterFirstFrame(QWidget* window, std::function<void()> then);

}  // namespace board
