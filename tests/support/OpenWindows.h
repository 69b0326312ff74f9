#pragma once

// The two main windows with their state and controls in reach. The windows keep them to
// themselves; a test drives a window as its user does and reads what it holds and shows.
#include "editor/Form1.h"
#include "game/Form1.h"

namespace testing_support {

// The game's window, with its controls open to the tests, and the play's state, timers,
// channels and timer handlers under the names they have always had.
class GameWindow : public game::Form1 {
  public:
    using game::Form1::Form1;
    using game::Form1::Picture1, game::Form1::Command1, game::Form1::Command7, game::Form1::Text1,
        game::Form1::Picture2, game::Form1::Command3, game::Form1::number, game::Form1::Command5,
        game::Form1::Command6, game::Form1::Command4, game::Form1::Command2, game::Form1::Picture3,
        game::Form1::Picture4, game::Form1::Label2, game::Form1::Label1, game::Form1::Line2,
        game::Form1::Line1;
    game::GameState& state = play().state;
    std::unique_ptr<board::Timer>&Timer1 = play().Timer1, &Timer2 = play().Timer2,
    &Timer3 = play().Timer3, &Timer4 = play().Timer4, &Timer5 = play().Timer5;
    std::unique_ptr<game::SoundChannel>&MMControl1 = play().MMControl1, &start = play().start,
    &eat = play().eat, &win = play().win, &gop = play().gop, &gameover = play().gameover,
    &bonus1 = play().bonus1, &save = play().save, &load = play().load;
    // The handlers, for the tests that call one as its control or its timer would.
    using game::Form1::Command1_Click, game::Form1::Command3_Click, game::Form1::Picture3_KeyDown,
        game::Form1::Command7_Click, game::Form1::Command6_Click, game::Form1::Command2_Click,
        game::Form1::Command5_Click, game::Form1::Command4_Click, game::Form1::App_Deactivate;
    void Timer1_Timer() { play().Timer1_Timer(); }
    void Timer2_Timer() { play().Timer2_Timer(); }
    void Timer3_Timer() { play().Timer3_Timer(); }
    void Timer4_Timer() { play().Timer4_Timer(); }
    void Timer5_Timer() { play().Timer5_Timer(); }
    void MMControl1_Done() { play().MMControl1_Done(); }
};

// The editor's window, with its controls open to the tests, and the work's state, timers and
// steps under the names they have always had.
class EditorWindow : public editor::Form1 {
  public:
    using editor::Form1::cem, editor::Form1::Label6, editor::Form1::Text1, editor::Form1::Label1,
        editor::Form1::Text2, editor::Form1::Label2, editor::Form1::Label4, editor::Form1::Label5,
        editor::Form1::Label3;
    using editor::Form1::Command1, editor::Form1::Command2, editor::Form1::Command3,
        editor::Form1::Command4, editor::Form1::Command5, editor::Form1::Command6,
        editor::Form1::Command7, editor::Form1::Command8, editor::Form1::Command9,
        editor::Form1::Command10, editor::Form1::Command11;
    using editor::Form1::Form1;
    using editor::Form1::menuBar, editor::Form1::file, editor::Form1::newBoard,
        editor::Form1::spray, editor::Form1::play, editor::Form1::client, editor::Form1::Picture1;
    using editor::Form1::undoKey, editor::Form1::redoKey;
    editor::EditorState& state = work().state;
    std::unique_ptr<board::Timer>&Timer2 = work().Timer2, &Timer3 = work().Timer3,
    &Timer4 = work().Timer4, &Timer5 = work().Timer5, &Timer6 = work().Timer6;
    // The handlers, for the tests that call one as its control would.
    using editor::Form1::Tool_Click, editor::Form1::Command9_Click, editor::Form1::Command10_Click,
        editor::Form1::Command11_Click, editor::Form1::file_Click, editor::Form1::new_Click,
        editor::Form1::spray_Click, editor::Form1::Picture1_KeyDown, editor::Form1::Picture1_KeyUp,
        editor::Form1::undoKey_Activated, editor::Form1::redoKey_Activated,
        editor::Form1::Form_QueryUnload;
    void Timer2_Timer() { work().cursorStep(); }
    void Timer3_Timer() { work().Timer3_Timer(); }
    void Timer4_Timer() { work().Timer4_Timer(); }
    void Timer5_Timer() { work().Timer5_Timer(); }
    void Timer6_Timer() { work().Timer6_Timer(); }
    void cursorStep() { work().cursorStep(); }
    void rememberCorner() { work().rememberCorner(); }
    void fillArea() { work().fillArea(); }
    void clearInterior() { work().clearInterior(); }
    bool hasUnsavedChanges() { return work().hasUnsavedChanges(); }
    const QString& documentFile() { return work().documentFile(); }
    const editor::EditHistory& history() { return work().history(); }
};

}  // namespace testing_support
