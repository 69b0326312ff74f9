#include <QApplication>

#include "board/core/CommandLine.h"
#include "board/gui/ProgramStart.h"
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
    board::ProgramStart start(
        argc, argv,
        {kUsage, "glutto-editor", "io.github.glutto.GluttoEditor", editor::paintEditorIcon,
         // The menu bar is the window's own: no call on the session bus asks the desktop for
         // a global one while the window is made.
         [] { QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar); }});
    if (const std::optional<int> status = start.endsWith()) {
        return *status;
    }
    const board::CommandLine& line = start.commandLine();

    board::DesktopServices services(QStringLiteral("gridsmith"));
    board::Runtime& runtime = services.runtime;

    editor::Form1 window(runtime);
    window.keepPlaceAndSize(QStringLiteral("glutto-editor"));
    board::markStartUp("window made");
    start.giveWindowsTheIcon();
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
