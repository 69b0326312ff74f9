// Saving the level reached, and playing a map the user picks.
#include "Form1.h"
#include "Form2.h"
#include "Items.h"

namespace game {

void Form1::Command5_Click() {
    cue(*save);
    board::ItemWriter writer;
    writer.number(static_cast<int>(state.level));
    board::writeWholeFile(dataPath(QStringLiteral("\\save.qxs")), writer.bytes());
    runtime_.messageBox(QStringLiteral("сохранились"));
}

void Form1::Command4_Click() {
    state.level = 1;
    state.heading = kNoHeading;
    state.mapSelecting = kTrue;
    form2().show();
    Picture3->canvas().clear();
    menuToggle();
}

}  // namespace game
