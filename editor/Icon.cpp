#include "editor/Icon.h"

#include <QPainter>

#include "board/gui/Palette.h"
#include "board/gui/Pictures.h"

namespace editor {

void paintEditorIcon(QPainter& painter, double side) {
    painter.setRenderHint(QPainter::Antialiasing);
    const double cell = side / 3.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(board::qColor(board::colours::back));
    painter.drawRoundedRect(QRectF(0, 0, side, side), side / 10.0, side / 10.0);
    painter.setBrush(board::qColor(board::colours::brick));
    for (int i = 0; i < 3; ++i) {
        painter.drawRect(QRectF(i * cell, 0, cell - side / 64.0, cell - side / 64.0));
        painter.drawRect(QRectF(0, i * cell, cell - side / 64.0, cell - side / 64.0));
    }
    painter.setPen(QPen(board::qColor(board::colours::yellow), std::max(1.0, side / 32.0)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(2.5 * cell, 1.5 * cell), cell / 6, cell / 6);
    painter.drawEllipse(QPointF(1.5 * cell, 2.5 * cell), cell / 6, cell / 6);
    painter.drawRect(QRectF(cell * 1.08, cell * 1.08, cell * 0.84, cell * 0.84));
}

QIcon editorIcon() {
    return board::drawnIcon(paintEditorIcon);
}

}  // namespace editor
