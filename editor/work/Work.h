#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "board/core/Board.h"
#include "board/core/Paths.h"
#include "board/core/Runtime.h"
#include "editor/work/EditHistory.h"
#include "editor/work/EditorState.h"

namespace editor {

// What the user typed into the spray window, as it stands.
struct SprayRequest {
    QString tacts;
    QString xFrom, yFrom, xTo, yTo;
    QString code;
};

// What the editor's work tells the window that shows it: the board's surface, the counts,
// the cursor's place, the fill code, the caption and the chooser. The window paints and shows
// what it is told and decides nothing.
class WorkView {
  public:
    virtual ~WorkView() = default;
    virtual void clearBoard() = 0;
    // The tile painter's cell of `board`.
    virtual void paintCell(const board::Board& board, int x, int y, board::PaintMode mode) = 0;
    virtual void eraseCell(int x, int y) = 0;
    virtual void drawCursorFrame(int x, int y) = 0;
    virtual void showCounts(const QString& food, const QString& monsters) = 0;
    virtual void showCursor(int x, int y) = 0;
    virtual void showFillCode(const QString& code) = 0;
    virtual void showCaption(const QString& caption) = 0;
    // The tool the board paints with, marked on its button (none for a code no button has);
    // and its picture, faint, on the cell the pointer would paint, or on none.
    virtual void showChosenTool(int code) = 0;
    virtual void showToolPreview(std::optional<std::pair<int, int>> cell, int code) = 0;
    // The chooser: shown where a map gets its name, and its list read again after a save.
    virtual void showChooser() = 0;
    virtual void refreshChooser() = 0;
    // The window closes, as the user asked before a save the chooser had to name.
    virtual void closeWindow() = 0;
};

// The game the board is tried in, started beside the editor. The editor never waits on it.
class TrialGame {
  public:
    virtual ~TrialGame() = default;
    // Whether a game started here still runs.
    virtual bool running() const = 0;
    // Starts the game on a map file's bytes, named `name`; when it cannot, the user is told why.
    virtual void start(const std::string& map, const QString& name) = 0;
    // The running game's window brought to the front.
    virtual void bringToFront() = 0;
};

// The editor's work: its state, its one-shot timers and the cursor step, the tools, the
// counts, the fill, the border, the spray and the clearing, the undo history with its
// documents, and saving and loading maps with the question before unsaved work is lost. It
// runs on the runtime's clock, random source and message box, and reads nothing back from a
// window: what the user types (the fill code, the spray's texts, a file name) comes in with
// the action that uses it.
class Work {
  public:
    Work(board::Runtime& runtime, WorkView& view, TrialGame& trial, QString dataFolder,
         QString programName);
    ~Work();
    Q_DISABLE_COPY(Work)

    // The state, and the timers by their names: the cursor step, the save, the load, the
    // spray and the clearing.
    EditorState state;
    std::unique_ptr<board::Timer> Timer2, Timer3, Timer4, Timer5, Timer6;

    void followFolder(const QString& folder) { dataDirectory_.follow(folder); }
    const QString& dataFolder() const { return dataDirectory_.path(); }
    QString dataPath(const QString& rest) const { return dataDirectory_.file(rest); }

    // Start-up: the cursor on the first cell, the floor tool, an empty board.
    void startUp();

    // The keys on the board: a press starts a cursor step, a release drops one still waiting.
    void keyDown(int keyCode);
    void keyUp();
    // A tool button, the border, `new`, and the buttons of the corner and the fill, each a
    // user action of its own; the keys Q and W remember the corner and fill within theirs.
    void chooseTool(int code);
    void drawBorder();
    void newBoard();
    void cornerClicked();
    void fillClicked();
    void rememberCorner();
    void fillArea();
    // The fill code as the user typed it.
    void typeFillCode(const QString& text) { fillCode_ = text; }

    // The mouse on the playfield's cells: a stroke painted from the press to the release, one
    // undo step, each cell shown with the tool as soon as it is written. A pointer off the
    // playfield takes the stroke to the edge cell nearest it (`cell`, with `inside` false), and
    // the stroke pauses there. The right button picks a cell's code as the tool.
    void pressCell(int x, int y);
    void dragTo(std::pair<int, int> cell, bool inside);
    void release();
    void pickTool(int x, int y);
    // The pointer over a playfield cell, or off the playfield: the cell it would paint shows
    // the tool's picture until the pointer leaves it or a stroke paints it.
    void pointTo(std::optional<std::pair<int, int>> cell);

    // The chooser's save and load of the named map, and the spray window's spray and
    // clearing: each done by a one-shot timer's tick.
    void saveChosenMap(const QString& name);
    void loadChosenMap(const QString& name);
    // A map named on the command line, opened as the editor starts.
    void openFile(const QString& path);
    // Ctrl+S: the board saved into its own file, or, with none yet, the chooser shown to name
    // one.
    void saveToOwnFile();
    // The chooser closed: a close that waited on its save is given up.
    void chooserClosed() { closeAfterSave_ = false; }
    void sprayBoard(const SprayRequest& request);
    void clearBoardInside();
    // «играть» and F5: the board as it stands, unsaved changes and all, played in the game
    // after the game's check; with a trial running already, that game comes to the front.
    void tryInGame();

    void undo();
    void redo();
    // With unsaved changes, asks whether to save them first; false when the action that would
    // lose them is to stop.
    bool mayDiscardChanges() { return askToSaveChanges(false); }
    // The same for the window's close. When the board has no file yet, «Сохранить» shows the
    // chooser, and the window closes once the save the user makes there is done.
    bool mayClose() { return askToSaveChanges(true); }

    // Whether the board differs from what its file holds, as far as the editor wrote or read
    // it, or, with no file yet, from the board the document began with.
    bool hasUnsavedChanges() const { return !(state.board == document().clean); }
    // The file the board would be saved to; empty when it has none yet.
    const QString& documentFile() const { return document().file; }
    const EditHistory& history() const { return history_; }
    std::size_t documentsKept() const { return documents_.size(); }
    // The window's title: the program's name for a board with no file, and "NAME — program"
    // for one with a file, marked "*NAME — program" while the board differs from the file.
    QString title() const;

    // The steps themselves, for the timers and the tests.
    void cursorStep();
    void clearInterior();
    void Timer3_Timer();
    void Timer4_Timer();
    void Timer5_Timer();
    void Timer6_Timer();

  private:
    void countBoard();
    void tally(std::int16_t code);
    void clearTallies();
    void showCounts();
    // The fill code set by a tool or a key, and shown in its box.
    void setFillCode(int code);
    void writeTool();
    int countedCells(std::int16_t code) const;
    void cursorStepTo(int x, int y);
    // A cursor step of a mouse stroke: the cell reached shows the code written at once.
    void strokeStepTo(int x, int y);
    void recountLoadedBoard();
    void showTool();
    // A cell a fill or a spray wrote, shown: a floor there becomes an empty cell.
    void showWrittenCell(int x, int y, board::PaintMode mode);

    // A user action that may change the board begins: what changed since the last one is a
    // step of the history.
    void beginAction();
    Snapshot snapshot() const { return {state.board, document_}; }
    void beginDocument(const QString& path);
    void forgetDocumentsOutOfReach();
    void showSnapshot(const Snapshot& shown);
    void repaintBoard();
    bool askToSaveChanges(bool closing);
    bool loadMapFrom(const QString& path);
    bool saveMapTo(const QString& path);
    bool checkedSave(const QString& path);
    bool mayReplace(const QString& path);
    // The game's check of the board; with problems, the user says whether to go on and
    // `goOn` anyway.
    bool playableOrConfirmed(const QString& goOn, const QString& goOnChoice);
    // The counts a map file of the board holds: its own, as the cursor step takes them.
    struct CountTexts {
        QString food, monsters;
    };
    CountTexts boardCountTexts();
    // The title told to the view again after whatever may have changed the board or its file.
    void showTitle();
    // The counts of the board as it stands, shown in the count boxes.
    void showBoardCounts();

    // A document's file, and the board its file holds as far as the editor knows: as last
    // loaded from it or saved to it (or as the document began, with no file).
    struct Document {
        QString file;
        board::Board clean;
    };
    const Document& document() const { return documents_.at(document_); }

    board::Runtime& runtime_;
    WorkView& view_;
    TrialGame& trial_;
    board::DataDirectory dataDirectory_;
    QString fillCode_ = QStringLiteral("0");
    const QString programName_;
    QString shownTitle_;
    QString chosenName_;
    bool closeAfterSave_ = false;
    SprayRequest sprayRequest_;
    // The cell a mouse stroke painted last, while the left button is held over the playfield.
    std::optional<std::pair<int, int>> strokeCell_;
    // The playfield cell under the pointer, when it is over one.
    std::optional<std::pair<int, int>> pointerCell_;

    EditHistory history_{Snapshot{}};
    // The documents the history can still reach, by number: the board the editor started with,
    // and one more for each `new` and each load.
    std::map<std::size_t, Document> documents_{{0, Document{}}};
    std::size_t document_ = 0;
    std::size_t nextDocument_ = 1;
};

}  // namespace editor
