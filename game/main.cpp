#include <malloc.h>
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "board/core/CommandLine.h"
#include "board/gui/Form.h"
#include "board/gui/ProgramStart.h"
#include "board/gui/Services.h"
#include "board/gui/StartUp.h"
#include "game/Art.h"
#include "game/DeferredSound.h"
#include "game/Form1.h"
#include "game/SoundLatency.h"
#include "game/TrialOrders.h"
#include "game/play/AddressSpace.h"

namespace {
constexpr std::chrono::milliseconds kSoundClosing{150};
const char* const kWithAMap =
    "Лабиринт glutto. С картой игра начинается на ней, как после «играть» в выборе карты;\n"
    "уровни, сохранение и настройки остаются в папке игры.";
const board::Usage kUsage{"glutto", kWithAMap, true};
}  // namespace

int main(int argc, char** argv) {
    board::ProgramStart start(
        argc, argv, {kUsage, "glutto", "io.github.glutto.Glutto", game::paintWindowIcon, [] {
                         // The sound server's latency and the memory its client may share are
                         // set where the sound system, loaded later, reads them.
                         game::keepSoundServerLatency();
                         game::keepSoundServerClientWithinAddressLimit();
                     }});
    if (const std::optional<int> status = start.endsWith()) {
        return *status;
    }
    const board::CommandLine& line = start.commandLine();

    board::DesktopServices services(QStringLiteral("GLUTTO"));
    board::Runtime& runtime = services.runtime;
    if (const QString tooSmall = game::addressSpaceTooSmall(); !tooSmall.isEmpty()) {
        std::fprintf(stderr, "glutto: %s\n", tooSmall.toUtf8().constData());
        runtime.messageBox(tooSmall);
        return 1;
    }
    // The sound system comes from a module of its own, made once the window is on the screen.
    auto sound =
        std::make_unique<game::DeferredSound>([folder = QCoreApplication::applicationDirPath()] {
            auto loaded = game::loadSoundModule(folder);
            board::markStartUp("sound module");
            return loaded;
        });

    // Sound that did not start for want of memory is said once, when no handler runs.
    sound->onTrouble([&runtime](const QString& text) {
        runtime.post([&runtime, text] { runtime.messageBox(text); });
    });
    auto window = std::make_unique<game::Form1>(runtime, *sound);
    // The game controllers come once the sound has started, on the GUI thread.
    sound->onMade([&window] {
        window->startGamepads();
        board::markStartUp("game controllers");
    });
    // A map tried from the editor keeps the save and the config in its own folder, and leaves
    // the place and size the player's game window keeps as they were.
    const bool trial = line.trial && !line.files.isEmpty();
    if (trial) {
        window->keepPlayerFilesIn(QFileInfo(line.files.first()).absolutePath());
    } else {
        window->keepPlaceAndSize(QStringLiteral("glutto"));
    }
    board::markStartUp("window made");
    runtime.load([&] { window->Form_Load(); });
    board::markStartUp("pictures and config");
    if (runtime.ended()) {
        return runtime.exitCode();
    }
    start.giveWindowsTheIcon();
    window->show();
    board::markStartUp("shown");
    board::afterFirstFrame(window.get(), [&window, &sound, &runtime, line, trial] {
        window->Form_Shown();
        board::markStartUp("strip captions");
        sound->start();
        // A map named on the command line plays as one chosen in the chooser.
        if (!line.files.isEmpty()) {
            runtime.dispatch([&] {
                trial ? window->tryMapFile(line.files.first())
                      : window->playMapFile(line.files.first());
            });
            if (const QString rest = board::filesNotOpened(line.files); !rest.isEmpty()) {
                runtime.messageBox(rest);
            }
        }
    });
    // Start-up decodes pictures and loads fonts in scratch memory it no longer needs: hand it
    // back, so the game sits in less memory for the rest of its run.
    QTimer::singleShot(1000, [] { malloc_trim(0); });
    // The editor's orders are read once the game runs: one that came during the start-up waits
    // in the pipe until then. The window comes to the front also while a message of the game's
    // is open, and that message with it.
    std::unique_ptr<game::TrialOrders> orders;
    if (trial) {
        orders = std::make_unique<game::TrialOrders>(
            [&window] {
                board::bringUp(*window);
                if (QWidget* message = QApplication::activeModalWidget()) {
                    board::bringUp(*message);
                }
            },
            [&window] { window->close(); });
    }
    const int exitCode = QApplication::exec();
    // The config is written: the game has ended for the user. A sound system still being made
    // is left to the process's end at once, with the window: its module is being loaded, and
    // the loader holds the dynamic linker's lock, which closing the window or starting a thread
    // may wait for (seconds on a busy machine).
    if (sound->stillMaking()) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    // The sound system gets a short while to close; one held up by a sound server that does
    // not answer is left to the process's end rather than waited for.
    window.reset();
    if (!sound->closeWithin(kSoundClosing)) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
