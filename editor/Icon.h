#pragma once

#include <QIcon>
#include <QPainter>

namespace editor {

// The editor's window icon: a corner of a board with bricks, food and the yellow cursor frame.
QIcon editorIcon();
// The icon's drawing, on a square of `side` pixels: for pictures and scalable files alike.
void paintEditorIcon(QPainter& painter, double side);

}  // namespace editor
