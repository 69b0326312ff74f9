#include <QApplication>

#include "Form1.h"
#include "Services.h"
#include "Widgets.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("editor"));
    QApplication::setApplicationDisplayName(QStringLiteral("gridsmith"));
    QApplication::setQuitOnLastWindowClosed(false);
    board::installFontSubstitutes();

    board::DesktopServices services;
    board::Runtime& runtime = services.runtime;

    editor::Form1 window(runtime);
    window.show();
    runtime.load([&] { window.Form_Load(); });
    if (runtime.ended()) {
        return runtime.exitCode();
    }
    return QApplication::exec();
}
