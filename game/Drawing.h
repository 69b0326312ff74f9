#pragma once

#include <QPainter>
#include <QPixmap>

// What the game's built-in pictures are drawn on, for the files that draw them.
namespace game::drawing {

// A picture of `size` filled with `fill`, at `density` device pixels to each of its own: a
// painter on it draws in its own pixels.
inline QPixmap blank(QSize size, QColor fill, int density = 1) {
    QPixmap pixmap(size * density);
    pixmap.setDevicePixelRatio(density);
    pixmap.fill(fill);
    return pixmap;
}

// The glutton's body, lit and in shade, and the outline of the game's figures and buttons.
inline const QColor kBody(255, 196, 40);
inline const QColor kBodyShade(214, 120, 16);
inline const QColor kOutline(90, 40, 0);

inline void prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
}

}  // namespace game::drawing
