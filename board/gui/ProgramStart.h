#pragma once

#include <QApplication>
#include <QPainter>
#include <functional>
#include <optional>

#include "board/core/CommandLine.h"
#include "board/gui/Pictures.h"

namespace board {

// What a program is to its start: how it is used, its application's name (which names its
// config and, on X11, its windows' class), its desktop entry, its icon's drawing, and what it
// sets up before its application is made.
struct ProgramIdentity {
    Usage usage;
    const char* applicationName;
    const char* desktopFileName;
    std::function<void(QPainter&, double side)> paintIcon;
    std::function<void()> beforeApplication = [] {};
};

// The start both programs share, in its order: --help and --version answered with no display;
// the program's own steps, before any thread is started; the start-up begun, the application
// made, the icon drawn meanwhile; the application named and tied to its desktop entry; the
// fonts and the style; and the command line read once the toolkit has taken its own options
// out of it, an option the program does not know refused.
class ProgramStart {
  public:
    ProgramStart(int& argc, char** argv, const ProgramIdentity& identity);
    Q_DISABLE_COPY(ProgramStart)

    // The exit status when the program ends here: --help, --version, an unknown option.
    std::optional<int> endsWith() const { return endsWith_; }
    const CommandLine& commandLine() const { return line_; }
    // Every window of the program carries the icon, for the taskbar and the window switcher.
    void giveWindowsTheIcon();

  private:
    std::optional<int> endsWith_;
    std::optional<QApplication> application_;
    std::optional<IconDrawing> icon_;
    CommandLine line_;
};

}  // namespace board
