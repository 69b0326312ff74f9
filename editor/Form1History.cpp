// Undo and redo of the board, and the question before unsaved work would be lost.
#include "board/Errors.h"
#include "board/Numbers.h"
#include "board/Painter.h"
#include "board/Playability.h"
#include "editor/Form1.h"
#include "editor/Form2.h"

namespace editor {

void Form1::beginAction() {
    history_.commit(snapshot());
}

void Form1::undoKey_Activated() {
    if (const auto shown = history_.undo(snapshot())) {
        showSnapshot(*shown);
    }
}

void Form1::redoKey_Activated() {
    if (const auto shown = history_.redo(snapshot())) {
        showSnapshot(*shown);
    }
}

void Form1::showSnapshot(const Snapshot& shown) {
    Timer2->setEnabled(false);  // a cursor step still waiting would write over it
    state.board = shown.board;
    document_ = shown.document;
    setWindowTitle(shown.caption);
    repaintBoard();
}

void Form1::repaintBoard() {
    canvas().clear();
    for (int x = 0; x < board::Board::Size; ++x) {
        for (int y = 0; y < board::Board::Size; ++y) {
            board::paintCell(canvas(), state.board, x, y, board::PaintMode::overlay);
        }
    }
    board::drawCursorFrame(canvas(), state.cursorX, state.cursorY);
    countBoard();
    Text2->setText(numberText(state.monsterTally));
    Text1->setText(numberText(state.foodTally));
    clearTallies();
}

bool Form1::mayDiscardChanges() {
    if (!hasUnsavedChanges()) {
        return true;
    }
    const int answer = runtime_.ask(
        QStringLiteral("Сохранить изменения?"),
        {QStringLiteral("Сохранить"), QStringLiteral("Не сохранять"), QStringLiteral("Отмена")});
    if (answer == 1) {
        return true;
    }
    if (answer == 0) {
        // The board goes only into the file it came from; with none yet, the chooser is where
        // the map gets its name.
        if (documentFile().isEmpty()) {
            form2().show();
            form2().raise();
            return false;
        }
        return checkedSave(documentFile());
    }
    return false;
}

void Form1::Form_QueryUnload(bool& cancel) {
    cancel = !mayDiscardChanges();
}

bool Form1::playableOrConfirmed() {
    const QStringList problems = board::playabilityProblems(state.board);
    if (problems.isEmpty()) {
        return true;
    }
    const QString text = QStringLiteral("В игре эту карту не пройти:\n• ") +
                         problems.join(QStringLiteral("\n• ")) +
                         QStringLiteral("\n\nСохранить её всё равно?");
    // Enter, like Esc, goes back: the choice that loses nothing.
    return runtime_.ask(text, {QStringLiteral("Сохранить всё равно"), QStringLiteral("Вернуться")},
                        1) == 0;
}

}  // namespace editor
