#pragma once

#include <QLoggingCategory>
#include <QWidget>
#include <cstddef>
#include <functional>

namespace board {

// The stack each thread started after the start-up reserves.
constexpr std::size_t kThreadStackBytes = 2 << 20;

// The start-up of either program, and of the tests that drive their windows: what a thread
// reserves (the allocator's arenas, the stack), the process's signals, the fonts and the style.
void startUp();

// Before the application is made: in a Wayland session that also offers X11 (XWayland), the
// windows go through X11, unless the user chose a platform (QT_QPA_PLATFORM). There the window
// manager honours the fixed size and offers no maximise button, and full screen and back keep
// the window's place; the toolkit's own Wayland title bar does neither.
void chooseWindowSystem();

// The first step of either program, before its application is made: limits what a thread
// reserves, chooses the window system, and begins to read what the first text needs of the system's
// font configuration (fontconfig) on a thread of its own, while the application connects to the
// display. startUp waits for it.
void beginStartUp();

// The start-up's steps, each with the milliseconds since the first one was marked, told on
// the "glutto.startup" logging category (QT_LOGGING_RULES="glutto.startup=true"), for
// whoever wants to know where a start's time goes. From any thread.
Q_DECLARE_LOGGING_CATEGORY(startUpLog)
void markStartUp(const char* step);

// Runs `then` from the event loop once `window` has painted its first frame: for work the
// first frame does not show.
void afterFirstFrame(QWidget* window, std::function<void()> then);

}  // namespace board
