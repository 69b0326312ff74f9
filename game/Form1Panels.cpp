// The board's keys, the slide of the menu panels and the start of play at its end, the menu,
// exit and options buttons, and the end of the bonus.
#include <algorithm>
#include <iterator>

#include "board/Keys.h"
#include "game/Form1.h"
#include "game/Form2.h"
#include "game/Form3.h"
#include "game/rules/Catching.h"
#include "game/rules/Panels.h"

namespace game {

// While the panels cover the board (the menu, or the slide into it) and while a map is being
// chosen, only Esc counts: any other key would start play on a board nobody can see. During the
// slide away after a start an arrow sets the player off at once, on the heading it had.
void Form1::Picture3_KeyDown(int keyCode) {
    if (keyCode == board::keys::escape) {
        endMapSelection();
        menuToggle();
        stopPlay();
        return;
    }
    if (state.panelDirection != 1.0f || state.mapSelecting != kFalse) {
        return;
    }
    const bool steering = Timer2->enabled();
    const struct {
        int key;
        std::int16_t heading;
    } arrows[] = {{board::keys::left, kLeft},
                  {board::keys::up, kUp},
                  {board::keys::right, kRight},
                  {board::keys::down, kDown}};
    for (const auto& arrow : arrows) {
        if (keyCode == arrow.key && steering) {
            state.heading = arrow.heading;
        }
    }
    Timer2->setEnabled(true);
}

void Form1::Timer1_Timer() {
    const rules::Slide slide = rules::slidePanels(state, Picture1->y(), Picture2->y());
    Picture1->move(0, slide.top);
    Picture2->move(0, slide.bottom);
    if (slide.startsPlay) {
        Timer2->setEnabled(true);
        Timer3->setEnabled(true);
    }
    if (slide.ends) {
        Timer1->setEnabled(false);
    }
}

void Form1::Command7_Click() {
    endMapSelection();
    menuToggle();
    stopPlay();
}

// Back to the menu from a map selection ends it, and the chooser goes with it: the game and the
// chooser agree that no map is being chosen, and the next start plays as usual.
void Form1::endMapSelection() {
    if (state.mapSelecting == kFalse) {
        return;
    }
    state.mapSelecting = kFalse;
    if (form2Exists()) {
        form2().hide();
    }
}

void Form1::Command6_Click() {
    runtime_.end();
}

void Form1::Command2_Click() {
    Form3& options = form3();
    options.move(pos());
    options.show();
    hide();
}

void Form1::Timer4_Timer() {
    Label1->move(700, Label1->y());
    rules::endBonus(state);
    Timer4->setEnabled(false);
}

bool Form1::focusNextPrevChild(bool next) {
    if (state.panelDirection != -1.0f) {
        return true;
    }
    QWidget* const menu[] = {Command1, Command3, Command5, Command6, Command4, Command2};
    const int count = static_cast<int>(std::size(menu));
    const auto at = std::find(std::begin(menu), std::end(menu), focusWidget());
    int index = next ? 0 : count - 1;
    if (at != std::end(menu)) {
        index = (static_cast<int>(at - std::begin(menu)) + (next ? 1 : count - 1)) % count;
    }
    menu[index]->setFocus(Qt::TabFocusReason);
    return true;
}

}  // namespace game
