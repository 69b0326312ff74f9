#pragma once

#include "game/rules/GameState.h"

namespace game::rules {

// One tick of the panels' slide: where the two panels stand after it, whether play starts,
// and whether the slide is over.
struct Slide {
    int top;
    int bottom;
    bool startsPlay;
    bool ends;
};

// The panels at `top` and `bottom` slide one step the way `state.panelDirection` says (+1
// away, -1 in). A slide away during a map selection starts no play.
Slide slidePanels(const GameState& state, int top, int bottom);

}  // namespace game::rules
