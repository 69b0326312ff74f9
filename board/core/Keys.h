#pragma once

#include <Qt>
#include <QtGlobal>
#include <cstdint>

namespace board {

// The key code a handler receives for a toolkit key: Esc 27, arrows 37 to 40 (left, up,
// right, down), digits 48 to 57, letters 65 to 90 in either case, keypad digits 96 to 105.
// Shift, Ctrl and Alt do not change the code. Every other key gives 0: the handlers take it
// as "any other key".
//
// The codes name physical keys whatever the layout: where the layout gives a letter that is
// not Latin (Й under a Russian layout) or a shifted symbol (# for Shift+3), the key's native
// scan code says which key it was. Scan codes are those of X11 and Wayland (evdev + 8); 0
// means none is known.
int keyCodeFor(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode = 0);

// The codes the handlers test for.
namespace keys {
constexpr int escape = 27;
constexpr int left = 37;
constexpr int up = 38;
constexpr int right = 39;
constexpr int down = 40;
constexpr int digit0 = 48;
constexpr int digit7 = 55;
constexpr int p = 80;
constexpr int q = 81;
constexpr int w = 87;

// The direction an arrow key names (board::kLeft, kUp, kRight, kDown), or kNoDirection for
// any other key.
std::int16_t arrowDirection(int keyCode);
}  // namespace keys

}  // namespace board
