// The median time of the handlers that run on timers, on the real canvas and state.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "OpenWindows.h"
#include "StandIns.h"
#include "board/core/MapFile.h"
#include "board/gui/ScaledView.h"
#include "board/gui/StartUp.h"
#include "editor/Form1.h"
#include "editor/Form2.h"
#include "editor/spra.h"
#include "game/Form1.h"
#include "game/Form2.h"
#include "game/play/Sound.h"

namespace {

// GAME_DATA_DIR must be an absolute path: the fixtures below move the working directory into
// temporary folders, and a relative path would no longer lead to the data.
const QString kData = QStringLiteral(GAME_DATA_DIR);

// The game in the shipped data directory (a copy), on the manual clock, level 10 started.
struct Game {
    // Members are destroyed in reverse order, so the form goes before the sound and the runtime it
    // was built with, and the folder is removed last.
    QTemporaryDir folder;
    testing_support::Harness h;
    game::SilentSound sound;
    std::unique_ptr<testing_support::GameWindow> form;
    Game() {
        for (const QString& name : QDir(kData).entryList(QDir::Files)) {
            QFile::copy(kData + "/" + name, folder.filePath(name));
        }
        // QFile::copy creates no directories, so the target must exist before the loop below fills
        // it.
        QDir().mkpath(folder.filePath(QStringLiteral("graphix")));
        for (const QString& name : QDir(kData + "/graphix").entryList(QDir::Files)) {
            QFile::copy(kData + "/graphix/" + name, folder.filePath("graphix/" + name));
        }
        // The working directory belongs to the whole process. It is set before the form is built,
        // so relative paths resolve in the copy from here on.
        QDir::setCurrent(folder.path());
        form = std::make_unique<testing_support::GameWindow>(h.runtime, sound);
        h.runtime.load([this] { form->Form_Load(); });
        form->state.level = 10;
        h.runtime.dispatch([this] { form->Command1_Click(); });
        // The click leaves Timer1 running, and the manual clock moves only when advanced, so it is
        // stepped by 1 until the timer switches itself off. Only then does a benchmark take over.
        while (form->Timer1->enabled()) {
            h.clock.advance(1);
        }
    }
};

void PlayerStep(benchmark::State& s) {
    Game game;
    testing_support::GameWindow& f = *game.form;
    const std::int16_t headings[] = {game::kRight, game::kDown, game::kLeft, game::kUp};
    int i = 0;
    for (auto _ : s) {
        // Five ticks in each heading: i = 0..4 goes right, 5..9 down, 10..14 left, 15..19 up, and
        // 20 starts again at right.
        f.state.heading = headings[(i++ / 5) % 4];
        f.state.foodLeft = 1000;  // the level never ends
        f.Timer2_Timer();
    }
}
BENCHMARK(PlayerStep);

void MonsterTick(benchmark::State& s) {
    Game game;
    testing_support::GameWindow& f = *game.form;
    const auto monsters = static_cast<std::size_t>(s.range(0));
    // Monsters are numbered from 1, so the arrays hold one entry more than the count and entry 0
    // stays unused here.
    f.state.monsterX.assign(monsters + 1, 0);
    f.state.monsterY.assign(monsters + 1, 0);
    for (std::size_t m = 1; m <= monsters; ++m) {
        // Both coordinates fall in 1..18. Monster 10 gets column 11 and row 1 + 70 % 18 = 17. The
        // pattern repeats after 18, so monster 19 shares the cell of monster 1 at (2, 8).
        f.state.monsterX[m] = static_cast<float>(1 + m % 18);
        f.state.monsterY[m] = static_cast<float>(1 + (m * 7) % 18);
    }
    f.state.monsterCount = static_cast<float>(monsters);
    f.state.playerX = 1;
    f.state.playerY = 1;
    f.state.bonusActive = game::kTrue;  // catches send monsters to the cage: the tick goes on
    for (auto _ : s) {
        f.Timer3_Timer();
    }
}
BENCHMARK(MonsterTick)->Arg(1)->Arg(10)->Arg(50);

// The heading that takes the player on to an open cell, turning as little as it can: the
// player of a frame always moves.
std::int16_t openHeading(const game::GameState& state) {
    const struct {
        std::int16_t heading;
        int dx, dy;
    } ways[] = {
        {game::kRight, 1, 0}, {game::kDown, 0, 1}, {game::kLeft, -1, 0}, {game::kUp, 0, -1}};
    std::size_t first = 0;
    while (ways[first].heading != state.heading && first + 1 < std::size(ways)) {
        ++first;
    }
    for (std::size_t turn = 0; turn < std::size(ways); ++turn) {
        const auto& way = ways[(first + turn) % std::size(ways)];
        const int x = state.playerX + way.dx, y = state.playerY + way.dy;
        if (x >= 0 && y >= 0 && x < board::Board::Playfield && y < board::Board::Playfield &&
            state.board(x, y) != board::wall) {
            return way.heading;
        }
    }
    return state.heading;
}

// The game's window shown at the size the benchmark is given.
void showAtTheSize(testing_support::GameWindow& f, const benchmark::State& s) {
    f.resize(static_cast<int>(s.range(0)), static_cast<int>(s.range(1)));
    f.show();
    QApplication::processEvents();
}

// What the handlers changed is handed on once they return, and the window is painted after.
void paintTheFrame() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// One frame of the game's stage at a window size: a player step and a monster tick, then what
// they changed drawn again at the device's pixels and put on the window, as the toolkit does
// on a screen of that size once the handlers return. The window is the full-screen size it is
// given (1920 x 1080, 3840 x 2160).
void ScaledFrame(benchmark::State& s) {
    Game game;
    testing_support::GameWindow& f = *game.form;
    showAtTheSize(f, s);
    for (auto _ : s) {
        f.state.foodLeft = 1000;  // the level never ends
        f.state.heading = openHeading(f.state);
        f.Timer2_Timer();
        f.Timer3_Timer();
        paintTheFrame();
    }
}
BENCHMARK(ScaledFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// The frame that draws the most: a tick of the panels' slide, which moves both panels over the
// whole stage; Esc sets them sliding the other way at each end.
void ScaledSlideFrame(benchmark::State& s) {
    Game game;
    testing_support::GameWindow& f = *game.form;
    showAtTheSize(f, s);
    for (auto _ : s) {
        if (!f.Timer1->enabled()) {
            f.Picture3_KeyDown(27);
        }
        f.Timer1_Timer();
        paintTheFrame();
    }
}
BENCHMARK(ScaledSlideFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// The board drawn whole from its shapes at 4.32 times, as full screen at 3840 x 2160 draws
// it once after the window's size changes.
void BoardFromItsShapes(benchmark::State& s) {
    Game game;
    const board::Canvas& canvas = game.form->Picture3->canvas();
    QImage shown(2160, 2160, QImage::Format_RGB32);
    for (auto _ : s) {
        canvas.drawShapes(shown, 4.32, canvas.image().rect());
    }
}
BENCHMARK(BoardFromItsShapes)->Unit(benchmark::kMillisecond);

void LevelStart(benchmark::State& s) {
    Game game;
    testing_support::GameWindow& f = *game.form;
    for (auto _ : s) {
        // Both values are put back before each click, inside the timed loop, so their small cost
        // is part of the result.
        f.Timer1->setEnabled(false);
        f.state.panelDirection = -1;
        f.Command1_Click();
    }
}
BENCHMARK(LevelStart);

struct Editor {
    QTemporaryDir folder;
    testing_support::Harness h;
    std::unique_ptr<testing_support::EditorWindow> form;
    Editor() {
        QDir::setCurrent(folder.path());
        form = std::make_unique<testing_support::EditorWindow>(h.runtime);
        h.runtime.load([this] { form->Form_Load(); });
        board::Board level;
        board::readMap(kData + "/10.qxm", level);
        // Assigned after Form_Load, so nothing the load puts on the board can replace the level
        // being measured.
        form->state.board = level;
    }
};

void EditorCursorStep(benchmark::State& s) {
    Editor e;
    int i = 0;
    for (auto _ : s) {
        // 19 steps lead from column 0 to column 19: i = 0..18 goes right, 19..37 goes left, and 38
        // turns right again.
        e.form->state.cursorDirection = (i++ / 19) % 2 == 0 ? editor::kRight : editor::kLeft;
        e.form->cursorStep();
    }
}
BENCHMARK(EditorCursorStep);

void EditorFillWholePlayfield(benchmark::State& s) {
    Editor e;
    // The remembered corner and the cursor span columns and rows 0..19, which is 400 cells.
    e.form->state.memoryX = 0;
    e.form->state.memoryY = 0;
    e.form->state.cursorX = 19;
    e.form->state.cursorY = 19;
    int i = 0;
    for (auto _ : s) {
        // The code runs through 0..7, so no two fills in a row use the same one.
        e.form->cem->setText(QString::number(i++ % 8));
        e.form->fillArea();
    }
}
BENCHMARK(EditorFillWholePlayfield);

void EditorSpray400(benchmark::State& s) {
    Editor e;
    e.form->sprayWindow().Text6->setText(QStringLiteral("400"));
    e.form->sprayWindow().Text1->setText(QStringLiteral("3"));
    for (auto _ : s) {
        e.form->Timer5_Timer();
    }
}
BENCHMARK(EditorSpray400);

void EditorMapSave(benchmark::State& s) {
    Editor e;
    // A relative name, so the file lands in the temporary folder that Editor made the working
    // directory.
    e.form->form2().Text1->setText(QStringLiteral("bench.qxm"));
    for (auto _ : s) {
        e.form->Timer3_Timer();
    }
}
BENCHMARK(EditorMapSave);

void EditorMapLoad(benchmark::State& s) {
    Editor e;
    e.form->form2().Text1->setText(QStringLiteral("bench.qxm"));
    // One save before the timed loop gives the loads a file to read, since the folder starts
    // empty.
    e.form->Timer3_Timer();
    for (auto _ : s) {
        e.form->Timer4_Timer();
    }
}
BENCHMARK(EditorMapLoad);

}  // namespace

int main(int argc, char** argv) {
    // A screen as large as the largest window measured: a window is never larger than its
    // screen, and the toolkit's own screen of 800 x 600 would make it smaller.
    QTemporaryDir folder;
    QFile screens(folder.filePath(QStringLiteral("screens.json")));
    screens.open(QIODevice::WriteOnly);
    screens.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 3840, "height": 2160,
                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}],
                  "windowFrameMargins": false})");
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    QApplication app(argc, argv);
    board::startUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
