#include <QDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include "EditorFixture.h"

#include "board/core/MapFile.h"
#include "board/gui/Painter.h"

namespace {

using namespace editor_testing;
namespace colours = board::colours;

// The helpers take the same route as a user, text box then button, so the name handling and the
// handlers behind the buttons are under test along with the file code.
struct FilesTest : EditorTest {
    // form2() is asked for on each call and not kept, because a closed chooser is replaced by a
    // new object and a stored reference would dangle.
    void useName(const QString& name) { form->form2().Text1->setText(name); }
    // The clock stands still until it is told to move. The step of 1 after the click lets work put
    // off to the next tick run before the test looks at the results.
    void save() {
        h.runtime.dispatch([&] { QTest::mouseClick(form->form2().Command1, Qt::LeftButton); });
        h.clock.advance(1);
    }
    void load() {
        h.runtime.dispatch([&] { QTest::mouseClick(form->form2().Command2, Qt::LeftButton); });
        h.clock.advance(1);
    }
    // Text rows run downwards and characters to the right, so board(4, 1) is the first food. Food
    // stands at (4, 1) and (5, 3), monsters at (9, 1) and (10, 14), which gives the "2" and "2"
    // expected throughout. There is one start and one respawn, and the explicit floor code sits at
    // (7, 5). Changing a cell here changes the numbers in several tests.
    board::Board sample() {
        return testing_support::boardFrom(
            {"####################", "#S..o....M........R#", "#..................#",
             "#....o.............#", "#..................#", "#......2...........#",
             "#..................#", "#........B.........#", "#..................#",
             "#..................#", "#..................#", "#..................#",
             "#..................#", "#..................#", "#.........M........#",
             "#..................#", "#..................#", "#..................#",
             "#..................#", "####################"});
    }
};

TEST_F(FilesTest, SaveWritesTheMapByteForByteAndNamesItInTheTitle) {
    state().board = sample();
    form->Text1->setText(QStringLiteral("5"));
    form->Text2->setText(QStringLiteral("abc"));  // stale or typed: the board's counts win
    useName(QStringLiteral("lev"));
    save();
    EXPECT_EQ(folder.read("lev"), board::mapBytes(sample(), "2", "2"));
    EXPECT_EQ(form->Text1->text(), QStringLiteral("2"));
    EXPECT_EQ(form->Text2->text(), QStringLiteral("2"));
    EXPECT_EQ(h.messages.texts, QStringList{QStringLiteral("Усё сохранено ;-)")});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("lev — gridsmith"));
    EXPECT_FALSE(form->Timer3->enabled());
}

// Maps go to the folder the chooser shows; the chooser made again after its close box starts
// in the working directory, and so do the maps saved after it.
TEST_F(FilesTest, MapsGoWhereTheChooserLooksAndItsCloseBoxBringsBackTheWorkingDirectory) {
    // Writing a file into maps also brings the folder into being. It has to exist before
    // canonicalPath() is called below, which gives an empty string for a path that does not exist.
    folder.write("maps/notes.txt", "x");
    state().board = sample();
    const std::string bytes = board::mapBytes(sample(), "2", "2");
    editor::Form2& first = form->form2();
    first.Dir1->onOpen(QDir(folder.file(QStringLiteral("maps"))).canonicalPath());
    useName(QStringLiteral("there.qxm"));
    save();
    EXPECT_EQ(folder.read("maps/there.qxm"), bytes);

    first.show();
    first.close();
    // A deferred delete normally waits for the event loop, which is not running here. Sending it
    // by hand destroys the closed chooser now, so `first` must not be used after this line.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    useName(QStringLiteral("here.qxm"));  // a chooser made afresh
    save();
    EXPECT_EQ(folder.read("here.qxm"), bytes);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("maps/here.qxm"))));
}

// The count boxes lag a step behind the board and the area tools do not touch them; the file
// must still hold the counts of the board it holds, or the game could never finish the level.
TEST_F(FilesTest, ASaveStraightAfterAnAreaToolStoresTheBoardsOwnCounts) {
    // Counts in this test: the sample has 2 food and 2 monsters, the area tool adds 4 food and the
    // direct write adds 1 monster. The file must therefore hold 6 and 3 while the boxes still say
    // 2 and 2.
    state().board = sample();
    press(kRightKey);  // the boxes now show 2 food, 2 monsters
    form->cem->setText(QStringLiteral("3"));
    // Corner (10, 10) and cursor (11, 11) are both part of the area, so it covers 2 by 2 cells.
    // All four are empty in the sample, so the fill replaces no food or monster and the sum stays
    // simple.
    state().memoryX = 10;
    state().memoryY = 10;
    state().cursorX = 11;
    state().cursorY = 11;
    click(form->Command10);  // 4 food more, with no cursor step after it
    EXPECT_EQ(form->Text1->text(), QStringLiteral("2"));
    state().board(1, 17) = board::monster;  // a monster the boxes never counted
    useName(QStringLiteral("after-fill.qxm"));
    save();
    // The file is read back with the game's own reader into a separate board, so the check does
    // not lean on what the editor remembers.
    board::Board game;
    const board::MapCounts counts =
        board::readMap(folder.file(QStringLiteral("after-fill.qxm")), game);
    // The counts come back as float. Small whole numbers are exact in that type, so comparing with
    // == is sound.
    EXPECT_EQ(counts.foodLeft, 6.0f);
    EXPECT_EQ(counts.monsterCount, 3.0f);
    EXPECT_EQ(form->Text1->text(), QStringLiteral("6"));
    EXPECT_EQ(form->Text2->text(), QStringLiteral("3"));
    EXPECT_EQ(state().foodTally, 0.0f);  // the next cursor step counts from zero again
}

// Three sources of counts are kept apart: the file claims 99, the boxes hold 7 and the cells give
// 2. Only a recount of the loaded cells can produce the expected "2".
TEST_F(FilesTest, LoadRestoresTheBoardAndCountsItsCells) {
    state().board = sample();
    useName(QStringLiteral("a.qxm"));
    save();
    // Without a new board in between, the comparison with sample() would hold even if load() did
    // nothing.
    h.runtime.dispatch([&] { form->new_Click(); });
    state().cursorX = 3;
    state().cursorY = 5;
    folder.write("a.qxm", board::mapBytes(sample(), "99", "99"));  // counts the file claims
    form->Text1->setText(QStringLiteral("7"));
    form->Text2->setText(QStringLiteral("7"));
    load();
    EXPECT_EQ(state().board, sample());
    EXPECT_EQ(form->Text1->text(), QStringLiteral("2"));
    EXPECT_EQ(form->Text2->text(), QStringLiteral("2"));
    EXPECT_EQ(state().startTally, 1);
    EXPECT_EQ(state().respawnTally, 1);
    EXPECT_EQ(cellPixel(0, 0, 3, 3), colours::brick);
    // Offsets are inside a cell of 25 pixels: cell (4, 1) at (15, 12) is canvas pixel (115, 37), a
    // point on the food's ring.
    EXPECT_EQ(cellPixel(4, 1, 15, 12), colours::yellow);
    EXPECT_EQ(cellPixel(3, 5, 0, 0), colours::yellow);  // the frame ends on top
    EXPECT_EQ(state().board(7, 5), board::floor);       // a floor stays 2 and shows nothing
    EXPECT_EQ(cellPixel(7, 5, 12, 12), colours::back);
    EXPECT_FALSE(form->Timer4->enabled());
}

// With no food cell to count, the box must still be written. Otherwise the old "12" would stay
// beside an empty board.
TEST_F(FilesTest, ABoardWithoutFoodLoadsWithZeroFood) {
    folder.write("empty.qxm", board::mapBytes(board::Board{}, "0", "0"));
    form->Text1->setText(QStringLiteral("12"));
    useName(QStringLiteral("empty.qxm"));
    load();
    EXPECT_EQ(form->Text1->text(), QStringLiteral("0"));
}

TEST_F(FilesTest, AFailedSaveSaysSoAndKeepsTheOldFileAndTheBoard) {
    folder.write("keep.qxm", "old contents");
    // A folder that already bears the map's name makes the save fail at its target, while the
    // third case fails because the folders leading to the file are absent.
    QDir().mkpath(folder.file(QStringLiteral("dir.qxm")));
    state().board = sample();
    const struct {
        const char* name;
        const char* problem;
    } cases[] = {{"", "это папка, а не файл"},
                 {"dir.qxm", "это папка, а не файл"},
                 {"no/such/folder/x.qxm", "Не удаётся записать"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        // Cleared in each round, so that the size check below counts the messages of this case
        // alone.
        h.messages.texts.clear();
        useName(QString::fromUtf8(c.name));
        save();
        // This has to be an ASSERT: the next lines index the first message, which must not happen
        // on an empty list.
        ASSERT_EQ(h.messages.texts.size(), 1) << c.name;
        EXPECT_TRUE(h.messages.texts[0].startsWith(u"Карта не сохранена.")) << c.name;
        EXPECT_TRUE(h.messages.texts[0].contains(QString::fromUtf8(c.problem))) << c.name;
        EXPECT_FALSE(h.runtime.ended());
        EXPECT_EQ(state().board, sample());
        EXPECT_EQ(form->windowTitle(), QStringLiteral("gridsmith")) << c.name;
        // A good save of this board would put "2" in the box, so "0" shows that a failed one does
        // not publish its recount.
        EXPECT_EQ(form->Text1->text(), QStringLiteral("0")) << c.name;
    }
    EXPECT_EQ(folder.read("keep.qxm"), "old contents");
}

// A map save that fails part way, as on a full disk, leaves the old map byte for byte.
TEST_F(FilesTest, AMapSaveThatFailsPartWayLeavesTheOldMapWhole) {
    const std::string old = board::mapBytes(board::Board{}, "0", "0");
    folder.write("level.qxm", old);
    state().board = sample();
    useName(QStringLiteral("level.qxm"));
    h.messages.answers = {0};  // the file there is to be replaced
    {
        const testing_support::FileSizeLimit fullDisk(1000);
        save();
    }
    EXPECT_EQ(folder.read("level.qxm"), old);
    ASSERT_EQ(h.messages.texts.size(), 1);
    EXPECT_TRUE(h.messages.texts[0].startsWith(u"Карта не сохранена."));
    // The user learns why, in their own language: the file is larger than the system allows.
    EXPECT_TRUE(h.messages.texts[0].endsWith(u"level.qxm: файл больше, чем позволено"))
        << h.messages.texts[0].toStdString();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("gridsmith"));
}

// Each file fails at a different stage: it cannot be opened, it ends too early, or it holds a
// number out of range. In all three the old state must survive, so nothing may be changed before
// the whole file has been read.
TEST_F(FilesTest, AFailedLoadLeavesBoardCanvasAndCountsAsTheyWere) {
    folder.write("short.qxm", " 1 \r\n 1 \r\n");
    // 70000 is above 32767, the largest 16-bit signed value. A complete map follows it, so the
    // range is what fails here and not the length.
    folder.write("big.qxm", " 70000 \r\n" + board::mapBytes(board::Board{}, "0", "0"));
    state().board = sample();
    form->Text1->setText(QStringLiteral("5"));
    // A painted cell makes the canvas differ from a blank one, so a load that cleared it before
    // failing would be noticed.
    board::paintCell(form->Picture1->canvas(), state().board, 0, 0, board::PaintMode::overlay);
    const QImage canvas = form->Picture1->canvas().image();
    const struct {
        const char* name;
        const char* problem;
    } cases[] = {{"missing.qxm", "такого файла нет"},
                 {"short.qxm", "файл кончается раньше элемента 3"},
                 {"big.qxm", "не умещается в 16 бит"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        h.messages.texts.clear();
        // Set again in each round, because the board still counts as unsaved and every load raises
        // the question anew.
        h.messages.answers = {1};  // the unsaved work is not to be saved first
        useName(QString::fromUtf8(c.name));
        load();
        ASSERT_EQ(h.messages.texts.size(), 1) << c.name;
        EXPECT_TRUE(h.messages.texts[0].startsWith(u"Карта не загружена.")) << c.name;
        EXPECT_TRUE(h.messages.texts[0].contains(QString::fromUtf8(c.problem))) << c.name;
        EXPECT_EQ(state().board, sample()) << c.name;
        EXPECT_EQ(form->Picture1->canvas().image(), canvas) << c.name;
        EXPECT_EQ(form->Text1->text(), QStringLiteral("5")) << c.name;
        EXPECT_FALSE(h.runtime.ended());
    }
}

TEST_F(FilesTest, WhatTheEditorSavesTheGameReads) {
    state().board = sample();
    press(kRightKey);  // a step fills the count boxes from the board
    useName(QStringLiteral("7.qxm"));
    save();
    board::Board game;
    const board::MapCounts counts = board::readMap(folder.file(QStringLiteral("7.qxm")), game);
    // Compared with the editor's live board and not with sample(), since the cursor step above can
    // itself write a cell.
    EXPECT_EQ(game, state().board);
    EXPECT_EQ(counts.monsterCount, 2.0f);
    EXPECT_EQ(counts.foodLeft, 2.0f);
}

TEST_F(FilesTest, TheChooserHasTheEditorsLayout) {
    EXPECT_TRUE(form->form2().isWindow());
    editor::Form2& chooser = form->form2();
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("save-load"));
    EXPECT_EQ(chooser.size(), QSize(371, 292));
    // Rectangles are x, y, width, height. Neighbours overlap slightly: Dir1 reaches down to 186
    // while Drive1 starts at 184, so one position cannot be worked out from another.
    testing_support::expectPlacements({
        {"Dir1", chooser.Dir1, {0, 0, 185, 186}},
        {"Drive1", chooser.Drive1, {0, 184, 185, 21}},
        {"File1", chooser.File1, {184, 0, 185, 214}},
        {"Text1", chooser.Text1, {0, 208, 369, 33}},
        {"Option1", chooser.Option1, {8, 248, 17, 17}},
        {"Option2", chooser.Option2, {8, 272, 17, 17}},
        {"Command1", chooser.Command1, {104, 248, 57, 25}},
        {"Command2", chooser.Command2, {160, 248, 57, 25}},
        {"Label1", chooser.Label1, {32, 248, 65, 17}},
        {"Label2", chooser.Label2, {32, 272, 73, 17}},
    });
    EXPECT_EQ(chooser.Label1->text(), QStringLiteral("все файлы"));
    EXPECT_EQ(chooser.Label2->text(), QStringLiteral("*.qxm* карты"));
    EXPECT_EQ(chooser.Command1->text(), QStringLiteral("save"));
    EXPECT_EQ(chooser.Command2->text(), QStringLiteral("load"));
    EXPECT_TRUE(chooser.Command2->font().bold());
    EXPECT_TRUE(chooser.chosenName().isEmpty());
    ASSERT_NE(chooser.Timer1, nullptr);
    // The interval of 1 is what lets a single advance(1) deliver the pressed name in the next
    // test.
    EXPECT_EQ(chooser.Timer1->interval(), 1);
    EXPECT_FALSE(chooser.Timer1->enabled());
}

TEST_F(FilesTest, APressInTheFileListCopiesThePressedNameOnTheNextTick) {
    folder.write("5.qxm", "x");
    folder.write("a.txt", "x");
    editor::Form2& chooser = form->form2();
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    // Row 0 is current before the press on row 1, so the result tells the pressed row from the one
    // that was selected earlier.
    chooser.File1->setCurrentRow(0);
    QListWidgetItem* pressed = chooser.File1->item(1);  // a.txt
    // The release is held back until after the checks, which shows that the press alone starts the
    // timer. The name is not copied yet at this point, only on the tick.
    QTest::mousePress(chooser.File1->viewport(), Qt::LeftButton, {},
                      chooser.File1->visualItemRect(pressed).center());
    EXPECT_TRUE(chooser.Timer1->enabled());
    EXPECT_TRUE(chooser.chosenName().isEmpty());
    h.clock.advance(1);
    EXPECT_EQ(chooser.chosenName(), QStringLiteral("a.txt"));
    EXPECT_FALSE(chooser.Timer1->enabled());
    QTest::mouseRelease(chooser.File1->viewport(), Qt::LeftButton, {},
                        chooser.File1->visualItemRect(pressed).center());
}

TEST_F(FilesTest, TheMenusShowTheChooserAndTheSprayWindowAndClearTheBoard) {
    h.runtime.dispatch([&] { form->file->trigger(); });
    EXPECT_TRUE(form->form2().isVisible());
    EXPECT_EQ(form->form2().windowTitle(), QStringLiteral("save-load"));
    h.runtime.dispatch([&] { form->spray->trigger(); });
    EXPECT_TRUE(form->sprayWindow().isVisible());
    state().board = sample();
    // The answer must be queued before the trigger, because the question about unsaved work comes
    // up while trigger() is still running.
    h.messages.answers = {1};  // do not save
    form->newBoard->trigger();
    EXPECT_EQ(state().board, board::Board{});
}

}  // namespace

namespace {

// A map named on the command line is the window's document: its board painted, its name in the
// title, and the chooser, when first shown, at its folder.
TEST_F(FilesTest, AMapFromTheCommandLineIsOpenedWithItsFolder) {
    const QString mine = folder.file(QStringLiteral("Мои карты"));
    QDir().mkpath(mine);
    board::writeMap(mine + QStringLiteral("/level 3.qxm"), sample(), "2", "2");
    h.runtime.dispatch([&] { form->openFile(mine + QStringLiteral("/level 3.qxm")); });
    EXPECT_EQ(state().board, sample());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("level 3.qxm — gridsmith"));
    EXPECT_EQ(form->Text1->text(), QStringLiteral("2"));
    h.runtime.dispatch([&] { form->file_Click(); });
    EXPECT_EQ(form->form2().dataDirectory(), QDir(mine).canonicalPath());
}

}  // namespace
