// Saves the two programs' window icons as PNG files for the desktop entries:
//   make_icons <output folder>
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "Art.h"
#include "Icon.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const bool ok = game::windowIcon().pixmap(128, 128).save(folder + "/glutto.png") &&
                    editor::editorIcon().pixmap(128, 128).save(folder + "/glutto-editor.png");
    return ok ? 0 : 1;
}
