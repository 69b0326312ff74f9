#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "board/gui/Canvas.h"

namespace {

using board::Canvas;
using board::Colour;
using board::rgb;

constexpr Colour kBack = rgb(0, 128, 0);
constexpr Colour kInk = rgb(10, 20, 30);

using Pixels = std::set<std::pair<int, int>>;

// Anything drawn in the back colour itself is not seen here, so test drawings need a different
// colour. The result is an ordered set, which makes comparisons independent of drawing order.
Pixels inked(const Canvas& canvas) {
    Pixels result;
    for (int y = 0; y < Canvas::Height; ++y) {
        for (int x = 0; x < Canvas::Width; ++x) {
            if (canvas.pixel(x, y) != canvas.backColour()) {
                result.insert({x, y});
            }
        }
    }
    return result;
}

TEST(Canvas, StartsInTheBackColourAndColoursAreRPlus256GPlus65536B) {
    Canvas canvas;
    // Green 128 is multiplied by 256, which gives 32768.
    EXPECT_EQ(canvas.backColour(), 32768u);
    EXPECT_EQ(canvas.pixel(0, 0), kBack);
    EXPECT_EQ(canvas.pixel(499, 499), kBack);
    EXPECT_EQ(rgb(255, 100, 0), 255u + 25600u);
    canvas.filledBox(0, 0, 1, 1, rgb(1, 2, 3));
    // Red is the lowest byte of a Colour but not of a QRgb, so three different components show up
    // any swap of red and blue.
    EXPECT_EQ(canvas.image().pixel(0, 0), qRgb(1, 2, 3));
}

TEST(Canvas, BoxesCoverTheSquaresTheirCornersSpan) {
    Canvas canvas;
    // The far corner is left out: columns 25 to 49 and rows 50 to 74, 625 pixels in all.
    canvas.filledBox(25, 50, 50, 75, kInk);
    Pixels expected;
    for (int x = 25; x < 50; ++x) {
        for (int y = 50; y < 75; ++y) {
            expected.insert({x, y});
        }
    }
    EXPECT_EQ(inked(canvas), expected);

    Canvas outline;
    outline.box(50, 75, 25, 50, kInk);  // corners in either order
    Pixels border;
    for (const auto& [x, y] : expected) {
        // The outline lies inside the same square as the filled box, so its far sides are at 49
        // and 74, not 50 and 75.
        if (x == 25 || x == 49 || y == 50 || y == 74) {
            border.insert({x, y});
        }
    }
    EXPECT_EQ(inked(outline), border);
}

TEST(Canvas, LinesAreHalfOpenAndTheSameFromEitherEnd) {
    // A line has as many pixels as its longer side, and the end with the larger coordinate on that
    // side is left out. From (7, 20) to (4, 8) the longer side is 12, so rows 8 to 19 are inked.
    // first and last are the two extreme pixels along that side, whichever end the line is drawn
    // from.
    struct Case {
        float x1, y1, x2, y2;
        std::size_t pixels;
        std::pair<int, int> first, last;
    } cases[] = {
        {0, 1, 25, 1, 25, {0, 1}, {24, 1}},    // mortar line
        {10, 0, 10, 5, 5, {10, 0}, {10, 4}},   // joint
        {25, 0, 0, 7, 25, {0, 6}, {24, 0}},    // zigzag stroke
        {0, 7, 25, 14, 25, {0, 7}, {24, 13}},  // zigzag stroke
        {0, 0, 2, 10, 10, {0, 0}, {1, 9}},     // steep, from the surface's top edge
        {7, 20, 4, 8, 12, {4, 8}, {6, 19}},    // steep, leaning left
        {3, 3, 3, 3, 0, {}, {}},               // a point draws nothing
    };
    for (const Case& c : cases) {
        Canvas forward, backward;
        forward.line(c.x1, c.y1, c.x2, c.y2, kInk);
        backward.line(c.x2, c.y2, c.x1, c.y1, kInk);
        const Pixels pixels = inked(forward);
        EXPECT_EQ(pixels, inked(backward)) << c.x1 << "," << c.y1;
        // A wrong count ends the whole test here, so the remaining cases do not run.
        ASSERT_EQ(pixels.size(), c.pixels) << c.x1 << "," << c.y1;
        // For the point, first and last are just (0, 0) placeholders and must not be looked up.
        if (c.pixels > 0) {
            EXPECT_TRUE(pixels.count(c.first)) << c.x1 << "," << c.y1;
            EXPECT_TRUE(pixels.count(c.last)) << c.x1 << "," << c.y1;
        }
    }
}

TEST(Canvas, CirclesAreOutlinesRoundTheCentrePixel) {
    Canvas canvas;
    canvas.circle(12, 12, 3, kInk);
    // Sixteen pixels: a run of three on each of the four sides, 3 away from the centre, joined by
    // four single corner pixels such as (10, 10).
    const Pixels expected = {{9, 11},  {9, 12},  {9, 13},  {15, 11}, {15, 12}, {15, 13},
                             {11, 9},  {12, 9},  {13, 9},  {11, 15}, {12, 15}, {13, 15},
                             {10, 10}, {14, 10}, {10, 14}, {14, 14}};
    EXPECT_EQ(inked(canvas), expected);
    EXPECT_EQ(canvas.pixel(12, 12), kBack);  // no fill

    // Radius 0 still inks the centre pixel, unlike a line of no length, which inks nothing.
    Canvas dot;
    dot.circle(5, 5, 0, kInk);
    EXPECT_EQ(inked(dot), (Pixels{{5, 5}}));
}

TEST(Canvas, BoxesWithoutWidthOrHeightDrawNothing) {
    struct Case {
        // No width, then no height, then neither.
        float x1, y1, x2, y2;
    } cases[] = {{10, 10, 10, 30}, {10, 10, 30, 10}, {10, 10, 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        Canvas outline, filled;
        int told = 0;  // nothing inked, so nothing to repaint
        outline.setChangeListener([&](const QRect&) { ++told; });
        filled.setChangeListener([&](const QRect&) { ++told; });
        outline.box(c.x1, c.y1, c.x2, c.y2, kInk);
        filled.filledBox(c.x1, c.y1, c.x2, c.y2, kInk);
        EXPECT_TRUE(inked(outline).empty());
        EXPECT_TRUE(inked(filled).empty());
        EXPECT_EQ(told, 0);
    }
}

// The window repaints only what a drawing reports, so the report must cover every pixel that
// changed; anything more is repainted for nothing.
TEST(Canvas, EveryDrawingReportsTheBoundsOfWhatItInked) {
    const struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
    } cases[] = {
        {"box", [](Canvas& c) { c.box(30, 40, 10, 20, kInk); }},
        {"filled box", [](Canvas& c) { c.filledBox(5, 6, 9, 8, kInk); }},
        {"level line", [](Canvas& c) { c.line(25, 3, 0, 3, kInk); }},
        {"upright line", [](Canvas& c) { c.line(4, 30, 4, 2, kInk); }},
        {"shallow line", [](Canvas& c) { c.line(0, 7, 25, 14, kInk); }},
        {"steep line", [](Canvas& c) { c.line(7, 20, 4, 8, kInk); }},
        {"circle", [](Canvas& c) { c.circle(40, 50, 6, kInk); }},
        {"circle at the edge", [](Canvas& c) { c.circle(2, 3, 5, kInk); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        std::vector<QRect> changes;
        canvas.setChangeListener([&](const QRect& r) { changes.push_back(r); });
        c.draw(canvas);
        // A default QRect is null, and uniting it with another gives that other one, so the bounds
        // grow from the first inked pixel. inked looks only at the surface, so the circle at (2,
        // 3) with radius 5 must be reported clipped, not at its full size.
        QRect bounds;
        for (const auto& [x, y] : inked(canvas)) {
            bounds |= QRect(x, y, 1, 1);
        }
        // Each drawing must report once, however many pixels it inks. An assertion that stops is
        // needed because changes[0] is read next.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0], bounds);
    }
}

TEST(Canvas, DrawingOffTheSurfaceIsClippedAndHarmless) {
    Canvas canvas;
    // Converting a float this large, or a NaN, to int is undefined in C++, so the canvas has to
    // deal with such coordinates before any cast.
    const float huge = std::numeric_limits<float>::max();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    canvas.filledBox(500, 500, 525, 525, kInk);
    canvas.line(-huge, -huge, huge, huge, kInk);
    canvas.line(nan, 0, 10, nan, kInk);
    canvas.circle(-10, -10, huge, kInk);
    canvas.box(490, 490, 510, 510, kInk);
    // Only the part from (0, 0) to (1, 1) is on the surface, and the checks below expect exactly
    // those corners inked.
    canvas.filledBox(-5, -5, 2, 2, kInk);
    canvas.circle(497, 250, 5, kInk);  // its right side past the last column
    canvas.line(495, 300, 505, 303, kInk);
    EXPECT_EQ(canvas.pixel(0, 0), kInk);
    EXPECT_EQ(canvas.pixel(1, 1), kInk);
    EXPECT_EQ(canvas.pixel(490, 490), kInk);
    EXPECT_EQ(canvas.pixel(600, 600), kBack);
    // In an image stored row by row, a pixel written past the right edge could turn up in column 0
    // of the next row. The loop starts at 3 because the small box above has inked rows 0 and 1 of
    // that column.
    for (int y = 3; y < Canvas::Height; ++y) {
        ASSERT_EQ(canvas.pixel(0, y), kBack) << "wrapped round into row " << y;
    }
}

// The surface's last pixels are its own, and the first beyond each of its edges reads as the back
// colour, whatever is drawn.
TEST(Canvas, PixelsJustBeyondEachEdgeReadAsTheBackColour) {
    Canvas canvas;
    // Far corners are left out, so passing the full width and height covers the surface up to
    // (499, 499).
    canvas.filledBox(0, 0, Canvas::Width, Canvas::Height, kInk);
    const int right = Canvas::Width - 1, bottom = Canvas::Height - 1;
    const struct {
        int x, y;
        Colour read;
    } cases[] = {{0, 0, kInk},          {right, bottom, kInk},  {right, 0, kInk},
                 {0, bottom, kInk},     {-1, 0, kBack},         {0, -1, kBack},
                 {right + 1, 0, kBack}, {0, bottom + 1, kBack}, {right + 1, bottom + 1, kBack}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(canvas.pixel(c.x, c.y), c.read);
    }
}

TEST(Canvas, ClearUsesTheCurrentBackColourAndListenersHearEveryChange) {
    Canvas canvas;
    std::vector<QRect> changes;
    canvas.setChangeListener([&](const QRect& r) { changes.push_back(r); });
    canvas.filledBox(25, 25, 50, 50, kInk);
    canvas.filledBox(600, 600, 625, 625, kInk);  // off the surface: nothing changed
    // Changing the back colour sends no report of its own; the two reports expected below come
    // from the first box and from clear.
    canvas.setBackColour(rgb(1, 1, 1));
    canvas.clear();
    ASSERT_EQ(changes.size(), 2u);
    // QRect takes x, y, width and height, so a box from 25 to 50 is 25 wide and 25 high.
    EXPECT_EQ(changes[0], QRect(25, 25, 25, 25));
    EXPECT_EQ(changes[1], QRect(0, 0, 500, 500));
    // This pixel was inked by the first box, so reading the new back colour shows that clear
    // painted over it.
    EXPECT_EQ(canvas.pixel(30, 30), rgb(1, 1, 1));
}

}  // namespace
