// The yardstick for the programs' start-up: the least a Qt program does to show a window of
// the game's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(658, 500);
    window.show();
    return QApplication::exec();
}
