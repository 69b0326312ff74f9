// What keeps a designer's work: undo and redo, the question before unsaved changes are lost,
// the chooser's file list that keeps up, and the check that the game could finish a map.
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <functional>

#include "EditorFixture.h"
#include "Keyboard.h"
#include "board/core/MapFile.h"
#include "board/core/Playability.h"
#include "board/gui/Painter.h"
#include "board/gui/ScaledView.h"

namespace {

using namespace editor_testing;

// A board from its first rows, each cut short where the rest is empty ('.').
board::Board sketch(std::initializer_list<const char*> rows) {
    std::vector<std::string> lines;
    for (const char* row : rows) {
        lines.emplace_back(row);
        lines.back().resize(20, '.');
    }
    lines.resize(20, std::string(20, '.'));
    std::vector<const char*> pointers;
    for (const std::string& line : lines) {
        pointers.push_back(line.c_str());
    }
    return testing_support::boardFrom({pointers[0],  pointers[1],  pointers[2],  pointers[3],
                                       pointers[4],  pointers[5],  pointers[6],  pointers[7],
                                       pointers[8],  pointers[9],  pointers[10], pointers[11],
                                       pointers[12], pointers[13], pointers[14], pointers[15],
                                       pointers[16], pointers[17], pointers[18], pointers[19]});
}

struct WorkKeptTest : EditorTest {
    WorkKeptTest() {
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->Picture1->setFocus();
    }
    // A key typed through the window as a person types it, held past its cursor step; the
    // modifiers pressed and held before it.
    void type(Qt::Key key, std::initializer_list<Qt::Key> modifiers = {}) {
        keyboard.type(key, modifiers);
    }
    testing_support::Keyboard keyboard{[this] { return form->windowHandle(); },
                                       [this](int ms) { h.clock.advance(ms); }};
    void undo() { type(Qt::Key_Z, {Qt::Key_Control}); }
    // The board is `shown`, its picture is the board's own, drawn afresh with the cursor frame
    // on top, and the counts are its counts.
    void expectShowing(const board::Board& shown) {
        EXPECT_EQ(state().board, shown);
        board::Canvas fresh;
        int food = 0, monsters = 0;
        for (int x = 0; x <= 20; ++x) {
            for (int y = 0; y <= 20; ++y) {
                board::paintCell(fresh, shown, x, y, board::PaintMode::overlay);
                food += x < 20 && y < 20 && shown(x, y) == board::food;
                monsters += x < 20 && y < 20 && shown(x, y) == board::monster;
            }
        }
        board::drawCursorFrame(fresh, state().cursorX, state().cursorY);
        EXPECT_EQ(form->Picture1->canvas().image(), fresh.image());
        EXPECT_EQ(form->Text1->text(), QString::number(food));
        EXPECT_EQ(form->Text2->text(), QString::number(monsters));
    }
    void redo() { type(Qt::Key_Z, {Qt::Key_Control, Qt::Key_Shift}); }
    void useName(const QString& name) { form->form2().Text1->setText(name); }
    void clickLater(QPushButton* button) {
        h.runtime.dispatch([&] { QTest::mouseClick(button, Qt::LeftButton); });
        h.clock.advance(1);
    }
    void save() { clickLater(form->form2().Command1); }
    void load() { clickLater(form->form2().Command2); }
    // A small level the game can finish.
    void drawPlayable() {
        drawBoard({"####################", "#S.o..............R#", "#..................#",
                   "#....M.............#", "#..................#", "#..................#",
                   "#..................#", "#..................#", "#..................#",
                   "#..................#", "#..................#", "#..................#",
                   "#..................#", "#..................#", "#..................#",
                   "#..................#", "#..................#", "#..................#",
                   "#..................#", "####################"});
    }
};

// Every kind of change is one step: undo gives back exactly what was seen before it, and
// redo what was seen after it.
TEST_F(WorkKeptTest, UndoAndRedoTakeBackEachKindOfChange) {
    type(Qt::Key_1);  // walls
    type(Qt::Key_Right);
    type(Qt::Key_Right);
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a cursor write", [&] { type(Qt::Key_Down); }},
        {"a fill",
         [&] {
             form->cem->setText(QStringLiteral("3"));
             state().memoryX = 5;
             state().memoryY = 5;
             click(form->Command10);
         }},
        {"the border", [&] { click(form->Command9); }},
        {"a spray",
         [&] {
             form->sprayWindow().Text6->setText(QStringLiteral("40"));
             form->sprayWindow().Text1->setText(QStringLiteral("5"));
             clickLater(form->sprayWindow().Command1);
         }},
        {"the interior clearing", [&] { clickLater(form->sprayWindow().Command2); }},
        {"a tool button",
         [&] {
             click(form->Command3);
             h.clock.advance(100);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        form->Picture1->setFocus();
        const board::Board before = state().board;
        c.change();
        const board::Board after = state().board;
        ASSERT_NE(after, before);
        undo();
        expectShowing(before);
        redo();
        expectShowing(after);
    }
    // Ctrl+Y redoes too, and Ctrl with Z or Y starts no cursor step.
    const QPoint cursor(state().cursorX, state().cursorY);
    undo();
    const board::Board undone = state().board;
    type(Qt::Key_Y, {Qt::Key_Control});
    EXPECT_NE(state().board, undone);
    EXPECT_EQ(QPoint(state().cursorX, state().cursorY), cursor);
    EXPECT_EQ(form->Label4->text(), QString::number(cursor.x()));
}

// Changes one after another, with nothing in between: each undo takes back one of them.
TEST_F(WorkKeptTest, EachUndoTakesBackOneChangeOfASeries) {
    std::vector<board::Board> boards{state().board};
    type(Qt::Key_1);
    boards.push_back(state().board);
    type(Qt::Key_Right);
    boards.push_back(state().board);
    form->cem->setText(QStringLiteral("3"));
    state().memoryX = 4;
    state().memoryY = 4;
    click(form->Command10);
    boards.push_back(state().board);
    click(form->Command9);
    boards.push_back(state().board);
    form->sprayWindow().Text6->setText(QStringLiteral("40"));
    form->sprayWindow().Text1->setText(QStringLiteral("5"));
    clickLater(form->sprayWindow().Command1);
    boards.push_back(state().board);
    clickLater(form->sprayWindow().Command2);
    boards.push_back(state().board);
    // Undo as a menu would ask for it, with no key in between to close the last step.
    for (std::size_t i = boards.size() - 1; i > 0; --i) {
        SCOPED_TRACE(i);
        h.runtime.dispatch([&] { form->undoKey_Activated(); });
        EXPECT_EQ(state().board, boards[i - 1]);
    }
    for (std::size_t i = 1; i < boards.size(); ++i) {
        SCOPED_TRACE(i);
        h.runtime.dispatch([&] { form->redoKey_Activated(); });
        EXPECT_EQ(state().board, boards[i]);
    }
    // A change straight after an undo drops what could be redone.
    h.runtime.dispatch([&] { form->undoKey_Activated(); });
    state().board(9, 9) = board::bonus;
    h.runtime.dispatch([&] { form->redoKey_Activated(); });
    EXPECT_EQ(state().board(9, 9), board::bonus);
    h.runtime.dispatch([&] { form->undoKey_Activated(); });
    EXPECT_EQ(state().board, boards[boards.size() - 2]);
}

// A tool button's step writes the tool a moment after the click: an undo in that moment
// takes back the last change seen, and the step writes nothing over what it gives back.
TEST_F(WorkKeptTest, AnUndoBeforeAToolsStepLeavesTheBoardItGivesBack) {
    type(Qt::Key_1);
    const board::Board before = state().board;
    type(Qt::Key_Right);
    ASSERT_NE(state().board, before);
    click(form->Command3);  // food, written at the cursor by the step 100 ms on
    h.runtime.dispatch([&] { form->undoKey_Activated(); });
    h.clock.advance(500);
    expectShowing(before);
}

TEST_F(WorkKeptTest, NewAndLoadAreUndoneAndStartTheHistoryAfresh) {
    type(Qt::Key_1);
    type(Qt::Key_Right);
    type(Qt::Key_Right);
    const board::Board drawn = state().board;
    h.messages.answers = {1};  // discard
    h.runtime.dispatch([&] { form->new_Click(); });
    EXPECT_EQ(state().board, board::Board{});
    EXPECT_EQ(form->history().undoSteps(), 1u);
    undo();
    EXPECT_EQ(state().board, drawn);
    undo();  // nothing before `new` is kept
    EXPECT_EQ(state().board, drawn);

    folder.write("other.qxm", board::mapBytes(sketch({"S..................o"}), "0", "1"));
    useName(QStringLiteral("other.qxm"));
    h.messages.answers = {1};
    load();
    EXPECT_EQ(state().board(0, 0), board::start);
    EXPECT_EQ(form->Text1->text(), QStringLiteral("1"));
    EXPECT_EQ(form->history().undoSteps(), 1u);
    undo();
    EXPECT_EQ(state().board, drawn);
    EXPECT_EQ(form->Text1->text(), QStringLiteral("0"));
    redo();
    EXPECT_EQ(state().board(19, 0), board::food);
}

// Undo and redo work from every window of the editor: right after a load the chooser keeps the
// focus, and Ctrl+Z there undoes the load, Ctrl+Y brings it back.
TEST_F(WorkKeptTest, UndoAndRedoWorkWhileTheChooserHasTheFocus) {
    form->show();
    type(Qt::Key_1);
    type(Qt::Key_Right);
    const board::Board drawn = state().board;
    folder.write("other.qxm", board::mapBytes(sketch({"S..................o"}), "0", "1"));
    form->form2().show();
    form->form2().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form->form2()));
    useName(QStringLiteral("other.qxm"));
    h.messages.answers = {1};
    load();
    ASSERT_EQ(state().board(0, 0), board::start);
    form->form2().File1->setFocus();
    testing_support::Keyboard there([this] { return form->form2().windowHandle(); },
                                    [this](int ms) { h.clock.advance(ms); });
    there.type(Qt::Key_Z, {Qt::Key_Control});
    EXPECT_EQ(state().board, drawn);
    there.type(Qt::Key_Y, {Qt::Key_Control});
    EXPECT_EQ(state().board(0, 0), board::start);
}

// The title undo and redo leave names the board's file, marked while the board differs from
// it: the window's title as the window system gets it.
TEST_F(WorkKeptTest, UndoAndRedoKeepTheTitleNamingTheFile) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("gridsmith"));
    type(Qt::Key_1);
    type(Qt::Key_Right);
    useName(QStringLiteral("mine.qxm"));
    h.messages.answers = {0};  // save it though it cannot be played
    save();
    ASSERT_EQ(form->windowTitle(), QStringLiteral("mine.qxm — gridsmith"));
    type(Qt::Key_2);
    type(Qt::Key_Down);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("*mine.qxm — gridsmith"));
    undo();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("mine.qxm — gridsmith"));
    undo();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("*mine.qxm — gridsmith"));
    redo();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("mine.qxm — gridsmith"));
    EXPECT_EQ(form->windowHandle()->title(), form->windowTitle());
}

TEST_F(WorkKeptTest, TheHistoryHoldsAThousandSteps) {
    type(Qt::Key_3);
    for (int i = 0; i < 1001; ++i) {
        type(i % 2 == 0 ? Qt::Key_Right : Qt::Key_Left);
        type(i % 2 == 0 ? Qt::Key_1 : Qt::Key_3);
    }
    EXPECT_EQ(form->history().undoSteps(), 1000u);
}

// The question's three answers, for new, load and the window's close.
TEST_F(WorkKeptTest, UnsavedChangesAreAskedAboutBeforeTheyAreLost) {
    enum Answer { saveThem = 0, discard = 1, cancel = 2 };
    const struct {
        const char* action;
        std::function<void()> run;
        std::function<bool()> wentAhead;
    } actions[] = {
        {"new", [&] { h.runtime.dispatch([&] { form->new_Click(); }); },
         [&] { return state().board == board::Board{}; }},
        {"load",
         [&] {
             useName(QStringLiteral("empty.qxm"));
             load();
         },
         [&] { return state().board == board::Board{}; }},
        {"close", [&] { form->close(); }, [&] { return h.runtime.ended(); }},
    };
    folder.write("empty.qxm", board::mapBytes(board::Board{}, "0", "0"));
    for (const auto& a : actions) {
        for (const Answer answer : {cancel, saveThem, discard}) {
            SCOPED_TRACE(std::string(a.action) + ", answer " + std::to_string(answer));
            drawPlayable();
            useName(QStringLiteral("mine.qxm"));
            h.messages.answers = {0};
            save();                             // the file the answer «save» writes to
            state().board(5, 5) = board::food;  // a change not yet saved
            const board::Board changed = state().board;
            h.messages.questions.clear();
            h.messages.answers = {answer};
            a.run();
            ASSERT_EQ(h.messages.questions.size(), 1);
            EXPECT_TRUE(h.messages.questions[0].startsWith(
                u"Сохранить изменения? [Сохранить|Не сохранять|Отмена]"));
            EXPECT_EQ(a.wentAhead(), answer != cancel);
            board::Board inFile;
            board::readMap(folder.file(QStringLiteral("mine.qxm")), inFile);
            EXPECT_EQ(inFile(5, 5) == board::food, answer == saveThem);
            if (answer == cancel) {
                EXPECT_EQ(state().board, changed);
                EXPECT_FALSE(h.runtime.ended());
            }
            if (h.runtime.ended()) {
                return;  // the close went ahead: the last row
            }
        }
    }
}

TEST_F(WorkKeptTest, WithNothingUnsavedNothingIsAsked) {
    drawPlayable();
    useName(QStringLiteral("mine.qxm"));
    save();
    h.runtime.dispatch([&] { form->new_Click(); });
    h.runtime.dispatch([&] { form->new_Click(); });
    form->close();
    EXPECT_TRUE(h.messages.questions.isEmpty());
    EXPECT_EQ(h.programEnd.codes, std::vector<int>{0});
}

// «Сохранить» at the close question, with no file saved yet, opens the chooser for a name and
// loses nothing; the window closes once the save made there is done, and a save given up
// there keeps it open.
TEST_F(WorkKeptTest, SavingAnUnnamedBoardAtTheCloseNamesItAndThenCloses) {
    folder.write("taken.qxm", "someone else's");
    const auto askToClose = [&] {
        h.messages.answers = {0};  // «Сохранить»
        form->close();
        EXPECT_FALSE(h.runtime.ended());
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->form2().isVisible());
    };
    type(Qt::Key_1);
    type(Qt::Key_Right);
    const board::Board drawn = state().board;
    askToClose();
    EXPECT_EQ(state().board, drawn);
    // The replace question answered «Отмена»: the window stays, the other file is kept.
    useName(QStringLiteral("taken.qxm"));
    h.messages.answers = {1};
    save();
    EXPECT_FALSE(h.runtime.ended());
    EXPECT_EQ(folder.read("taken.qxm"), "someone else's");
    // The chooser closed, then a save from a chooser opened again: the window stays.
    askToClose();
    form->form2().close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    h.runtime.dispatch([&] { form->file_Click(); });
    useName(QStringLiteral("walls.qxm"));
    h.messages.answers = {0};  // the game could not finish it: saved all the same
    save();
    EXPECT_FALSE(h.runtime.ended());
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("walls.qxm"))));
    // A new board, drawn, and the close question's «Сохранить» then the save: it closes.
    type(Qt::Key_N, {Qt::Key_Control});
    type(Qt::Key_1);
    type(Qt::Key_Down);
    askToClose();
    useName(QStringLiteral("last.qxm"));
    h.messages.answers = {0};
    save();
    EXPECT_TRUE(h.runtime.ended());
    board::Board inFile;
    board::readMap(folder.file(QStringLiteral("last.qxm")), inFile);
    EXPECT_EQ(inFile(0, 1), board::wall);
}

// The shortcuts every editor has: Ctrl+S into the board's own file (the chooser when it has
// none), Ctrl+O the chooser with the keys in its file list, Ctrl+N «new»; F10 and Alt with the
// underlined letters reach the menus from the keyboard, and the keys come back to the board.
TEST_F(WorkKeptTest, TheUsualShortcutsAndTheMenusFromTheKeyboard) {
    type(Qt::Key_1);
    type(Qt::Key_S, {Qt::Key_Control});
    ASSERT_TRUE(form->form2().isVisible());
    EXPECT_TRUE(h.messages.texts.isEmpty());
    useName(QStringLiteral("mine.qxm"));
    h.messages.answers = {0};
    save();
    form->form2().close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form->activateWindow();
    form->Picture1->setFocus();
    type(Qt::Key_Right);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("*mine.qxm — gridsmith"));
    h.messages.answers = {0};  // the walls cannot be played: saved all the same
    type(Qt::Key_S, {Qt::Key_Control});
    EXPECT_FALSE(form->form2().isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("mine.qxm — gridsmith"));
    board::Board inFile;
    board::readMap(folder.file(QStringLiteral("mine.qxm")), inFile);
    EXPECT_EQ(inFile, state().board);
    type(Qt::Key_O, {Qt::Key_Control});
    ASSERT_TRUE(form->form2().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->form2().File1);
    form->form2().close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form->activateWindow();
    form->Picture1->setFocus();
    type(Qt::Key_N, {Qt::Key_Control});
    EXPECT_EQ(state().board, board::Board{});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("gridsmith"));
    // F10: the first menu highlighted, the arrows along the bar, Return on «spray».
    type(Qt::Key_F10);
    EXPECT_EQ(QApplication::focusWidget(), form->menuBar);
    EXPECT_EQ(form->menuBar->activeAction(), form->file);
    type(Qt::Key_Right);
    type(Qt::Key_Right);
    EXPECT_EQ(form->menuBar->activeAction(), form->spray);
    EXPECT_EQ(state().cursorX, 0);  // the arrows moved along the menus, not the cursor
    type(Qt::Key_Return);
    EXPECT_TRUE(form->sprayWindow().isVisible());
    form->sprayWindow().close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form->activateWindow();
    form->Picture1->setFocus();
    // F10 then Esc, and F10 twice: the keys back on the board.
    for (Qt::Key leave : {Qt::Key_Escape, Qt::Key_F10}) {
        type(Qt::Key_F10);
        type(leave);
        EXPECT_EQ(QApplication::focusWidget(), form->Picture1);
        EXPECT_EQ(form->menuBar->activeAction(), nullptr);
    }
    // Alt with an underlined letter.
    type(Qt::Key_F, {Qt::Key_Alt});
    EXPECT_TRUE(form->form2().isVisible());
    EXPECT_EQ(state().board, board::Board{});  // no F written to the board
}

// A map saved shows at once in the file list, and the list is read again each time the
// chooser is shown; Esc closes the chooser as its close box does.
TEST_F(WorkKeptTest, TheChoosersListKeepsUpAndEscClosesIt) {
    h.runtime.dispatch([&] { form->file_Click(); });
    QPointer<editor::Form2> chooser = &form->form2();
    EXPECT_FALSE(chooser->File1->names().contains(u"new.qxm"));
    drawPlayable();
    useName(QStringLiteral("new.qxm"));
    save();
    EXPECT_TRUE(chooser->File1->names().contains(u"new.qxm"));
    chooser->hide();
    folder.write("dropped in.qxm", board::mapBytes(board::Board{}, "0", "0"));
    h.runtime.dispatch([&] { form->file_Click(); });
    EXPECT_TRUE(chooser->File1->names().contains(u"dropped in.qxm"));
    QTest::keyClick(chooser->windowHandle(), Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chooser.isNull());                     // discarded, as by its close box
    EXPECT_EQ(form->form2().chosenName(), QString());  // made anew, as after its close box
}

// The check before a save, in the game's terms, on a table of boards.
TEST(Playability, TheCheckNamesEveryProblemOfABoard) {
    const struct {
        const char* what;
        std::initializer_list<const char*> rows;
        QStringList problems;
    } cases[] = {
        {"a good board", {"S.o.M..R"}, {}},
        {"no start", {"..o"}, {QStringLiteral("нет клетки старта (4)")}},
        {"two starts",
         {"S.o", "..S"},
         {QStringLiteral("клеток старта 2, а нужна одна: игрок встанет на последнюю, (2, 1)")}},
        {"no food", {"S.."}, {QStringLiteral("нет еды (3): уровень кончится на первом шаге")}},
        {"food and a bonus walled off",
         {"S#o", "##B", "o"},
         {QStringLiteral("до еды не дойти от старта: клеток: 2, первая (0, 2)"),
          QStringLiteral("до бонуса не дойти от старта: клетка (2, 1)")}},
        {"monsters without a cage",
         {"S.o.M"},
         {QStringLiteral("есть монстры (5), но нет клетки возрождения (6)")}},
        {"food in the four corners, the start in the middle",
         {"o..................o", "", "", "", "", "", "", "", "", "",
          ".........S",           "", "", "", "", "", "", "", "", "o..................B"},
         {}},
        {"the way round a wall", {"S#o", ".#"}, {}},
        {"monsters three steps from the start, and four",
         {"S..M.", "....M", "M..R", "o"},
         {QStringLiteral("монстр (5) не дальше 3 шагов от старта, игрока поймают сразу: клеток: "
                         "2, первая (0, 2)")}},
        {"a monster beside the start but round a wall", {"S#M", ".#.", "...o", "R"}, {}},
        {"no way round through the spare column and row",
         {"",
          "...................#",
          "..................#o",
          "...................#",
          "",
          "",
          "",
          "",
          "",
          "",
          "",
          "",
          "",
          "",
          "",
          "",
          "",
          "",
          "..#",
          "S#o#"},
         {QStringLiteral("до еды не дойти от старта: клеток: 2, первая (2, 19)")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what);
        EXPECT_EQ(board::playabilityProblems(sketch(c.rows)), c.problems) << c.what;
    }
}

// The spare column and row beyond the playfield are no part of the level.
TEST(Playability, CellsBeyondThePlayfieldCountForNothing) {
    board::Board b = sketch({"S"});
    for (int i = 0; i < board::Board::Size; ++i) {
        b(20, i) = board::food;
        b(i, 20) = board::monster;
    }
    EXPECT_EQ(board::playabilityProblems(b),
              QStringList{QStringLiteral("нет еды (3): уровень кончится на первом шаге")});
}

// A board the game could not finish is saved only when the user says so.
TEST_F(WorkKeptTest, AnUnplayableBoardIsSavedOnlyWhenTheUserSaysSo) {
    state().board =
        sketch({"####################", "#..o..............R#", "####################"});
    useName(QStringLiteral("draft.qxm"));
    h.messages.answers = {1};  // go back
    save();
    ASSERT_EQ(h.messages.questions.size(), 1);
    EXPECT_EQ(h.messages.questions[0],
              QStringLiteral("В игре эту карту не пройти:\n• нет клетки старта (4)\n\nСохранить "
                             "её всё равно? [Сохранить всё равно|Вернуться]"));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("draft.qxm"))));
    EXPECT_TRUE(h.messages.texts.isEmpty());
    h.messages.answers = {0};  // save anyway
    save();
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("draft.qxm"))));
    EXPECT_EQ(h.messages.texts, QStringList{QStringLiteral("Усё сохранено ;-)")});
}

}  // namespace

namespace {

// Ctrl held down as a person holds it, with ten Z pressed under it, undoes ten steps; ten Y
// under it redoes them.
TEST_F(WorkKeptTest, TenUndosAndRedosUnderOneHeldCtrl) {
    type(Qt::Key_1);  // walls
    std::vector<board::Board> boards{state().board};
    for (int i = 0; i < 10; ++i) {
        type(i < 5 ? Qt::Key_Right : Qt::Key_Down);
        boards.push_back(state().board);
    }
    ASSERT_NE(boards.front(), boards.back());
    keyboard.holdDown(Qt::Key_Control);
    for (int i = 9; i >= 0; --i) {
        keyboard.type(Qt::Key_Z);
        EXPECT_EQ(state().board, boards[static_cast<std::size_t>(i)]) << "undo " << 10 - i;
    }
    keyboard.letGo(Qt::Key_Control);
    keyboard.holdDown(Qt::Key_Control);
    for (int i = 1; i <= 10; ++i) {
        keyboard.type(Qt::Key_Y);
        EXPECT_EQ(state().board, boards[static_cast<std::size_t>(i)]) << "redo " << i;
    }
    keyboard.letGo(Qt::Key_Control);
    expectShowing(boards.back());
}

// Ctrl, Alt, AltGr and Meta held alone write nothing, and what undo took back can still be
// redone; Shift alone is a key like the others, and its cursor step writes the tool.
TEST_F(WorkKeptTest, AModifierHeldAloneWritesNothingButShift) {
    type(Qt::Key_1);  // walls
    type(Qt::Key_Right);
    const struct {
        Qt::Key key;
        bool writes;
    } cases[] = {{Qt::Key_Control, false},
                 {Qt::Key_Alt, false},
                 {Qt::Key_AltGr, false},
                 {Qt::Key_Meta, false},
                 {Qt::Key_Shift, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        form->Picture1->setFocus();
        type(Qt::Key_Right);
        const board::Board written = state().board;
        undo();
        const board::Board before = state().board;
        ASSERT_NE(before, written);
        keyboard.type(c.key, {}, 300);
        EXPECT_EQ(state().board != before, c.writes);
        if (!c.writes) {
            EXPECT_EQ(form->history().redoSteps(), 1u);
            redo();
            EXPECT_EQ(state().board, written);
        }
    }
}

// The file a board is saved to follows undo: undoing a load gives back the board with its own
// file, so «new» asks nothing, and the loaded file is never written with a board it did not
// hold. A save from the question is a save like any other: checked, then reported.
TEST_F(WorkKeptTest, AnUndoneLoadKeepsItsFileAndTheBoardKeepsItsOwn) {
    drawPlayable();
    const std::string level = board::mapBytes(state().board, "1", "1");
    folder.write("1.qxm", level);
    h.messages.answers = {1};  // not saved
    h.runtime.dispatch([&] { form->new_Click(); });
    h.runtime.dispatch([&] { QTest::mouseClick(form->Command9, Qt::LeftButton); });  // border
    const board::Board border = state().board;
    useName(QStringLiteral("a.qxm"));
    h.messages.answers = {0};  // saved though the game could not finish it
    save();
    useName(QStringLiteral("1.qxm"));
    load();
    EXPECT_EQ(form->documentFile(), folder.file(QStringLiteral("1.qxm")));
    undo();
    EXPECT_EQ(state().board, border);
    EXPECT_EQ(form->documentFile(), folder.file(QStringLiteral("a.qxm")));
    EXPECT_FALSE(form->hasUnsavedChanges());
    // Redo gives the loaded board back with its file, and undo the border with its own again.
    redo();
    EXPECT_EQ(form->documentFile(), folder.file(QStringLiteral("1.qxm")));
    EXPECT_FALSE(form->hasUnsavedChanges());
    undo();
    EXPECT_EQ(form->documentFile(), folder.file(QStringLiteral("a.qxm")));
    h.messages.questions.clear();
    h.runtime.dispatch([&] { form->new_Click(); });
    EXPECT_TRUE(h.messages.questions.isEmpty());
    EXPECT_EQ(folder.read("1.qxm"), level);
    // Back to the border, changed: «Сохранить» in the question writes it to a.qxm, after the
    // playability check, with the message of a save.
    undo();
    EXPECT_EQ(state().board, border);
    type(Qt::Key_3);  // food, written where the cursor stands
    ASSERT_NE(state().board, border);
    h.messages.questions.clear();
    h.messages.texts.clear();
    h.messages.answers = {0, 1};  // save; then go back from the playability question
    h.runtime.dispatch([&] { form->new_Click(); });
    ASSERT_EQ(h.messages.questions.size(), 2);
    EXPECT_TRUE(h.messages.questions[1].startsWith(u"В игре эту карту не пройти"));
    EXPECT_EQ(h.messages.enterChoices.value(1), 1);  // Enter goes back, as Esc does
    EXPECT_NE(state().board, board::Board{});        // nothing saved, nothing lost
    h.messages.answers = {0, 0};                     // save; save anyway
    h.runtime.dispatch([&] { form->new_Click(); });
    EXPECT_EQ(h.messages.texts, QStringList{QStringLiteral("Усё сохранено ;-)")});
    EXPECT_EQ(folder.read("1.qxm"), level);
    board::Board inA;
    board::readMap(folder.file(QStringLiteral("a.qxm")), inA);
    EXPECT_NE(inA, border);
    EXPECT_EQ(state().board, board::Board{});
}

}  // namespace

namespace {

using editor_testing::EditorTest;

// A title bar's maximise, where the window system offers one, leaves the editor at its size
// with its board and its unsaved changes.
// A maximise fills the screen with the window and keeps its board, unsaved as it was: the
// board is shown scaled to fit below the menu bar, a click there paints the cell under the
// pointer, and the window comes back at its size.
TEST_F(EditorTest, AMaximiseKeepsTheBoardAndShowsItScaledToFit) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    press(digit(1));
    press(kRightKey);
    const board::Board drawn = state().board;
    const QSize size = form->size();
    form->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(form->isMaximized());
    EXPECT_NE(form->size(), size);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(state().board, drawn);
    EXPECT_TRUE(form->hasUnsavedChanges());
    board::ScaledView* view = nullptr;
    for (QWidget* child : form->findChildren<QWidget*>()) {
        // The view has no meta-object of its own: a cast by it would take any widget.
        if (auto* scaled = dynamic_cast<board::ScaledView*>(child); scaled && scaled->isVisible()) {
            view = scaled;
        }
    }
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry().bottom(), form->rect().bottom());
    // Cell (3, 4) of the board, at its place in the scaled picture.
    const QPoint cell = view->viewPoint(QPointF(3 * 25 + 12, 4 * 25 + 12)).toPoint();
    QTest::mouseClick(view, Qt::LeftButton, {}, cell);
    EXPECT_EQ(state().board(3, 4), board::wall);
    form->showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->size() == size; }, 5000));
    EXPECT_FALSE(view->isVisible());
}

// The chooser and the spray window open at their own size centred over the editor, whatever
// its size and place (to within a frame's width: a window not shown yet has none to measure);
// one already open stays where the user put it.
TEST_F(EditorTest, TheChooserAndTheSprayWindowOpenCentredOverTheEditor) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<QWidget&()> window;
    } windows[] = {
        {"chooser", [&] { form->file_Click(); }, [&]() -> QWidget& { return form->form2(); }},
        {"spray", [&] { form->spray_Click(); }, [&]() -> QWidget& { return form->sprayWindow(); }},
    };
    for (const QRect editorAt : {QRect(40, 30, 845, 648), QRect(100, 60, 1690, 1296)}) {
        form->setGeometry(editorAt);
        QApplication::processEvents();
        for (const auto& w : windows) {
            SCOPED_TRACE(w.name);
            h.runtime.dispatch(w.open);
            QWidget& opened = w.window();
            ASSERT_TRUE(opened.isVisible());
            const QSize designed = opened.size();
            EXPECT_LE((opened.frameGeometry().center() - form->frameGeometry().center())
                          .manhattanLength(),
                      8);
            opened.move(5, 5);
            h.runtime.dispatch(w.open);
            EXPECT_EQ(opened.pos(), QPoint(5, 5));
            EXPECT_EQ(opened.size(), designed);
            opened.hide();
        }
    }
}

}  // namespace
