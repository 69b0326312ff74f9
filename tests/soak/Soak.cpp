// Long runs of both programs on virtual time with a seeded stream of user actions, typed
// through the windows as a person types (modifiers held at random), checking the invariants
// all along and what the user is owed: in the game, «старт» and an arrow play whatever came
// before; in the editor, undo all the way and redo all the way give back the board it began
// from, under Ctrl held as a person holds it.
//   soak [--game-ms N] [--editor-actions N] [--seed N]
// The game plays every shipped level for N ms of virtual time (default 20000) with random
// keys and menu buttons; the editor takes N random actions (default 3000). Prints its figures
// and exits non-zero at the first broken invariant.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "Keyboard.h"
#include "OpenWindows.h"
#include "StandIns.h"
#include "board/Clocks.h"
#include "board/MapFile.h"
#include "board/Services.h"
#include "board/Widgets.h"
#include "editor/Form1.h"
#include "editor/Form2.h"
#include "editor/spra.h"
#include "game/Form1.h"
#include "game/Form2.h"
#include "game/Form3.h"
#include "game/Sound.h"

namespace {

[[noreturn]] void broken(const std::string& what) {
    std::fprintf(stderr, "soak: %s\n", what.c_str());
    std::exit(1);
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

struct Figures {
    std::uint64_t ticks = 0, keys = 0, starts = 0, continues = 0, saves = 0, maps = 0, options = 0,
                  checks = 0, victories = 0, gameOvers = 0, editorActions = 0, roundTrips = 0,
                  playChecks = 0, undoRuns = 0;
};

class GameSoak {
  public:
    GameSoak(std::uint32_t seed, Figures& figures)
        : h(seed), actions(seed * 7919u + 1), figures_(figures) {
        require(copyTree(QStringLiteral(GAME_DATA_DIR), folder.path()), "cannot copy the data");
        QFile::remove(folder.filePath(QStringLiteral("save.qxs")));
        QDir::setCurrent(folder.path());
        form = std::make_unique<testing_support::GameWindow>(h.runtime, sound);
        h.runtime.load([this] { form->Form_Load(); });
        form->show();
        check();
    }

    void playEveryLevel(std::int64_t msPerLevel) {
        for (int level = 1; level <= form->state.lastLevel; ++level) {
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
        figures_.ticks += h.clock.ticksDelivered();
    }

  private:
    void dispatch(const std::function<void()>& handler) { h.runtime.dispatch(handler); }

    // Back in the menu, whatever happened, as the user comes back: the menu button.
    void menu() {
        if (form->state.panelDirection == 1.0f) {
            dispatch([this] { form->Command7_Click(); });
        }
        while (form->Timer1->enabled()) {
            h.clock.advance(1);
        }
        form->Timer2->setEnabled(false);
        form->Timer3->setEnabled(false);
        check();
    }

    // What the user is owed: from the menu, «старт» and an arrow set the player stepping.
    void playsAfterStart() {
        menu();
        dispatch([this] { form->Command1_Click(); });
        ++figures_.starts;
        while (form->Timer1->enabled()) {
            h.clock.advance(1);
        }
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

    void act() {
        const int roll = std::uniform_int_distribution<int>(0, 99)(actions);
        if (roll < 70) {
            const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Up,    Qt::Key_Right, Qt::Key_Down,
                                    Qt::Key_Left, Qt::Key_Up,    Qt::Key_Right, Qt::Key_Down,
                                    Qt::Key_A,    Qt::Key_Escape};
            typeKey(keys[std::uniform_int_distribution<int>(0, 9)(actions)]);
            ++figures_.keys;
        } else if (roll < 76) {
            dispatch([this] { form->Command7_Click(); });
        } else if (roll < 82) {
            dispatch([this] { form->Command1_Click(); });
            ++figures_.starts;
        } else if (roll < 86) {
            dispatch([this] { form->Command3_Click(); });
            ++figures_.continues;
        } else if (roll < 89) {
            dispatch([this] { form->Command5_Click(); });
            ++figures_.saves;
        } else if (roll < 92) {
            dispatch([this] { form->Command2_Click(); });
            dispatch([this] { form->form3().Command1_Click(); });
            ++figures_.options;
        } else if (roll < 95) {
            chooseMap();
        }
    }

    void chooseMap() {
        dispatch([this] { form->Command4_Click(); });
        const int level = std::uniform_int_distribution<int>(1, form->state.lastLevel)(actions);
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
        require(top >= -245 && top <= 0 && top % 5 == 0 && bottom >= 240 && bottom <= 505 &&
                    bottom % 5 == 0,
                "panels out of their track");
        if (!form->Timer1->enabled()) {
            // A finished slide rests where its direction takes it.
            require(s.panelDirection == 1.0f ? bottom == 505 : (top == 0 && bottom == 240),
                    "a slide stopped half way");
        }
        if (s.mapSelecting) {
            require(form->form2().isVisible(), "choosing a map without the chooser");
        }
        require(!form->Timer5->enabled(), "the map-start timer left running");
    }

    testing_support::Harness h;
    std::mt19937 actions;
    Figures& figures_;
    QTemporaryDir folder;
    game::SilentSound sound;
    std::unique_ptr<testing_support::GameWindow> form;
    testing_support::Keyboard keyboard{[this] { return form->windowHandle(); },
                                       [this](int ms) { h.clock.advance(ms); }};
    qsizetype messagesSeen_ = 0;
};

class EditorSoak {
  public:
    EditorSoak(std::uint32_t seed, Figures& figures)
        : h(seed), actions(seed * 104729u + 3), figures_(figures) {
        QDir::setCurrent(folder.path());
        form = std::make_unique<testing_support::EditorWindow>(h.runtime);
        h.runtime.load([this] { form->Form_Load(); });
        form->show();
    }

    void run(std::uint64_t count) {
        for (std::uint64_t i = 0; i < count; ++i) {
            act();
            check();
            ++figures_.editorActions;
            if (i % 151 == 150) {
                undoAllAndRedoAll();
            }
        }
        figures_.ticks += h.clock.ticksDelivered();
    }

  private:
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(actions); }
    void dispatch(const std::function<void()>& handler) { h.runtime.dispatch(handler); }

    // A key through the window as a person types it, now and then with Shift, Ctrl or Alt
    // held before it.
    void key(Qt::Key code, int heldMs) {
        form->Picture1->setFocus();
        const int held = pick(0, 7);
        const Qt::Key modifiers[] = {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt};
        if (held < 3) {
            keyboard.type(code, {modifiers[held]}, heldMs, pick(20, 250));
        } else {
            keyboard.type(code, {}, heldMs);
        }
    }

    // What the user is owed: undo all the way and redo all the way, typed under a held Ctrl,
    // give back the board of now, and as many steps go forward as went back.
    void undoAllAndRedoAll() {
        form->Picture1->setFocus();
        const board::Board now = form->state.board;
        keyboard.holdDown(Qt::Key_Control);
        std::size_t back = 0;
        while (form->history().undoSteps() > 0 && back <= editor::EditHistory::kSteps) {
            keyboard.type(Qt::Key_Z, {}, 80);
            ++back;
        }
        keyboard.letGo(Qt::Key_Control);
        require(form->history().undoSteps() == 0, "undo does not go all the way back");
        keyboard.holdDown(Qt::Key_Control);
        std::size_t forward = 0;
        while (form->history().redoSteps() > 0 && forward <= back) {
            if (pick(0, 1) == 0) {
                keyboard.type(Qt::Key_Y, {}, 80);
            } else {
                keyboard.type(Qt::Key_Z, {Qt::Key_Shift}, 80, 60);  // Ctrl+Shift+Z
            }
            ++forward;
        }
        keyboard.letGo(Qt::Key_Control);
        require(forward == back, "redo does not take as many steps as undo took back");
        require(form->state.board == now, "undo and redo all the way do not give back the board");
        ++figures_.undoRuns;
    }

    void act() {
        const int roll = pick(0, 99);
        const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down,
                                Qt::Key_0,    Qt::Key_1,  Qt::Key_2,     Qt::Key_3,
                                Qt::Key_4,    Qt::Key_5,  Qt::Key_6,     Qt::Key_7,
                                Qt::Key_Q,    Qt::Key_W,  Qt::Key_Space, Qt::Key_F};
        if (roll < 60) {
            key(keys[pick(0, 15)], pick(0, 3) == 0 ? pick(1, 99) : 120);
        } else if (roll < 70) {
            QPushButton* tools[] = {form->Command1, form->Command2, form->Command3, form->Command4,
                                    form->Command5, form->Command6, form->Command7, form->Command8};
            dispatch([&] { tools[pick(0, 7)]->click(); });
            h.clock.advance(100);
        } else if (roll < 76) {
            const char* codes[] = {"-3", "0", "1", "2",   "3", "4", "5",
                                   "6",  "7", "8", "2.5", "x", "",  "-40000"};
            form->cem->setText(QString::fromUtf8(codes[pick(0, 13)]));
            dispatch([&] { form->Command10_Click(); });
        } else if (roll < 79) {
            dispatch([&] { form->Command11_Click(); });
        } else if (roll < 82) {
            dispatch([&] { form->Command9_Click(); });
        } else if (roll < 87) {
            spray();
        } else if (roll < 89) {
            dispatch([&] { form->sprayWindow().Command2->click(); });
            h.clock.advance(1);
        } else if (roll < 90) {
            answerNextQuestion(pick(0, 2));  // save, discard or cancel, if there are changes
            dispatch([&] { form->new_Click(); });
            h.messages.answers.clear();
        } else if (roll < 96) {
            saveAndLoad();
        } else {
            form->form2().Text1->setText(QStringLiteral("%1.qxm").arg(pick(0, 3)));
            answerNextQuestion(pick(0, 2));
            dispatch([&] { form->form2().Command2->click(); });
            h.clock.advance(1);
            h.messages.answers.clear();
        }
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
        dispatch([&] { w.Command1->click(); });
        h.clock.advance(1);
    }

    void answerNextQuestion(int answer) { h.messages.answers = {answer}; }

    // A save followed by a load of the same name gives back the same playfield.
    void saveAndLoad() {
        const QString name = QStringLiteral("%1.qxm").arg(pick(0, 3));
        form->form2().Text1->setText(name);
        const board::Board before = form->state.board;
        answerNextQuestion(0);  // save a map the game could not finish all the same
        dispatch([&] { form->form2().Command1->click(); });
        h.clock.advance(1);
        h.messages.answers.clear();
        require(!form->hasUnsavedChanges(), "a save left changes unsaved");
        dispatch([&] { form->form2().Command2->click(); });
        h.clock.advance(1);
        for (int x = 0; x < 20; ++x) {
            for (int y = 0; y < 20; ++y) {
                require(form->state.board(x, y) == before(x, y),
                        "a save and load changed the board");
            }
        }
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
};

long long argument(int argc, char** argv, const char* name, long long fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == name) {
            return std::atoll(argv[i + 1]);
        }
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    board::startUp();
    const auto gameMs = argument(argc, argv, "--game-ms", 20000);
    const auto editorActions = argument(argc, argv, "--editor-actions", 3000);
    const auto seed = static_cast<std::uint32_t>(argument(argc, argv, "--seed", 1));
    Figures figures;
    {
        GameSoak game(seed, figures);
        game.playEveryLevel(gameMs);
    }
    const std::uint64_t gameTicks = figures.ticks;
    {
        EditorSoak editor(seed, figures);
        editor.run(static_cast<std::uint64_t>(editorActions));
    }
    std::printf(
        "game: %lld ms of virtual time on every level, %llu timer ticks, %llu keys, %llu starts, "
        "%llu continues, %llu saves, %llu chosen maps, %llu option visits, %llu victories, "
        "%llu game overs, %llu checks, %llu times «старт» and an arrow set the player stepping\n",
        static_cast<long long>(gameMs), static_cast<unsigned long long>(gameTicks),
        static_cast<unsigned long long>(figures.keys),
        static_cast<unsigned long long>(figures.starts),
        static_cast<unsigned long long>(figures.continues),
        static_cast<unsigned long long>(figures.saves),
        static_cast<unsigned long long>(figures.maps),
        static_cast<unsigned long long>(figures.options),
        static_cast<unsigned long long>(figures.victories),
        static_cast<unsigned long long>(figures.gameOvers),
        static_cast<unsigned long long>(figures.checks),
        static_cast<unsigned long long>(figures.playChecks));
    std::printf(
        "editor: %llu actions, %llu timer ticks, %llu save-and-load round trips checked, "
        "%llu runs of undo and redo all the way\n",
        static_cast<unsigned long long>(figures.editorActions),
        static_cast<unsigned long long>(figures.ticks - gameTicks),
        static_cast<unsigned long long>(figures.roundTrips),
        static_cast<unsigned long long>(figures.undoRuns));
    return 0;
}
