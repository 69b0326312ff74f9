// The board's keys, the slide of the menu panels and the start of play at its end, the menu,
// exit and options buttons, and the end of the bonus.
#include "board/Keys.h"
#include "game/Form1.h"
#include "game/Form2.h"
#include "game/Form3.h"

namespace game {

namespace {
constexpr int kPanelStep = 5;
}  // namespace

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
    const bool away = state.panelDirection == 1.0f;
    const bool in = state.panelDirection == -1.0f;
    const bool startsPlay = state.mapSelecting == kFalse;
    const auto top = [this] { return static_cast<float>(Picture1->y()); };
    const auto bottom = [this] { return static_cast<float>(Picture2->y()); };
    if (top() > -241 && away) {
        Picture1->move(0, Picture1->y() - kPanelStep);
    }
    if (bottom() < 504 && away) {
        Picture2->move(0, Picture2->y() + kPanelStep);
    }
    if (top() < 0 && in) {
        Picture1->move(0, Picture1->y() + kPanelStep);
    }
    if (bottom() > 240 && in) {
        Picture2->move(0, Picture2->y() - kPanelStep);
    }
    if (top() <= -241 && away && startsPlay) {
        Timer2->setEnabled(true);
        Timer3->setEnabled(true);
    }
    if (bottom() >= 504 && away && startsPlay) {
        Timer2->setEnabled(true);
        Timer3->setEnabled(true);
    }
    if (bottom() >= 504 && away) {
        Timer1->setEnabled(false);
    }
    if (bottom() <= 240 && in) {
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
    state.bonusActive = kFalse;
    Timer4->setEnabled(false);
}

}  // namespace game
