// Takes a screenshot of the real game window for the package's documentation: the game is
// started in the built data directory, level 1 is begun and the figure walks a few steps.
//   make_screenshot <data directory> <output.png>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "board/core/Clocks.h"
#include "board/gui/Fonts.h"
#include "board/gui/Services.h"
#include "game/Form1.h"
#include "game/play/Sound.h"

namespace {

class SilentBox : public board::MessageBoxService {
  public:
    void show(const QString&) override {}
    int ask(const QString&, const QStringList& choices, int) override {
        return static_cast<int>(choices.size()) - 1;
    }
};

class KeepRunning : public board::ProgramEnd {
  public:
    void end(int) override {}
};

// The game window, started and steered as its start button and arrow keys would.
class ScreenshotWindow : public game::Form1 {
  public:
    using game::Form1::Command1_Click, game::Form1::Picture3_KeyDown;
    using game::Form1::Form1;
};

}  // namespace

int main(int argc, char** argv) {
    // The build runs this tool: a game that no longer reaches the picture must fail the build
    // within a minute, not hold it up for ever.
    alarm(60);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_screenshot <data directory> <output.png>\n");
        return 2;
    }
    board::installFormFonts();
    const QString output = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[2]));
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "make_screenshot: no folder %s\n", argv[1]);
        return 1;
    }
    board::ManualClock clock;
    SilentBox messages;
    board::SeededRandom random(7);
    KeepRunning end;
    board::Runtime runtime({clock, messages, random, end});
    game::SilentSound sound;
    ScreenshotWindow window(runtime, sound);
    runtime.load([&] { window.Form_Load(); });
    window.show();
    runtime.dispatch([&] { window.Command1_Click(); });
    clock.advance(60);                                       // the panels slide away
    runtime.dispatch([&] { window.Picture3_KeyDown(40); });  // down
    clock.advance(5 * window.play().Timer2->interval());
    runtime.dispatch([&] { window.Picture3_KeyDown(39); });  // right
    clock.advance(4 * window.play().Timer2->interval());
    QApplication::processEvents();
    if (runtime.ended() || !window.grab().save(output)) {
        std::fprintf(stderr, "make_screenshot: no screenshot written to %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
