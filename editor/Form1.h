#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "board/CanvasBox.h"
#include "board/Form.h"
#include "board/Numbers.h"
#include "board/Paths.h"
#include "board/Runtime.h"
#include "editor/EditHistory.h"
#include "editor/EditorState.h"
#include "editor/Form2.h"
#include "editor/spra.h"

namespace editor {

// The editor's main window: the board with its keyboard cursor, eight tool buttons, the border,
// the remembered corner and the fill, the fill code, the food and monster counts, the cursor's
// column and row, and the menus file, new and spray. It owns EditorState.
class Form1 : public board::Form, private ChooserHost, private SprayHost {
  public:
    explicit Form1(board::Runtime& runtime);
    ~Form1() override;

  protected:
    // The state and the controls are the window's own: the other windows ask for what they
    // need through the methods below.
    EditorState state;

    QMenuBar* menuBar;
    QAction* file;
    QAction* newBoard;  // the "new" menu
    QAction* spray;
    QWidget* client;  // everything below the menu bar, at the layout's pixel positions
    board::CanvasBox* Picture1;
    // Tool buttons: Command1 to Command7 choose codes 1 to 7, Command8 code 0.
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7,
        *Command8;
    QPushButton* Command9;   // border
    QPushButton* Command11;  // remember the corner
    QPushButton* Command10;  // fill
    QLineEdit* cem;          // the fill code
    QLabel* Label6;
    QLineEdit* Text1;  // food count
    QLabel* Label1;
    QLineEdit* Text2;  // monster count
    QLabel* Label2;
    QLabel* Label4;  // cursor column
    QLabel* Label5;  // cursor row
    QLabel* Label3;  // version
    std::unique_ptr<board::Timer> Timer2, Timer3, Timer4, Timer5, Timer6;
    // Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y: undo and redo of the board.
    QShortcut* undoKey;
    QShortcut* redoKey;

  public:
    Form2& form2();
    spra& sprayWindow();

    void Form_Load();

    // Whether the board differs from the one its document last saved or loaded, or, with no
    // file yet, from the board the document began with.
    bool hasUnsavedChanges() const { return !(state.board == documents_[document_].clean); }
    // The file the board would be saved to: the one its document was last loaded from or
    // saved to; empty when it has none yet.
    const QString& documentFile() const { return documents_[document_].file; }
    const EditHistory& history() const { return history_; }

  protected:
    // The handlers: the window's own controls, keys and timers call them.
    void Tool_Click(int code);
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void file_Click();
    void new_Click();
    void spray_Click();
    void Picture1_KeyDown(int keyCode);
    void Picture1_KeyUp(int keyCode);
    void Timer2_Timer() { cursorStep(); }
    void Timer3_Timer();
    void Timer4_Timer();
    void Timer5_Timer();
    void Timer6_Timer();
    void undoKey_Activated();
    void redoKey_Activated();
    void cursorStep();
    void Picture1_MouseDown(Qt::MouseButton button, QPoint pixel);
    void Picture1_MouseMove(Qt::MouseButtons held, QPoint pixel);
    void Picture1_MouseUp(Qt::MouseButton button, QPoint pixel);
    void rememberCorner();
    void fillArea();
    void clearInterior();
    void Form_QueryUnload(bool& cancel) override;
    void Form_Unload() override;

  private:
    // What the other windows ask of the editor, each done by a one-shot timer's tick: the
    // chooser's save and load of the named map, the spray window's spray and clearing.
    void saveChosenMap() override { Timer3->setEnabled(true); }
    void loadChosenMap() override { Timer4->setEnabled(true); }
    void sprayBoard() override { Timer5->setEnabled(true); }
    void clearBoardInside() override { Timer6->setEnabled(true); }

    void buildTools();
    void buildCounts();
    void connectHandlers();
    board::Canvas& canvas() { return Picture1->canvas(); }
    void countBoard();
    // Adds a cell's code to the four tallies.
    void tally(std::int16_t code);
    void clearTallies();
    void writeTool();
    // A cursor step straight to the cell (x, y) of the playfield.
    void cursorStepTo(int x, int y);
    // The cell a mouse stroke painted last, while the left button is held over the playfield.
    std::optional<QPoint> strokeCell_;
    void recountLoadedBoard();
    QString chosenPath(const QString& separator);

    // A user action that may change the board begins: what changed since the last one is a
    // step of the history.
    void beginAction();
    Snapshot snapshot() const { return {state.board, windowTitle(), document_}; }
    // A load or `new` begins a document of its own: undo across it gives back the one before,
    // with its file.
    void beginDocument(const QString& path);
    void showSnapshot(const Snapshot& shown);
    // The whole Canvas drawn again from the board, with the frame on top, and the counts.
    void repaintBoard();
    // With unsaved changes, asks whether to save them first; false when the action that would
    // lose them is to stop.
    bool mayDiscardChanges();
    // The save itself; false when the file could not be written (the user has been told).
    bool saveMapTo(const QString& path);
    // A save as the user asks for it: the playability check with its choice, the save, and
    // its message. False when the board was not saved.
    bool checkedSave(const QString& path);
    // Whether the game could finish the board; if not, whether the user saves it anyway.
    bool playableOrConfirmed();

    EditHistory history_{Snapshot{}};
    // A document's file, and the board as it was last loaded from it or saved to it (or as
    // the document began, with no file).
    struct Document {
        QString file;
        board::Board clean;
    };
    std::vector<Document> documents_{Document{}};
    std::size_t document_ = 0;

    board::DataDirectory dataDirectory_;
    std::unique_ptr<board::FormSlot<Form2>> form2_;
    std::unique_ptr<board::FormSlot<spra>> spra_;
};

using board::numberText;

}  // namespace editor
