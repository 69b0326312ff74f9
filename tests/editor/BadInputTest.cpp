#include <QTest>

#include "BrokenFiles.h"
#include "EditorFixture.h"
#include "board/core/MapFile.h"

namespace {

using namespace editor_testing;
using testing_support::allBreakages;
using testing_support::breakFile;

// A map the user loads in the editor, broken in each way: a message names the file, and the
// board, the picture and the counts stay as they were.
TEST_F(EditorTest, BrokenMapsGetAMessageAndTheWorkIsKept) {
    press(digit(1));
    press(kRightKey);
    press(kRightKey);
    const board::Board work = state().board;
    const QImage picture = form->Picture1->canvas().image();
    const QString counts = form->Text1->text() + "/" + form->Text2->text();
    const std::string good = board::mapBytes(board::Board{}, "0", "0");
    for (const auto& b : allBreakages()) {
        SCOPED_TRACE(b.name);
        h.messages.texts.clear();
        h.messages.answers = {1};  // the unsaved work is not to be saved first
        const QString path = folder.file(QStringLiteral("broken.qxm"));
        breakFile(path, good, b.breakage);
        form->form2().Text1->setText(QStringLiteral("broken.qxm"));
        h.runtime.dispatch([&] { QTest::mouseClick(form->form2().Command2, Qt::LeftButton); });
        h.clock.advance(1);
        ASSERT_EQ(h.messages.texts.size(), 1);
        EXPECT_TRUE(h.messages.texts[0].startsWith(u"Карта не загружена."));
        EXPECT_TRUE(h.messages.texts[0].contains(path)) << h.messages.texts[0].toStdString();
        EXPECT_EQ(state().board, work);
        EXPECT_EQ(form->Picture1->canvas().image(), picture);
        EXPECT_EQ(form->Text1->text() + "/" + form->Text2->text(), counts);
        EXPECT_FALSE(h.runtime.ended());
    }
}

}  // namespace
