#include <QApplication>

#include <cstdio>

#include "board/core/CommandLine.h"
#include "board/gui/Pictures.h"
#include "board/gui/Services.h"
#include "board/gui/StartUp.h"
#include "editor/Form1.h"
#include "editor/Icon.h"

namespace {
const char* const kWithAMap =
    "Редактор уровней glutto. С картой редактор открывает её: поле, файл и история правок\n"
    "начинаются с неё, выбор файла показывает её папку.";
const board::Usage kUsage{"glutto-editor", kWithAMap};
}  // namespace

int main(int argc, char** argv) {
    if (const int done = board::answerHelpOrVersion(argc, argv, kUsage); done >= 0) {
        return done;
    }
    board::markStartUp("main");
    board::beginStartUp();
    // The menu bar is the window's own: no call on the session bus asks the desktop for a
    // global one while the window is made.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    board::markStartUp("application and display");
    // Every window of the editor carries its icon, for the taskbar and the window switcher: it
    // is drawn while the window is made.
    board::IconDrawing icon(editor::paintEditorIcon);
    QApplication::setApplicationName(QStringLiteral("glutto-editor"));
    // The desktop ties the windows to their launcher and its icon: by the launcher's name on
    // Wayland (the app id), by WM_CLASS, which is the application's name, on X11.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.glutto.GluttoEditor"));
    // No display name: the toolkit would add it to every window title, and each window
    // is titled by its caption alone.
    QApplication::setQuitOnLastWindowClosed(false);
    board::startUp();
    // The toolkit has taken its own options (-platform and the like) out of the arguments.
    const board::CommandLine line =
        board::readCommandLine(QCoreApplication::arguments().mid(1), kUsage.takesTrial);
    if (const int refused = board::refuseUnknownOption(line, kUsage); refused >= 0) {
        return refused;
    }

    board::DesktopServices services(QStringLiteral("gridsmith"));
    board::Runtime& runtime = services.runtime;

    editor::Form1 window(runtime);
    window.keepPlaceAndSize(QStringLiteral("glutto-editor"));
    board::markStartUp("window made");
    QApplication::setWindowIcon(icon.take());
    window.show();
    board::afterFirstFrame(&window, [] {});
    runtime.load([&] { window.Form_Load(); });
    if (runtime.ended()) {
        return runtime.exitCode();
    }
    if (!line.files.isEmpty()) {
        runtime.dispatch([&] { window.openFile(line.files.first()); });
        if (const QString rest = board::filesNotOpened(line.files); !rest.isEmpty()) {
            runtime.messageBox(rest);
        }
    }
    return QApplication::exec();
}
