#pragma once

#include <QImage>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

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

// The device pixels that show `pixels` of a surface drawn at `factor` device pixels to each of
// its pixels: those whose middle lies on one of them.
QRect devicePixelsOf(const QRect& pixels, qreal factor);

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

    // `area` of the surface (in its pixels) drawn into `target`, a picture of it at `factor`
    // device pixels to each pixel, from the shapes drawn there in their order: filled boxes,
    // frames and level or upright lines as the device pixels their pixels cover, slanting lines
    // and circles as smooth strokes a pixel wide, each within its own pixels. A larger surface
    // is then as sharp as the screen; `image()` stays the pixel-exact surface.
    void drawShapes(QImage& target, qreal factor, const QRect& area) const;
    // Whether the shapes of all that is on the surface are kept: not after more drawings than
    // kMostShapes with no clear, none of them covered by a later filled box, until the next.
    bool keepsItsShapes() const { return !shapesLost_; }
    static constexpr std::size_t kMostShapes = 1 << 17;

  private:
    struct Shape {
        enum class Kind { fill, slant, circle } kind;
        QRect pixels;     // the pixels it covers
        QPoint from, to;  // a slanting line's ends; a circle's centre pixel, and (radius, 0)
        QRgb colour;
        std::uint64_t order = 0;  // when it was drawn
    };
    // A filled box forgets the shapes it covers wholly.
    void keep(const Shape& shape, bool covers = false);
    // The shapes are filed by the square of 25 pixels (a board's cell) they lie in, those over
    // more than one square together: a cell drawn again looks through its own square's alone.
    static constexpr int kSquare = 25;
    static constexpr int kSquaresAcross = Width / kSquare;
    static QPoint squareOf(QPoint pixel);
    std::vector<Shape>& filedFor(const QRect& pixels);
    // Every file of `canvas` that may hold a shape meeting `pixels`: the squares it meets and
    // the spanning shapes.
    template <typename Self, typename Visit>
    static void forEachFileMeeting(Self& canvas, const QRect& pixels, Visit visit);
    void plot(int x, int y, QRgb colour);
    void fillRect(int left, int top, int right, int bottom, QRgb colour);
    void notify(const QRect& area);

    QImage image_;
    Colour backColour_;
    std::function<void(const QRect&)> changed_;
    std::vector<std::vector<Shape>> squares_ =
        std::vector<std::vector<Shape>>(kSquaresAcross * kSquaresAcross);
    std::vector<Shape> spanning_;  // the shapes over more than one square
    std::size_t shapeCount_ = 0;
    std::uint64_t nextOrder_ = 0;
    bool shapesLost_ = false;
};

}  // namespace board
