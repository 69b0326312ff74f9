// What the level designer sees, pixel for pixel: the editor's windows compared with pictures
// in tests/fixtures that were checked by eye.
#include <QPainter>
#include <QTest>

#include "EditorFixture.h"
#include "editor/Icon.h"

namespace {

using namespace editor_testing;

// The window icon at the sizes a desktop shows it.
TEST(EditorArt, TheIconMatchesTheCheckedPicture) {
    QImage sheet(16 + 32 + 48 + 4, 48, QImage::Format_ARGB32);
    sheet.fill(Qt::magenta);
    QPainter painter(&sheet);
    int x = 0;
    for (int side : {16, 32, 48}) {
        painter.drawPixmap(x, 0, editor::editorIcon().pixmap(side, side));
        x += side + 2;
    }
    painter.end();
    testing_support::expectMatchesFixture(sheet, QStringLiteral("editor-icon"));
}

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
