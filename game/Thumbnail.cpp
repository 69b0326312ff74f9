#include "game/Thumbnail.h"

#include <QPainter>
#include <algorithm>

#include "board/gui/Canvas.h"
#include "board/gui/Painter.h"
#include "game/Art.h"

namespace game {

QImage mapThumbnail(const board::Board& board, int side) {
    board::Canvas canvas;
    std::optional<QPoint> start;
    for (int x = 0; x < board::Board::Size; ++x) {
        for (int y = 0; y < board::Board::Size; ++y) {
            if (board(x, y) == board::start) {
                if (!start && x < board::Board::Playfield && y < board::Board::Playfield) {
                    start = QPoint(x, y);
                }
                continue;  // the figure stands there
            }
            board::paintCell(canvas, board, x, y, board::PaintMode::overlay);
        }
    }
    QImage picture = canvas.image().convertToFormat(QImage::Format_RGB32);
    if (start) {
        QPainter painter(&picture);
        painter.translate(start->x() * board::kCellPixels, start->y() * board::kCellPixels);
        drawFirstSprite(painter);
    }
    const int wanted = std::clamp(side, 1, kLargestThumbnail);
    if (wanted == picture.width()) {
        return picture;
    }
    return picture.scaled(wanted, wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace game
