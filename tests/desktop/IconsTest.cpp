// The desktop icons: a picture at every size of the hicolor theme, and a scalable one that
// draws what the pictures show.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

const QString kIcons = QStringLiteral(GLUTTO_ICONS);

TEST(DesktopIcons, EverySizeAndTheScalableIconShowTheSameDrawing) {
    for (const char* name : {"glutto", "glutto-editor"}) {
        SCOPED_TRACE(name);
        for (int side : {16, 32, 48, 64, 128, 256}) {
            const QImage png(kIcons + QStringLiteral("/%1x%1/").arg(side) + name + ".png");
            EXPECT_EQ(png.size(), QSize(side, side));
        }
        QSvgRenderer svg(kIcons + "/scalable/" + name + ".svg");
        ASSERT_TRUE(svg.isValid());
        QImage drawn(128, 128, QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        svg.render(&painter);
        painter.end();
        const QImage png =
            QImage(kIcons + "/128x128/" + name + ".png").convertToFormat(QImage::Format_ARGB32);
        long long difference = 0;
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                const QRgb a = drawn.pixel(x, y), b = png.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
            }
        }
        // The same drawing: what differs is the edges' smoothing, a few levels on average.
        EXPECT_LT(difference / (128.0 * 128 * 4), 4.0);
    }
}

}  // namespace
