// The keyboard cursor: every key press on the board is followed, 100 ms later, by one cursor
// step that paints the cell left, moves, writes the tool's code and redraws the frame. The
// code written appears at the next step, and the counts shown lag one step behind.
#include "board/Keys.h"
#include "board/Painter.h"
#include "editor/Form1.h"

namespace editor {

void Form1::Picture1_KeyDown(int keyCode) {
    beginAction();
    state.cursorDirection = kNoDirection;
    if (keyCode == board::keys::q) {
        rememberCorner();
    }
    if (keyCode == board::keys::w) {
        fillArea();
    }
    if (keyCode >= board::keys::digit0 && keyCode <= board::keys::digit7) {
        state.currentTool = static_cast<std::int16_t>(keyCode - board::keys::digit0);
    }
    cem->setText(QString::number(state.currentTool));
    if (const std::int16_t direction = board::keys::arrowDirection(keyCode);
        direction != kNoDirection) {
        state.cursorDirection = direction;
    }
    Timer2->setEnabled(true);
}

void Form1::tally(std::int16_t code) {
    switch (code) {
        case board::monster:
            state.monsterTally += 1;
            break;
        case board::start:
            ++state.startTally;
            break;
        case board::respaun:
            ++state.respawnTally;
            break;
        case board::food:
            state.foodTally += 1;
            break;
        default:
            break;
    }
}

void Form1::clearTallies() {
    state.foodTally = state.monsterTally = 0;
    state.startTally = state.respawnTally = 0;
}

void Form1::countBoard() {
    clearTallies();
    for (int x = 0; x < board::Board::Playfield; ++x) {
        for (int y = 0; y < board::Board::Playfield; ++y) {
            tally(state.board(x, y));
        }
    }
}

// Tools 4 and 6 write only where the count found none: the cursor places at most one start
// and one respawn cell. Tool 2 makes an empty floor, tool 0 writes nothing.
void Form1::writeTool() {
    std::int16_t& cell = state.board(state.cursorX, state.cursorY);
    switch (state.currentTool) {
        case board::floor:
            cell = board::non;
            break;
        case board::start:
            if (state.startTally == 0) {
                cell = board::start;
            }
            break;
        case board::respaun:
            if (state.respawnTally == 0) {
                cell = board::respaun;
            }
            break;
        case board::non:
            break;
        default:
            cell = state.currentTool;
            break;
    }
}

void Form1::cursorStep() {
    const int last = board::Board::Playfield - 1;
    int x = state.cursorX, y = state.cursorY;
    switch (state.cursorDirection) {
        case kLeft:
            x = std::max(0, x - 1);
            break;
        case kUp:
            y = std::max(0, y - 1);
            break;
        case kRight:
            x = std::min(last, x + 1);
            break;
        case kDown:
            y = std::min(last, y + 1);
            break;
        default:
            break;
    }
    cursorStepTo(x, y);
}

// The cell left is painted from the board and the counts are taken before the move; the code
// is written into the cell reached, under the frame.
void Form1::cursorStepTo(int x, int y) {
    board::eraseCell(canvas(), state.cursorX, state.cursorY);
    countBoard();
    Text2->setText(numberText(state.monsterTally));
    Text1->setText(numberText(state.foodTally));
    board::paintCell(canvas(), state.board, state.cursorX, state.cursorY,
                     board::PaintMode::overlay);
    state.cursorX = static_cast<std::int16_t>(x);
    state.cursorY = static_cast<std::int16_t>(y);
    writeTool();
    clearTallies();
    board::drawCursorFrame(canvas(), state.cursorX, state.cursorY);
    Label4->setText(QString::number(state.cursorX));
    Label5->setText(QString::number(state.cursorY));
    Timer2->setEnabled(false);
}

}  // namespace editor
