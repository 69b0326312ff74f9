// The file managers' thumbnailer, run as a file manager runs it: a PNG of the size asked, which
// at the board's own size is the board the game shows at the level's start, pixel for pixel.
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QUrl>

#include "GameFixture.h"

namespace {

using game_testing::GameTest;

struct ThumbnailTest : GameTest {
    // Runs the thumbnailer with no display; its exit status.
    int thumbnail(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(THUMBNAILER), arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

TEST_F(ThumbnailTest, AtTheBoardsSizeItIsTheBoardTheGameShows) {
    // The game's own first level: walls, food, the bonus, monsters and their cage.
    QFile::remove(dataPath("1.qxm"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(GAME_DATA_DIR "/1.qxm"), dataPath("1.qxm")));
    startGame();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    startLevel();
    const QImage shown = form->Picture3->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(500, 500));
    const QString output = dataPath("thumbnail.png");
    ASSERT_EQ(thumbnail({"-s", "500", dataPath("1.qxm"), output}), 0);
    const QImage drawn = QImage(output).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawn.size(), shown.size());
    int differing = 0;
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 500; ++x) {
            differing += drawn.pixel(x, y) != shown.pixel(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(ThumbnailTest, EverySizeAskedUpTo512AndAFileAddress) {
    const QString input = QUrl::fromLocalFile(dataPath("1.qxm")).toString();
    const struct {
        const char* size;
        int side;
    } sizes[] = {{"1", 1}, {"64", 64}, {"128", 128}, {"256", 256}, {"512", 512}, {"1024", 512}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.size);
        const QString output = dataPath("t.png");
        QFile::remove(output);
        ASSERT_EQ(thumbnail({"-s", c.size, input, output}), 0);
        EXPECT_EQ(QImage(output).size(), QSize(c.side, c.side));
    }
}

// A map that cannot be read, a missing one, and wrong arguments: a status that is not 0, and
// no picture written.
TEST_F(ThumbnailTest, ABrokenMapWritesNothing) {
    folder.write("short.qxm", " 1 \r\n 1 \r\n");
    folder.write("letters.qxm", board::mapBytes(board::Board{}, "two", "0"));
    const struct {
        const char* name;
        QStringList arguments;
        int status;
    } cases[] = {
        {"a map that ends early", {"-s", "128", dataPath("short.qxm"), dataPath("out.png")}, 1},
        {"a map with a word for a count",
         {"-s", "128", dataPath("letters.qxm"), dataPath("out.png")},
         1},
        {"no such map", {"-s", "128", dataPath("none.qxm"), dataPath("out.png")}, 1},
        {"a folder", {"-s", "128", folder.path(), dataPath("out.png")}, 1},
        {"no size", {"-s", "big", dataPath("1.qxm"), dataPath("out.png")}, 2},
        {"too few arguments", {dataPath("1.qxm"), dataPath("out.png")}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(thumbnail(c.arguments), c.status);
        EXPECT_FALSE(QFile::exists(dataPath("out.png")));
    }
}

}  // namespace
