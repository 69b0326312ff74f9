// Draws the game's panel and button pictures and saves them as JPEG files, each also at twice
// and three times its size (name@2x.jpg, name@3x.jpg) for screens of that pixel density:
//   make_pictures <output folder>
#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cstdio>
#include <functional>

#include "board/gui/Fonts.h"
#include "board/gui/Palette.h"

namespace {

const QColor kBoardGreen = board::qColor(board::colours::back);
const QColor kDeepGreen(0, 70, 20);
const QColor kBrick = board::qColor(board::colours::pictureBrick);
const QColor kMortar(236, 110, 40);
const QColor kGold(255, 214, 60);
const QColor kLettering(255, 250, 220);  // the panels' and buttons' words

void prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

// A brick wall in running bond, each brick a little different, as the board's walls are.
void paintBricks(QPainter& painter, QRect area, int brickWidth, int brickHeight, quint32 seed) {
    // The fixed seed repeats the same shades on each call, so the 1x, 2x and 3x versions of a
    // picture show the same wall.
    QRandomGenerator random(seed);
    // The mortar is laid over the whole area first and shows through the gaps between bricks. It
    // also covers the canvas's undefined pixels, so this function has to be a picture's first
    // layer.
    painter.fillRect(area, kMortar.darker(120));
    for (int row = 0; row * brickHeight < area.height(); ++row) {
        // Odd rows shift left by half a brick, 25 for a width of 50. Starting at -offset leaves a
        // cut brick at the left edge instead of a gap.
        const int offset = (row % 2) * brickWidth / 2;
        for (int x = -offset; x < area.width(); x += brickWidth) {
            // The upper bound is exclusive, so the shade runs from -18 to 17. It moves the red
            // channel alone, and the clamp keeps that within what QColor accepts.
            const int shade = random.bounded(-18, 18);
            const QColor brick(std::clamp(kBrick.red() + shade, 0, 255), kBrick.green(),
                               kBrick.blue());
            // Insetting by 1.5 on each side turns a 50 by 24 cell into a 47 by 21 brick, with 3 of
            // mortar between neighbours.
            QRectF cell(area.x() + x + 1.5, area.y() + row * brickHeight + 1.5, brickWidth - 3,
                        brickHeight - 3);
            QLinearGradient face(cell.topLeft(), cell.bottomLeft());
            face.setColorAt(0, brick.lighter(118));
            face.setColorAt(1, brick.darker(125));
            painter.setPen(Qt::NoPen);
            painter.setBrush(face);
            painter.drawRoundedRect(cell, 2, 2);
        }
    }
}

// Centres one line of text in the box and paints it in three layers: shadow, outline, fill. The
// text is neither wrapped, shrunk nor clipped, so a label too long for its box runs over the
// sides.
void outlinedText(QPainter& painter, QRectF box, const QString& text, const QFont& font,
                  QColor fill, QColor outline, double outlineWidth) {
    QPainterPath path;
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    // addText wants the baseline, not the top. With ascent 20 and descent 6 the baseline lies 7
    // below the centre, and the text reaches 13 above and 13 below it.
    const QPointF at(box.center().x() - width / 2,
                     box.center().y() + (metrics.ascent() - metrics.descent()) / 2);
    path.addText(at, font, text);
    painter.setPen(
        QPen(QColor(0, 0, 0, 110), outlineWidth + 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path.translated(2, 3));
    // A stroke is centred on the contour, so half of it falls inside the letters. Doubling the
    // width leaves outlineWidth visible outside (4 needs a pen of 8), and the fill must come last
    // to cover the inner half.
    painter.setPen(QPen(outline, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
}

// A strip of the board's look along an edge: dark green with food dots.
void paintGreenBand(QPainter& painter, QRect band) {
    QLinearGradient green(band.topLeft(), band.bottomLeft());
    green.setColorAt(0, kBoardGreen.lighter(110));
    green.setColorAt(1, kDeepGreen);
    painter.fillRect(band, green);
    painter.setPen(QPen(QColor(255, 255, 0), 1.6));
    painter.setBrush(Qt::NoBrush);
    // Rings stand at 14, 39, 64 and so on from the band's left edge; in a band 657 wide the last
    // is at 639.
    for (int x = band.x() + 14; x < band.right(); x += 25) {
        painter.drawEllipse(QPointF(x, band.center().y()), 3, 3);
    }
}

// A picture of `size` logical pixels at `scale` device pixels each: the drawing is the same
// at every scale, only finer.
struct Canvas {
    // Sizes the image in device pixels but scales the painter, so callers keep to logical
    // coordinates: a 257 by 57 button at scale 2 fills 514 by 114 pixels.
    Canvas(QSize size, int scale) : image(size * scale, QImage::Format_RGB32), painter(&image) {
        painter.scale(scale, scale);
        prepare(painter);
        area = QRect(QPoint(0, 0), size);
    }
    // The image must stay declared before the painter: members are built in this order and
    // destroyed in reverse, so the painter has its device for its whole life.
    QImage image;
    QPainter painter;
    QRect area;
};

QImage topPanel(const QString& title, const QString& subtitle, int scale) {
    Canvas canvas(QSize(657, 241), scale);
    QPainter& painter = canvas.painter;
    paintBricks(painter, canvas.area, 50, 24, 7);
    // Darkens the wall towards the bottom, up to alpha 120 of 255. The band and the words are
    // painted afterwards and keep their full colours.
    QLinearGradient shade(0, 0, 0, 241);
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 120));
    painter.fillRect(canvas.area, shade);
    paintGreenBand(painter, QRect(0, 0, 657, 22));
    QFont big = board::formFont(QStringLiteral("Comic Sans MS"), 64, true);
    // This box and the subtitle's overlap by 10, which does no harm because outlinedText uses a
    // box just for its centre.
    outlinedText(painter, QRectF(0, 28, 657, 110), title, big, kGold, QColor(90, 30, 0), 4);
    QFont small = board::formFont(QStringLiteral("Comic Sans MS"), 17, true);
    outlinedText(painter, QRectF(0, 128, 657, 40), subtitle, small, kLettering, QColor(60, 20, 0),
                 2.5);
    painter.end();
    return canvas.image;
}

QImage bottomPanel(int scale) {
    Canvas canvas(QSize(657, 281), scale);
    QPainter& painter = canvas.painter;
    paintBricks(painter, canvas.area, 50, 24, 11);
    QLinearGradient shade(0, 0, 0, 281);
    // Starts at the darkness topPanel ends with and fades downwards.
    shade.setColorAt(0, QColor(0, 0, 0, 120));
    shade.setColorAt(1, QColor(0, 0, 0, 20));
    painter.fillRect(canvas.area, shade);
    // The band covers 239 to 260, leaving 20 rows of brick below it.
    paintGreenBand(painter, QRect(0, 239, 657, 22));
    painter.end();
    return canvas.image;
}

QImage button(QSize size, const QString& label, QColor top, int scale) {
    Canvas canvas(size, scale);
    QPainter& painter = canvas.painter;
    // The width is the seed, so buttons of equal width share one brick pattern.
    paintBricks(painter, canvas.area, 50, 24, static_cast<quint32>(size.width()));
    QRectF face(3, 3, size.width() - 6, size.height() - 6);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, top.lighter(125));
    fill.setColorAt(0.5, top);
    fill.setColorAt(1, top.darker(160));
    painter.setPen(QPen(QColor(50, 20, 0), 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(face, 12, 12);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
    painter.setBrush(Qt::NoBrush);
    // The highlight lies 3 inside the face, and its radius is 3 smaller (12 to 9), so the two
    // corner curves stay parallel.
    painter.drawRoundedRect(face.adjusted(3, 3, -3, -3), 9, 9);
    QFont font = board::formFont(QStringLiteral("Comic Sans MS"), 19, true);
    outlinedText(painter, face, label, font, kLettering, QColor(60, 25, 0), 2.5);
    painter.end();
    return canvas.image;
}

// Saves the picture drawn at each scale: name.jpg, name@2x.jpg and name@3x.jpg.
bool save(const std::function<QImage(int scale)>& draw, const QString& folder,
          const QString& name) {
    const QString stem = name.chopped(4);  // without ".jpg"
    for (int scale = 1; scale <= 3; ++scale) {
        const QString path = folder + "/" + stem +
                             (scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale)) +
                             QStringLiteral(".jpg");
        // The picture is drawn anew for each scale rather than enlarged. The first failed write
        // ends the loop, leaving the files already saved in place.
        if (!draw(scale).save(path, "JPEG", 92)) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <output folder>\n");
        return 2;
    }
    // Runs before the first picture is drawn, because the panels and buttons take their fonts from
    // board::formFont.
    board::installFormFonts();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The result is not checked here; a folder that could not be made shows up as a failed save.
    QDir().mkpath(folder);
    const QColor green(40, 150, 50), amber(220, 140, 20), red(190, 50, 40), blue(60, 110, 170);
    bool ok = true;
    // With &= the call on the right runs even when ok is already false, so one failed picture does
    // not keep the later ones from being tried.
    ok &= save(
        [](int scale) {
            return topPanel(QStringLiteral("GLUTTO"),
                            QStringLiteral("съешь всё и не попадись гопникам!"), scale);
        },
        folder, QStringLiteral("wall.jpg"));
    // Shown after a level is won and after one is lost alike: its words must fit both.
    ok &= save(
        [](int scale) {
            return topPanel(QStringLiteral("уровень"),
                            QStringLiteral("жми «старт», когда будешь готов"), scale);
        },
        folder, QStringLiteral("level n.jpg"));
    ok &= save(bottomPanel, folder, QStringLiteral("walld.jpg"));
    const struct {
        const char* file;
        QSize size;
        const char* label;
        QColor colour;
    } buttons[] = {
        {"start.jpg", {257, 57}, "старт", green},
        {"load.jpg", {257, 57}, "продолжить", amber},
        {"save.jpg", {257, 57}, "сохранить", amber},
        {"map select.jpg", {257, 57}, "выбор карты", blue},
        {"exit.jpg", {193, 57}, "выход", red},
        {"options.jpg", {209, 57}, "опции", blue},
    };
    for (const auto& b : buttons) {
        ok &= save(
            [&](int scale) { return button(b.size, QString::fromUtf8(b.label), b.colour, scale); },
            folder, QString::fromUtf8(b.file));
    }
    return ok ? 0 : 1;
}
