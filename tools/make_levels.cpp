// Turns level drawings into map files:
//   make_levels <output folder> <drawing>...
// A drawing is 20 lines of 20 characters, row 0 first: '#' wall, '.' empty, 'o' food,
// 'S' start, 'M' monster, 'R' respawn, 'B' bonus, ',' floor. The counts are those of the cells.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "board/core/Errors.h"
#include "board/core/MapFile.h"
#include "board/core/Numbers.h"

namespace {

std::int16_t codeOf(char c) {
    return board::cellForGlyph(c).value_or(-1);
}

bool convert(const QString& drawing, const QString& folder) {
    QFile in(drawing);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "make_levels: cannot read %s\n", qPrintable(drawing));
        return false;
    }
    const QList<QByteArray> lines = in.readAll().split('\n');
    board::Board cells;
    int monsters = 0, food = 0;
    for (int y = 0; y < 20; ++y) {
        const QByteArray line = y < lines.size() ? lines[y].trimmed() : QByteArray();
        if (line.size() != 20) {
            std::fprintf(stderr, "%s:%d: a row has 20 cells\n", qPrintable(drawing), y + 1);
            return false;
        }
        for (int x = 0; x < 20; ++x) {
            const std::int16_t code = codeOf(line[x]);
            if (code < 0) {
                std::fprintf(stderr, "%s:%d: unknown cell '%c'\n", qPrintable(drawing), y + 1,
                             line[x]);
                return false;
            }
            cells(x, y) = code;
            monsters += code == board::monster;
            food += code == board::food;
        }
    }
    const QString target = folder + "/" + QFileInfo(drawing).completeBaseName() + ".qxm";
    try {
        board::writeMap(target, cells, std::to_string(monsters), std::to_string(food));
    } catch (const std::runtime_error& error) {  // a file it cannot write, or a count too large
        std::fprintf(stderr, "make_levels: %s\n", error.what());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_levels <output folder> <drawing>...\n");
        return 2;
    }
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        ok &= convert(QString::fromLocal8Bit(argv[i]), QString::fromLocal8Bit(argv[1]));
    }
    return ok ? 0 : 1;
}
