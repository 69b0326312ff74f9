// Run at every display scale a desktop offers (1, 1.25, 1.5, 1.75, 2, 2.5, 3): the board's
// surface, a child placed on a cell and the mouse share one mapping, and the surface's pixels
// stay whole, never blurred.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QtMath>

#include "StandIns.h"
#include "board/CanvasBox.h"
#include "board/Controls.h"
#include "board/Painter.h"

namespace {

TEST(Scales, TheSurfaceAChildOnACellAndTheMouseAgree) {
    testing_support::Harness h;
    board::CanvasBox box(h.runtime, nullptr);
    // A child on cell (4, 2), as the player's sprite stands on its cell.
    auto* sprite = new board::PictureBox(&box);
    board::place(sprite, 4 * 25, 2 * 25, 25, 25);
    QPixmap blue(25, 25);
    blue.fill(Qt::blue);
    sprite->setPicture(blue);
    board::Board b;
    b(6, 2) = board::wall;
    board::paintCell(box.canvas(), b, 6, 2, board::PaintMode::overlay);
    QPoint pressed(-1, -1);
    box.onMouseDown = [&](Qt::MouseButton, QPoint pixel) { pressed = pixel; };
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QApplication::processEvents();
    const double scale = box.devicePixelRatioF();
    SCOPED_TRACE(scale);
    const QImage shown = box.grab().toImage();
    ASSERT_EQ(shown.width(), qRound(500 * scale));
    const auto at = [&](double x, double y) {
        return shown.pixelColor(static_cast<int>(x * scale), static_cast<int>(y * scale));
    };
    // The sprite covers its cell, and the wall its own cell two to the right.
    EXPECT_EQ(at(4 * 25 + 1, 2 * 25 + 1), QColor(Qt::blue));
    EXPECT_EQ(at(5 * 25 - 1, 3 * 25 - 1), QColor(Qt::blue));
    EXPECT_EQ(at(5 * 25 + 12, 2 * 25 + 12), QColor(0, 128, 0));
    // The wall's cell shows brick and mortar only, to its edges: no pixel blended between
    // two colours, none of the board's green.
    const auto wall = [](QColor c) { return c == QColor(255, 0, 0) || c == QColor(255, 100, 0); };
    for (int y = qCeil(2 * 25 * scale); y < qFloor(3 * 25 * scale); ++y) {
        for (int x = qCeil(6 * 25 * scale); x < qFloor(7 * 25 * scale); ++x) {
            ASSERT_TRUE(wall(shown.pixelColor(x, y))) << x << "," << y;
        }
    }
    // A click on the wall's cell is a click on its pixels.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6 * 25 + 12, 2 * 25 + 12));
    EXPECT_EQ(pressed, QPoint(6 * 25 + 12, 2 * 25 + 12));
}

}  // namespace
