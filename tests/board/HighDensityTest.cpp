#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "Painter.h"
#include "StandIns.h"
#include "Widgets.h"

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

}  // namespace
