// What the level designer sees, pixel for pixel: the editor's windows compared with pictures
// in tests/fixtures that were checked by eye.
#include <QTest>

#include "EditorFixture.h"

namespace {

using namespace editor_testing;

TEST_F(EditorTest, TheWindowsLookAsChecked) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    press(digit(1));
    for (int i = 0; i < 4; ++i) {
        press(kRightKey);
    }
    press(digit(3));
    press(kDownKey);
    press(digit(5));
    press(kDownKey);
    press(kLeftKey);
    testing_support::expectMatchesFixture(form->grab().toImage(), QStringLiteral("editor-main"));
    h.runtime.dispatch([&] { form->spray_Click(); });
    testing_support::expectMatchesFixture(form->sprayWindow().grab().toImage(),
                                          QStringLiteral("editor-spray"));
    h.runtime.dispatch([&] { form->file_Click(); });
    testing_support::expectMatchesFixture(testing_support::chooserWithoutLists(form->form2()),
                                          QStringLiteral("editor-chooser"));
}

}  // namespace
