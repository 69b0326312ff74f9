#pragma once

#include <QColor>

#include "board/gui/Canvas.h"

// Every colour the two programs paint with, named once: the board's tiles, and the grounds and
// inks of their windows.
namespace board::colours {

// The board: its green (the canvas's back colour), the walls' brick and mortar, the food's
// ring and the cursor's frame, the start's and the cage's green, the figures' black.
constexpr Colour back = rgb(0, 128, 0);
constexpr Colour brick = rgb(255, 0, 0);
constexpr Colour mortar = rgb(255, 100, 0);
constexpr Colour yellow = rgb(255, 255, 0);
constexpr Colour green = rgb(0, 255, 0);
constexpr Colour black = rgb(0, 0, 0);

// The game's windows: the ground of the menu panels, the strip beside the board, the options
// window and the chooser; the bricks of its pictures' walls, which also ink the chooser's
// button faces; the captions' inks and the level number's ground and ink.
constexpr Colour cream = rgb(255, 255, 192);
constexpr Colour pictureBrick = rgb(170, 32, 24);
constexpr Colour bonusLetter = rgb(0, 192, 0);
constexpr Colour foodCaption = rgb(192, 64, 0);
constexpr Colour foodCount = rgb(255, 128, 0);
constexpr Colour levelGround = rgb(128, 0, 0);
constexpr Colour levelInk = rgb(255, 192, 128);
// The chooser's «играть» face, and the ink and light of the lettering on the game's buttons.
constexpr Colour playFace = rgb(255, 224, 192);
constexpr Colour letteringInk = rgb(60, 20, 0);
constexpr Colour letteringLight = rgb(255, 250, 220);
// The tops of the options' grade buttons: easy, normal, hard.
constexpr Colour gradeEasy = rgb(120, 220, 120);
constexpr Colour gradeNormal = rgb(250, 210, 90);
constexpr Colour gradeHard = rgb(240, 110, 80);

// The editor's captions: «жрачка» and «гопники».
constexpr Colour editorFoodCaption = rgb(192, 192, 0);
constexpr Colour editorMonsterCaption = back;

}  // namespace board::colours

namespace board {

inline QColor qColor(Colour colour) {
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}

}  // namespace board
