#include <QApplication>

#include "Clocks.h"
#include "Form1.h"
#include "Services.h"
#include "Widgets.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("editor"));
    QApplication::setApplicationDisplayName(QStringLiteral("gridsmith"));
    QApplication::setQuitOnLastWindowClosed(false);
    board::installFontSubstitutes();

    board::RealClock clock;
    board::QtMessageBox messageBox;
    board::ClockRandom random;
    board::QuitProgram programEnd;
    board::Runtime runtime({clock, messageBox, random, programEnd});

    editor::Form1 window(runtime);
    window.show();
    runtime.load([&] { window.Form_Load(); });
    if (runtime.ended()) {
        return runtime.exitCode();
    }
    return QApplication::exec();
}
