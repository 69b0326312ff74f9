// Saving the board as a map file and loading one back, through the chooser's name and the
// one-shot timers its buttons start.
#include "board/Errors.h"
#include "board/Items.h"
#include "board/MapFile.h"
#include "board/Painter.h"
#include "board/Paths.h"
#include "editor/Form1.h"
#include "editor/Form2.h"

namespace editor {

QString Form1::chosenPath(const QString& separator) {
    const QString name = form2().chosenName();  // the chooser is made, if need be, first
    return dataDirectory_.file(separator + name);
}

// Before a map is written the editor checks that the game could finish it, and the user may
// go back. The file is written whole to a temporary file and renamed over the old one, so a
// failed save leaves the old file, the board and the caption as they were; the message names
// the file and the problem.
void Form1::Timer3_Timer() {
    Timer3->setEnabled(false);
    checkedSave(chosenPath(QStringLiteral("/")));
}

bool Form1::checkedSave(const QString& path) {
    if (!playableOrConfirmed() || !saveMapTo(path)) {
        return false;
    }
    runtime_.messageBox(QStringLiteral("Усё сохранено ;-)"));
    return true;
}

// The count lines are the board's own counts, taken as the cursor step takes them and shown
// in the count boxes: the boxes lag a step behind the board, and a map whose food count is
// higher than its food could never be finished.
bool Form1::saveMapTo(const QString& path) {
    countBoard();
    const QString monsters = numberText(state.monsterTally);
    const QString food = numberText(state.foodTally);
    clearTallies();
    if (!board::reportFileError(runtime_, QStringLiteral("Карта не сохранена."), [&] {
            board::writeMap(path, state.board, monsters.toStdString(), food.toStdString());
        })) {
        return false;
    }
    Text2->setText(monsters);
    Text1->setText(food);
    // The caption follows the cells as they are written and is left showing the last one;
    // nothing shows it in between, so it is set once.
    setWindowTitle(numberText(
        static_cast<float>(state.board(board::Board::Playfield - 1, board::Board::Playfield - 1))));
    documents_[document_] = {path, state.board};
    form2().refreshList();  // the new map is listed at once
    return true;
}

// The file is read whole before anything changes: a load that fails leaves the board, the
// Canvas and the counts as they were.
void Form1::Timer4_Timer() {
    Timer4->setEnabled(false);
    beginAction();
    if (!mayDiscardChanges()) {
        return;
    }
    const Snapshot before = snapshot();
    const QString path = chosenPath(QStringLiteral("\\"));
    board::Board loaded = state.board;
    if (!board::reportFileError(runtime_, QStringLiteral("Карта не загружена."),
                                [&] { board::readMapKeepingCountText(path, loaded); })) {
        return;
    }
    canvas().clear();
    state.board = loaded;
    recountLoadedBoard();
    beginDocument(path);
    history_.restart(before, snapshot());
}

void Form1::beginDocument(const QString& path) {
    documents_.push_back({path, state.board});
    document_ = documents_.size() - 1;
}

void Form1::recountLoadedBoard() {
    clearTallies();
    // The whole board, column and row 20 included.
    for (int x = 0; x < board::Board::Size; ++x) {
        for (int y = 0; y < board::Board::Size; ++y) {
            tally(state.board(x, y));
            board::drawCursorFrame(canvas(), state.cursorX, state.cursorY);
            board::paintCell(canvas(), state.board, x, y, board::PaintMode::overlay);
        }
    }
    // The boxes follow the tallies cell by cell, but nothing shows them before the handler
    // ends, so they are set once, with the final counts.
    Text2->setText(numberText(state.monsterTally));
    Text1->setText(numberText(state.foodTally));
}

}  // namespace editor
