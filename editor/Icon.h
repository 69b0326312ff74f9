#pragma once

#include <QIcon>

namespace editor {

// The editor's window icon: a corner of a board with bricks, food and the yellow cursor frame.
QIcon editorIcon();

}  // namespace editor
