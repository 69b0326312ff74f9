#include <malloc.h>
#include <QApplication>
#include <QDir>
#include <QTimer>

#include "board/Services.h"
#include "board/StartUp.h"
#include "game/Art.h"
#include "game/DeferredSound.h"
#include "game/Form1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("glutto"));
    // The desktop ties the windows to their launcher and its icon: by the launcher's name on
    // Wayland (the app id), by WM_CLASS, which is the application's name, on X11.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.glutto.Glutto"));
    // No display name: the toolkit would add it to every window title, and each window
    // is titled by its caption alone.
    QApplication::setQuitOnLastWindowClosed(false);
    board::startUp();
    // Every window of the game carries its icon, for the taskbar and the window switcher.
    QApplication::setWindowIcon(game::windowIcon());

    board::DesktopServices services(QStringLiteral("GLUTTO"));
    board::Runtime& runtime = services.runtime;
    // The sound system comes from a module of its own, made once the window is on the screen.
    game::DeferredSound sound([folder = QCoreApplication::applicationDirPath()] {
        return game::loadSoundModule(folder);
    });

    game::Form1 window(runtime, sound);
    runtime.load([&] { window.Form_Load(); });
    if (runtime.ended()) {
        return runtime.exitCode();
    }
    window.show();
    board::afterFirstFrame(&window, [&sound] { sound.start(); });
    // Start-up decodes pictures and loads fonts in scratch memory it no longer needs: hand it
    // back, so the game sits in less memory for the rest of its run.
    QTimer::singleShot(1000, [] { malloc_trim(0); });
    return QApplication::exec();
}
