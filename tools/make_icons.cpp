// Saves the two programs' icons for the desktop: PNG files at the sizes of the hicolor theme
// and a scalable SVG, all from the same drawings as the window icons.
//   make_icons <output folder>
// writes <folder>/<size>x<size>/glutto.png and glutto-editor.png, and scalable/*.svg.
#include <QApplication>
#include <QDir>
#include <QPainterPath>
#include <QSvgGenerator>
#include <algorithm>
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

// A map file: a page with its corner folded, and on it a corner of a maze: the board's green,
// brick walls and a yellow dot of food.
void paintMapIcon(QPainter& painter, double side) {
    painter.setRenderHint(QPainter::Antialiasing);
    const double u = side / 16.0;
    QPainterPath page;
    page.moveTo(2 * u, 0.5 * u);
    page.lineTo(10.5 * u, 0.5 * u);
    page.lineTo(14 * u, 4 * u);
    page.lineTo(14 * u, 15.5 * u);
    page.lineTo(2 * u, 15.5 * u);
    page.closeSubpath();
    painter.setPen(QPen(QColor(90, 90, 90), std::max(1.0, 0.5 * u)));
    painter.setBrush(QColor(250, 250, 245));
    painter.drawPath(page);
    painter.setBrush(QColor(215, 215, 205));
    painter.drawPolygon(
        QPolygonF({QPointF(10.5 * u, 0.5 * u), QPointF(10.5 * u, 4 * u), QPointF(14 * u, 4 * u)}));
    const QRectF board(3.5 * u, 5 * u, 9 * u, 9 * u);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 128, 0));
    painter.drawRect(board);
    painter.setBrush(QColor(255, 0, 0));
    const double cell = board.width() / 3;
    for (const QPointF at : {QPointF(0, 0), QPointF(1, 0), QPointF(2, 0), QPointF(0, 1),
                             QPointF(0, 2), QPointF(2, 2)}) {
        painter.drawRect(
            QRectF(board.left() + at.x() * cell, board.top() + at.y() * cell, cell, cell)
                .adjusted(0.1 * u, 0.1 * u, -0.1 * u, -0.1 * u));
    }
    painter.setBrush(QColor(255, 255, 0));
    painter.drawEllipse(QPointF(board.left() + 1.5 * cell, board.top() + 1.5 * cell), 0.3 * cell,
                        0.3 * cell);
}

}  // namespace

int main(int argc, char** argv) {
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
                 {"glutto-editor", "Glutto level editor", editor::paintEditorIcon},
                 {"application-x-glutto-map", "Glutto map", paintMapIcon}};
    bool ok = QDir().mkpath(folder + "/scalable");
    for (const auto& icon : icons) {
        const QString name = QString::fromLatin1(icon.name);
        for (int side : {16, 32, 48, 64, 128, 256}) {
            const QString sized = folder + QStringLiteral("/%1x%1").arg(side);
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
