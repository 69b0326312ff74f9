/*
 * Builds and loads the editor with the test's own folder as the current directory, and plays keys
 * through the runtime and the harness clock, so no test waits in real time for a step.
 */
#include "EditorFixture.h"
#include "OpenWindows.h"

#include <QTest>

namespace editor_testing {

EditorTest::EditorTest() {
    QDir::setCurrent(folder.path());
    form = std::make_unique<testing_support::EditorWindow>(h.runtime);
    h.runtime.load([this] { form->Form_Load(); });
}

EditorTest::~EditorTest() {
    // The window goes while its folder is still current; the directory is restored before the
    // folder member is destroyed.
    form.reset();
    QDir::setCurrent(previousDirectory);
}

void EditorTest::press(int keyCode) {
    h.runtime.dispatch([&] { form->Picture1_KeyDown(keyCode); });
    // As long as Timer2's interval, so the step runs before the release.
    h.clock.advance(100);
    h.runtime.dispatch([&] { form->Picture1_KeyUp(keyCode); });
}

void EditorTest::tap(int keyCode, int heldMs) {
    h.runtime.dispatch([&] { form->Picture1_KeyDown(keyCode); });
    h.clock.advance(heldMs);
    h.runtime.dispatch([&] { form->Picture1_KeyUp(keyCode); });
}

void EditorTest::click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void EditorTest::drawBoard(std::initializer_list<const char*> rows) {
    state().board = testing_support::boardFrom(rows);
}

}  // namespace editor_testing
