// The editor's work with no window: the real work on the manual clock, with a view that logs
// what it is told and a message box that answers the questions from a script.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <deque>
#include <functional>

#include "CoreSupport.h"
#include "board/core/Clocks.h"
#include "board/core/Keys.h"
#include "board/core/MapFile.h"
#include "editor/work/Work.h"

namespace {

class LoggingView : public editor::WorkView {
  public:
    void clearBoard() override { log << "clear"; }
    void paintCell(const board::Board& board, int x, int y, board::PaintMode) override {
        if (board(x, y) != board::non) {
            cell("paint", x, y);
        }
    }
    void eraseCell(int x, int y) override { cell("erase", x, y); }
    void drawCursorFrame(int x, int y) override { cell("frame", x, y); }
    void showCounts(const QString& food, const QString& monsters) override {
        log << "counts " + food + " " + monsters;
    }
    void showCursor(int x, int y) override { cell("cursor", x, y); }
    void showFillCode(const QString& code) override { log << "fill code " + code; }
    void showCaption(const QString& caption) override { log << "caption " + caption; }
    void showChooser() override { log << "chooser shown"; }
    void refreshChooser() override { log << "chooser refreshed"; }
    void closeWindow() override { log << "window closed"; }
    void showChosenTool(int code) override { chosenTool = code; }
    void showToolPreview(std::optional<std::pair<int, int>> cell, int code) override {
        preview = cell ? QStringLiteral("%1 on %2,%3").arg(code).arg(cell->first).arg(cell->second)
                       : QString();
    }
    QStringList log;
    // What the view shows now of the tool: its button, and its preview ("" for none).
    int chosenTool = -1;
    QString preview;

  private:
    void cell(const char* what, int x, int y) {
        log << QStringLiteral("%1 %2,%3").arg(QString::fromLatin1(what)).arg(x).arg(y);
    }
};

class Ended : public board::ProgramEnd {
  public:
    void end(int) override {}
};

// A board the game can finish: a start, food and nothing in the way.
const std::initializer_list<const char*> kPlayable = {"S.o"};
const std::initializer_list<const char*> kOther = {"So.o"};

// The game a board is tried in, as the work sees it: what it was asked to start, and how often
// to come to the front.
class RecordingTrial : public editor::TrialGame {
  public:
    bool running() const override { return !started.empty() && !ended; }
    void start(const std::string& map, const QString& name) override {
        started.push_back({map, name});
    }
    void bringToFront() override { ++broughtToFront; }
    std::vector<std::pair<std::string, QString>> started;
    int broughtToFront = 0;
    bool ended = false;
};

class WorkTest : public ::testing::Test {
  protected:
    WorkTest() {
        runtime.load([&] { work.startUp(); });
    }
    void writeMap(const char* name, std::initializer_list<const char*> rows) {
        board::writeMap(folder.file(QString::fromUtf8(name)), testing_support::boardFrom(rows), "0",
                        "1");
    }
    // The chooser's load and save of a name, each done by its one-shot timer.
    void load(const char* name) {
        runtime.dispatch([&] { work.loadChosenMap(QString::fromUtf8(name)); });
        clock.advance(1);
    }
    void save(const char* name) {
        runtime.dispatch([&] { work.saveChosenMap(QString::fromUtf8(name)); });
        clock.advance(1);
    }
    void undo() {
        runtime.dispatch([&] { work.undo(); });
    }
    void redo() {
        runtime.dispatch([&] { work.redo(); });
    }
    // A key press and its cursor step.
    void press(int keyCode) {
        runtime.dispatch([&] { work.keyDown(keyCode); });
        clock.advance(100);
    }
    board::Board fileBoard(const char* name) {
        board::Board read;
        board::readMap(folder.file(QString::fromUtf8(name)), read);
        return read;
    }

    testing_support::TempFolder folder;
    LoggingView view;
    testing_support::RecordingMessageBox box;
    board::ManualClock clock;
    testing_support::ScriptedRandom random{{0.5f}};
    Ended ended;
    board::Runtime runtime{{clock, box, random, ended}};
    RecordingTrial trial;
    editor::Work work{runtime, view, trial, folder.path(), QStringLiteral("gridsmith")};
};

// The counts after a load are the loaded map's own, whatever the board held before it.
TEST_F(WorkTest, ALoadShowsTheCountsOfTheLoadedMapAlone) {
    writeMap("1.qxm", kOther);
    writeMap("2.qxm", kPlayable);
    const auto lastCounts = [&] {
        const QStringList counts = view.log.filter(QStringLiteral("counts "));
        return counts.isEmpty() ? QString() : counts.back();
    };
    load("1.qxm");
    EXPECT_EQ(lastCounts(), QStringLiteral("counts 2 0"));
    load("2.qxm");
    EXPECT_EQ(lastCounts(), QStringLiteral("counts 1 0"));
}

// A board counts as saved exactly when it is what its file holds: a load undone, the board
// before it saved over the loaded file, then the load redone gives the old map, which the file
// no longer holds, and the question comes before it is dropped.
TEST_F(WorkTest, ARedoneLoadWhoseFileWasSavedOverIsUnsaved) {
    writeMap("1.qxm", kPlayable);
    load("1.qxm");
    EXPECT_FALSE(work.hasUnsavedChanges());
    undo();                // the empty board the editor started with, which has no file
    box.answers = {0, 0};  // the other file replaced; the game could not finish it: saved still
    save("1.qxm");
    EXPECT_EQ(fileBoard("1.qxm"), board::Board{});
    EXPECT_FALSE(work.hasUnsavedChanges());
    redo();
    EXPECT_EQ(work.state.board, testing_support::boardFrom(kPlayable));
    EXPECT_EQ(work.documentFile(), folder.file(QStringLiteral("1.qxm")));
    EXPECT_TRUE(work.hasUnsavedChanges());
    box.questions.clear();
    runtime.dispatch([&] { work.newBoard(); });
    EXPECT_EQ(box.questions,
              QStringList{QStringLiteral("Сохранить изменения? [Сохранить|Не сохранять|Отмена]")});
    // Undone to the board the file holds, it is saved again.
    undo();
    EXPECT_EQ(work.state.board, board::Board{});
    EXPECT_FALSE(work.hasUnsavedChanges());
}

// Each load or `new` starts a document; the ones no step of the history can reach again go.
TEST_F(WorkTest, DocumentsGoWithTheHistoryThatReachesThem) {
    writeMap("1.qxm", kPlayable);
    writeMap("2.qxm", kOther);
    for (int i = 0; i < 50; ++i) {
        load(i % 2 == 0 ? "1.qxm" : "2.qxm");
        runtime.dispatch([&] { work.newBoard(); });
    }
    EXPECT_LE(work.documentsKept(), 2u);
    // What is kept still works: undo across the last `new` gives the last load with its file.
    undo();
    EXPECT_EQ(work.documentFile(), folder.file(QStringLiteral("2.qxm")));
    EXPECT_FALSE(work.hasUnsavedChanges());
}

// The cursor step: the cell left is erased, the counts taken and it is painted, then the code
// is written into the cell reached under the frame, and its place is shown.
TEST_F(WorkTest, ACursorStepPaintsTheCellLeftThenWritesTheCellReached) {
    runtime.dispatch([&] { work.chooseTool(board::wall); });
    clock.advance(100);
    view.log.clear();
    press(board::keys::right);
    EXPECT_EQ(view.log, (QStringList{"fill code 1", "erase 0,0", "counts 0 0", "paint 0,0",
                                     "frame 1,0", "cursor 1,0"}));
    EXPECT_EQ(work.state.board(0, 0), board::wall);
    EXPECT_EQ(work.state.board(1, 0), board::wall);
}

// Every action that changes the board is one undo step of its own, however it came: undo
// gives the board from before it, and redo the board after it.
TEST_F(WorkTest, EveryActionThatChangesTheBoardIsOneUndoStep) {
    const struct {
        const char* name;
        std::function<void()> act;
    } actions[] = {
        {"a tool button", [&] { work.chooseTool(board::wall); }},
        {"a key with a tool", [&] { work.keyDown(board::keys::digit0 + 3); }},
        {"the border", [&] { work.drawBorder(); }},
        {"the fill button",
         [&] {
             work.typeFillCode(QStringLiteral("5"));
             work.fillClicked();
         }},
        {"the fill key",
         [&] {
             work.typeFillCode(QStringLiteral("7"));
             work.keyDown(board::keys::w);
         }},
        {"a mouse stroke",
         [&] {
             work.pressCell(3, 3);
             work.dragTo({6, 9}, true);
             work.release();
         }},
        {"the spray",
         [&] {
             work.sprayBoard({"40", "0", "0", "17", "17", "1"});
         }},
        {"clearing the inside", [&] { work.clearBoardInside(); }},
    };
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        // A board with something inside the border to clear, and the wall tool for a stroke.
        work.state.board(5, 5) = board::food;
        work.state.currentTool = board::wall;
        runtime.dispatch([&] { work.keyUp(); });  // the step before begins here
        const board::Board before = work.state.board;
        runtime.dispatch(action.act);
        clock.advance(100);  // the cursor step or the one-shot timer
        const board::Board after = work.state.board;
        ASSERT_NE(after, before);
        undo();
        EXPECT_EQ(work.state.board, before);
        redo();
        EXPECT_EQ(work.state.board, after);
    }
}

// The spray, the clearing of the inside and `new` show the board's counts as soon as they are
// done, and undo and redo show the counts of the board they bring back.
TEST_F(WorkTest, TheCountsShowTheBoardAfterASprayAClearingAndNew) {
    const auto lastCounts = [&] {
        const QStringList counts = view.log.filter(QStringLiteral("counts "));
        return counts.isEmpty() ? QString() : counts.last();
    };
    const auto tally = [&](std::int16_t code) {
        int n = 0;
        for (int x = 0; x < board::Board::Playfield; ++x) {
            for (int y = 0; y < board::Board::Playfield; ++y) {
                n += work.state.board(x, y) == code;
            }
        }
        return QString::number(n);
    };
    const auto boardCounts = [&] {
        return "counts " + tally(board::food) + " " + tally(board::monster);
    };
    work.state.board(4, 4) = board::food;
    random = testing_support::ScriptedRandom({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f});
    const struct {
        const char* name;
        std::function<void()> act;
    } actions[] = {
        {"a spray of monsters",
         [&] {
             work.sprayBoard({"40", "0", "0", "17", "17", "5"});
         }},
        {"a spray of food",
         [&] {
             work.sprayBoard({"40", "0", "0", "17", "17", "3"});
         }},
        {"the inside cleared", [&] { work.clearBoardInside(); }},
        {"new",
         [&] {
             box.answers = {1};
             work.newBoard();
         }},
    };
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        runtime.dispatch(action.act);
        clock.advance(1);
        EXPECT_EQ(lastCounts(), boardCounts());
        undo();
        EXPECT_EQ(lastCounts(), boardCounts());
        redo();
        EXPECT_EQ(lastCounts(), boardCounts());
    }
    EXPECT_EQ(lastCounts(), QStringLiteral("counts 0 0"));
}

// The counts the cursor step shows are the playfield's: cells of column 20 and row 20, beyond
// it, count for nothing, however many there are.
TEST_F(WorkTest, TheCursorStepCountsThePlayfieldAlone) {
    for (int k = 0; k < board::Board::Size; ++k) {
        work.state.board(board::Board::Playfield, k) = board::food;
        work.state.board(k, board::Board::Playfield) = board::monster;
    }
    work.state.board(19, 19) = board::food;
    work.state.board(0, 19) = board::monster;
    view.log.clear();
    press(board::keys::right);
    EXPECT_TRUE(view.log.contains("counts 1 1")) << view.log.join(" | ").toStdString();
}

// The title names the board's file and marks it while the board differs from what the file
// holds, through every way the board or its file changes; the view is told each change once.
TEST_F(WorkTest, TheTitleNamesTheFileAndMarksUnsavedChanges) {
    writeMap("b.qxm", kOther);
    const auto lastTitle = [&] {
        const QStringList told = view.log.filter(QStringLiteral("caption "));
        return told.isEmpty() ? QStringLiteral("gridsmith") : told.last().mid(8);
    };
    const struct {
        const char* action;
        std::function<void()> act;
        const char* title;
    } steps[] = {
        {"start-up", [] {}, "gridsmith"},
        {"a cell drawn with no file", [&] { press(board::keys::digit0 + 3); }, "gridsmith"},
        {"saved, though the game could not finish it",
         [&] {
             box.answers = {0};
             save("a.qxm");
         },
         "a.qxm — gridsmith"},
        {"a cell drawn", [&] { press(board::keys::right); }, "*a.qxm — gridsmith"},
        {"undone to the saved board", [&] { undo(); }, "a.qxm — gridsmith"},
        {"redone", [&] { redo(); }, "*a.qxm — gridsmith"},
        {"the border", [&] { runtime.dispatch([&] { work.drawBorder(); }); }, "*a.qxm — gridsmith"},
        {"saved again",
         [&] {
             box.answers = {0};
             save("a.qxm");
         },
         "a.qxm — gridsmith"},
        {"filled", [&] { runtime.dispatch([&] { work.fillClicked(); }); }, "*a.qxm — gridsmith"},
        {"loaded, the changes thrown away",
         [&] {
             box.answers = {1};
             load("b.qxm");
         },
         "b.qxm — gridsmith"},
        {"undone across the load", [&] { undo(); }, "*a.qxm — gridsmith"},
        {"new, the changes thrown away",
         [&] {
             box.answers = {1};
             runtime.dispatch([&] { work.newBoard(); });
         },
         "gridsmith"},
        {"undone across new", [&] { undo(); }, "*a.qxm — gridsmith"},
    };
    for (const auto& step : steps) {
        const qsizetype toldBefore = view.log.filter(QStringLiteral("caption ")).size();
        const QString before = lastTitle();
        step.act();
        EXPECT_EQ(work.title(), QString::fromUtf8(step.title)) << step.action;
        EXPECT_EQ(lastTitle(), QString::fromUtf8(step.title)) << step.action;
        EXPECT_EQ(view.log.filter(QStringLiteral("caption ")).size() - toldBefore,
                  before == lastTitle() ? 0 : 1)
            << step.action;
        EXPECT_EQ(work.title().startsWith(u'*'),
                  !work.documentFile().isEmpty() && work.hasUnsavedChanges())
            << step.action;
    }
}

// The chosen tool is marked on its button from the start, and its picture shows on the cell
// under the pointer until the pointer leaves the board or a stroke paints the cell.
TEST_F(WorkTest, TheToolIsShownOnItsButtonAndUnderThePointer) {
    work.state.board(0, 0) = board::wall;
    const struct {
        const char* step;
        std::function<void()> act;
        int chosen;
        const char* preview;
    } steps[] = {
        {"the start", [] {}, board::floor, ""},
        {"the pointer comes",
         [&] {
             work.pointTo(std::pair{3, 4});
         },
         board::floor, "2 on 3,4"},
        {"a tool button", [&] { work.chooseTool(board::food); }, board::food, "3 on 3,4"},
        {"a tool's key", [&] { work.keyDown(board::keys::digit0 + 5); }, 5, "5 on 3,4"},
        {"the pointer moves",
         [&] {
             work.pointTo(std::pair{19, 0});
         },
         5, "5 on 19,0"},
        {"a press", [&] { work.pressCell(19, 0); }, 5, ""},
        {"a drag",
         [&] {
             work.dragTo({17, 2}, true);
             work.pointTo(std::pair{17, 2});
         },
         5, ""},
        {"the release", [&] { work.release(); }, 5, "5 on 17,2"},
        {"the right button", [&] { work.pickTool(0, 0); }, board::wall, "1 on 17,2"},
        {"the pointer leaves", [&] { work.pointTo(std::nullopt); }, board::wall, ""},
        {"a drag that leaves",
         [&] {
             work.pointTo(std::pair{1, 1});
             work.pressCell(1, 1);
             work.dragTo({0, 1}, false);
             work.pointTo(std::nullopt);
             work.release();
         },
         board::wall, ""},
        {"`new`, its changes not saved",
         [&] {
             box.answers = {1};
             work.newBoard();
         },
         board::non, ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        runtime.dispatch(step.act);
        EXPECT_EQ(view.chosenTool, step.chosen);
        EXPECT_EQ(view.preview, QString::fromUtf8(step.preview));
    }
}

// A fill and a spray leave no floor where they reach, whatever wrote it there: each floor cell
// becomes an empty one, and its cell is erased; cells outside keep their floor.
TEST_F(WorkTest, AFillAndASprayLeaveNoFloorWhereTheyReach) {
    const struct {
        const char* name;
        std::function<void()> act;
        bool wholeBoard;  // a spray shows the whole board again, a fill only its rectangle
    } cases[] = {
        {"a fill with the floor's code",
         [&] {
             work.state.memoryX = 0;
             work.state.memoryY = 0;
             work.state.cursorX = 2;
             work.state.cursorY = 1;
             work.typeFillCode(QStringLiteral("2"));
             work.fillArea();
         },
         false},
        {"a spray of the floor over floor already there",
         [&] {
             work.sprayBoard({"5", "0", "0", "2", "1", "2"});
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        work.state.board.fill(board::floor);
        view.log.clear();
        runtime.dispatch(c.act);
        clock.advance(1);
        EXPECT_EQ(work.state.board(1, 1), board::non);
        EXPECT_TRUE(view.log.contains(QStringLiteral("erase 1,1")));
        EXPECT_EQ(work.state.board(2, 1), board::non);
        EXPECT_EQ(work.state.board(3, 3), c.wholeBoard ? board::non : board::floor);
    }
}

// A spray takes at most a million tacts: the million is sprayed, one more is refused whole.
TEST_F(WorkTest, ASprayTakesAtMostAMillionTacts) {
    const struct {
        const char* tacts;
        bool sprayed;
    } cases[] = {{"1000000", true}, {"1000001", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tacts);
        box.answers = {1};  // the sprayed walls are not kept
        runtime.dispatch([&] { work.newBoard(); });
        box.texts.clear();
        runtime.dispatch([&] { work.sprayBoard({c.tacts, "0", "0", "3", "3", "1"}); });
        clock.advance(1);
        EXPECT_EQ(box.texts.isEmpty(), c.sprayed) << box.texts.join(u' ').toStdString();
        bool walled = false;
        for (int x = 0; x <= 3; ++x) {
            for (int y = 0; y <= 3; ++y) {
                walled = walled || work.state.board(x, y) == board::wall;
            }
        }
        EXPECT_EQ(walled, c.sprayed);
    }
}

// «играть» hands the game the board as it stands, unsaved changes and all, as a save would
// write it, named after its file; the board, its file, its history and its title stay as they
// were. An unplayable board is played only when the user says so, and while a trial runs the
// running game comes to the front instead, with no question.
TEST_F(WorkTest, TryingTheBoardInTheGame) {
    const auto tryIt = [&] { runtime.dispatch([&] { work.tryInGame(); }); };
    const auto mapFileOf = [](const board::Board& cells, const char* monsters, const char* food) {
        return board::mapBytes(cells, monsters, food);
    };
    // A board with no file, that the game cannot finish: asked first, and Enter goes back.
    press(board::keys::digit0 + 1);
    press(board::keys::right);
    box.answers = {1};
    tryIt();
    ASSERT_EQ(box.questions.size(), 1);
    EXPECT_TRUE(box.questions[0].startsWith(u"В игре эту карту не пройти:\n• "));
    EXPECT_TRUE(box.questions[0].endsWith(u"Играть в неё всё равно? [Играть всё равно|Вернуться]"));
    EXPECT_EQ(box.enterChoices, QList<int>{1});
    EXPECT_TRUE(trial.started.empty());
    box.answers = {0};
    tryIt();
    ASSERT_EQ(trial.started.size(), 1);
    EXPECT_EQ(trial.started[0].first, mapFileOf(work.state.board, "0", "0"));
    EXPECT_EQ(trial.started[0].second, QStringLiteral("карта.qxm"));

    // While it runs: the game to the front, nothing asked, nothing started.
    box.questions.clear();
    tryIt();
    EXPECT_EQ(trial.broughtToFront, 1);
    EXPECT_TRUE(box.questions.isEmpty());
    EXPECT_EQ(trial.started.size(), 1);

    // A board from a file, changed since: the changes are played, under the file's name, and
    // the board stays unsaved, its history and title as they were.
    trial.ended = true;
    writeMap("мой 3.qxm", kPlayable);
    box.answers = {1};  // the walls are not kept
    load("мой 3.qxm");
    press(board::keys::down);
    press(board::keys::digit0 + 3);  // food below the floor beside the start
    const board::Board changed = work.state.board;
    const std::size_t undoSteps = work.history().undoSteps();
    const std::size_t redoSteps = work.history().redoSteps();
    const QString title = work.title();
    box.questions.clear();
    tryIt();
    EXPECT_TRUE(box.questions.isEmpty());
    ASSERT_EQ(trial.started.size(), 2);
    EXPECT_EQ(trial.started[1].first, mapFileOf(changed, "0", "2"));
    EXPECT_EQ(trial.started[1].second, QStringLiteral("мой 3.qxm"));
    EXPECT_EQ(work.state.board, changed);
    EXPECT_TRUE(work.hasUnsavedChanges());
    EXPECT_EQ(work.history().undoSteps(), undoSteps);
    EXPECT_EQ(work.history().redoSteps(), redoSteps);
    EXPECT_EQ(work.title(), title);
    EXPECT_NE(fileBoard("мой 3.qxm"), changed);
}

}  // namespace

namespace {

// Saving under the name of another file that exists asks before replacing it, Enter keeping
// it; the board's own file, a new name and a folder's name ask nothing.
TEST_F(WorkTest, SavingOverAnotherFileAsksBeforeReplacingIt) {
    const QString replace = QStringLiteral("Файл «%1» уже есть. Заменить его? [Заменить|Отмена]");
    writeMap("mine.qxm", kPlayable);
    writeMap("other.qxm", kOther);
    QDir(folder.path()).mkdir(QStringLiteral("maps"));
    load("mine.qxm");
    const board::Board mine = work.state.board;
    const struct {
        const char* name;
        int answer;
        bool asked;
        bool written;
    } saves[] = {
        {"mine.qxm", 0, false, true}, {"new.qxm", 0, false, true}, {"other.qxm", 1, true, false},
        {"other.qxm", 0, true, true}, {"maps", 0, false, false},
    };
    for (const auto& c : saves) {
        SCOPED_TRACE(std::string(c.name) + ", answer " + std::to_string(c.answer));
        box.questions.clear();
        box.answers = {c.answer};
        const bool existed = QFileInfo(folder.file(QString::fromUtf8(c.name))).isFile();
        const board::Board before = existed ? fileBoard(c.name) : board::Board{};
        save(c.name);
        const QStringList asked =
            c.asked ? QStringList{replace.arg(folder.file(QString::fromUtf8(c.name)))}
                    : QStringList{};
        EXPECT_EQ(box.questions, asked);
        if (c.asked) {
            EXPECT_EQ(box.enterChoices.last(), 1);  // Enter keeps the file
        }
        if (QFileInfo(folder.file(QString::fromUtf8(c.name))).isFile()) {
            EXPECT_EQ(fileBoard(c.name), c.written ? mine : before);
        }
        // Replaced or not, the board is the one being edited; saved, it has its new file.
        EXPECT_EQ(work.state.board, mine);
        if (c.written) {
            EXPECT_EQ(work.documentFile(), folder.file(QString::fromUtf8(c.name)));
        }
    }
}

// Ctrl+S saves into the board's own file with the checks of every save, or shows the chooser
// when the board has none.
TEST_F(WorkTest, SavingIntoTheOwnFileOrNamingOne) {
    press(board::keys::digit0 + 1);
    runtime.dispatch([&] { work.saveToOwnFile(); });
    EXPECT_EQ(view.log.filter(QStringLiteral("chooser shown")).size(), 1);
    EXPECT_TRUE(box.texts.isEmpty());
    writeMap("mine.qxm", kPlayable);
    box.answers = {1};  // the walls are not kept
    load("mine.qxm");
    press(board::keys::digit0 + 2);  // the start, under the cursor, made floor: unplayable
    box.questions.clear();
    box.answers = {0};  // saved all the same
    runtime.dispatch([&] { work.saveToOwnFile(); });
    ASSERT_EQ(box.questions.size(), 1);
    EXPECT_TRUE(box.questions[0].startsWith(u"В игре эту карту не пройти"));
    EXPECT_EQ(fileBoard("mine.qxm"), work.state.board);
    EXPECT_FALSE(work.hasUnsavedChanges());
    EXPECT_EQ(box.texts.last(), QStringLiteral("Усё сохранено ;-)"));
}

// At the close question «Сохранить» for a board with no file shows the chooser, and the
// window closes once the save made there is done. A save given up, a chooser closed, or any
// other action first keeps the window open.
TEST_F(WorkTest, ACloseWaitsOnTheSaveTheChooserNames) {
    writeMap("taken.qxm", kOther);
    const struct {
        const char* name;
        std::function<void()> between;
        const char* saveAs;
        std::deque<int> answers;  // to the questions of the save
        bool closes;
    } cases[] = {
        {"saved", [] {}, "a.qxm", {0}, true},
        {"the unplayable board not saved", [] {}, "b.qxm", {1}, false},
        {"another file kept", [] {}, "taken.qxm", {1}, false},
        {"another file replaced", [] {}, "taken.qxm", {0, 0}, true},
        {"the chooser closed first", [&] { work.chooserClosed(); }, "c.qxm", {0}, false},
        {"a key on the board first", [&] { press(board::keys::left); }, "d.qxm", {0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box.answers = {1};
        runtime.dispatch([&] { work.newBoard(); });
        press(board::keys::digit0 + 1);
        press(board::keys::right);  // walls: unsaved, and the game cannot finish the board
        view.log.clear();
        box.answers = {0};  // «Сохранить»
        bool mayClose = true;
        runtime.dispatch([&] { mayClose = work.mayClose(); });
        EXPECT_FALSE(mayClose);
        EXPECT_TRUE(view.log.contains("chooser shown"));
        runtime.dispatch(c.between);
        box.answers = c.answers;
        save(c.saveAs);
        EXPECT_EQ(view.log.contains("window closed"), c.closes);
    }
}

}  // namespace

namespace {

// A map named on the command line is the editor's document from the start: its board, its
// file in the title, its folder the chooser's, and nothing before it to undo. One that cannot
// be read gets the load's message, and the empty board stays.
TEST_F(WorkTest, AMapFromTheCommandLineIsTheDocumentFromTheStart) {
    testing_support::TempFolder mine;
    board::writeMap(mine.file(QStringLiteral("мой уровень.qxm")),
                    testing_support::boardFrom(kPlayable), "0", "1");
    mine.write(QStringLiteral("short.qxm"), " 1 \r\n");
    runtime.dispatch([&] { work.openFile(mine.file(QStringLiteral("short.qxm"))); });
    ASSERT_EQ(box.texts.size(), 1);
    EXPECT_TRUE(box.texts[0].startsWith(u"Карта не загружена."));
    EXPECT_EQ(work.state.board, board::Board{});
    EXPECT_EQ(work.title(), QStringLiteral("gridsmith"));
    runtime.dispatch([&] { work.openFile(mine.file(QStringLiteral("мой уровень.qxm"))); });
    EXPECT_EQ(box.texts.size(), 1);
    EXPECT_EQ(work.state.board, testing_support::boardFrom(kPlayable));
    EXPECT_EQ(work.documentFile(), mine.file(QStringLiteral("мой уровень.qxm")));
    EXPECT_EQ(work.title(), QStringLiteral("мой уровень.qxm — gridsmith"));
    EXPECT_EQ(work.dataFolder(), mine.path());
    EXPECT_EQ(work.history().undoSteps(), 0u);
    EXPECT_FALSE(work.hasUnsavedChanges());
    undo();
    EXPECT_EQ(work.state.board, testing_support::boardFrom(kPlayable));
}

}  // namespace

namespace {

// Clearing the inside empties every cell from the second row and column to the nineteenth,
// and leaves the edge of the playfield, and what lies beyond it, as they were.
TEST_F(WorkTest, ClearingTheInsideEmptiesEveryInnerCellAndKeepsTheEdge) {
    for (int x = 0; x < board::Board::Size; ++x) {
        for (int y = 0; y < board::Board::Size; ++y) {
            work.state.board(x, y) = board::food;
        }
    }
    runtime.dispatch([&] { work.clearBoardInside(); });
    clock.advance(1);
    for (int x = 0; x < board::Board::Size; ++x) {
        for (int y = 0; y < board::Board::Size; ++y) {
            const bool inside = x >= 1 && x <= 18 && y >= 1 && y <= 18;
            EXPECT_EQ(work.state.board(x, y), inside ? board::non : board::food)
                << "cell " << x << ", " << y;
        }
    }
}

}  // namespace
