#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <array>
#include <map>
#include <memory>
#include <optional>

#include "board/core/Numbers.h"
#include "board/core/Runtime.h"
#include "board/gui/CanvasBox.h"
#include "board/gui/Form.h"
#include "board/gui/ScaledView.h"
#include "editor/Form2.h"
#include "editor/KeyboardMenuBar.h"
#include "editor/spra.h"
#include "editor/work/GameTrial.h"
#include "editor/work/Tools.h"
#include "editor/work/Work.h"

namespace editor {

// The editor's main window: the board with its keyboard cursor, eight tool buttons, the border,
// the remembered corner and the fill, the fill code, the food and monster counts, the cursor's
// column and row, and the menus file, new, spray and «играть». It shows the editor's work, which
// owns the state, and forwards its controls' events to it.
class Form1 : public board::Form, private WorkView, private ChooserHost, private SprayHost {
  public:
    explicit Form1(board::Runtime& runtime);
    ~Form1() override;

    Work& work() { return *work_; }
    // The game the board is tried in.
    ProcessTrial& trial() { return *trial_; }

  protected:
    KeyboardMenuBar* menuBar;
    QAction* file;
    QAction* newBoard;  // the "new" menu
    QAction* spray;
    QAction* play;    // «играть»: the board tried in the game
    QWidget* client;  // everything below the menu bar, at the layout's pixel positions
    board::CanvasBox* Picture1;
    // Tool buttons: Command1 to Command7 choose codes 1 to 7, Command8 code 0.
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7,
        *Command8;
    QPushButton* Command9;   // border
    QPushButton* Command11;  // remember the corner
    QPushButton* Command10;  // fill
    QLineEdit* cem;          // the fill code
    QLabel* Label6;          // «чем», the fill code's caption
    QLineEdit* Text1;        // food count
    QLabel* Label1;          // «жрачка», its caption
    QLineEdit* Text2;        // monster count
    QLabel* Label2;          // «гопники», its caption
    QLabel* Label4;          // cursor column
    QLabel* Label5;          // cursor row
    QLabel* Label3;          // version
    // Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y: undo and redo of the board.
    QShortcut* undoKey;
    QShortcut* redoKey;
    // Ctrl+S into the board's own file, Ctrl+O the chooser to load, Ctrl+N «new», and F10 the
    // menu bar from the keyboard, F5 «играть».
    QShortcut* saveKey;
    QShortcut* openKey;
    QShortcut* newKey;
    QShortcut* menuKey;
    QShortcut* playKey;

  public:
    Form2& form2();
    spra& sprayWindow();

    void Form_Load();
    // A map named on the command line, opened once the window has loaded.
    void openFile(const QString& path);

  protected:
    // The handlers: the window's own controls, keys and timers call them.
    void Tool_Click(int code);
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void file_Click();
    void new_Click();
    void spray_Click();
    void play_Click();
    void Picture1_KeyDown(int keyCode);
    void Picture1_KeyUp(int keyCode);
    void undoKey_Activated();
    void redoKey_Activated();
    void saveKey_Activated();
    void openKey_Activated();
    void newKey_Activated();
    void menuKey_Activated();
    void playKey_Activated();
    void Picture1_MouseDown(Qt::MouseButton button, QPoint pixel);
    void Picture1_MouseMove(Qt::MouseButtons held, QPoint pixel);
    void Picture1_MouseUp(Qt::MouseButton button, QPoint pixel);
    void Picture1_MouseLeave();
    void cem_Change();
    void Form_QueryUnload(bool& cancel) override;
    void Form_Unload() override;

  private:
    // What the other windows ask of the editor: the chooser's save and load of the named map,
    // the spray window's spray and clearing.
    void saveChosenMap(const QString& name) override { work_->saveChosenMap(name); }
    void loadChosenMap(const QString& name) override { work_->loadChosenMap(name); }
    void chooserClosed() override { work_->chooserClosed(); }
    void sprayBoard(const SprayRequest& request) override { work_->sprayBoard(request); }
    void clearBoardInside() override { work_->clearBoardInside(); }

    // What the work tells its view.
    void clearBoard() override;
    void paintCell(const board::Board& board, int x, int y, board::PaintMode mode) override;
    void eraseCell(int x, int y) override;
    void drawCursorFrame(int x, int y) override;
    void showCounts(const QString& food, const QString& monsters) override;
    void showCursor(int x, int y) override;
    void showFillCode(const QString& code) override;
    void showCaption(const QString& caption) override;
    void showChosenTool(int code) override;
    void showToolPreview(std::optional<std::pair<int, int>> cell, int code) override;
    void showChooser() override;
    void refreshChooser() override;
    void closeWindow() override;

    void buildTools();
    void buildCounts();
    void connectHandlers();
    // The menu bar spans the window's width at its own height; below it the client area, at
    // its designed size as it is, at any other scaled to fit by the scaled view.
    void sizeChanged() override { placeStage(); }
    void placeStage();
    board::ScaledView* scaled_ = nullptr;
    board::Canvas& canvas() { return Picture1->canvas(); }
    // The tool buttons with the codes they choose, in the tools' order; the button of a code.
    std::array<std::pair<QPushButton*, int>, kToolCount> toolButtons() const;
    QPushButton* toolButton(int code) const;
    std::array<QPushButton*, kToolCount> tools_{};
    // A tool's picture as painting it makes a cell look, or none for a tool that paints nothing.
    QImage toolPicture(int code);

    // The game the board is tried in; the work keeps it by reference, so it outlives the work.
    std::unique_ptr<ProcessTrial> trial_;
    std::unique_ptr<Work> work_;
    std::unique_ptr<board::FormSlot<Form2>> form2_;
    std::unique_ptr<board::FormSlot<spra>> spra_;
    std::map<int, QImage> toolPictures_;
    bool openedFromCommandLine_ = false;
};

using board::numberText;

}  // namespace editor
