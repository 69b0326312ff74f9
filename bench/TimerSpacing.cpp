// The spacing of the player's steps on the real clock, with the real sound system playing
// cues all along: the level is played by the game window itself, and every tick of the player
// timer is timed.
//   timer_spacing [steps]
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "OpenWindows.h"
#include "board/core/Clocks.h"
#include "board/gui/Services.h"
#include "board/gui/StartUp.h"
#include "game/Form1.h"
#include "game/SdlSound.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    board::startUp();
    const int steps = argc > 1 ? std::atoi(argv[1]) : 200;
    QDir::setCurrent(QStringLiteral(GAME_DATA_DIR));
    board::DesktopServices services(QStringLiteral("GLUTTO"));
    board::Runtime& runtime = services.runtime;
    game::SdlSound sound;
    testing_support::GameWindow form(runtime, sound);
    runtime.load([&] { form.Form_Load(); });
    form.show();

    std::vector<double> spacings;
    auto last = std::chrono::steady_clock::now();
    bool first = true;
    runtime.setTickObserver([&](const board::Timer& timer) {
        if (&timer != form.Timer2.get()) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!first) {
            spacings.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        }
        first = false;
        last = now;
        form.state.foodLeft = 1000;            // the level goes on
        form.state.bonusActive = game::kTrue;  // and the monsters never end it
        if (static_cast<int>(spacings.size()) >= steps) {
            QCoreApplication::quit();
        }
    });
    runtime.dispatch([&] { form.Command1_Click(); });
    // A cue every 300 ms while the player walks.
    QTimer cues;
    int cue = 0;
    QObject::connect(&cues, &QTimer::timeout, [&] {
        game::SoundChannel* channels[] = {form.eat.get(), form.win.get(), form.gop.get(),
                                          form.bonus1.get()};
        channels[cue++ % 4]->play();
    });
    cues.start(300);
    QApplication::exec();
    if (std::getenv("SPACING_TRACE") != nullptr) {
        for (std::size_t i = 0; i < spacings.size(); ++i) {
            if (spacings[i] > 72 || spacings[i] < 68) {
                std::printf("step %zu: %.2f ms\n", i + 1, spacings[i]);
            }
        }
    }
    std::sort(spacings.begin(), spacings.end());
    const double median = spacings[spacings.size() / 2];
    const double p99 = spacings[std::min(spacings.size() - 1, spacings.size() * 99 / 100)];
    std::printf(
        "player steps: %zu at a %d ms interval, sound %s; spacing median %.2f ms, 99th percentile "
        "%.2f ms, "
        "widest %.2f ms\n",
        spacings.size() + 1, form.Timer2->interval(), sound.deviceOpen() ? "on" : "off", median,
        p99, spacings.back());
    return median > 68 && median < 72 && p99 < 80 ? 0 : 1;
}
