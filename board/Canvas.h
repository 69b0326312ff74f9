#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>

namespace board {

// A colour as the drawing operations take it: r + 256 g + 65536 b.
using Colour = std::uint32_t;
constexpr Colour rgb(int r, int g, int b) {
    return static_cast<Colour>(r) + 256u * static_cast<Colour>(g) + 65536u * static_cast<Colour>(b);
}
constexpr int redOf(Colour c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int greenOf(Colour c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blueOf(Colour c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// The persistent drawing surface of a board: 500 by 500 pixels, origin top left. What is drawn
// stays until drawn over or cleared. Pixel (i, j) is the unit square from (i, j) to (i+1, j+1),
// and every shape keeps to the squares its corners span:
//  - a box or filled box from (x1, y1) to (x2, y2) covers the pixels x1..x2-1 by y1..y2-1, so
//    boxes whose corners meet share no pixel and a filled box over a cell covers just that cell;
//  - a line samples one pixel per column (or row, for steep lines) of the span it crosses, from
//    the lesser end up to one short of the greater, the same whichever end it starts from;
//  - a circle is the one-pixel outline of that radius round the centre pixel.
// Coordinates are singles, rounded half to even; anything off the surface is clipped.
class Canvas {
  public:
    static constexpr int Width = 500;
    static constexpr int Height = 500;

    explicit Canvas(Colour backColour = rgb(0, 128, 0));

    void line(float x1, float y1, float x2, float y2, Colour colour);
    void box(float x1, float y1, float x2, float y2, Colour colour);
    void filledBox(float x1, float y1, float x2, float y2, Colour colour);
    void circle(float x, float y, float radius, Colour colour);
    void clear();

    Colour backColour() const { return backColour_; }
    void setBackColour(Colour colour) { backColour_ = colour; }

    // The colour of a pixel on the surface; pixels off it read as the back colour.
    Colour pixel(int x, int y) const;
    const QImage& image() const { return image_; }

    // Told the area of every drawing, for the widget that shows the surface.
    void setChangeListener(std::function<void(const QRect&)> listener) {
        changed_ = std::move(listener);
    }

  private:
    void plot(int x, int y, QRgb colour);
    void fillRect(int left, int top, int right, int bottom, QRgb colour);
    void notify(const QRect& area);

    QImage image_;
    Colour backColour_;
    std::function<void(const QRect&)> changed_;
};

}  // namespace board
