// The yardsticks for the programs' start-up: the least a Qt program does to show a window of
// the game's size, and, given "text", the same window with a line of text in the desktop's
// font, which makes the toolkit read the font configuration and load a face before the first
// frame, as every window with a caption does.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool withText = argc > 1 && std::strcmp(argv[1], "text") == 0;
    QWidget window;
    window.setWindowTitle(withText ? QStringLiteral("bare text") : QStringLiteral("bare"));
    window.resize(658, 500);
    if (withText) {
        auto* line = new QLabel(QStringLiteral("съешь всё и не попадись"), &window);
        line->move(10, 10);
    }
    window.show();
    return QApplication::exec();
}
