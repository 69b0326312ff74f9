#include "board/gui/ProgramStart.h"

#include "board/gui/StartUp.h"

namespace board {

ProgramStart::ProgramStart(int& argc, char** argv, const ProgramIdentity& identity) {
    if (const int done = answerHelpOrVersion(argc, argv, identity.usage); done >= 0) {
        endsWith_ = done;
        return;
    }
    markStartUp("main");
    // What the program sets in its environment comes before the start-up's first thread.
    identity.beforeApplication();
    beginStartUp();
    application_.emplace(argc, argv);
    markStartUp("application and display");
    // The icon is drawn while the window is made.
    icon_.emplace(identity.paintIcon);
    QApplication::setApplicationName(QString::fromUtf8(identity.applicationName));
    // The desktop ties the windows to their launcher and its icon: by the launcher's name on
    // Wayland (the app id), by WM_CLASS, which is the application's name, on X11.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(identity.desktopFileName));
    // No display name: the toolkit would add it to every window title, and each window is
    // titled by its caption alone.
    QApplication::setQuitOnLastWindowClosed(false);
    startUp();
    // The toolkit has taken its own options (-platform and the like) out of the arguments.
    line_ = readCommandLine(QCoreApplication::arguments().mid(1), identity.usage.takesTrial);
    if (const int refused = refuseUnknownOption(line_, identity.usage); refused >= 0) {
        endsWith_ = refused;
    }
}

void ProgramStart::giveWindowsTheIcon() {
    if (icon_) {
        QApplication::setWindowIcon(icon_->take());
    }
}

}  // namespace board
