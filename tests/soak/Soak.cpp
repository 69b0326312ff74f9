// Long runs of both programs on virtual time with a seeded stream of user actions, typed
// through the windows as a person types (modifiers held at random), checking the invariants
// all along and what the user is owed: in the game, «старт» and an arrow play whatever came
// before; in the editor, no file is written but the one the user named or loaded and kept,
// the question of unsaved changes comes exactly when the board differs from its file, and undo
// all the way gives the first board and redo all the way the last, under Ctrl held as a person
// holds it.
//   soak [--game-ms N] [--editor-actions N] [--seed N] [--seconds N]
// The game plays every shipped level for N ms of virtual time (default 20000) with random
// keys and menu buttons; the editor takes N random actions (default 3000). With --seconds,
// each program goes on for that long in real time: the game round after round of every level,
// the editor action after action. Prints its seed first and its figures last, and exits
// non-zero at the first broken invariant, and whenever it ends before its whole length, for
// whatever reason.
#include <signal.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <string>

#include "Keyboard.h"
#include "OpenWindows.h"
#include "StandIns.h"
#include "VirtualController.h"
#include "board/core/Clocks.h"
#include "board/core/MapFile.h"
#include "board/core/Playability.h"
#include "board/gui/Pictures.h"
#include "board/gui/ScaledView.h"
#include "board/gui/Services.h"
#include "board/gui/StartUp.h"
#include "editor/Form1.h"
#include "editor/Form2.h"
#include "editor/spra.h"
#include "game/Form1.h"
#include "game/Form2.h"
#include "game/Form3.h"
#include "game/play/Sound.h"
#include "game/rules/Tuning.h"

namespace {

[[noreturn]] void broken(const std::string& what) {
    std::fprintf(stderr, "soak: %s\n", what.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// `what` is built only when the check fails.
template <typename Text>
void require(bool holds, const Text& what) {
    if (!holds) {
        broken(what);
    }
}

bool copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& entry :
         QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + "/" + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), target)
                          : !QFile::copy(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

// A main window made another size, as a window manager or the user makes it: maximised, back
// to normal, or any size from its least, below the designed one, to the screen's, within the
// screen, where the user reaches every part of the window.
void resizeAsAUserWould(QWidget& window, std::mt19937& random) {
    const auto pick = [&](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    switch (pick(0, 3)) {
        case 0:
            window.showMaximized();
            break;
        case 1:
            window.showNormal();
            break;
        default: {
            const QSize room = window.screen()->availableGeometry().size();
            const QSize least = window.minimumSize();
            window.resize(pick(least.width(), std::max(least.width(), room.width())),
                          pick(least.height(), std::max(least.height(), room.height())));
            break;
        }
    }
    QApplication::processEvents();
}

struct Figures {
    std::uint64_t ticks = 0, keys = 0, starts = 0, continues = 0, saves = 0, maps = 0, options = 0,
                  checks = 0, victories = 0, levelsWon = 0, gameOvers = 0, editorActions = 0,
                  roundTrips = 0, strokes = 0, playChecks = 0, undoRuns = 0, questionChecks = 0,
                  filesWritten = 0, fullScreens = 0, rounds = 0, doubleClicks = 0, resizes = 0,
                  editorResizes = 0, focusLosses = 0, controllerPresses = 0, trials = 0,
                  trialsEnded = 0, trialRounds = 0;
};

class GameSoak {
  public:
    // The game as the player starts it, or as the editor starts it to try a map: played at
    // once, its save and config kept beside the map.
    enum class Start { asThePlayersGame, toTryAMap };

    GameSoak(std::uint32_t seed, Figures& figures, Start start = Start::asThePlayersGame)
        : h(seed), actions(seed * 7919u + 1), figures_(figures), trial_(start == Start::toTryAMap) {
        require(copyTree(QStringLiteral(GAME_DATA_DIR), folder.path()), "cannot copy the data");
        QFile::remove(folder.filePath(QStringLiteral("save.qxs")));
        // A map won in one step: the start, and the last food beside it; and a folder of the
        // player's own maps with a config of its own, which the game never reads nor writes.
        testing_support::writeLevelMap(folder.filePath(kWinnable), {"So"});
        QDir(folder.path()).mkdir(QStringLiteral("mine"));
        testing_support::writeLevelMap(folder.filePath(QStringLiteral("mine/") + kWinnable),
                                       {"So"});
        writeFile(folder.filePath(QStringLiteral("mine/config.qxc")), kOwnMapsConfig);
        QDir::setCurrent(folder.path());
        form = std::make_unique<testing_support::GameWindow>(h.runtime, sound);
        if (trial_) {
            // As the editor leaves it: the map and a copy of the player's config in a folder of
            // their own, which the game's start-up makes the place of the save and the config.
            require(QFile::copy(folder.filePath(QStringLiteral("config.qxc")),
                                trialFolder_.filePath(QStringLiteral("config.qxc"))) &&
                        QFile::copy(folder.filePath(QStringLiteral("1.qxm")), trialMap()),
                    "cannot make the trial's folder");
            form->keepPlayerFilesIn(trialFolder_.path());
        }
        gamesConfig_ = readFile(folder.filePath(QStringLiteral("config.qxc")));
        // A window of the game's closing gives the keyboard back to the game, as a window
        // manager does; a focus lost for good is the soak's own action.
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, form.get(),
                         [this](QWindow* focused) {
                             if (focused == nullptr && form->isVisible()) {
                                 form->activateWindow();
                             }
                         });
        h.runtime.load([this] { form->Form_Load(); });
        form->show();
        form->Form_Shown();
        // As the start-up does once the sound has started.
        form->startGamepads();
        if (trial_) {
            dispatch([this] { form->tryMapFile(trialMap()); });
            finishSlide();
            require(form->Timer2->enabled() && form->state.level == 1,
                    "the map to try does not play at once");
        }
        // The installation's last level: a map from a folder of the player's own may name
        // another until the next read.
        lastLevel_ = form->state.lastLevel;
        check();
    }

    void playEveryLevel(std::int64_t msPerLevel) {
        for (int level = 1; level <= lastLevel_; ++level) {
            menu();
            form->state.level = static_cast<std::int16_t>(level);
            dispatch([this] { form->Command1_Click(); });
            ++figures_.starts;
            const std::int64_t end = h.clock.nowMs() + msPerLevel;
            int acts = 0;
            while (h.clock.nowMs() < end) {
                act();
                h.clock.advance(std::uniform_int_distribution<int>(5, 200)(actions));
                check();
                if (++acts % 97 == 0) {
                    playsAfterStart();
                }
            }
        }
        figures_.ticks += h.clock.ticksDelivered() - ticksCounted_;
        ticksCounted_ = h.clock.ticksDelivered();
        ++figures_.rounds;
    }

    // The close box: the config is written into the game's own folder, and nothing of the
    // game's was ever written among the player's maps. A game trying a map from the editor
    // writes its config beside the map, and neither a save nor a config into its own folder.
    void closeTheGame() {
        menu();
        form->close();
        require(h.runtime.ended(), "the close box does not end the game");
        if (trial_) {
            require(readFile(folder.filePath(QStringLiteral("config.qxc"))) == gamesConfig_ &&
                        !QFile::exists(folder.filePath(QStringLiteral("save.qxs"))),
                    "the game trying a map wrote its save or config into the game's folder");
            require(readFile(trialFolder_.filePath(QStringLiteral("config.qxc")))
                        .startsWith(" " + QByteArray::number(lastLevel_) + " \r\n"),
                    "the game trying a map did not write its config beside the map");
            return;
        }
        require(readFile(folder.filePath(QStringLiteral("mine/config.qxc"))) == kOwnMapsConfig &&
                    !QFile::exists(folder.filePath(QStringLiteral("mine/save.qxs"))),
                "the game wrote its save or config among the player's maps");
        require(readFile(folder.filePath(QStringLiteral("config.qxc")))
                    .startsWith(" " + QByteArray::number(lastLevel_) + " \r\n"),
                "the close box did not write the game's own config");
    }

  private:
    void dispatch(const std::function<void()>& handler) { h.runtime.dispatch(handler); }
    void finishSlide() {
        while (form->Timer1->enabled()) {
            h.clock.advance(1);
        }
    }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
                "cannot write " + path.toStdString());
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Back in the menu, whatever happened, as the user comes back: the window the game waits
    // on closed, then the menu button.
    void menu() {
        if (form->form3Exists() && form->form3().isVisible()) {
            dispatch([this] { form->form3().Command1->click(); });  // «назад»
        }
        if (form->form2Exists() && form->form2().isVisible()) {
            form->form2().close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (form->state.panelDirection == 1.0f) {
            dispatch([this] { form->Command7_Click(); });
        }
        finishSlide();
        form->Timer2->setEnabled(false);
        form->Timer3->setEnabled(false);
        check();
    }

    // What the user is owed: from the menu, «старт» and an arrow set the player stepping.
    void playsAfterStart() {
        menu();
        dispatch([this] { form->Command1_Click(); });
        ++figures_.starts;
        finishSlide();
        int steps = 0;
        h.runtime.setTickObserver(
            [&](const board::Timer& timer) { steps += &timer == form->Timer2.get() ? 1 : 0; });
        keyboard.type(Qt::Key_Right);
        h.clock.advance(3 * form->Timer2->interval());
        h.runtime.setTickObserver({});
        require(steps > 0 || h.messages.texts.size() > messagesSeen_,
                "after «старт» and an arrow the player does not step");
        ++figures_.playChecks;
        check();
    }

    // A key through the window, to whatever has the focus, now and then with Shift or Ctrl
    // held before it.
    void typeKey(Qt::Key key) {
        const int held = std::uniform_int_distribution<int>(0, 5)(actions);
        if (held == 0) {
            keyboard.type(key, {Qt::Key_Shift}, 60, 30);
        } else if (held == 1) {
            keyboard.type(key, {Qt::Key_Control}, 60, 30);
        } else {
            keyboard.type(key, {}, 60);
        }
    }

    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(actions); }

    // The game's other windows, while one waits: the keys a person uses there, or its button.
    bool actInAWaitingWindow() {
        if (form->form3Exists() && form->form3().isVisible()) {
            game::Form3& options = form->form3();
            const Qt::Key keys[] = {Qt::Key_Tab,    Qt::Key_Backtab,  Qt::Key_Left,   Qt::Key_Right,
                                    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,   Qt::Key_End,
                                    Qt::Key_Space,  Qt::Key_Return,   Qt::Key_Escape, Qt::Key_F11};
            testing_support::Keyboard there([&] { return options.windowHandle(); },
                                            [this](int ms) { h.clock.advance(ms); });
            for (int presses = pick(1, 6); presses > 0 && options.isVisible(); --presses) {
                const int k = pick(0, 11);
                there.type(keys[k], {}, 60);
            }
            if (options.isVisible() && pick(0, 1) == 0) {
                dispatch([&] { options.Command1->click(); });  // «назад»
            }
            ++figures_.options;
            return true;
        }
        if (form->form2Exists() && form->form2().isVisible()) {
            testing_support::Keyboard there([this] { return form->form2().windowHandle(); },
                                            [this](int ms) { h.clock.advance(ms); });
            const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_F11, Qt::Key_Escape};
            there.type(keys[pick(0, 3)], {}, 60);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return true;
        }
        return false;
    }

    // The menu from the keyboard, as a person uses it: Tab and Shift+Tab round the buttons,
    // Return or Space on one. Nobody presses «выход» who means to play on: the soak passes it.
    void menuKey() {
        const int roll = pick(0, 5);
        if (roll < 3) {
            typeKey(roll == 0 ? Qt::Key_Backtab : Qt::Key_Tab);
            return;
        }
        // The keys go to the window's own focus, whichever window the application thinks is
        // active. A plain Tab: with Ctrl held it moves no focus.
        if (form->focusWidget() == form->Command6) {
            keyboard.type(Qt::Key_Tab, {}, 60);
            require(form->focusWidget() != form->Command6, "Tab does not leave «выход»");
        }
        keyboard.type(roll == 3 ? Qt::Key_Space : Qt::Key_Return, {}, 60);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A double click on the strip beside the board, on the window or on its full-screen
    // picture.
    void doubleClickTheStrip() {
        const QPoint onStrip(600, 300);
        if (auto* view = fullScreenView()) {
            testing_support::doubleClick(view, view->viewPoint(onStrip).toPoint());
        } else {
            testing_support::doubleClick(
                form.get(), form->Picture3->parentWidget()->mapTo(form.get(), onStrip));
        }
        ++figures_.fullScreens;
    }

    // A click where a button of the game's stands now, as a person clicks it: it reaches
    // whatever is there (the button, a panel over it, the board) and nothing when the button
    // lies outside the window. Gives whether the button itself was under the pointer.
    bool clickWhereItStands(QWidget* button) {
        QWidget* stage = form->Picture3->parentWidget();
        const QPoint onStage = button->mapTo(stage, button->rect().center());
        if (!stage->rect().contains(onStage)) {
            return false;
        }
        const bool hit = stage->childAt(onStage) == button;
        if (auto* view = fullScreenView()) {
            QTest::mouseClick(view, Qt::LeftButton, {}, view->viewPoint(onStage).toPoint());
        } else if (QWidget* under = stage->childAt(onStage)) {
            QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(stage, onStage));
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return hit;
    }

    // The window made another size, as a window manager or the user makes it; full screen is
    // left as it is.
    void resizeTheWindow() {
        if (!form->isFullScreen()) {
            resizeAsAUserWould(*form, actions);
            ++figures_.resizes;
        }
    }

    // A double click on a button of the panels, where it stands: the second click comes as the
    // panels have slid a few steps, some 150 ms of a real clock that ticks each 16 ms.
    void doubleClickAMenuButton() {
        QWidget* const buttons[] = {form->Command1, form->Command3, form->Command5, form->Command4,
                                    form->Command2};
        QWidget* button = buttons[pick(0, 4)];
        clickWhereItStands(button);
        h.clock.advance(pick(5, 12));
        if (form->isVisible()) {
            clickWhereItStands(button);
        }
        ++figures_.doubleClicks;
    }

    // A game controller, plugged in, used and pulled out: in play the d-pad steers and the east
    // button and Start pause as Esc does; pulled out in play, it pauses.
    void useTheController() {
        const auto settle = [this] {
            QCoreApplication::processEvents();
            h.clock.advance(20);
            QCoreApplication::processEvents();
        };
        if (!controller_ || !controller_->plugged()) {
            controller_ = std::make_unique<testing_support::VirtualController>();
            require(controller_->plugged(), "SDL made no virtual controller");
            settle();
            require(form->gamepads().attached() == 1, "a controller plugged in was not opened");
            return;
        }
        const bool playing = form->state.panelDirection == 1.0f && !form->Timer1->enabled() &&
                             form->state.mapSelecting == game::kFalse &&
                             QApplication::focusWidget() == form->Picture3;
        const int what = pick(0, 9);
        if (what == 0) {
            controller_->unplug();
            settle();
            require(form->gamepads().attached() == 0, "a controller pulled out stayed open");
            require(!playing || form->play().inMenu(),
                    "a controller pulled out in play did not pause it");
            ++figures_.controllerPresses;
            check();
            return;
        }
        const SDL_GameControllerButton buttons[] = {
            SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_UP,
            SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
            SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
            SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
            SDL_CONTROLLER_BUTTON_START};
        SDL_GameControllerButton button = buttons[what - 1];
        // Nobody presses «выход» who means to play on: the ring goes on past it instead.
        if (button == SDL_CONTROLLER_BUTTON_A && QApplication::focusWidget() == form->Command6) {
            button = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        }
        controller_->button(button, true);
        h.clock.advance(40);
        controller_->button(button, false);
        h.clock.advance(40);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A level that ended within the press brought the panels in: nothing to say of it.
        const bool stillPlaying = playing && form->state.panelDirection == 1.0f;
        if (stillPlaying && button >= SDL_CONTROLLER_BUTTON_DPAD_UP &&
            button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
            const std::int16_t headings[] = {game::kUp, game::kDown, game::kLeft, game::kRight};
            require(form->state.heading == headings[button - SDL_CONTROLLER_BUTTON_DPAD_UP],
                    "the d-pad in play did not steer");
        }
        if (playing &&
            (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_START)) {
            require(form->play().inMenu(), "the east button or Start in play did not pause it");
        }
        ++figures_.controllerPresses;
        check();
    }

    // Another program takes the keyboard: play, or the slide that starts it, stops as on Esc,
    // with nothing of the level lost; anywhere else nothing changes.
    void loseTheFocus() {
        const game::GameState before = form->state;
        const bool playing = before.panelDirection == 1.0f && before.mapSelecting == game::kFalse;
        dispatch([this] { form->App_Deactivate(); });
        require(form->state.panelDirection == (playing ? -1.0f : before.panelDirection),
                playing ? "a focus loss in play did not bring the panels in"
                        : "a focus loss away from play moved the panels");
        require(
            !playing || (!form->Timer2->enabled() && !form->Timer3->enabled() &&
                         form->state.board == before.board && form->state.level == before.level),
            "a focus loss in play did not stop it where it stood");
        ++figures_.focusLosses;
        check();
    }

    board::ScaledView* fullScreenView() const {
        for (QObject* child : form->children()) {
            if (auto* view = dynamic_cast<board::ScaledView*>(child);
                view != nullptr && view->isVisible()) {
                return view;
            }
        }
        return nullptr;
    }

    void act() {
        if (actInAWaitingWindow()) {
            return;
        }
        const int roll = pick(0, 99);
        if (roll < 2) {
            typeKey(Qt::Key_F11);
            ++figures_.fullScreens;
        } else if (roll < 4) {
            resizeTheWindow();
        } else if (roll < 6) {
            pick(0, 1) == 0 ? doubleClickTheStrip() : loseTheFocus();
        } else if (roll < 9) {
            useTheController();
        } else if (roll < 12) {
            menuKey();
        } else if (roll < 70) {
            const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Up,     Qt::Key_Right, Qt::Key_Down,
                                    Qt::Key_Left, Qt::Key_Up,     Qt::Key_Right, Qt::Key_Down,
                                    Qt::Key_A,    Qt::Key_Escape, Qt::Key_P};
            typeKey(keys[std::uniform_int_distribution<int>(0, 10)(actions)]);
            ++figures_.keys;
        } else if (roll < 76) {
            clickWhereItStands(form->Command7);
        } else if (roll < 82) {
            figures_.starts += clickWhereItStands(form->Command1) ? 1 : 0;
        } else if (roll < 86) {
            figures_.continues += clickWhereItStands(form->Command3) ? 1 : 0;
        } else if (roll < 89) {
            figures_.saves += clickWhereItStands(form->Command5) ? 1 : 0;
        } else if (roll < 92) {
            // The options window, if it opened, takes the next actions.
            clickWhereItStands(form->Command2);
        } else if (roll < 95) {
            chooseMap();
        } else if (roll < 97) {
            winALevel();
        } else {
            doubleClickAMenuButton();
        }
    }

    // A level is won as a user wins it, through every window it takes: the chooser shows the
    // map, from the game's folder or from the folder of the player's own maps, and plays it;
    // an arrow eats its last food. The level ends: the menu comes back with level 2, the
    // game's own, and the chooser made again opens where the last one was. Or the game's last
    // level, continued from a saved game, is won, and its end is the victory.
    void winALevel() {
        menu();
        const int way = std::uniform_int_distribution<int>(0, 3)(actions);
        if (way == 2) {
            winTheLastLevel();
            return;
        }
        const bool ownMaps = way == 1 || way == 3;
        QString home = folder.path();
        if (way == 3) {
            // Named on the command line, as a file manager opens it: played from the menu.
            dispatch([this] {
                form->playMapFile(folder.filePath(QStringLiteral("mine/") + kWinnable));
            });
            finishSlide();
            require(form->Timer2->enabled() && form->state.level == 1,
                    "a map named on the command line does not play");
        } else {
            require(clickWhereItStands(form->Command4) && form->form2().isVisible(),
                    "«выбор карты» in the menu opens no chooser");
            home = form->form2().Dir1->path();
            if (ownMaps) {
                form->form2().Dir1->onOpen(folder.filePath(QStringLiteral("mine")));
            }
            form->form2().Text1->setText(kWinnable);
            dispatch([this] { form->form2().Command1->click(); });
            h.clock.advance(1);
            dispatch([this] { form->form2().Command2->click(); });
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        keyboard.type(Qt::Key_Right, {}, 3 * form->Timer2->interval());
        require(form->state.level == 2 && form->state.panelDirection == -1.0f &&
                    !form->Timer2->enabled(),
                "a cleared level did not end in the menu with the level that comes next");
        require(form->number->text() == QStringLiteral("2"),
                "the level label does not show the level that comes next");
        ++figures_.levelsWon;
        check();
        if (ownMaps) {
            // The chooser's close box, and the next chooser opens at the player's folder; then
            // back to the game's own folder, as the user goes back for its levels.
            dispatch([this] { form->Command4_Click(); });
            form->form2().close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            finishSlide();
            dispatch([this] { form->Command4_Click(); });
            require(form->form2().Dir1->path() == folder.filePath(QStringLiteral("mine")),
                    "a chooser made again does not open where the last one was");
            form->form2().Dir1->onOpen(home);
            form->form2().close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            check();
        }
    }

    // The last level's map is swapped for one won in one step while it is played, and back.
    void winTheLastLevel() {
        const QString last = folder.filePath(QString::number(lastLevel_) + ".qxm");
        const QString kept = last + QStringLiteral(".kept");
        require(QFile::rename(last, kept) && QFile::copy(folder.filePath(kWinnable), last),
                "cannot swap the last level");
        writeFile((trial_ ? trialFolder_ : folder).filePath(QStringLiteral("save.qxs")),
                  " " + QByteArray::number(lastLevel_) + " \r\n");
        require(clickWhereItStands(form->Command3), "«продолжить» in the menu is out of reach");
        finishSlide();
        const qsizetype messagesBefore = h.messages.texts.size();
        keyboard.type(Qt::Key_Right, {}, 3 * form->Timer2->interval());
        require(h.messages.texts.mid(messagesBefore).contains(u" победа!!! "),
                "the last level won without the victory");
        require(form->state.level == 1 && form->number->text() == QStringLiteral("1"),
                "the victory does not bring level 1 back");
        require(QFile::remove(last) && QFile::rename(kept, last), "cannot restore the last level");
        ++figures_.levelsWon;
        check();
    }

    void chooseMap() {
        clickWhereItStands(form->Command4);
        if (!form->form2Exists() || !form->form2().isVisible()) {
            return;  // the button was out of reach, or the panels were sliding
        }
        const int level = std::uniform_int_distribution<int>(1, lastLevel_)(actions);
        form->form2().Text1->setText(QString::number(level) + ".qxm");
        dispatch([this] { form->form2().Command1->click(); });
        h.clock.advance(1);
        // Every way out: the close box, Esc in the chooser, Esc on the board, the menu button,
        // or play.
        switch (std::uniform_int_distribution<int>(0, 5)(actions)) {
            case 0:
                form->form2().close();
                break;
            case 1:
                testing_support::Keyboard([this] { return form->form2().windowHandle(); },
                                          [this](int ms) { h.clock.advance(ms); })
                    .type(Qt::Key_Escape, {}, 60);
                break;
            case 2:
                dispatch([this] { form->Picture3_KeyDown(27); });
                break;
            case 3:
                dispatch([this] { form->Command7_Click(); });
                break;
            default:
                dispatch([this] { form->form2().Command2->click(); });
                break;
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++figures_.maps;
    }

    void check() {
        ++figures_.checks;
        const game::GameState& s = form->state;
        if (h.runtime.ended()) {
            broken("the game ended: " + h.messages.texts.join(" | ").toStdString());
        }
        for (const QString& text : h.messages.texts.mid(messagesSeen_)) {
            figures_.victories += text == u" победа!!! ";
            figures_.gameOvers += text == u"gameover";
            require(text == u" победа!!! " || text == u"gameover" || text == u"сохранились" ||
                        text.startsWith(u"Нет сохранённой игры"),
                    "unexpected message: " + text.toStdString());
        }
        messagesSeen_ = h.messages.texts.size();
        require(s.playerX >= 0 && s.playerX <= 19 && s.playerY >= 0 && s.playerY <= 19,
                "the player left the playfield");
        for (std::size_t m = 1; m < s.monsterX.size(); ++m) {
            const float x = s.monsterX[m], y = s.monsterY[m];
            require(
                x == std::floor(x) && y == std::floor(y) && x >= 0 && x <= 20 && y >= 0 && y <= 20,
                "monster " + std::to_string(m) + " off the board");
        }
        require(s.panelDirection == 1.0f || s.panelDirection == -1.0f, "panel direction");
        const int top = form->Picture1->y(), bottom = form->Picture2->y();
        require(top >= game::rules::kTopAtRest && top <= 0 && top % 5 == 0 && bottom >= 240 &&
                    bottom <= game::rules::kBottomAtRest && bottom % 5 == 0,
                "panels out of their track");
        if (!form->Timer1->enabled()) {
            // A finished slide rests where its direction takes it.
            require(s.panelDirection == 1.0f ? bottom == game::rules::kBottomAtRest
                                             : (top == 0 && bottom == 240),
                    "a slide stopped half way");
        }
        if (s.mapSelecting) {
            require(form->form2().isVisible(), "choosing a map without the chooser");
        }
        checkWhatIsShown();
        require(!form->Timer5->enabled(), "the map-start timer left running");
    }

    // The window shows the play's state, in full screen as in the window: the top panel's
    // picture, the sprite on the player's cell, the ring on the button with the focus and on
    // no other, and a window the game waits on in sight over it.
    void checkWhatIsShown() {
        const game::GameState& s = form->state;
        const QPixmap shown = form->Picture1->picture();
        const QString file = form->play().topPicture() == game::TopPicture::level
                                 ? QStringLiteral("level n")
                                 : QStringLiteral("wall");
        require(shown.toImage() == installedPicture(file, shown.devicePixelRatio()),
                "the top panel does not show the picture the game's state implies");
        // In play, once the panels have slid away, the sprite stands on the player's cell.
        if (s.panelDirection == 1.0f && !form->Timer1->enabled()) {
            require(form->Picture4->pos() == QPoint(25 * s.playerX, 25 * s.playerY),
                    "the player's sprite is not on the player's cell");
        }
        const bool waiting = (form->form2Exists() && form->form2().isVisible()) ||
                             (form->form3Exists() && form->form3().isVisible());
        if (!waiting) {
            require(form->isVisible(), "the game is hidden with no window waiting");
            // In play, once the panels have slid away, the arrows reach the board.
            if (s.panelDirection == 1.0f && !form->Timer1->enabled() && !s.mapSelecting) {
                require(form->focusWidget() == form->Picture3,
                        "in play the keys do not go to the board");
            }
        }
        // Over the full-screen game, where it is large enough to hold it (a full screen the test
        // platform leaves at the window's size may be smaller).
        const auto over = [&](QWidget& other) {
            return !form->isVisible() || !form->isFullScreen() || other.width() > form->width() ||
                   other.height() > form->height() || form->geometry().contains(other.geometry());
        };
        if (form->form3Exists() && form->form3().isVisible()) {
            require(over(form->form3()), "the options window is not over the game");
        }
        if (form->form2Exists() && form->form2().isVisible()) {
            require(over(form->form2()), "the chooser is not over the game");
        }
        const bool designed =
            form->size() == QSize(game::Form1::kClientWidth, game::Form1::kClientHeight) &&
            !form->isFullScreen();
        require(!form->isVisible() || (fullScreenView() != nullptr) == !designed,
                "the stage scaled at its designed size, or shown unscaled at another");
        if (form->isVisible() && QApplication::activeWindow() == form.get()) {
            const std::initializer_list<QWidget*> buttons = {
                form->Command1, form->Command3, form->Command5, form->Command6,
                form->Command4, form->Command2, form->Command7};
            for (QWidget* button : buttons) {
                const bool ringed =
                    button->grab().toImage().pixelColor(2, 2) == QColor(255, 255, 0);
                require(ringed == button->hasFocus(),
                        "the ring is not drawn exactly on the button with the focus");
            }
        }
    }

    // The installation's picture, as the window reads it at that density.
    QImage installedPicture(const QString& name, qreal density) {
        const auto key = std::pair(name, density);
        auto known = installed_.find(key);
        if (known == installed_.end()) {
            const std::vector<QPixmap> read = board::loadPictures(
                {folder.filePath(QStringLiteral("graphix/") + name + QStringLiteral(".jpg"))},
                static_cast<int>(std::lround(density)));
            known = installed_.emplace(key, read.at(0).toImage()).first;
        }
        return known->second;
    }

    std::map<std::pair<QString, qreal>, QImage> installed_;
    testing_support::Harness h;
    std::mt19937 actions;
    Figures& figures_;
    QTemporaryDir folder;
    game::SilentSound sound;
    std::unique_ptr<testing_support::GameWindow> form;
    testing_support::Keyboard keyboard{[this] { return form->windowHandle(); },
                                       [this](int ms) { h.clock.advance(ms); }};
    qsizetype messagesSeen_ = 0;
    const QString kWinnable = QStringLiteral("soak-win.qxm");
    std::unique_ptr<testing_support::VirtualController> controller_;
    const QByteArray kOwnMapsConfig = " 1 \r\n 70 \r\n 2 \r\n";
    const bool trial_;
    QTemporaryDir trialFolder_;
    QString trialMap() const { return trialFolder_.filePath(QStringLiteral("карта.qxm")); }
    QByteArray gamesConfig_;
    int lastLevel_ = 0;
    std::uint64_t ticksCounted_ = 0;
};

// What the user is owed by the editor, followed apart from the editor's own history: the
// documents (a file, or none, and the board as last loaded from it or saved to it), which one
// each undo and redo step belongs to, the board undo all the way gives, and the folder's files.
struct Owed {
    struct Document {
        QString file;
        board::Board clean;
    };
    std::vector<Document> documents;
    std::deque<std::size_t> undo, redo;
    std::size_t current = 0;
    board::Board first;
    std::map<QString, QByteArray> files;

    Document& document() { return documents[current]; }
    bool unsaved(const board::Board& now) const { return !(now == documents[current].clean); }
};

bool samePlayfield(const board::Board& a, const board::Board& b) {
    for (int x = 0; x < board::Board::Playfield; ++x) {
        for (int y = 0; y < board::Board::Playfield; ++y) {
            if (a(x, y) != b(x, y)) {
                return false;
            }
        }
    }
    return true;
}

class EditorSoak {
  public:
    EditorSoak(std::uint32_t seed, Figures& figures)
        : h(seed), actions(seed * 104729u + 3), figures_(figures) {
        QDir::setCurrent(folder.path());
        form = std::make_unique<testing_support::EditorWindow>(h.runtime);
        h.runtime.load([this] { form->Form_Load(); });
        form->show();
        QString file;
        if (pick(0, 1) == 0) {
            // Started with a map named on the command line: the document from the start.
            file = QStringLiteral("0.qxm");
            board::Board walls;
            for (int k = 0; k < board::Board::Playfield; ++k) {
                walls(k, 0) = walls(0, k) = board::wall;
            }
            board::writeMap(folder.filePath(file), walls, "0", "0");
            dispatch([&] { form->openFile(folder.filePath(file)); });
            require(form->state.board == walls && form->history().undoSteps() == 0,
                    "the map named on the command line was not opened as the document");
        }
        owed_.documents = {{file, form->state.board}};
        owed_.first = form->state.board;
        owed_.files = folderFiles();
        checkTitle();
    }

    void run(std::uint64_t count) {
        for (std::uint64_t i = 0; i < count; ++i) {
            act();
            check();
            ++figures_.editorActions;
            if (figures_.editorActions % 151 == 150) {
                undoAllAndRedoAll();
            }
        }
        figures_.ticks += h.clock.ticksDelivered() - ticksCounted_;
        ticksCounted_ = h.clock.ticksDelivered();
    }

    // The close box, answered «Сохранить»: a board with a file is saved there and the editor
    // ends; one with none gets its name in the chooser, and the editor ends once it is saved.
    void closeTheEditor() {
        const bool unsaved = owed_.unsaved(form->state.board);
        const bool named = !owed_.document().file.isEmpty();
        h.messages.answers = {0, 0};  // «Сохранить»; saved even if the game could not finish it
        form->close();
        require(h.runtime.ended() == (!unsaved || named),
                "the close with «Сохранить» did not end the editor as it should");
        if (h.runtime.ended()) {
            return;
        }
        require(form->form2().isVisible(), "the close with «Сохранить» shows no chooser");
        form->form2().Text1->setText(QStringLiteral("closing.qxm"));
        QFile::remove(folder.filePath(QStringLiteral("closing.qxm")));
        h.messages.answers = {0};
        dispatch([&] { form->form2().Command1->click(); });
        h.clock.advance(1);
        require(h.runtime.ended(), "the save the close asked for did not end the editor");
        board::Board written;
        board::readMap(folder.filePath(QStringLiteral("closing.qxm")), written);
        require(samePlayfield(written, form->state.board), "the close saved another board");
    }

  private:
    enum class Kind { edit, save, load, fresh, undo, redo };

    // The editor as it stood before an action.
    struct Before {
        std::size_t undo, redo;
        board::Board board;
        qsizetype questions, texts;
    };

    // The editor as it stands now.
    Before standing() const {
        return {form->history().undoSteps(), form->history().redoSteps(), form->state.board,
                h.messages.questions.size(), h.messages.texts.size()};
    }

    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(actions); }
    void dispatch(const std::function<void()>& handler) { h.runtime.dispatch(handler); }

    // Runs one action of the user's and follows what it owes: `name` is the file it names,
    // `answer` the answer to the question of unsaved changes, if one comes.
    void owed(Kind kind, const std::function<void()>& action, const QString& name = {},
              int answer = -1) {
        const Before before = standing();
        action();
        const QStringList said = h.messages.texts.mid(before.texts);
        const bool saved = said.contains(QStringLiteral("Усё сохранено ;-)"));
        QString mayWrite;
        switch (kind) {
            case Kind::edit:
                followCommits(before);
                break;
            case Kind::save:
                if (saved) {
                    // The file holds this board now, for every document that names it.
                    mayWrite = name;
                    owed_.document().file = name;
                    for (Owed::Document& document : owed_.documents) {
                        if (document.file == name) {
                            document.clean = before.board;
                        }
                    }
                }
                followCommits(before);
                break;
            case Kind::undo:
                followStep(kind, before);
                break;
            case Kind::redo:
                followStep(kind, before);
                checkQuestionBeforeClosing();
                break;
            case Kind::load:
            case Kind::fresh: {
                const bool unsaved = owed_.unsaved(before.board);
                mayWrite = followQuestion(before, saved, answer);
                const bool goesOn = !unsaved || answer == 1 || !mayWrite.isEmpty();
                const bool failed = std::any_of(said.begin(), said.end(), [](const QString& t) {
                    return t.startsWith(u"Карта не загружена.");
                });
                if (goesOn && (kind == Kind::fresh || !failed)) {
                    followRestart(before, kind == Kind::load ? name : QString());
                } else {
                    followCommits(before);
                }
                break;
            }
        }
        checkFiles(mayWrite, before.board);
        require(form->hasUnsavedChanges() == owed_.unsaved(form->state.board),
                "the editor's unsaved changes differ from the board against its file");
        checkTitle();
    }

    // The title names the board's file, marked while the board differs from it.
    void checkTitle() {
        const QString& file = owed_.document().file;
        const QString expected =
            file.isEmpty() ? QStringLiteral("gridsmith")
                           : (owed_.unsaved(form->state.board) ? QStringLiteral("*") : QString()) +
                                 QFileInfo(file).fileName() + QStringLiteral(" — gridsmith");
        require(form->windowTitle() == expected, "the title «" + form->windowTitle().toStdString() +
                                                     "» does not name the board's "
                                                     "file as «" +
                                                     expected.toStdString() + "»");
    }

    // The question «Сохранить изменения?» comes exactly when the board differs from its file;
    // its «Сохранить» writes the board's own file or none. Gives the file the user may find
    // written.
    QString followQuestion(const Before& before, bool saved, int answer) {
        const bool unsaved = owed_.unsaved(before.board);
        const bool asked = h.messages.questions.size() > before.questions &&
                           h.messages.questions[before.questions].startsWith(
                               QStringLiteral("Сохранить изменения?"));
        require(asked == unsaved, unsaved ? "unsaved changes dropped with no question"
                                          : "the question came with nothing unsaved");
        ++figures_.questionChecks;
        if (!unsaved || answer != 0 || !saved) {
            return {};
        }
        require(!owed_.document().file.isEmpty(), "a board with no file saved with no name asked");
        owed_.document().clean = before.board;
        return owed_.document().file;
    }

    // Closing asks «Сохранить изменения?» exactly when the board differs from its file;
    // answered «Отмена», the editor stays as it is.
    void checkQuestionBeforeClosing() {
        const qsizetype questions = h.messages.questions.size();
        answerNextQuestion(2);
        bool cancel = false;
        form->Form_QueryUnload(cancel);
        h.messages.answers.clear();
        const bool asked = h.messages.questions.size() > questions;
        const bool unsaved = owed_.unsaved(form->state.board);
        require(asked == unsaved, unsaved ? "closing would drop unsaved changes with no question"
                                          : "closing asks with nothing unsaved");
        require(cancel == unsaved, "cancelling the question did not keep the editor open");
        ++figures_.questionChecks;
    }

    // Steps are committed as the next action begins: each goes onto the undo list with the
    // document it belongs to, and empties the redo list.
    void followCommits(const Before& before) {
        const std::size_t undo = form->history().undoSteps(), redo = form->history().redoSteps();
        require(undo < editor::EditHistory::kSteps, "the soak cannot follow a full history");
        require(undo >= before.undo, "an action that is not undo took steps away");
        if (undo > before.undo) {
            require(redo == 0, "a new step left the redo list");
            owed_.redo.clear();
            owed_.undo.insert(owed_.undo.end(), undo - before.undo, owed_.current);
        } else {
            require(redo == before.redo, "an action that is not a step changed the redo list");
        }
    }

    // Undo or redo commits what was pending, then moves a step, which always changes the
    // board, and brings back the document of that step.
    void followStep(Kind kind, const Before& before) {
        const long moved = form->state.board == before.board ? 0 : 1;
        const long change =
            static_cast<long>(form->history().undoSteps()) - static_cast<long>(before.undo);
        const long committed = kind == Kind::undo ? change + moved : change - moved;
        require(committed == 0 || committed == 1, "undo or redo took more than one step");
        if (committed == 1) {
            owed_.redo.clear();
            owed_.undo.push_back(owed_.current);
        }
        auto& from = kind == Kind::undo ? owed_.undo : owed_.redo;
        auto& to = kind == Kind::undo ? owed_.redo : owed_.undo;
        if (moved == 1) {
            require(!from.empty(), "undo or redo moved with no step to take");
            to.push_back(owed_.current);
            owed_.current = from.back();
            from.pop_back();
        }
        require(form->history().undoSteps() == owed_.undo.size() &&
                    form->history().redoSteps() == owed_.redo.size(),
                "undo and redo lost count of their steps");
    }

    // A load or `new` begins a document: undo across it gives back the board from before.
    void followRestart(const Before& before, const QString& file) {
        const bool changed = !(form->state.board == before.board);
        owed_.undo.clear();
        owed_.redo.clear();
        if (changed) {
            owed_.undo.push_back(owed_.current);
        }
        owed_.first = changed ? before.board : form->state.board;
        owed_.documents.push_back({file, form->state.board});
        owed_.current = owed_.documents.size() - 1;
        require(
            form->history().undoSteps() == owed_.undo.size() && form->history().redoSteps() == 0,
            "a load or `new` left steps from before it");
    }

    std::map<QString, QByteArray> folderFiles() const {
        std::map<QString, QByteArray> files;
        for (const QFileInfo& entry : QDir(folder.path()).entryInfoList(QDir::Files)) {
            QFile file(entry.filePath());
            require(file.open(QIODevice::ReadOnly),
                    "cannot read " + entry.fileName().toStdString());
            files[entry.fileName()] = file.readAll();
        }
        return files;
    }

    // No file is ever written but the one the user named, or loaded and kept, and it holds
    // the board as it was saved.
    void checkFiles(const QString& mayWrite, const board::Board& saved) {
        const std::map<QString, QByteArray> now = folderFiles();
        for (const auto& [name, bytes] : now) {
            const auto was = owed_.files.find(name);
            if (was != owed_.files.end() && was->second == bytes) {
                continue;
            }
            require(name == mayWrite, "the editor wrote " + name.toStdString() +
                                          ", a file the user neither named nor loaded and kept");
            board::Board written;
            board::readMap(folder.filePath(name), written);
            require(samePlayfield(written, saved), "a save wrote another board than the one shown");
            ++figures_.filesWritten;
        }
        for (const auto& [name, bytes] : owed_.files) {
            require(now.count(name) == 1, "the editor removed " + name.toStdString());
        }
        owed_.files = now;
    }

    // The user comes back to the board from whichever window was last opened, by a click.
    void toTheBoard() {
        form->activateWindow();
        QApplication::processEvents();
        form->Picture1->setFocus();
    }

    // A key through the window as a person types it, now and then with Shift, Ctrl or Alt
    // held before it.
    void key(Qt::Key code, int heldMs) {
        toTheBoard();
        const int held = pick(0, 7);
        const Qt::Key modifiers[] = {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt};
        owed(Kind::edit, [&] {
            if (held < 3) {
                keyboard.type(code, {modifiers[held]}, heldMs, pick(20, 250));
            } else {
                keyboard.type(code, {}, heldMs);
            }
        });
    }

    // Ctrl+Z, or Ctrl+Y and Ctrl+Shift+Z at random, pressed under one held Ctrl until a press
    // changes nothing. The last action's change is still pending: the first press takes it as
    // a step. Gives the presses that changed the board.
    std::size_t pressWhileItMoves(Kind kind) {
        owed(Kind::edit, [&] { keyboard.holdDown(Qt::Key_Control); });
        std::size_t moves = 0;
        for (bool moved = true; moved && moves <= editor::EditHistory::kSteps;) {
            const board::Board shown = form->state.board;
            owed(kind, [&] {
                if (kind == Kind::undo) {
                    keyboard.type(Qt::Key_Z, {}, 80);
                } else if (pick(0, 1) == 0) {
                    keyboard.type(Qt::Key_Y, {}, 80);
                } else {
                    keyboard.type(Qt::Key_Z, {Qt::Key_Shift}, 80, 60);
                }
            });
            moved = !(form->state.board == shown);
            moves += moved ? 1 : 0;
        }
        owed(Kind::edit, [&] { keyboard.letGo(Qt::Key_Control); });
        return moves;
    }

    // What the user is owed: undo all the way gives the first board (from before the last load
    // or `new`, or as the editor began), and redo all the way the last, as many steps forward
    // as went back.
    void undoAllAndRedoAll() {
        toTheBoard();
        pressWhileItMoves(Kind::redo);  // what was undone before comes back first
        const board::Board last = form->state.board;
        const std::size_t back = pressWhileItMoves(Kind::undo);
        require(form->history().undoSteps() == 0, "undo does not go all the way back");
        require(form->state.board == owed_.first, "undo all the way does not give the first board");
        const std::size_t forward = pressWhileItMoves(Kind::redo);
        require(forward == back, "redo does not take as many steps as undo took back");
        require(form->history().redoSteps() == 0 && form->state.board == last,
                "redo all the way does not give the last board");
        ++figures_.undoRuns;
    }

    // A few steps back or forward, under one held Ctrl.
    void undoOrRedoAFew() {
        toTheBoard();
        const bool back = pick(0, 1) == 0;
        owed(Kind::edit, [&] { keyboard.holdDown(Qt::Key_Control); });
        for (int presses = pick(1, 4); presses > 0; --presses) {
            owed(back ? Kind::undo : Kind::redo,
                 [&] { keyboard.type(back ? Qt::Key_Z : Qt::Key_Y, {}, 80); });
        }
        owed(Kind::edit, [&] { keyboard.letGo(Qt::Key_Control); });
    }

    void act() {
        const int roll = pick(0, 99);
        const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down,
                                Qt::Key_0,    Qt::Key_1,  Qt::Key_2,     Qt::Key_3,
                                Qt::Key_4,    Qt::Key_5,  Qt::Key_6,     Qt::Key_7,
                                Qt::Key_Q,    Qt::Key_W,  Qt::Key_Space, Qt::Key_F};
        if (roll < 50) {
            key(keys[pick(0, 15)], pick(0, 3) == 0 ? pick(1, 99) : 120);
        } else if (roll < 58) {
            undoOrRedoAFew();
        } else if (roll < 66) {
            QPushButton* tools[] = {form->Command1, form->Command2, form->Command3, form->Command4,
                                    form->Command5, form->Command6, form->Command7, form->Command8};
            owed(Kind::edit, [&] {
                dispatch([&] { tools[pick(0, 7)]->click(); });
                h.clock.advance(100);
            });
        } else if (roll < 71) {
            const char* codes[] = {"-3", "0", "1", "2",   "3", "4", "5",
                                   "6",  "7", "8", "2.5", "x", "",  "-40000"};
            form->cem->setText(QString::fromUtf8(codes[pick(0, 13)]));
            owed(Kind::edit, [&] { dispatch([&] { form->Command10_Click(); }); });
        } else if (roll < 74) {
            owed(Kind::edit, [&] { dispatch([&] { form->Command11_Click(); }); });
        } else if (roll < 77) {
            owed(Kind::edit, [&] { dispatch([&] { form->Command9_Click(); }); });
        } else if (roll < 82) {
            spray();
        } else if (roll < 84) {
            owed(Kind::edit, [&] {
                dispatch([&] { form->sprayWindow().Command2->click(); });
                h.clock.advance(1);
            });
        } else if (roll < 87) {
            const int answer = pick(0, 2);  // save, discard or cancel, if there are changes
            answerNextQuestion(answer);
            if (pick(0, 1) == 0) {
                owed(
                    Kind::fresh, [&] { dispatch([&] { form->new_Click(); }); }, {}, answer);
            } else {
                toTheBoard();
                owed(
                    Kind::fresh, [&] { keyboard.type(Qt::Key_N, {Qt::Key_Control}, 60); }, {},
                    answer);
            }
            h.messages.answers.clear();
        } else if (roll < 89) {
            saveAndLoad();
        } else if (roll < 90) {
            saveOnly();
        } else if (roll < 91) {
            const int way = pick(0, 19);
            way < 9 ? saveByKey() : way < 18 ? menuFromTheKeyboard() : tryInTheGame();
        } else if (roll < 95) {
            stroke();
        } else if (roll < 97) {
            resizeTheWindow();
        } else {
            const QString name = QStringLiteral("%1.qxm").arg(pick(0, 3));
            form->form2().Text1->setText(name);
            const int answer = pick(0, 2);
            answerNextQuestion(answer);
            owed(
                Kind::load,
                [&] {
                    dispatch([&] { form->form2().Command2->click(); });
                    h.clock.advance(1);
                },
                name, answer);
            h.messages.answers.clear();
        }
    }

    // A stroke of the mouse: a press on a cell, a few fast moves that may leave the board and
    // come back, a release. The cursor ends on the playfield, and the cell it stands on shows
    // the code the board holds there under its frame.
    void stroke() {
        const auto pixel = [&](bool inside) {
            const int low = inside ? 0 : -60, high = inside ? 499 : 560;
            return QPoint(pick(low, high), pick(low, high));
        };
        // The pointer comes over a cell first, from outside the board, with the editor over its
        // other windows: it shows the tool's picture there, unless the tool paints nothing.
        form->raise();
        toTheBoard();
        QCursor::setPos(form->mapToGlobal(QPoint(-40, -40)));
        QApplication::processEvents();
        const auto [target, shown] = onTheBoard(pixel(true));
        QTest::mouseMove(target, shown);
        // The board's pixel under the pointer: scaled down, a pixel of the window covers more
        // than one of the board's.
        const QPoint over = boardPixelAt(target, shown);
        const QRect cell(over.x() / 25 * 25, over.y() / 25 * 25, 25, 25);
        const int tool = form->state.currentTool;
        const bool paints = tool >= board::wall && tool <= board::bonus;
        require(form->Picture1->overlayArea() == (paints ? cell : QRect()),
                "the tool's preview is not on the cell under the pointer");
        owed(Kind::edit, [&] {
            QTest::mousePress(target, Qt::LeftButton, {}, shown);
            for (int moves = pick(1, 5); moves > 0; --moves) {
                QTest::mouseMove(target, onTheBoard(pixel(pick(0, 2) != 0)).second);
            }
            QTest::mouseRelease(target, Qt::LeftButton, {}, onTheBoard(pixel(false)).second);
        });
        const auto& s = form->state;
        require(s.cursorX >= 0 && s.cursorX < 20 && s.cursorY >= 0 && s.cursorY < 20,
                "a stroke took the cursor off the playfield");
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(target, &leave);
        require(form->Picture1->overlayArea().isEmpty(),
                "the tool's preview stayed after the pointer left the board");
        ++figures_.strokes;
    }

    // Made another size by the window manager, the editor keeps its board, its history and
    // whether the board is saved.
    void resizeTheWindow() {
        const Before before = standing();
        const bool unsaved = form->hasUnsavedChanges();
        resizeAsAUserWould(*form, actions);
        ++figures_.editorResizes;
        require(form->isVisible() && form->state.board == before.board &&
                    form->history().undoSteps() == before.undo &&
                    form->history().redoSteps() == before.redo &&
                    form->hasUnsavedChanges() == unsaved &&
                    h.messages.questions.size() == before.questions,
                "a resize changed the editor's board, its history or its saved state");
    }

    // Where the pointer is for a point of the board: on the board itself at the designed
    // size, on the scaled view of the editor's client area at any other.
    std::pair<QWidget*, QPoint> onTheBoard(QPoint onBoard) const {
        for (QWidget* child : form->findChildren<QWidget*>()) {
            // The view has no meta-object of its own: a cast by it would take any widget.
            auto* view = dynamic_cast<board::ScaledView*>(child);
            if (view != nullptr && view->isVisible()) {
                const QPoint onClient =
                    form->Picture1->mapTo(form->Picture1->parentWidget(), onBoard);
                // The window's pixel that shows the board pixel's middle: scaled down, the
                // nearest one may show the pixel beside it, off the board at its edge.
                const QPointF shown = view->viewPoint(QPointF(onClient) + QPointF(0.5, 0.5));
                return {view, QPoint(static_cast<int>(std::floor(shown.x())),
                                     static_cast<int>(std::floor(shown.y())))};
            }
        }
        return {form->Picture1, onBoard};
    }

    QPoint boardPixelAt(QWidget* target, QPoint shown) const {
        auto* view = dynamic_cast<board::ScaledView*>(target);
        if (view == nullptr) {
            return shown;
        }
        const QPointF onClient = view->sourcePoint(shown);
        return form->Picture1->mapFrom(form->Picture1->parentWidget(),
                                       QPoint(static_cast<int>(std::floor(onClient.x())),
                                              static_cast<int>(std::floor(onClient.y()))));
    }

    void spray() {
        editor::spra& w = form->sprayWindow();
        const char* region[] = {"1", "2", "3", "0", "18", "19", "25", "-4", "x"};
        w.Text2->setText(QString::fromUtf8(region[pick(0, 8)]));
        w.Text3->setText(QString::fromUtf8(region[pick(0, 8)]));
        w.Text4->setText(QString::fromUtf8(region[pick(0, 8)]));
        w.Text5->setText(QString::fromUtf8(region[pick(0, 8)]));
        w.Text6->setText(QString::number(pick(-2, 500)));
        const char* codes[] = {"1", "2", "3", "5", "0", "-1", "99999", "7"};
        w.Text1->setText(QString::fromUtf8(codes[pick(0, 7)]));
        owed(Kind::edit, [&] {
            dispatch([&] { w.Command1->click(); });
            h.clock.advance(1);
        });
    }

    void answerNextQuestion(int answer) { h.messages.answers = {answer}; }

    // A save under one of the names the loads and saves use, often a file another document
    // of the history was loaded from: undo and redo then reach a board whose file has changed
    // since. Gives the name.
    QString saveOnly(bool mayKeepOtherFile = true) {
        const QString name = QStringLiteral("%1.qxm").arg(pick(0, 3));
        form->form2().Text1->setText(name);
        // Another file of the name is replaced when the user says so, and asked about first.
        const bool other =
            QFileInfo(folder.filePath(name)).isFile() && owed_.document().file != name;
        const bool replace = !mayKeepOtherFile || pick(0, 3) != 0;
        const qsizetype questions = h.messages.questions.size();
        // The replace question, then: save a map the game could not finish all the same.
        h.messages.answers = other ? std::deque<int>{replace ? 0 : 1, 0} : std::deque<int>{0};
        owed(
            Kind::save,
            [&] {
                dispatch([&] { form->form2().Command1->click(); });
                h.clock.advance(1);
            },
            name);
        const bool asked = h.messages.questions.size() > questions &&
                           h.messages.questions[questions].startsWith(u"Файл «");
        require(asked == other, other ? "another file replaced with no question"
                                      : "the board's own file or a new one asked about");
        h.messages.answers.clear();
        return name;
    }

    // Ctrl+S: into the board's own file, with no question but the game's, or the chooser
    // shown to name one.
    void saveByKey() {
        toTheBoard();
        const QString own = owed_.document().file;
        h.messages.answers = {0};  // saved even if the game could not finish it
        owed(
            Kind::save, [&] { keyboard.type(Qt::Key_S, {Qt::Key_Control}, 60); }, own);
        h.messages.answers.clear();
        if (own.isEmpty()) {
            require(form->form2().isVisible(), "Ctrl+S with no file shows no chooser");
        }
    }

    // F10 and the arrows along the menu bar, then Esc, F10 again or Return on «new»: the keys
    // come back to the board, and the board is as the menu chosen leaves it.
    void menuFromTheKeyboard() {
        toTheBoard();
        owed(Kind::edit, [&] { keyboard.type(Qt::Key_F10, {}, 60); });
        require(form->menuBar->activeAction() == form->file, "F10 does not reach the menu bar");
        owed(Kind::edit, [&] { keyboard.type(Qt::Key_Right, {}, 60); });
        require(form->menuBar->activeAction() == form->newBoard, "the arrows do not move along");
        const int way = pick(0, 2);
        if (way == 2) {
            const int answer = pick(0, 2);
            answerNextQuestion(answer);
            owed(
                Kind::fresh, [&] { keyboard.type(Qt::Key_Return, {}, 60); }, {}, answer);
            h.messages.answers.clear();
        } else {
            owed(Kind::edit,
                 [&] { keyboard.type(way == 0 ? Qt::Key_Escape : Qt::Key_F10, {}, 60); });
        }
        if (!form->form2().isVisible()) {
            require(QApplication::focusWidget() == form->Picture1,
                    "the keys did not come back to the board from the menu bar");
        }
    }

    // F5, or «играть» on the menu bar: the board goes to the game beside the editor, a process
    // of its own, or the game running already comes to the front. The board, its history, its
    // file and the title stay, and nothing is written into the editor's folder; the game gets
    // the board in a private folder of its own. Now and then the game ends, terminated or
    // killed, and its folder goes with it.
    void tryInTheGame() {
        toTheBoard();
        const Before before = standing();
        const bool running = form->trial().running();
        const bool playable = board::playabilityProblems(form->state.board).isEmpty();
        const bool playAnyway = pick(0, 1) == 0;
        h.messages.answers = {playAnyway ? 0 : 1};
        const bool byKey = pick(0, 1) == 0;
        owed(Kind::edit, [&] {
            if (byKey) {
                keyboard.type(Qt::Key_F5, {}, 60);
            } else {
                dispatch([&] { form->play->trigger(); });
            }
        });
        h.messages.answers.clear();
        const bool asked = h.messages.questions.size() > before.questions;
        require(asked == (!running && !playable),
                running ? "F5 with a trial running asked a question"
                        : "the game's check before a trial asked wrongly");
        require(form->state.board == before.board && form->history().undoSteps() == before.undo &&
                    form->history().redoSteps() == before.redo,
                "trying the board in the game changed the board or its history");
        const bool started = !running && (playable || playAnyway);
        require(form->trial().running() == (running || started),
                "the trial game does not run as F5 and the answer say");
        if (started) {
            const QStringList maps =
                QDir(form->trial().folder()).entryList({QStringLiteral("*.qxm")}, QDir::Files);
            require(maps.size() == 1, "the trial's folder holds no one map");
            board::Board sent;
            board::readMap(form->trial().folder() + u'/' + maps.first(), sent);
            require(samePlayfield(sent, before.board), "the game got another board to try");
            ++figures_.trials;
        }
        if (form->trial().running() && pick(0, 2) == 0) {
            endTheTrial();
        }
    }

    // The game ends: closed as the editor closes it, as its close box does, which must end it
    // well; or terminated or killed.
    void endTheTrial() {
        const QString trialFolder = form->trial().folder();
        QElapsedTimer since;
        since.start();
        const auto waitWhile = [&](const std::function<bool()>& holds) {
            while (holds() && since.elapsed() < 30000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
        };
        // The game's process has its id once it has started.
        waitWhile([&] { return form->trial().processId() == 0 && form->trial().running(); });
        const int way = pick(0, 2);
        if (way == 0) {
            form->trial().close();
        } else if (const qint64 game = form->trial().processId(); game > 0) {
            ::kill(static_cast<pid_t>(game), way == 1 ? SIGTERM : SIGKILL);
        }
        waitWhile([&] { return form->trial().running(); });
        require(!form->trial().running(), "the trial's game did not end when it was ended");
        require(way != 0 || form->trial().lastExitCode() == 0,
                "the trial's game, told to close, did not end well");
        require(!QFileInfo::exists(trialFolder), "the trial's folder stayed after its game ended");
        ++figures_.trialsEnded;
    }

    // A save followed by a load of the same name gives back the same playfield.
    void saveAndLoad() {
        const board::Board before = form->state.board;
        const QString name = saveOnly(false);
        require(!form->hasUnsavedChanges(), "a save left changes unsaved");
        owed(
            Kind::load,
            [&] {
                dispatch([&] { form->form2().Command2->click(); });
                h.clock.advance(1);
            },
            name);
        require(samePlayfield(form->state.board, before), "a save and load changed the board");
        ++figures_.roundTrips;
    }

    void check() {
        if (h.runtime.ended()) {
            broken("the editor ended: " + h.messages.texts.join(" | ").toStdString());
        }
        const editor::EditorState& s = form->state;
        require(s.cursorX >= 0 && s.cursorX <= 19 && s.cursorY >= 0 && s.cursorY <= 19,
                "cursor off the field");
        require(s.memoryX >= 0 && s.memoryX <= 19 && s.memoryY >= 0 && s.memoryY <= 19,
                "corner off the field");
        const std::pair<QPushButton*, int> tools[] = {
            {form->Command1, 1}, {form->Command2, 2}, {form->Command3, 3}, {form->Command4, 4},
            {form->Command5, 5}, {form->Command6, 6}, {form->Command7, 7}, {form->Command8, 0}};
        for (const auto& [button, code] : tools) {
            require(button->isChecked() == (code == s.currentTool),
                    "the button marked chosen is not the tool's");
        }
        for (const QString& text : h.messages.texts.mid(messagesSeen_)) {
            require(text == u"Усё сохранено ;-)" || text.startsWith(u"Карта не загружена.") ||
                        text.startsWith(u"Распылить нельзя"),
                    "unexpected message: " + text.toStdString());
        }
        messagesSeen_ = h.messages.texts.size();
    }

    testing_support::Harness h;
    std::mt19937 actions;
    Figures& figures_;
    QTemporaryDir folder;
    std::unique_ptr<testing_support::EditorWindow> form;
    testing_support::Keyboard keyboard{[this] { return form->windowHandle(); },
                                       [this](int ms) { h.clock.advance(ms); }};
    qsizetype messagesSeen_ = 0;
    Owed owed_;
    std::uint64_t ticksCounted_ = 0;
};

// The last value given for `name`: a later option overrides an earlier one.
long long argument(int argc, char** argv, const char* name, long long fallback) {
    long long value = fallback;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == name) {
            value = std::atoll(argv[i + 1]);
        }
    }
    return value;
}

// Set once the soak has run its whole length: any end before it (an exit from anywhere, a
// handler that ends the program) is a failure, whatever its cause.
bool finished = false;

void failIfUnfinished() {
    if (!finished) {
        std::fprintf(stderr, "soak: ended before its whole length\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::atexit(failIfUnfinished);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The runtime folder, where the editor's trials keep their maps, is the soak's own: it must
    // be empty again at the end.
    QTemporaryDir runtimeFolder;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    board::startUp();
    const auto gameMs = argument(argc, argv, "--game-ms", 20000);
    const auto editorActions = argument(argc, argv, "--editor-actions", 3000);
    const auto seed = static_cast<std::uint32_t>(argument(argc, argv, "--seed", 1));
    const auto seconds = argument(argc, argv, "--seconds", 0);
    std::printf("soak: seed %u\n", seed);
    std::fflush(stdout);
    // With --seconds, a program goes on until its time is up; without, it does its lengths once.
    const auto goesOn = [seconds](QElapsedTimer& since, std::uint64_t doneBefore) {
        return doneBefore == 0 || (seconds > 0 && since.elapsed() < seconds * 1000);
    };
    Figures figures;
    {
        GameSoak game(seed, figures);
        QElapsedTimer since;
        since.start();
        while (goesOn(since, figures.rounds)) {
            game.playEveryLevel(gameMs);
        }
        game.closeTheGame();
    }
    {
        // The game as the editor starts it to try a map, for a shorter while.
        GameSoak trial(seed + 1, figures, GameSoak::Start::toTryAMap);
        trial.playEveryLevel(std::max<long long>(gameMs / 4, 1));
        trial.closeTheGame();
        ++figures.trialRounds;
    }
    const std::uint64_t gameTicks = figures.ticks;
    {
        EditorSoak editor(seed, figures);
        QElapsedTimer since;
        since.start();
        while (goesOn(since, figures.editorActions)) {
            editor.run(static_cast<std::uint64_t>(seconds > 0 ? std::min(editorActions, 500LL)
                                                              : editorActions));
        }
        editor.closeTheEditor();
    }
    const QStringList left =
        QDir(runtimeFolder.path()).entryList({QStringLiteral("glutto-trial-*")}, QDir::AllEntries);
    require(left.isEmpty(),
            "a trial's folder was left in the runtime folder: " + left.join(u' ').toStdString());
    std::printf(
        "game: %llu rounds of %lld ms of virtual time on every level, %llu timer ticks, %llu keys, "
        "%llu starts, "
        "%llu continues, %llu saves, %llu chosen maps, %llu option visits, %llu victories, "
        "%llu levels won, "
        "%llu game overs, %llu full-screen toggles asked, %llu resizes, %llu double clicks on the "
        "menu, %llu focus losses, %llu controller presses, "
        "%llu checks, %llu times «старт» and an arrow set the player stepping, %llu of the rounds "
        "as a game trying a map\n",
        static_cast<unsigned long long>(figures.rounds), static_cast<long long>(gameMs),
        static_cast<unsigned long long>(gameTicks), static_cast<unsigned long long>(figures.keys),
        static_cast<unsigned long long>(figures.starts),
        static_cast<unsigned long long>(figures.continues),
        static_cast<unsigned long long>(figures.saves),
        static_cast<unsigned long long>(figures.maps),
        static_cast<unsigned long long>(figures.options),
        static_cast<unsigned long long>(figures.victories),
        static_cast<unsigned long long>(figures.levelsWon),
        static_cast<unsigned long long>(figures.gameOvers),
        static_cast<unsigned long long>(figures.fullScreens),
        static_cast<unsigned long long>(figures.resizes),
        static_cast<unsigned long long>(figures.doubleClicks),
        static_cast<unsigned long long>(figures.focusLosses),
        static_cast<unsigned long long>(figures.controllerPresses),
        static_cast<unsigned long long>(figures.checks),
        static_cast<unsigned long long>(figures.playChecks),
        static_cast<unsigned long long>(figures.trialRounds));
    std::printf(
        "editor: %llu actions, %llu timer ticks, %llu save-and-load round trips checked, "
        "%llu runs of undo and redo all the way, %llu questions of unsaved changes checked, "
        "%llu written files checked, %llu mouse strokes, %llu resizes, %llu boards tried in the "
        "game, %llu of those games closed, terminated or killed\n",
        static_cast<unsigned long long>(figures.editorActions),
        static_cast<unsigned long long>(figures.ticks - gameTicks),
        static_cast<unsigned long long>(figures.roundTrips),
        static_cast<unsigned long long>(figures.undoRuns),
        static_cast<unsigned long long>(figures.questionChecks),
        static_cast<unsigned long long>(figures.filesWritten),
        static_cast<unsigned long long>(figures.strokes),
        static_cast<unsigned long long>(figures.editorResizes),
        static_cast<unsigned long long>(figures.trials),
        static_cast<unsigned long long>(figures.trialsEnded));
    finished = true;
    return 0;
}
