// Draws a map's board into a PNG for file managers, as the freedesktop thumbnailers do:
//   glutto-thumbnailer -s SIZE INPUT OUTPUT
// INPUT is a path or a file:// address. It needs no display: the board is painted into a
// picture with QtGui alone, and no application is made. A map that cannot be read writes nothing,
// and the program ends with status 1.
#include <QSaveFile>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/core/Errors.h"
#include "board/core/MapFile.h"
#include "game/Thumbnail.h"

namespace {

// A thumbnail is written once and read soon: quickly compressed, rather than small.
constexpr int kQuickPng = 80;

QString localPath(const QString& argument) {
    const QUrl url(argument);
    return url.isLocalFile() ? url.toLocalFile() : argument;
}

int usage() {
    std::fputs("Использование: glutto-thumbnailer -s РАЗМЕР КАРТА.qxm КАРТИНКА.png\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::string(argv[1]) != "-s") {
        return usage();
    }
    char* end = nullptr;
    const long side = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || side < 1) {
        return usage();
    }
    // QtGui's pictures alone: no application, no display, no fonts.
    const QString input = localPath(QString::fromLocal8Bit(argv[3]));
    const QString output = QString::fromLocal8Bit(argv[4]);
    board::Board board;
    try {
        board::readMap(input, board);
    } catch (const board::FileError& error) {
        std::fprintf(stderr, "glutto-thumbnailer: %s: %s\n", qPrintable(error.file()),
                     error.what());
        return 1;
    }
    // Written whole or not at all: a file manager never finds half a picture.
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) ||
        !game::mapThumbnail(board, static_cast<int>(side)).save(&file, "PNG", kQuickPng) ||
        !file.commit()) {
        std::fprintf(stderr, "glutto-thumbnailer: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
