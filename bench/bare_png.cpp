// The reference for the thumbnailer's cost: a bare QtGui program that starts offscreen, fills
// a picture of the size asked and writes it as a PNG.
//   bare_png SIZE OUTPUT
#include <QGuiApplication>
#include <QImage>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const int side = std::atoi(argv[1]);
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(QColor(0, 128, 0));
    return picture.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
