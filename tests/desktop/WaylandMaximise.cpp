// Both programs' main windows on Wayland itself, maximised as the toolkit's maximise button
// does it (the window asks the compositor, which answers with the size it must take): each
// takes the size, keeps its state and its board, and comes back at its size. Run on a
// compositor of the test's own with QT_QPA_PLATFORM=wayland; prints what became of each and
// exits non-zero when a window did not follow. A window that cannot take the size ends the
// program with the compositor's protocol error.
#include <QApplication>
#include <QTest>
#include <cstdio>

#include "OpenWindows.h"
#include "StandIns.h"
#include "board/gui/StartUp.h"
#include "editor/Form1.h"
#include "game/Form1.h"
#include "game/play/Sound.h"

namespace {

// Maximised and back: whether the window took another size and came back to its own.
bool maximisedAndBack(QWidget& window, const char* name) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::printf("%s: not shown\n", name);
        return false;
    }
    const QSize own = window.size();
    window.showMaximized();
    const bool maximised =
        QTest::qWaitFor([&] { return window.isMaximized() && window.size() != own; }, 10000);
    const QSize large = window.size();
    QTest::qWait(300);
    window.showNormal();
    const bool back = QTest::qWaitFor([&] { return window.size() == own; }, 10000);
    std::printf("%s: %dx%d, maximised to %dx%d, back at %dx%d\n", name, own.width(), own.height(),
                large.width(), large.height(), window.width(), window.height());
    return maximised && back;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    board::startUp();
    bool followed = true;
    {
        testing_support::Harness h;
        game::SilentSound sound;
        testing_support::GameWindow game(h.runtime, sound);
        h.runtime.load([&] { game.Form_Load(); });
        game.Form_Shown();
        followed = maximisedAndBack(game, "glutto") && followed;
        followed = followed && !h.runtime.ended();
    }
    {
        testing_support::Harness h;
        testing_support::EditorWindow editor(h.runtime);
        h.runtime.load([&] { editor.Form_Load(); });
        h.runtime.dispatch([&] { editor.Picture1_KeyDown('1'); });
        h.clock.advance(200);
        const board::Board drawn = editor.state.board;
        followed = maximisedAndBack(editor, "gridsmith") && followed;
        const bool kept = editor.state.board == drawn && editor.hasUnsavedChanges();
        std::printf("gridsmith: the board %s\n", kept ? "kept, unsaved" : "changed");
        followed = followed && kept && !h.runtime.ended();
    }
    return followed ? 0 : 1;
}
