// Run at every display scale a desktop offers (1, 1.25, 1.5, 1.75, 2, 2.5, 3): the board's
// surface, a child placed on a cell and the mouse share one mapping, and the surface's pixels
// stay whole, never blurred; a scaled stage drawn again in parts shows what it shows whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QtMath>
#include <functional>

#include "StandIns.h"
#include "board/gui/CanvasBox.h"
#include "board/gui/Controls.h"
#include "board/gui/Painter.h"
#include "board/gui/ScaledView.h"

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

// What changed on the stage is all that is drawn again, and the picture is the one a view drawing
// the whole stage shows, to the pixel, at whole and fractional scales on every display scale: a
// drawing on the board, a caption set, a figure moved (where it was and where it is), a control
// hidden and one focused.
TEST(ScaledView, DrawsAgainOnlyWhatChangedAndShowsTheWholeStagesPicture) {
    testing_support::Harness h;
    QWidget window;
    auto* stage = new QWidget(&window);
    stage->setGeometry(0, 0, 657, 500);
    stage->setAutoFillBackground(true);
    auto* canvasBox = new board::CanvasBox(h.runtime, stage);
    // A figure of stripes one pixel wide, on cell (5, 2): each device pixel shows one of them.
    auto* figure = new board::PictureBox(canvasBox);
    figure->setGeometry(125, 50, 25, 25);
    QImage stripes(25, 25, QImage::Format_RGB32);
    for (int x = 0; x < 25; ++x) {
        for (int y = 0; y < 25; ++y) {
            stripes.setPixelColor(x, y, (x + y) % 2 == 0 ? Qt::yellow : Qt::blue);
        }
    }
    figure->setPicture(QPixmap::fromImage(stripes));
    auto* caption = new QLabel(QStringLiteral("жрачка"), stage);
    caption->setGeometry(504, 48, 81, 41);
    auto* button = new QPushButton(QStringLiteral("старт"), stage);
    button->setGeometry(520, 300, 100, 30);
    board::ScaledView view(&window, stage, Qt::green);
    window.show();
    view.show();
    const std::function<void()> changes[] = {
        [&] { board::drawFoodPicture(canvasBox->canvas(), 3, 4); },
        // The cell beside the figure: the figure's edge is in the area drawn again.
        [&] { board::drawFoodPicture(canvasBox->canvas(), 4, 2); },
        [&] {
            caption->setText(QStringLiteral("123"));
            board::tellShownChange(caption);
        },
        [&] { figure->move(150, 50); },
        [&] { figure->move(150, 75); },
        [&] { caption->hide(); },
        [&] { button->setFocus(); },
        [&] { board::eraseCell(canvasBox->canvas(), 3, 4); },
    };
    for (const qreal scale : {0.8, 1.3, 1.95}) {
        SCOPED_TRACE(scale);
        const QSize room = (QSizeF(657, 500) * scale).toSize() + QSize(37, 0);
        window.resize(room);
        view.setGeometry(QRect(QPoint(), room));
        QApplication::processEvents();
        (void)view.grab();  // the whole stage drawn once at this size
        for (std::size_t step = 0; step < std::size(changes); ++step) {
            SCOPED_TRACE(step);
            changes[step]();
            QApplication::processEvents();  // the board hands on its drawings once back here
            QApplication::processEvents();
            board::ScaledView whole(&window, stage, Qt::green);
            whole.setGeometry(view.geometry());
            const QImage a = view.grab().toImage(), b = whole.grab().toImage();
            if (a != b) {
                a.save("/tmp/pt/a.png");
                b.save("/tmp/pt/b.png");
            }
            ASSERT_EQ(a, b);
        }
        caption->show();
        figure->move(125, 50);
    }
}

}  // namespace
