#pragma once

#include "board/core/Clocks.h"
#include "board/core/Runtime.h"

namespace board {

// The toolkit's modal message box, titled with the program's name.
class QtMessageBox : public MessageBoxService {
  public:
    explicit QtMessageBox(QString title) : title_(std::move(title)) {}
    void show(const QString& text) override;
    int ask(const QString& text, const QStringList& choices, int enterChoice) override;

  private:
    QString title_;
};

// Leaves the event loop with the exit code; the runtime lets no handler run after it.
class QuitProgram : public ProgramEnd {
  public:
    void end(int exitCode) override;
};

// The services a program runs on at a desktop, and its runtime.
struct DesktopServices {
    explicit DesktopServices(const QString& programName);
    RealClock clock;
    QtMessageBox messageBox;
    ClockRandom random;
    QuitProgram programEnd;
    Runtime runtime{{clock, messageBox, random, programEnd}};
};

}  // namespace board
