// Saves the two programs' icons for the desktop: PNG files at the sizes of the hicolor theme
// and a scalable SVG, all from the same drawings as the window icons.
//   make_icons <output folder>
// writes <folder>/<size>x<size>/glutto.png and glutto-editor.png, and scalable/*.svg.
#include <QApplication>
#include <QDir>
#include <QSvgGenerator>
#include <cstdio>
#include <functional>

#include "editor/Icon.h"
#include "game/Art.h"

namespace {

using Drawing = std::function<void(QPainter&, double side)>;

bool savePng(const Drawing& draw, int side, const QString& path) {
    QImage image(side, side, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so this clear is what makes the parts the drawing
    // leaves bare transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, side);
    painter.end();
    return image.save(path);
}

bool saveSvg(const Drawing& draw, const QString& title, const QString& path) {
    constexpr int kSide = 256;
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(kSide, kSide));
    // The view box equals the size, so one unit of the drawing is one SVG unit.
    svg.setViewBox(QRect(0, 0, kSide, kSide));
    svg.setTitle(title);
    QPainter painter(&svg);
    draw(painter, kSide);
    // Ending the painter completes the SVG document. If the file could not be opened, the painter
    // never became active and end() returns false, which is how the failure reaches main.
    return painter.end();
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which chooses its platform plugin when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const struct {
        const char* name;
        const char* title;
        Drawing draw;
    } icons[] = {{"glutto", "Glutto", game::paintWindowIcon},
                 {"glutto-editor", "Glutto level editor", editor::paintEditorIcon}};
    bool ok = QDir().mkpath(folder + "/scalable");
    for (const auto& icon : icons) {
        const QString name = QString::fromLatin1(icon.name);
        for (int side : {16, 32, 48, 64, 128, 256}) {
            // The one arg call replaces both %1 marks: 16 gives "/16x16".
            const QString sized = folder + QStringLiteral("/%1x%1").arg(side);
            // mkpath also succeeds for a folder that exists. When it fails, && skips the save,
            // while &= remembers the failure and the loop goes on.
            ok &= QDir().mkpath(sized) && savePng(icon.draw, side, sized + "/" + name + ".png");
        }
        ok &= saveSvg(icon.draw, QString::fromLatin1(icon.title),
                      folder + "/scalable/" + name + ".svg");
    }
    if (!ok) {
        std::fprintf(stderr, "make_icons: cannot write the icons into %s\n", qPrintable(folder));
    }
    return ok ? 0 : 1;
}
