// Saving the level reached, and playing a map the user picks.
#include "board/Errors.h"
#include "board/Form.h"
#include "board/Items.h"
#include "game/Form1.h"
#include "game/Form2.h"

namespace game {

// A save that cannot be written says so and changes nothing: the old save file stays whole.
void Form1::Command5_Click() {
    cue(*save);
    board::ItemWriter writer;
    writer.number(static_cast<int>(state.level));
    try {
        board::writeWholeFile(dataPath(QStringLiteral("\\save.qxs")), writer.bytes());
    } catch (const board::FileError& error) {
        runtime_.messageBox(QStringLiteral("Игра не сохранена.\n\n") +
                            QString::fromStdString(error.what()));
        return;
    }
    if (form2_->exists()) {
        form2().refreshList();  // the chooser lists the new save file at once
    }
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

namespace game {

void Form1::showChosenMap() {
    Timer5->setEnabled(true);
}

void Form1::playChosenMap() {
    state.mapSelecting = kFalse;
    Picture3->setFocus();
    Timer2->setEnabled(true);
    Timer3->setEnabled(true);
}

// Closing the chooser during map selection cancels it: the menu comes back, ready to play.
void Form1::mapSelectionClosed() {
    if (state.mapSelecting == kFalse) {
        return;
    }
    state.mapSelecting = kFalse;
    state.panelDirection = -1.0f;
    Timer1->setEnabled(true);
    stopPlay();
}

}  // namespace game
