/*
 * Advances the menu panels by one tick and returns the new positions without storing them, so the
 * caller has to pass them in again next time.
 */
#include "game/rules/Panels.h"

#include "game/rules/Tuning.h"

namespace game::rules {

Slide slidePanels(const GameState& state, int top, int bottom) {
    const bool away = state.panelDirection == 1.0f;
    const bool in = state.panelDirection == -1.0f;
    if (top > kTopAway && away) {
        top -= kPanelStep;
    }
    if (bottom < kBottomAway && away) {
        bottom += kPanelStep;
    }
    if (top < kTopShown && in) {
        top += kPanelStep;
    }
    if (bottom > kBottomShown && in) {
        bottom -= kPanelStep;
    }
    // Tested after the move. From 0 and 240, the top panel reaches -245 on tick 49 and the bottom
    // one 505 on tick 53, so startsPlay can be true on several ticks before ends is.
    const bool startsPlay =
        away && state.mapSelecting == kFalse && (top <= kTopAway || bottom >= kBottomAway);
    const bool ends = (bottom >= kBottomAway && away) || (bottom <= kBottomShown && in);
    return {top, bottom, startsPlay, ends};
}

}  // namespace game::rules
