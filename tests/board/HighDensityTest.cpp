#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>

#include "StandIns.h"
#include "board/gui/CanvasBox.h"
#include "board/gui/Controls.h"
#include "board/gui/Painter.h"
#include "board/gui/Pictures.h"

namespace {

// Run with a screen scale of 2: each surface pixel shows as a crisp 2 by 2 block.
TEST(HighDensity, TheSurfaceIsScaledByAWholeFactor) {
    testing_support::Harness h;
    board::CanvasBox box(h.runtime, nullptr);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    ASSERT_DOUBLE_EQ(box.devicePixelRatioF(), 2.0);
    EXPECT_EQ(box.pixelScale(), 2);
    board::Board b;
    b(0, 0) = board::wall;
    board::paintCell(box.canvas(), b, 0, 0, board::PaintMode::overlay);
    QApplication::processEvents();
    const QImage shown = box.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(1000, 1000));
    // Mortar line at surface row 1 covers device rows 2 and 3, brick at rows 0, 1, 4.
    for (int device = 0; device < 6; ++device) {
        const QColor expected =
            device == 2 || device == 3 ? QColor(255, 100, 0) : QColor(255, 0, 0);
        EXPECT_EQ(shown.pixelColor(7, device), expected) << device;
    }
    EXPECT_EQ(shown.pixelColor(50, 50), QColor(0, 128, 0));
}

// On a screen of twice the density a picture comes from its @2x file, drawn at the screen's
// own pixels: a hard edge of the art stays hard, with no pixel in between.
TEST(HighDensity, PicturesAreDrawnFromTheirDenseFileWithSharpEdges) {
    testing_support::TempFolder folder;
    QImage plain(40, 20, QImage::Format_RGB32);
    plain.fill(QColor(128, 128, 128));
    ASSERT_TRUE(plain.save(folder.file(QStringLiteral("art.jpg")), "JPEG", 92));
    QImage dense(80, 40, QImage::Format_RGB32);
    dense.fill(Qt::white);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            dense.setPixelColor(x, y, Qt::black);
        }
    }
    // Read by what it holds, not by its name: lossless art saved under the picture's name.
    ASSERT_TRUE(dense.save(folder.file(QStringLiteral("art@2x.jpg")), "PNG"));
    const QPixmap picture = board::loadPicture(folder.file(QStringLiteral("art.jpg")));
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(40, 20));
    board::PictureBox box(nullptr);
    box.resize(40, 20);
    box.setPicture(picture);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QImage shown = box.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(80, 40));
    for (int y = 0; y < 40; y += 7) {
        EXPECT_EQ(qGray(shown.pixel(39, y)), 0) << y;
        EXPECT_EQ(qGray(shown.pixel(40, y)), 255) << y;
    }
    // A picture with no dense file is shown from its own.
    QFile::remove(folder.file(QStringLiteral("art@2x.jpg")));
    EXPECT_DOUBLE_EQ(board::loadPicture(folder.file(QStringLiteral("art.jpg"))).devicePixelRatio(),
                     1.0);
}

// The game's own button art comes drawn for the dense screen.
TEST(HighDensity, TheShippedPicturesHaveTheirDenseFiles) {
    const QPixmap start = board::loadPicture(QStringLiteral(GAME_DATA_DIR "/graphix/start.jpg"));
    EXPECT_DOUBLE_EQ(start.devicePixelRatio(), 2.0);
    EXPECT_EQ(start.size(), QSize(514, 114));
    EXPECT_EQ(start.deviceIndependentSize().toSize(), QSize(257, 57));
}

}  // namespace
