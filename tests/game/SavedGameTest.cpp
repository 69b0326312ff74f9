#include <QTest>

#include <cerrno>
#include <cstring>

#include "GameFixture.h"
#include "Keyboard.h"

#include "board/gui/Painter.h"
#include "game/rules/Tuning.h"

namespace {

using game_testing::GameTest;

const std::initializer_list<const char*> kOther = {
    "####################", "#..................#", "#.M................#", "#..................#",
    "#..................#", "#.....o............#", "#..................#", "#..................#",
    "#..................#", "#..................#", "#.........S........#", "#..................#",
    "#..................#", "#..................#", "#..................#", "#..................#",
    "#..................#", "#..................#", "#..................#", "####################",
};

struct SavedGameTest : GameTest {
    void click(std::function<void()> handler) { h.runtime.dispatch(handler); }
    void chooseMap(const QString& name) {
        form->form2().Text1->setText(name);
        click([&] { QTest::mouseClick(form->form2().Command1, Qt::LeftButton); });
        h.clock.advance(1);
    }
    void selectMap() {
        click([&] { form->Command4_Click(); });
        finishSlide();
    }
};

TEST_F(SavedGameTest, SavingWritesTheLevelAndChangesNothingElse) {
    folder.write("save.qxs", " 3 \r\n and an older, longer file\r\n");
    startGame();
    startLevel();
    state().level = 12;
    const bool timers[] = {form->Timer1->enabled(), form->Timer2->enabled(),
                           form->Timer3->enabled()};
    const board::Board board = state().board;
    const QPoint panels[] = {form->Picture1->pos(), form->Picture2->pos()};
    click([&] { form->Command5_Click(); });
    EXPECT_EQ(folder.read("save.qxs"), " 12 \r\n");
    EXPECT_EQ(h.messages.texts, QStringList{QStringLiteral("сохранились")});
    EXPECT_EQ(sound.played().last(), QStringLiteral("save"));
    EXPECT_EQ(form->Timer1->enabled(), timers[0]);
    EXPECT_EQ(form->Timer2->enabled(), timers[1]);
    EXPECT_EQ(form->Timer3->enabled(), timers[2]);
    EXPECT_EQ(state().board, board);
    EXPECT_EQ(form->Picture1->pos(), panels[0]);
    EXPECT_EQ(form->Picture2->pos(), panels[1]);
    // Continue reads it back.
    click([&] { form->Command7_Click(); });
    finishSlide();
    writeLevel(QStringLiteral("12.qxm"), kOther);
    click([&] { form->Command3_Click(); });
    EXPECT_EQ(state().level, 12);
    EXPECT_EQ(state().playerX, 10);
}

TEST_F(SavedGameTest, ASaveThatCannotBeWrittenSaysSoAndKeepsPlaying) {
    startGame();
    QDir().mkpath(dataPath("save.qxs"));  // a folder where the file should be
    click([&] { form->Command5_Click(); });
    EXPECT_FALSE(h.runtime.ended());
    ASSERT_EQ(h.messages.texts.size(), 1);
    EXPECT_TRUE(h.messages.texts[0].startsWith(u"Игра не сохранена."));
    EXPECT_TRUE(h.messages.texts[0].contains(dataPath("save.qxs")));
    EXPECT_EQ(state().level, 1);
}

// A save that fails part way, as on a full disk, leaves the old save file byte for byte.
TEST_F(SavedGameTest, ASaveThatFailsPartWayLeavesTheOldSaveWhole) {
    folder.write("save.qxs", " 7 \r\n");
    startGame();
    state().level = 1234;  // seven bytes, more than the disk takes
    {
        const testing_support::FileSizeLimit fullDisk(3);
        click([&] { form->Command5_Click(); });
    }
    EXPECT_EQ(folder.read("save.qxs"), " 7 \r\n");
    ASSERT_EQ(h.messages.texts.size(), 1);
    EXPECT_TRUE(h.messages.texts[0].startsWith(u"Игра не сохранена."));
    // The user learns why, in their own language: the file is larger than the system allows.
    EXPECT_TRUE(h.messages.texts[0].endsWith(u"save.qxs: файл больше, чем позволено"))
        << h.messages.texts[0].toStdString();
    EXPECT_EQ(
        QDir(folder.path()).entryList({QStringLiteral("save.qxs*")}, QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("save.qxs")});  // no temporary file left behind
}

TEST_F(SavedGameTest, MapSelectSlidesThePanelsAwayWithoutStartingPlay) {
    startGame();
    state().level = 3;
    state().heading = game::kRight;
    click([&] { form->Command4_Click(); });
    EXPECT_EQ(state().level, 1);
    EXPECT_EQ(state().heading, game::kNoHeading);
    EXPECT_EQ(state().mapSelecting, game::kTrue);
    EXPECT_TRUE(form->form2().isVisible());
    finishSlide();
    EXPECT_EQ(form->Picture1->y(), game::rules::kTopAtRest);
    EXPECT_FALSE(form->Timer2->enabled());
    EXPECT_FALSE(form->Timer3->enabled());
}

TEST_F(SavedGameTest, EachShowReplacesTheMapAndPlayStartsOnTheLast) {
    writeLevel(QStringLiteral("mine.qxm"), kOther);
    startGame();
    selectMap();
    chooseMap(QStringLiteral("2.qxm"));
    EXPECT_EQ(state().playerX, 1);
    chooseMap(QStringLiteral("mine.qxm"));
    EXPECT_EQ(state().playerX, 10);
    EXPECT_EQ(state().playerY, 10);
    EXPECT_EQ(state().board(1, 1), board::non);  // nothing of the first map is left
    EXPECT_EQ(state().monsterX[1], 2.0f);
    EXPECT_FALSE(form->Timer5->enabled());
    EXPECT_FALSE(form->Timer2->enabled());
    click([&] { QTest::mouseClick(form->form2().Command2, Qt::LeftButton); });
    EXPECT_TRUE(form->form2().isHidden());
    EXPECT_EQ(state().mapSelecting, game::kFalse);
    EXPECT_TRUE(form->Timer2->enabled());
    EXPECT_TRUE(form->Timer3->enabled());
    EXPECT_TRUE(h.messages.texts.isEmpty());
}

TEST_F(SavedGameTest, TheChooserKeepsItsStateAndTheGameKeepsItsOwnFolder) {
    folder.write("save.qxs", " 2 \r\n");
    startGame();
    folder.write("maps/config.qxc", " 7 \r\n 70 \r\n 2 \r\n");
    writeLevel(QStringLiteral("maps/far.qxm"), kOther);
    selectMap();
    game::Form2& chooser = form->form2();
    chooser.Dir1->onOpen(dataPath("maps"));
    QTest::mouseClick(chooser.Option2, Qt::LeftButton);
    chooseMap(QStringLiteral("far.qxm"));
    EXPECT_EQ(state().playerX, 10);
    EXPECT_EQ(state().lastLevel, 3);  // the game's config, not one among the maps
    click([&] { QTest::mouseClick(chooser.Command2, Qt::LeftButton); });
    // Hidden, then shown again by the next map select: directory, filter and name are kept.
    click([&] { form->Command7_Click(); });
    finishSlide();
    selectMap();
    EXPECT_EQ(&form->form2(), &chooser);
    EXPECT_EQ(chooser.dataDirectory(), QDir(dataPath("maps")).canonicalPath());
    EXPECT_TRUE(chooser.Option2->isChecked());
    EXPECT_EQ(chooser.File1->names(), QStringList{QStringLiteral("far.qxm")});
    EXPECT_EQ(chooser.chosenName(), QStringLiteral("far.qxm"));
    // The chooser's close box: the next one opens where this one was.
    chooser.close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    finishSlide();
    EXPECT_EQ(form->form2().dataDirectory(), QDir(dataPath("maps")).canonicalPath());
    // The levels, the save, continue and the config stay in the game's folder.
    startLevel();
    EXPECT_TRUE(h.messages.texts.isEmpty()) << h.messages.texts.join('\n').toStdString();
    EXPECT_EQ(state().playerX, 1);  // the game's level 1, a corridor
    click([&] { form->Command7_Click(); });
    finishSlide();
    click([&] { form->Command5_Click(); });
    EXPECT_EQ(folder.read("save.qxs"), " 1 \r\n");
    EXPECT_FALSE(QFile::exists(dataPath("maps/save.qxs")));
    writeLevel(QStringLiteral("2.qxm"), kOther);
    folder.write("save.qxs", " 2 \r\n");
    click([&] { form->Command3_Click(); });
    EXPECT_EQ(state().level, 2);
    EXPECT_EQ(state().playerX, 10);  // the game's level 2
    form->close();
    EXPECT_EQ(folder.read("maps/config.qxc"), " 7 \r\n 70 \r\n 2 \r\n");
    EXPECT_EQ(folder.read("config.qxc"), " 3 \r\n 70 \r\n 2 \r\n");
}

TEST_F(SavedGameTest, ANameThatIsNoMapGetsAMessageAndTheUserPicksAgain) {
    writeLevel(QStringLiteral("good.qxm"), kOther);
    folder.write("short.qxm", " 1 \r\n 1 \r\n");
    folder.write("letters.qxm", board::mapBytes(board::Board{}, "two", "0"));
    folder.write("huge.qxm", board::mapBytes(board::Board{}, "1e9", "0"));
    startGame();
    selectMap();
    chooseMap(QStringLiteral("good.qxm"));
    // What is shown stays shown: a bad name leaves no invisible walls behind.
    const board::Board before = state().board;
    const QImage shown = form->Picture3->canvas().image();
    const struct {
        const char* name;
        std::string problem;
    } cases[] = {
        {"____________________", "Не удаётся открыть " +
                                     dataPath("____________________").toStdString() +
                                     ": такого файла нет"},
        {"missing.qxm",
         "Не удаётся открыть " + dataPath("missing.qxm").toStdString() + ": такого файла нет"},
        {"short.qxm", dataPath("short.qxm").toStdString() + ": файл кончается раньше элемента 3"},
        {"letters.qxm", dataPath("letters.qxm").toStdString() + ": элемент 401 «two» — не число"},
        {"huge.qxm", dataPath("huge.qxm").toStdString() +
                         ": элемент 401, число монстров 1000000000, не "
                         "умещается в 16 бит (от -32768 до 32767)"},
        {"maps", "Не удаётся открыть " + dataPath("maps").toStdString() + ": это папка, а не файл"},
    };
    QDir().mkpath(dataPath("maps"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        h.messages.texts.clear();
        chooseMap(QString::fromUtf8(c.name));
        EXPECT_FALSE(h.runtime.ended()) << c.name;
        ASSERT_EQ(h.messages.texts.size(), 1) << c.name;
        EXPECT_TRUE(h.messages.texts[0].endsWith(QString::fromStdString(c.problem)))
            << h.messages.texts[0].toStdString();
        EXPECT_EQ(state().board, before) << c.name;
        EXPECT_EQ(form->Picture3->canvas().image(), shown) << c.name;
        EXPECT_TRUE(form->form2().isVisible()) << c.name;
        EXPECT_FALSE(form->Timer5->enabled()) << c.name;
    }
    chooseMap(QStringLiteral("good.qxm"));
    EXPECT_EQ(state().playerX, 10);
}

// A folder of the player's own maps has no config and no numbered levels: playing a map from
// there and then the campaign's start button give messages, never the end of the game.
TEST_F(SavedGameTest, AMapFromThePlayersOwnFolderPlaysAndNothingEnds) {
    QDir().mkpath(dataPath("mine"));
    board::writeMap(dataPath("mine/maze.qxm"),
                    testing_support::boardFrom(game_testing::kWalledCorridor), "0", "2");
    startGame();
    EXPECT_EQ(state().lastLevel, 3);
    selectMap();
    game::Form2& chooser = form->form2();
    click([&] { chooser.Dir1->onOpen(dataPath("mine")); });
    chooseMap(QStringLiteral("maze.qxm"));
    EXPECT_TRUE(h.messages.texts.isEmpty()) << h.messages.texts.join(" ").toStdString();
    EXPECT_EQ(state().lastLevel, 3);  // no config there: the last level stays
    EXPECT_EQ(state().playerX, 1);
    click([&] { QTest::mouseClick(chooser.Command2, Qt::LeftButton); });
    state().heading = game::kRight;
    step();
    step();
    EXPECT_EQ(state().foodLeft, 0.0f);  // level 1 of 3 won: the next level is 2
    EXPECT_EQ(state().level, 2);
    finishSlide();
    ASSERT_EQ(h.messages.texts.size(), 0);
    // Level 2 is the game's own, not one looked up among the player's maps.
    writeLevel(QStringLiteral("2.qxm"), kOther);
    startLevel();
    EXPECT_TRUE(h.messages.texts.isEmpty()) << h.messages.texts.join(" ").toStdString();
    EXPECT_EQ(state().level, 2);
    EXPECT_EQ(state().playerX, 10);
    EXPECT_TRUE(form->Timer2->enabled());
}

// A map saved by the editor while the game runs is listed the next time the chooser shows,
// and Esc closes the chooser as its close box does.
TEST_F(SavedGameTest, TheChoosersListKeepsUpAndEscClosesIt) {
    startGame();
    selectMap();
    EXPECT_FALSE(form->form2().File1->names().contains(u"fresh.qxm"));
    click([&] { QTest::mouseClick(form->form2().Command2, Qt::LeftButton); });  // play
    writeLevel(QStringLiteral("fresh.qxm"), kOther);
    click([&] { form->Command7_Click(); });
    finishSlide();
    selectMap();
    EXPECT_TRUE(form->form2().File1->names().contains(u"fresh.qxm"));
    click([&] { form->Command5_Click(); });  // a save: listed at once, the chooser still open
    EXPECT_TRUE(form->form2().File1->names().contains(u"save.qxs"));
    QTest::keyClick(form->form2().windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(state().mapSelecting, game::kFalse);
    EXPECT_EQ(finishSlide(), game::rules::kSlideTicks);
    EXPECT_EQ(form->Picture1->y(), 0);
}

TEST_F(SavedGameTest, TheChooserHasTheGamesLayout) {
    startGame();
    game::Form2& chooser = form->form2();
    EXPECT_TRUE(chooser.isWindow());
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("save load"));
    EXPECT_EQ(chooser.size(), QSize(374, 306));
    EXPECT_FALSE(chooser.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(chooser.windowFlags() & Qt::WindowMaximizeButtonHint);
    testing_support::expectPlacements({
        {"Dir1", chooser.Dir1, {0, 0, 185, 174}},
        {"Drive1", chooser.Drive1, {0, 176, 185, 29}},
        {"File1", chooser.File1, {184, 0, 185, 216}},
        {"Option1", chooser.Option1, {0, 208, 97, 25}},
        {"Option2", chooser.Option2, {96, 208, 89, 25}},
        {"Text1", chooser.Text1, {184, 216, 185, 33}},
        {"Command1", chooser.Command1, {0, 256, 185, 41}},
        {"Command2", chooser.Command2, {184, 256, 185, 41}},
        // the picture stores, outside the window's visible area
        {"Picture1", chooser.Picture1, {400, 0, 25, 25}},
        {"Picture2", chooser.Picture2, {400, 30, 25, 25}},
        {"Picture3", chooser.Picture3, {400, 60, 25, 25}},
        {"Picture4", chooser.Picture4, {400, 90, 25, 25}},
        {"normal", chooser.normal, {400, 120, 33, 73}},
        {"up", chooser.up, {440, 120, 97, 41}},
    });
    const QColor cream(255, 255, 192);
    EXPECT_EQ(chooser.palette().color(QPalette::Window), cream);
    EXPECT_EQ(chooser.File1->palette().color(QPalette::Base), cream);
    EXPECT_EQ(chooser.Text1->palette().color(QPalette::Base), cream);
    EXPECT_EQ(chooser.Command2->palette().color(QPalette::Button), QColor(255, 224, 192));
    EXPECT_EQ(chooser.Option1->text(), QStringLiteral("все файлы"));
    EXPECT_EQ(chooser.Option2->text(), QStringLiteral("*.qxm*"));
    EXPECT_FALSE(chooser.Text1->hasFrame());
    EXPECT_TRUE(chooser.Text1->font().bold());
    EXPECT_EQ(chooser.chosenName(), QString(20, u'_'));
    EXPECT_TRUE(chooser.Command1->text().isEmpty());
}

TEST_F(SavedGameTest, AClickInTheFileListCopiesTheName) {
    startGame();
    game::Form2& chooser = form->form2();
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    QListWidgetItem* item = chooser.File1->item(2);  // 3.qxm
    const auto clickIt = [&] {
        QTest::mouseClick(chooser.File1->viewport(), Qt::LeftButton, {},
                          chooser.File1->visualItemRect(item).center());
    };
    clickIt();
    EXPECT_EQ(chooser.chosenName(), QStringLiteral("3.qxm"));
    // A name typed over it, then a click on the name already chosen in the list, copies it again.
    chooser.Text1->setText(QStringLiteral("typed"));
    clickIt();
    EXPECT_EQ(chooser.chosenName(), QStringLiteral("3.qxm"));
}

// The data directory and the pictures are the game window's own: start-up, a level and its
// end need no chooser, and the chooser made later shows the pictures start-up loaded.
TEST_F(SavedGameTest, TheGamePlaysWithoutMakingTheChooser) {
    startGame();
    startLevel();
    state().heading = game::kRight;
    step();
    step();  // the level is won: the panels take the level image
    finishSlide();
    EXPECT_FALSE(form->form2Exists());
    EXPECT_FALSE(form->Picture1->picture().isNull());
    selectMap();
    EXPECT_TRUE(form->form2Exists());
    EXPECT_EQ(form->form2().up->picture().toImage(), form->Picture1->picture().toImage());
}

TEST_F(SavedGameTest, ClosingTheChooserDuringMapSelectionReturnsToAPlayableMenu) {
    startGame();
    selectMap();
    game::Form2* chooser = &form->form2();
    chooser->Dir1->setPath(dataPath("graphix"));
    chooser->close();
    EXPECT_EQ(state().mapSelecting, game::kFalse);
    EXPECT_EQ(finishSlide(), game::rules::kSlideTicks);
    EXPECT_EQ(form->Picture1->y(), 0);
    EXPECT_FALSE(form->Timer2->enabled());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A new chooser, at the folder the last one showed, with the panel images in its stores.
    EXPECT_EQ(form->form2().dataDirectory(), QDir(dataPath("graphix")).canonicalPath());
    EXPECT_FALSE(form->form2().up->picture().isNull());
    EXPECT_FALSE(form->form2().normal->picture().isNull());
    startLevel();
    EXPECT_TRUE(form->Timer2->enabled());
    EXPECT_TRUE(h.messages.texts.isEmpty());
}

}  // namespace

namespace {

// Every way out of map selection ends it, in the game and in the chooser alike, and then
// «старт» and an arrow play as usual: the player steps along the corridor.
TEST_F(SavedGameTest, EveryWayOutOfMapSelectionLeavesAGameThatStarts) {
    const struct {
        const char* way;
        std::function<void(testing_support::Keyboard&)> leave;
    } ways[] = {
        {"the menu button",
         [this](testing_support::Keyboard&) { QTest::mouseClick(form->Command7, Qt::LeftButton); }},
        {"Esc on the board",
         [this](testing_support::Keyboard& keys) {
             form->activateWindow();
             form->Picture3->setFocus();
             keys.type(Qt::Key_Escape);
         }},
        {"Esc in the chooser",
         [this](testing_support::Keyboard&) {
             testing_support::Keyboard chooserKeys([&] { return form->form2().windowHandle(); },
                                                   [&](int ms) { h.clock.advance(ms); });
             chooserKeys.type(Qt::Key_Escape);
         }},
        {"the chooser's close box", [this](testing_support::Keyboard&) { form->form2().close(); }},
        {"play, then Esc",
         [this](testing_support::Keyboard& keys) {
             QTest::mouseClick(form->form2().Command2, Qt::LeftButton);
             h.clock.advance(500);
             keys.type(Qt::Key_Escape);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        startGame();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        testing_support::Keyboard keys([&] { return form->windowHandle(); },
                                       [&](int ms) { h.clock.advance(ms); });
        QTest::mouseClick(form->Command4, Qt::LeftButton);  // map select
        finishSlide();
        ASSERT_TRUE(form->form2().isVisible());
        w.leave(keys);
        EXPECT_EQ(state().mapSelecting, game::kFalse);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(form->form2Exists() && form->form2().isVisible());
        // The focus back on the game, as the window manager gives it when a window closes.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        finishSlide();
        EXPECT_EQ(form->Picture1->y(), 0);                  // the menu
        QTest::mouseClick(form->Command1, Qt::LeftButton);  // старт
        finishSlide();
        keys.type(Qt::Key_Right);
        h.clock.advance(500);
        EXPECT_GT(state().playerX, 1);
        form.reset();
    }
}

}  // namespace

namespace {

// A map named on the command line, once the window has shown, plays as one chosen in the
// chooser: the board shown, the panels away, the player stepping; the chooser opened later
// shows its folder, and the game's own levels, save and config stay where they were.
TEST_F(SavedGameTest, AMapFromTheCommandLinePlaysAndTheChooserShowsItsFolder) {
    const QString mine = dataPath("Мои карты");
    QDir().mkpath(mine);
    writeLevel(QStringLiteral("Мои карты/my map.qxm"), kOther);
    startGame();
    click([&] { form->playMapFile(mine + QStringLiteral("/my map.qxm")); });
    finishSlide();
    EXPECT_TRUE(h.messages.texts.isEmpty()) << h.messages.texts.join(" ").toStdString();
    EXPECT_EQ(state().playerX, 10);
    EXPECT_TRUE(form->Timer2->enabled());
    click([&] { form->Command7_Click(); });
    finishSlide();
    selectMap();
    EXPECT_EQ(form->form2().dataDirectory(), QDir(mine).canonicalPath());
    click([&] { form->Command7_Click(); });
    finishSlide();
    startLevel();
    EXPECT_EQ(state().playerX, 1);  // the game's own level 1
}

}  // namespace
