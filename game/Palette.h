#pragma once

#include <QColor>

// The game's colours, named once: its windows, its built-in pictures and the generator of its
// shipped pictures all paint with them.
namespace game::palette {

// The ground of the windows: the menu panels, the strip beside the board, the options window
// and the chooser.
inline const QColor cream(255, 255, 192);
// The board's own green, as the canvas's back colour.
inline const QColor boardGreen(0, 128, 0);
// The bricks of the walls, and the ink of the chooser's button faces.
inline const QColor brick(170, 32, 24);

}  // namespace game::palette
