// The game's play with no window: the real play on the manual clock, with a view, a sound
// system and a message box that write what they are told into one log, so that each step's
// order of paint, cue and box shows.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "CoreSupport.h"
#include "board/core/Clocks.h"
#include "board/core/Keys.h"
#include "board/core/MapFile.h"
#include "game/play/AddressSpace.h"
#include "game/play/Play.h"
#include "game/rules/Tuning.h"

namespace {

namespace rules = game::rules;

// Everything the play's outputs did, in order.
struct Log {
    QStringList lines;
    void add(const QString& line) { lines << line; }
    // The lines from the first that starts with `from` on.
    QStringList from(const QString& from) const {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(from)) {
                return lines.mid(i);
            }
        }
        return {};
    }
};

class LoggingView : public game::PlayView {
  public:
    explicit LoggingView(Log& log) : log_(log) {}
    void clearBoard() override { log_.add("clear"); }
    void paintCell(const board::Board&, int x, int y) override { cell("paint", x, y); }
    void eraseCell(int x, int y) override { cell("erase", x, y); }
    void drawFigure(game::Figure figure, int x, int y) override {
        const char* names[] = {"monster", "cage", "bonus", "food"};
        cell(names[static_cast<int>(figure)], x, y);
    }
    void placeSprite(int x, int y) override { cell("sprite", x, y); }
    void faceSprite(std::int16_t heading) override {
        log_.add(QStringLiteral("face %1").arg(heading));
    }
    void placePanels(int top, int bottom) override {
        panels = {top, bottom};
        ++panelMoves;
    }
    void showTopPicture(game::TopPicture picture) override {
        log_.add(picture == game::TopPicture::level ? "top level" : "top title");
    }
    void showFoodLeft(const QString& text) override { log_.add("food " + text); }
    void showLevel(const QString& text) override { log_.add("level " + text); }
    void showBonus(bool inForce) override { log_.add(inForce ? "bonus shown" : "bonus gone"); }
    void showTitle(const QString& text) override { log_.add("title " + text); }
    void giveKeysTo(game::KeysTo where) override {
        log_.add(where == game::KeysTo::board ? "keys board" : "keys menu");
    }
    void showChooser(bool shown) override { log_.add(shown ? "chooser shown" : "chooser hidden"); }
    void refreshChooser() override { log_.add("chooser refreshed"); }
    void showOptions(int bar, int grade) override { options = {bar, grade}; }

    std::pair<int, int> panels;
    int panelMoves = 0;
    std::pair<int, int> options;

  private:
    void cell(const char* what, int x, int y) {
        log_.add(QStringLiteral("%1 %2,%3").arg(QString::fromLatin1(what)).arg(x).arg(y));
    }
    Log& log_;
};

// A cue is a play and a rewind: the log shows it once, by its channel's name.
class LoggingSound : public game::SoundSystem {
  public:
    explicit LoggingSound(Log& log) : log_(log) {}
    std::unique_ptr<game::SoundChannel> makeChannel(const QString& name,
                                                    std::function<void()> ended) override {
        if (ended) {
            musicEnded = std::move(ended);
        }
        return std::make_unique<Channel>(log_, name, files);
    }
    std::function<void()> musicEnded;
    // The file each channel was given last.
    std::map<QString, QString> files;

  private:
    class Channel : public game::SoundChannel {
      public:
        Channel(Log& log, QString name, std::map<QString, QString>& files)
            : log_(log), name_(std::move(name)), files_(files) {}
        void setFileName(const QString& path) override {
            file_ = path;
            files_[name_] = path;
        }
        void open() override {}
        void play() override {
            log_.add(name_ == u"MMControl1" ? "music " + file_.section(u'/', -1) : "cue " + name_);
        }
        void prev() override {}

      private:
        Log& log_;
        QString name_;
        QString file_;
        std::map<QString, QString>& files_;
    };
    Log& log_;
};

class LoggingBox : public board::MessageBoxService {
  public:
    explicit LoggingBox(Log& log) : log_(log) {}
    void show(const QString& text) override { log_.add("box " + text.section(u'\n', 0, 0)); }
    int ask(const QString&, const QStringList& choices, int) override {
        return static_cast<int>(choices.size()) - 1;
    }

  private:
    Log& log_;
};

class Ended : public board::ProgramEnd {
  public:
    void end(int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

// A corridor: the player starts at (0, 0), food at (2, 0) and (5, 5).
const std::initializer_list<const char*> kCorridor = {"S.o", "", "", "", "", ".....o"};
// The last food beside the start.
const std::initializer_list<const char*> kLastFood = {"So##"};
// The bonus beside the start, food further off.
const std::initializer_list<const char*> kBonusBeside = {"SB", "", "", "", "", ".....o"};
// A monster beside the start, walled in with it; food further off.
const std::initializer_list<const char*> kMonsterBeside = {"SM#", "###", "", "", "", ".....o"};

class PlayTest : public ::testing::Test {
  protected:
    PlayTest() {
        config(3);
        level(1, kCorridor);
    }
    void config(int lastLevel) {
        folder.write(QStringLiteral("config.qxc"),
                     " " + std::to_string(lastLevel) + " \r\n 70 \r\n 2 \r\n");
    }
    void level(int number, std::initializer_list<const char*> rows) {
        testing_support::writeLevelMap(folder.file(QString::number(number) + ".qxm"), rows);
    }
    game::Play& play() {
        if (!play_) {
            play_ = std::make_unique<game::Play>(runtime, sound, view, folder.path());
            runtime.load([&] { play_->startUp(); });
        }
        return *play_;
    }
    void dispatch(const std::function<void()>& handler) { runtime.dispatch(handler); }
    // Until the panels stop; the ticks it took.
    int finishSlide() {
        int ticks = 0;
        while (play().Timer1->enabled()) {
            clock.advance(1);
            ++ticks;
        }
        return ticks;
    }
    // The start button, then the slide away: play runs.
    void startPlaying(std::int16_t heading) {
        dispatch([&] { play().startLevel(); });
        finishSlide();
        play().state.heading = heading;
        log.lines.clear();
    }
    // One player step: the time to its tick, and whatever else falls due with it.
    void step() { clock.advance(play().Timer2->interval()); }

    testing_support::TempFolder folder;
    Log log;
    LoggingView view{log};
    LoggingSound sound{log};
    LoggingBox box{log};
    board::ManualClock clock;
    testing_support::ScriptedRandom random{{0.5f}};
    Ended ended;
    board::Runtime runtime{{clock, box, random, ended}};
    std::unique_ptr<game::Play> play_;
};

TEST_F(PlayTest, StartUpPlaysMusicOpensTheMenuAndAppliesTheConfig) {
    play();
    // floor(0.5 * 4) + 1: the third of the first four tracks.
    EXPECT_EQ(log.lines, (QStringList{"music 3.mid", "keys menu"}));
    EXPECT_EQ(view.panels, (std::pair{0, 240}));
    EXPECT_EQ(play().state.lastLevel, 3);
    EXPECT_EQ(view.options, (std::pair{70, 2}));
    EXPECT_EQ(play().Timer2->interval(), 70);
    EXPECT_EQ(play().Timer3->interval(), rules::monsterStepMs(70, 2));
}

// Each way a step can end, with what the view, the sound and the boxes are told, in order.
TEST_F(PlayTest, EachStepTellsItsPaintsCuesAndBoxesInOrder) {
    const struct {
        const char* name;
        int lastLevel;
        int startLevel;
        std::initializer_list<const char*> map;
        std::int16_t heading;
        QStringList told;
    } cases[] = {
        {"a step onto food",
         3,
         1,
         kCorridor,
         game::kRight,
         // The counter shows the level's food once the first step is taken.
         {"erase 0,0", "face 12", "sprite 1,0", "food 2", "erase 1,0", "face 12", "sprite 2,0",
          "erase 2,0", "food 1"}},
        {"the last food of the last level: victory",
         1,
         1,
         kLastFood,
         game::kRight,
         // The counter showed 0 already, since start-up: it is not told again.
         {"erase 0,0", "face 12", "sprite 1,0", "erase 1,0", "cue win", "box  победа!!! ",
          "keys menu", "level 1", "top title"}},
        {"the last food below the last level: the next level",
         3,
         1,
         kLastFood,
         game::kRight,
         {"erase 0,0", "face 12", "sprite 1,0", "erase 1,0", "cue win", "keys menu", "level 2",
          "top level"}},
        {"the player steps onto a monster on level 1: game over, the label emptied first",
         3,
         1,
         kMonsterBeside,
         game::kRight,
         {"erase 0,0", "face 12", "sprite 1,0", "food 1", "cue eat", "keys menu", "level ",
          "box gameover", "cue gameover", "top title"}},
        {"the player steps onto a monster on level 2: a level down",
         3,
         2,
         kMonsterBeside,
         game::kRight,
         {"erase 0,0", "face 12", "sprite 1,0", "food 1", "cue eat", "keys menu", "level 1",
          "top level"}},
        {"the player steps onto a monster on level 0 (a map of the user's): it costs nothing",
         3,
         0,
         kMonsterBeside,
         game::kRight,
         // Each step on it: the eat cue, and play goes on.
         {"erase 0,0", "face 12", "sprite 1,0", "food 1", "cue eat", "erase 1,0", "sprite 1,0",
          "cue eat"}},
        {"the bonus taken",
         3,
         1,
         kBonusBeside,
         game::kRight,
         {"erase 0,0", "face 12", "sprite 1,0", "food 1", "cue bonus1", "bonus shown", "erase 1,0",
          "face 12", "sprite 2,0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        config(c.lastLevel);
        level(c.startLevel, c.map);
        play_.reset();
        play().state.level = static_cast<std::int16_t>(c.startLevel);
        startPlaying(c.heading);
        // Up to two steps, and no further once the play has stopped.
        for (int i = 0; i < 2 && play().Timer2->enabled(); ++i) {
            // Only the player moves here: the monster, walled in, stays where it is drawn.
            play().Timer3->setEnabled(false);
            dispatch([&] { play().Timer2_Timer(); });
        }
        EXPECT_EQ(log.lines, c.told);
    }
}

// A monster that steps onto the player on level 1 ends the game: the level shows first, and
// the title panel is up before the box.
TEST_F(PlayTest, AMonsterStepThatCatchesThePlayerEndsTheGame) {
    level(1, kMonsterBeside);
    startPlaying(game::kNoHeading);
    // The monster at (1, 0) closes in: left, onto the player.
    dispatch([&] { play().Timer3_Timer(); });
    EXPECT_EQ(log.from("cue eat"), (QStringList{"cue eat", "level 1", "keys menu", "top title",
                                                "box gameover", "cue gameover", "top title"}));
    EXPECT_FALSE(play().Timer2->enabled());
    EXPECT_EQ(play().state.panelDirection, -1.0f);
}

// With the bonus in force, a monster on the player's cell goes to the cage; on a map with no
// cage it is out of play, and nothing more of it is drawn.
TEST_F(PlayTest, AMonsterSentToNoCageIsOutOfPlay) {
    level(1, kMonsterBeside);
    startPlaying(game::kNoHeading);
    play().state.bonusActive = game::kTrue;
    play().state.monsterX[1] = 0;
    play().state.monsterY[1] = 0;
    dispatch([&] { play().Timer3_Timer(); });
    EXPECT_EQ(log.lines, QStringList{"cue gop"});
    EXPECT_EQ(play().state.monsterCount, 0.0f);
    log.lines.clear();
    dispatch([&] { play().Timer3_Timer(); });
    EXPECT_EQ(log.lines, QStringList{});
}

// The bonus lasts its named time from the pickup, through the menu and a new start.
TEST_F(PlayTest, TheBonusLastsItsTimeFromThePickupWhateverComesMeanwhile) {
    const struct {
        const char* name;
        bool throughTheMenu;
    } cases[] = {{"in play", false}, {"through the menu and a new start", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        level(1, kBonusBeside);
        play_.reset();
        startPlaying(game::kRight);
        while (play().state.bonusActive != game::kTrue) {
            clock.advance(1);
        }
        const std::int64_t pickup = clock.nowMs();
        play().state.heading = game::kNoHeading;
        if (c.throughTheMenu) {
            dispatch([&] { play().keyDown(board::keys::escape); });
            finishSlide();
            dispatch([&] { play().startLevel(); });
            EXPECT_EQ(play().state.bonusActive, game::kFalse);  // a start takes the flag
        }
        log.lines.clear();
        clock.advance(pickup + rules::kBonusMs - 1 - clock.nowMs());
        EXPECT_FALSE(log.lines.contains("bonus gone"));
        EXPECT_TRUE(play().Timer4->enabled());
        clock.advance(1);
        EXPECT_TRUE(log.lines.contains("bonus gone"));
        EXPECT_EQ(play().state.bonusActive, game::kFalse);
        EXPECT_FALSE(play().Timer4->enabled());
    }
}

// The panels slide 5 pixels a tick, the top one up from 0 and the bottom one down from 240;
// play starts once the top one is past -241, the slide ends with the bottom one past 504,
// and the menu comes back the same way.
TEST_F(PlayTest, ThePanelsSlideAwayToStartPlayAndBackForTheMenu) {
    dispatch([&] { play().startLevel(); });
    int ticks = 0;
    while (!play().Timer2->enabled()) {
        clock.advance(1);
        ++ticks;
        ASSERT_LT(ticks, 200);
        const auto [top, bottom] = view.panels;
        EXPECT_EQ(top, -5 * ticks);
        EXPECT_EQ(bottom, 240 + 5 * ticks);
    }
    // The top panel passes its mark first: play starts there, and the slide goes on until the
    // bottom panel has passed its own.
    EXPECT_EQ(ticks, rules::kTicksUntilPlay);
    EXPECT_EQ(view.panels.first, rules::kTopAtRest);
    EXPECT_TRUE(play().Timer3->enabled());
    ticks += finishSlide();
    EXPECT_EQ(ticks, rules::kSlideTicks);
    EXPECT_EQ(view.panels.second, rules::kBottomAtRest);
    EXPECT_FALSE(play().inMenu());

    dispatch([&] { play().backToMenu(); });
    EXPECT_FALSE(play().Timer2->enabled());
    EXPECT_TRUE(play().inMenu());
    finishSlide();
    EXPECT_EQ(view.panels, (std::pair{0, 240}));
}

// The menu's buttons that start something wait for the panels to rest: pressed during a slide
// away or in, they change nothing, and the slide goes on to its end as it was.
TEST_F(PlayTest, StartContinueAndMapSelectionWaitForThePanelsToRest) {
    folder.write(QStringLiteral("save.qxs"), " 1 \r\n");
    const std::pair<const char*, void (game::Play::*)()> buttons[] = {
        {"start", &game::Play::startLevel},
        {"continue", &game::Play::continueSaved},
        {"map selection", &game::Play::selectMap}};
    for (const auto& [name, press] : buttons) {
        for (const bool slidingIn : {false, true}) {
            SCOPED_TRACE(std::string(name) +
                         (slidingIn ? " in the slide in" : " in the slide away"));
            play_.reset();
            if (slidingIn) {
                startPlaying(game::kRight);
                dispatch([&] { play().backToMenu(); });
            } else {
                dispatch([&] { play().startLevel(); });
            }
            clock.advance(9);
            const game::GameState before = play().state;
            log.lines.clear();
            dispatch([&, press = press] { (play().*press)(); });
            EXPECT_EQ(log.lines, QStringList{});
            EXPECT_EQ(play().state.panelDirection, before.panelDirection);
            EXPECT_EQ(play().state.mapSelecting, game::kFalse);
            EXPECT_EQ(play().state.level, before.level);
            finishSlide();
            EXPECT_EQ(play().Timer2->enabled(), !slidingIn);
            EXPECT_EQ(view.panels,
                      (slidingIn ? std::pair{0, 240}
                                 : std::pair{rules::kTopAtRest, rules::kBottomAtRest}));
        }
    }
}

// «меню» brings the menu, and only that: pressed while the panels already come in, after a
// level's end or as a double click's second click, it leaves them coming in, and play stopped.
TEST_F(PlayTest, TheMenuButtonBringsTheMenuAndNeverTakesItAway) {
    level(1, kLastFood);
    level(2, kCorridor);
    const std::pair<const char*, std::function<void()>> before[] = {
        {"after a level's end", [&] { step(); }},  // the last food: the next level is up
        {"as the second click", [&] { dispatch([&] { play().menuButton(); }); }},
    };
    for (const auto& [name, comesIn] : before) {
        SCOPED_TRACE(name);
        play_.reset();
        startPlaying(game::kRight);
        comesIn();
        ASSERT_TRUE(play().inMenu());
        clock.advance(9);
        const std::int16_t level = play().state.level;
        dispatch([&] { play().menuButton(); });
        EXPECT_TRUE(play().inMenu());
        finishSlide();
        EXPECT_EQ(view.panels, (std::pair{0, 240}));
        EXPECT_FALSE(play().Timer2->enabled());
        clock.advance(2000);
        EXPECT_EQ(play().state.level, level);  // no level goes by unseen under the panels
    }
}

// The keyboard taken by another program pauses play as Esc does, and P pauses and goes on as
// Esc does: the panels come in, and play goes on where it stopped, the level, the board and
// the player as they were. In the menu, during a map selection or while the panels come in,
// a focus loss changes nothing.
TEST_F(PlayTest, AFocusLossAndPPauseAsEscDoes) {
    const struct {
        const char* name;
        std::function<void()> before;
        bool pauses;
    } moments[] = {
        {"in play", [&] { startPlaying(game::kRight); }, true},
        {"as the panels slide away", [&] { dispatch([&] { play().startLevel(); }); }, true},
        {"in the menu", [] {}, false},
        {"as the panels come in",
         [&] {
             startPlaying(game::kRight);
             dispatch([&] { play().backToMenu(); });
         },
         false},
        {"choosing a map",
         [&] {
             dispatch([&] { play().selectMap(); });
             finishSlide();
         },
         false},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.name);
        play_.reset();
        m.before();
        clock.advance(9);
        const game::GameState before = play().state;
        const bool sliding = play().Timer1->enabled();
        dispatch([&] { play().focusLost(); });
        EXPECT_EQ(play().state.panelDirection,
                  m.pauses ? -before.panelDirection : before.panelDirection);
        EXPECT_EQ(play().state.mapSelecting, before.mapSelecting);
        if (m.pauses) {
            EXPECT_FALSE(play().Timer2->enabled());
            EXPECT_FALSE(play().Timer3->enabled());
        }
        EXPECT_EQ(play().Timer1->enabled(), sliding || m.pauses);
        finishSlide();
        clock.advance(2000);
        EXPECT_EQ(play().state.board, before.board);
        EXPECT_EQ(play().state.level, before.level);
        EXPECT_EQ(play().state.playerX, before.playerX);
    }
    // P on the board: paused, then on again from where it stopped.
    play_.reset();
    startPlaying(game::kNoHeading);
    const game::GameState playing = play().state;
    for (const bool on : {false, true}) {
        dispatch([&] { play().keyDown(board::keys::p); });
        finishSlide();
        EXPECT_EQ(play().inMenu(), !on);
        EXPECT_EQ(play().Timer2->enabled(), on);
        EXPECT_EQ(play().state.board, playing.board);
        EXPECT_EQ(play().state.level, playing.level);
    }
}

// What a second view is told: the state as it stands, the top panel's picture included.
TEST_F(PlayTest, AViewMadeLaterIsToldWhatTheStateShows) {
    config(3);
    level(1, kLastFood);
    startPlaying(game::kRight);
    step();  // the level is won: the next level's picture is up
    log.lines.clear();
    play().showAll();
    EXPECT_TRUE(log.lines.contains("top level"));
    EXPECT_TRUE(log.lines.contains("level 2"));
    EXPECT_TRUE(log.lines.contains("food 0"));
    EXPECT_TRUE(log.lines.contains("sprite 1,0"));
}

// The options' bar and grade: the config sets them, the user changes them, and a discarded
// window leaves the designed ones for the next, with the intervals kept.
TEST_F(PlayTest, TheOptionsSetTheIntervalsAndADiscardedWindowKeepsThem) {
    play();
    dispatch([&] { play().chooseGrade(3); });
    dispatch([&] { play().moveSpeedBar(50); });
    EXPECT_EQ(play().Timer2->interval(), 50);
    EXPECT_EQ(play().Timer3->interval(), rules::monsterStepMs(50, 3));
    EXPECT_EQ(view.options, (std::pair{50, 3}));
    dispatch([&] { play().chooseGrade(4); });  // no such grade
    EXPECT_EQ(play().grade(), 3);
    dispatch([&] { play().discardOptions(); });
    EXPECT_EQ(play().speedBar(), 70);
    EXPECT_EQ(play().grade(), 2);
    EXPECT_EQ(play().Timer2->interval(), 50);
    EXPECT_EQ(play().Timer3->interval(), rules::monsterStepMs(50, 3));
}

// A save writes the level reached and tells the chooser; one that fails says so.
TEST_F(PlayTest, ASaveWritesTheLevelAndTellsTheChooser) {
    play().state.level = 2;
    dispatch([&] { play().saveGame(); });
    EXPECT_EQ(folder.read(QStringLiteral("save.qxs")), " 2 \r\n");
    EXPECT_EQ(log.from("cue save"),
              (QStringList{"cue save", "chooser refreshed", "box сохранились"}));
}

// A map selection shows the chooser, and every way back to the menu hides it.
TEST_F(PlayTest, AMapSelectionEndsByTheMenuOrEscAndHidesTheChooser) {
    const struct {
        const char* name;
        std::function<void(game::Play&)> leave;
    } ways[] = {{"the menu button", [](game::Play& p) { p.backToMenu(); }},
                {"Esc on the board", [](game::Play& p) { p.keyDown(board::keys::escape); }}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        play_.reset();
        dispatch([&] { play().selectMap(); });
        EXPECT_EQ(play().state.mapSelecting, game::kTrue);
        EXPECT_TRUE(log.lines.contains("chooser shown"));
        finishSlide();
        EXPECT_FALSE(play().Timer2->enabled());  // no play while a map is chosen
        log.lines.clear();
        dispatch([&] { way.leave(play()); });
        EXPECT_EQ(play().state.mapSelecting, game::kFalse);
        EXPECT_EQ(log.lines, QStringList{"chooser hidden"});
        EXPECT_TRUE(play().inMenu());
    }
    // The chooser's close box ends a selection too; the chooser opened to save a game, closed
    // in the play started meanwhile, stops nothing.
    play_.reset();
    dispatch([&] { play().selectMap(); });
    finishSlide();
    dispatch([&] { play().mapSelectionClosed(); });
    EXPECT_EQ(play().state.mapSelecting, game::kFalse);
    finishSlide();
    EXPECT_TRUE(play().inMenu());
    startPlaying(game::kRight);
    dispatch([&] { play().mapSelectionClosed(); });
    EXPECT_TRUE(play().Timer2->enabled());
    EXPECT_FALSE(play().Timer1->enabled());
    EXPECT_EQ(log.lines, QStringList{});
}

// The next track is drawn from five when one ends. The music is the installation's: it comes
// from the folder the game started in, whatever folder the chooser shows now.
TEST_F(PlayTest, TheEndOfATrackPlaysTheNextDrawnFromFive) {
    play();
    testing_support::TempFolder maps;
    play().showMapsFrom(maps.path());
    random = testing_support::ScriptedRandom({0.99f});
    log.lines.clear();
    sound.musicEnded();
    EXPECT_EQ(log.lines, QStringList{"music 5.mid"});
    EXPECT_EQ(sound.files[QStringLiteral("MMControl1")],
              folder.file(QStringLiteral("music/5.mid")));
    EXPECT_EQ(sound.files[QStringLiteral("eat")], folder.file(QStringLiteral("sound/dead.wav")));
}

// Under an address-space limit the sound server's client reads the user's own configuration,
// its additions in order, and then no shared memory: in a child process, where the limit
// and the environment are its own.
TEST(AddressSpaceDeathTest, TheSoundClientKeepsTheUsersConfigurationAndSharesNoMemory) {
    testing_support::TempFolder config;
    config.write(QStringLiteral("pulse/client.conf"), "default-sink = mine\n");
    config.write(QStringLiteral("pulse/client.conf.d/b.conf"), "b = 2\n");
    config.write(QStringLiteral("pulse/client.conf.d/a.conf"), "a = 1\n");
    const std::string folder = config.path().toStdString();
    EXPECT_EXIT(
        {
            setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
            unsetenv("PULSE_CLIENTCONFIG");
            // A gigabyte above what the child holds now, however much a sanitizer reserves.
            std::ifstream status("/proc/self/status");
            std::string line;
            rlim_t held = 0;
            while (std::getline(status, line)) {
                if (line.rfind("VmSize:", 0) == 0) {
                    held = static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
                }
            }
            rlimit generous{};
            generous.rlim_cur = held + (rlim_t{1} << 30);
            generous.rlim_max = RLIM_INFINITY;
            setrlimit(RLIMIT_AS, &generous);
            game::keepSoundServerClientWithinAddressLimit();
            const char* chosen = std::getenv("PULSE_CLIENTCONFIG");
            std::ostringstream text;
            text << std::ifstream(chosen != nullptr ? chosen : "/nonexistent").rdbuf();
            const std::string got = text.str();
            const auto at = [&](const char* what) { return got.find(what); };
            const bool inOrder = (at("default-sink = mine") < at("a = 1")) &
                                 (at("a = 1") < at("b = 2")) &
                                 (at("b = 2") < at("enable-shm = no")) &
                                 (at("shm-size-bytes = 4194304") != std::string::npos);
            std::fputs(got.c_str(), stderr);
            std::_Exit(inOrder ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// A map named on the command line plays from the menu as a chosen one does: shown, the panels
// sliding away, play on it at level 1; the chooser's folder becomes its folder. One that cannot
// be read gets the chooser's message, and the menu stays as it was.
TEST_F(PlayTest, AMapFromTheCommandLinePlaysAsAChosenOne) {
    testing_support::TempFolder mine;
    testing_support::writeLevelMap(mine.file(QStringLiteral("my map.qxm")), kCorridor);
    mine.write(QStringLiteral("short.qxm"), " 1 \r\n");
    play();
    log.lines.clear();
    dispatch([&] { play().playMapFile(mine.file(QStringLiteral("short.qxm"))); });
    EXPECT_EQ(log.lines.filter(QStringLiteral("box ")),
              QStringList{QStringLiteral("box Эту карту нельзя открыть.")});
    EXPECT_TRUE(play().inMenu());
    EXPECT_FALSE(play().Timer1->enabled());
    log.lines.clear();
    dispatch([&] { play().playMapFile(mine.file(QStringLiteral("my map.qxm"))); });
    EXPECT_EQ(log.lines.filter(QStringLiteral("box ")), QStringList{});
    EXPECT_EQ(play().state.level, 1);
    EXPECT_EQ(play().mapFolder(), mine.path());
    finishSlide();
    EXPECT_TRUE(play().Timer2->enabled());
    EXPECT_EQ(play().state.mapSelecting, game::kFalse);
    EXPECT_EQ(play().state.board, testing_support::boardFrom(kCorridor));
}

// A map tried from the editor plays with the speed and grade of the config beside it, and the
// save and the config go there too: the game's own folder keeps its config and gets no save,
// while the levels, the cues, the music and the chooser's maps are still the game's.
TEST_F(PlayTest, AMapTriedFromTheEditorKeepsTheSaveAndConfigBesideIt) {
    testing_support::TempFolder trial;
    trial.write(QStringLiteral("config.qxc"), " 1 \r\n 90 \r\n 3 \r\n");
    testing_support::writeLevelMap(trial.file(QStringLiteral("карта.qxm")), kBonusBeside);
    const std::string gameConfig = folder.read(QStringLiteral("config.qxc"));
    play_ = std::make_unique<game::Play>(runtime, sound, view, folder.path());
    play_->keepPlayerFilesIn(trial.path());
    runtime.load([&] { play_->startUp(); });
    EXPECT_EQ(view.options, (std::pair{90, 3}));
    EXPECT_EQ(play().state.lastLevel, 1);
    EXPECT_EQ(sound.files[QStringLiteral("eat")], folder.file(QStringLiteral("sound/dead.wav")));

    dispatch([&] { play().tryMapFile(trial.file(QStringLiteral("карта.qxm"))); });
    EXPECT_EQ(play().mapFolder(), folder.path()) << "the chooser shows the game's own maps";
    finishSlide();
    EXPECT_TRUE(play().Timer2->enabled());
    EXPECT_EQ(play().state.board, testing_support::boardFrom(kBonusBeside));
    dispatch([&] { play().backToMenu(); });
    finishSlide();
    dispatch([&] { play().saveGame(); });
    EXPECT_EQ(trial.read(QStringLiteral("save.qxs")), " 1 \r\n");
    dispatch([&] { play().continueSaved(); });
    finishSlide();
    EXPECT_EQ(play().state.board, testing_support::boardFrom(kCorridor))
        << "level 1 of the game's own folder";
    dispatch([&] { play().close(); });
    EXPECT_EQ(trial.read(QStringLiteral("config.qxc")), " 1 \r\n 90 \r\n 3 \r\n");
    EXPECT_EQ(folder.read(QStringLiteral("config.qxc")), gameConfig);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("save.qxs"))));
}

}  // namespace
