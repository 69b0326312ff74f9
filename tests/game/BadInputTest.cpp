#include <QRegularExpression>
#include <QTest>

#include "BrokenFiles.h"
#include "GameFixture.h"
#include "OpenWindows.h"

namespace {

using game_testing::GameTest;
using testing_support::allBreakages;
using testing_support::Breakage;
using testing_support::breakFile;

std::string fileBytes(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

// The game started in the data directory as it stands: one message naming `path`, then the
// game ends with status 1. The message, for its reason.
QString expectStartUpEndsNaming(const QString& path) {
    testing_support::Harness local;
    game_testing::RecordingSound recording;
    testing_support::GameWindow window(local.runtime, recording);
    local.runtime.load([&] { window.Form_Load(); });
    EXPECT_TRUE(local.runtime.ended());
    EXPECT_EQ(local.messages.texts.size(), 1);
    if (local.messages.texts.size() != 1) {
        return {};
    }
    EXPECT_TRUE(local.messages.texts[0].contains(path)) << local.messages.texts[0].toStdString();
    // The reason is the user's language throughout: no word of a library's English. The
    // file's own words are quoted.
    QString reason = local.messages.texts[0];
    reason.remove(path).remove(QRegularExpression(QStringLiteral("«[^»]*»")));
    EXPECT_FALSE(reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))))
        << local.messages.texts[0].toStdString();
    EXPECT_EQ(local.programEnd.codes, std::vector<int>{1});
    return local.messages.texts[0];
}

// What the game's own installation files get when broken at start-up: one message that names
// the file, then the game ends. A picture has no numbers, so only the other breakages apply to
// it.
TEST_F(GameTest, BrokenInstallationFilesEndTheGameWithOneMessage) {
    const struct { const char* file; } files[] = {{"config.qxc"}, {"graphix/start.jpg"}};
    for (const auto& f : files) {
        SCOPED_TRACE(testing::Message() << "row " << (&f - &*std::begin(files)));
        for (const auto& b : allBreakages()) {
            SCOPED_TRACE(testing::Message() << "row " << (&b - &*std::begin(allBreakages())));
            const bool picture = QString::fromUtf8(f.file).endsWith(u".jpg");
            if (picture &&
                (b.breakage == Breakage::numberTooBig || b.breakage == Breakage::textForNumber)) {
                continue;
            }
            SCOPED_TRACE(std::string(f.file) + ", " + b.name);
            writeDataDirectory();
            const QString path = dataPath(f.file);
            breakFile(path, fileBytes(path), b.breakage);
            expectStartUpEndsNaming(path);
        }
    }
}

// The shipped pictures themselves, each cut short, are a broken installation: the decoder
// shows the part it read with a grey block for the rest, and only warns. The game says which
// file is broken and ends.
TEST_F(GameTest, AShippedPictureCutShortEndsTheGameWithItsName) {
    const QStringList shipped =
        QDir(QStringLiteral(GAME_DATA_DIR "/graphix")).entryList({QStringLiteral("*.jpg")});
    ASSERT_GE(shipped.size(), 9);
    for (const QString& name : shipped) {
        if (name.contains(u'@')) {
            continue;  // the dense screens' pictures, not read on this screen
        }
        SCOPED_TRACE(name.toStdString());
        writeDataDirectory();
        for (const QString& each : shipped) {
            QFile::copy(QStringLiteral(GAME_DATA_DIR "/graphix/") + each,
                        folder.clear(QStringLiteral("graphix/") + each));
        }
        const QString path = folder.file(QStringLiteral("graphix/") + name);
        const std::string whole = fileBytes(path);
        folder.write(QStringLiteral("graphix/") + name, whole.substr(0, whole.size() / 2));
        EXPECT_TRUE(expectStartUpEndsNaming(path).contains(QStringLiteral(
            ": это не картинка или она повреждена (файл кончается раньше картинки)")));
    }
}

// What the user's own files get: a message naming the file, and the game plays on.
TEST_F(GameTest, BrokenSaveFilesAndChosenMapsGetAMessageAndPlayGoesOn) {
    for (const auto& b : allBreakages()) {
        SCOPED_TRACE(b.name);
        writeDataDirectory();
        breakFile(dataPath("save.qxs"), " 2 \r\n", b.breakage);
        breakFile(dataPath("mine.qxm"), fileBytes(dataPath("2.qxm")), b.breakage);
        breakFile(dataPath("1.qxm"), fileBytes(dataPath("2.qxm")), b.breakage);
        testing_support::Harness local;
        game_testing::RecordingSound recording;
        testing_support::GameWindow window(local.runtime, recording);
        local.runtime.load([&] { window.Form_Load(); });
        ASSERT_FALSE(local.runtime.ended()) << local.messages.texts.join(" ").toStdString();

        local.runtime.dispatch([&] { window.Command1_Click(); });  // start: the level map
        ASSERT_EQ(local.messages.texts.size(), 1);
        EXPECT_TRUE(local.messages.texts[0].startsWith(u"Этот уровень нельзя начать"));
        EXPECT_TRUE(local.messages.texts[0].contains(dataPath("1.qxm")));
        EXPECT_EQ(window.state.panelDirection, -1.0f);
        EXPECT_FALSE(window.Timer1->enabled());
        local.messages.texts.clear();

        // A save holds one number: cut short it still holds digits, and reads as them.
        if (b.breakage != Breakage::truncated) {
            local.runtime.dispatch([&] { window.Command3_Click(); });  // continue
            ASSERT_EQ(local.messages.texts.size(), 1);
            EXPECT_TRUE(local.messages.texts[0].startsWith(u"Нет сохранённой игры"));
            EXPECT_TRUE(local.messages.texts[0].contains(dataPath("save.qxs")));
            EXPECT_EQ(window.state.level, 1);
            while (window.Timer1->enabled()) {
                local.clock.advance(1);
            }
            local.messages.texts.clear();
        }

        local.runtime.dispatch([&] { window.Command4_Click(); });  // map select
        window.form2().Text1->setText(QStringLiteral("mine.qxm"));
        const board::Board before = window.state.board;
        local.runtime.dispatch([&] { QTest::mouseClick(window.form2().Command1, Qt::LeftButton); });
        local.clock.advance(1);
        ASSERT_EQ(local.messages.texts.size(), 1);
        EXPECT_TRUE(local.messages.texts[0].startsWith(u"Эту карту нельзя открыть"));
        EXPECT_TRUE(local.messages.texts[0].contains(dataPath("mine.qxm")));
        EXPECT_EQ(window.state.board, before);
        EXPECT_TRUE(window.form2().isVisible());
        EXPECT_FALSE(local.runtime.ended());
    }
}

}  // namespace
