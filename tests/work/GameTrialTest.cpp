// The game a board is tried in, as its own process: a stand-in game that records what it was
// given and the orders it gets, installed as the game is or laid out as the build tree has it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>

#include "CoreSupport.h"
#include "board/core/Clocks.h"
#include "board/core/Runtime.h"
#include "editor/work/GameTrial.h"

namespace {

// Waits, handling events, until `done` holds or ten seconds have passed.
bool waitFor(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class Ended : public board::ProgramEnd {
  public:
    void end(int) override {}
};

// A game that says where it ran and with what, keeps copies of the map and the config it
// found, and logs each order it reads; "close" ends it, and so does "raise" once a file named
// like the log with ".quit" is there: the player closing the game.
std::string standInGame(const QString& log) {
    const std::string path = QFile::encodeName(log).toStdString();
    return "#!/bin/sh\n"
           "log='" +
           path +
           "'\n"
           "{ echo \"pid $$\"; echo \"cwd $PWD\"; echo \"args $*\"; } > \"$log.tmp\"\n"
           "cp \"$2\" \"$log.map\"\n"
           "cp \"$(dirname \"$2\")/config.qxc\" \"$log.config\" 2> /dev/null\n"
           "mv \"$log.tmp\" \"$log\"\n"
           "while read -r order; do\n"
           "  echo \"order $order\" >> \"$log\"\n"
           "  [ \"$order\" = close ] && exit 0\n"
           "  [ \"$order\" = raise ] && [ -e \"$log.quit\" ] && exit 0\n"
           "done\n"
           "echo 'input ended' >> \"$log\"\n";
}

class GameTrialTest : public ::testing::Test {
  protected:
    GameTrialTest() : previousRuntime_(qgetenv("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
        install("libexec/glutto", "share/glutto");
        player.write(QStringLiteral("config.qxc"), "player's");
    }
    ~GameTrialTest() override { qputenv("XDG_RUNTIME_DIR", previousRuntime_); }

    // The stand-in game at `programs`, its data at `data` with the shipped config.
    void install(const char* programs, const char* data) {
        QDir(prefix.path()).mkpath(QString::fromUtf8(programs));
        QDir(prefix.path()).mkpath(QString::fromUtf8(data));
        const QString game = prefix.write(QString::fromUtf8(programs) + "/glutto",
                                          standInGame(prefix.file(QStringLiteral("log"))));
        QFile::setPermissions(game, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        prefix.write(QString::fromUtf8(data) + "/config.qxc", "shipped");
    }
    QString editorFolder() const { return prefix.file(QStringLiteral("libexec/glutto")); }
    QString log() const { return QString::fromStdString(prefix.read(QStringLiteral("log"))); }
    bool logged(const QString& line) const { return log().split(u'\n').contains(line); }
    QStringList trialFolders() const {
        return QDir(runtimeFolder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
    std::unique_ptr<editor::ProcessTrial> makeTrial() {
        return std::make_unique<editor::ProcessTrial>(runtime, editorFolder(), player.path(),
                                                      [this] { ++endsTold; });
    }
    // Starts a trial and waits until the stand-in has recorded what it was given.
    void startAndWait(editor::ProcessTrial& trial, const QString& name = QStringLiteral("a.qxm")) {
        runtime.dispatch([&] { trial.start(kMap, name); });
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(prefix.file(QStringLiteral("log"))); }));
    }

    const std::string kMap = "the map's bytes\r\n";
    testing_support::TempFolder prefix;
    testing_support::TempFolder player;
    testing_support::TempFolder runtimeFolder;
    testing_support::RecordingMessageBox box;
    board::ManualClock clock;
    testing_support::ScriptedRandom random{{0.5f}};
    Ended end;
    board::Runtime runtime{{clock, box, random, end}};
    int endsTold = 0;

  private:
    QByteArray previousRuntime_;
};

// The game beside the editor is the installed one, with the installation's data, or the build
// tree's, the game and the data in folders next to the editor's; with neither, none.
TEST(FindGame, InstalledBesideTheEditorOrInTheBuildTree) {
    testing_support::TempFolder tree;
    const auto executable = [&](const QString& name) {
        QDir(tree.path()).mkpath(QFileInfo(tree.file(name)).path());
        QFile::setPermissions(tree.write(name, "#!/bin/sh\n"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    QDir(tree.path()).mkpath(QStringLiteral("build/editor"));
    EXPECT_FALSE(editor::findGameBeside(tree.file(QStringLiteral("build/editor"))));
    executable(QStringLiteral("build/game/glutto"));
    EXPECT_FALSE(editor::findGameBeside(tree.file(QStringLiteral("build/editor"))))
        << "a game with no data";
    QDir(tree.path()).mkpath(QStringLiteral("build/data"));
    const auto built = editor::findGameBeside(tree.file(QStringLiteral("build/editor")));
    ASSERT_TRUE(built);
    EXPECT_EQ(built->program, tree.file(QStringLiteral("build/game/glutto")));
    EXPECT_EQ(built->dataFolder, tree.file(QStringLiteral("build/data")));

    QDir(tree.path()).mkpath(QStringLiteral("usr/share/glutto"));
    tree.write(QStringLiteral("usr/libexec/glutto/glutto"), "not a program");
    EXPECT_FALSE(editor::findGameBeside(tree.file(QStringLiteral("usr/libexec/glutto"))))
        << "a game that cannot be run";
    executable(QStringLiteral("usr/libexec/glutto/glutto"));
    const auto installed = editor::findGameBeside(tree.file(QStringLiteral("usr/libexec/glutto")));
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->program, tree.file(QStringLiteral("usr/libexec/glutto/glutto")));
    EXPECT_EQ(installed->dataFolder, tree.file(QStringLiteral("usr/share/glutto")));
}

// The game runs in the installation's data folder on a map in a private folder of the
// runtime folder, beside a copy of the player's config; it comes to the front when told, and
// a game still running when the editor closes is closed, its folder going with it.
TEST_F(GameTrialTest, TheGamePlaysAPrivateCopyInTheInstallationsFolder) {
    auto trial = makeTrial();
    startAndWait(*trial, QStringLiteral("мой 3.qxm"));
    EXPECT_TRUE(trial->running());
    EXPECT_TRUE(logged("pid " + QString::number(trial->processId())));
    ASSERT_EQ(trialFolders().size(), 1);
    const QString folder = runtimeFolder.file(trialFolders().first());
    EXPECT_EQ(trial->folder(), folder);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u) << "only the user may read the map";
    EXPECT_TRUE(logged("cwd " + prefix.file(QStringLiteral("share/glutto"))));
    EXPECT_TRUE(logged("args --trial " + folder + "/мой 3.qxm"));
    EXPECT_EQ(prefix.read(QStringLiteral("log.map")), kMap);
    EXPECT_EQ(prefix.read(QStringLiteral("log.config")), "player's");

    runtime.dispatch([&] { trial->bringToFront(); });
    EXPECT_TRUE(waitFor([&] { return logged(QStringLiteral("order raise")); }));
    EXPECT_TRUE(trial->running());
    trial.reset();
    EXPECT_TRUE(logged(QStringLiteral("order close")));
    EXPECT_TRUE(trialFolders().isEmpty());
    EXPECT_TRUE(box.texts.isEmpty());
}

// However the game ends, closed by the player or by the editor, terminated or killed, the
// editor is told once, its folder is gone and the next trial starts afresh; a game that exited
// by itself leaves its status.
TEST_F(GameTrialTest, WhenTheGameEndsItsFolderGoes) {
    const auto signalTheGame = [this](int signal) {
        const QString pidLine = log().split(u'\n').first();
        ASSERT_TRUE(pidLine.startsWith(u"pid "));
        ::kill(pidLine.mid(4).toInt(), signal);
    };
    const struct {
        const char* name;
        std::function<void(editor::ProcessTrial&)> end;
        std::optional<int> exitCode;
    } cases[] = {
        {"closed by the player",
         [this](editor::ProcessTrial& trial) {
             prefix.write(QStringLiteral("log.quit"), "");
             runtime.dispatch([&] { trial.bringToFront(); });
         },
         0},
        {"closed by the editor", [](editor::ProcessTrial& trial) { trial.close(); }, 0},
        {"terminated", [&](editor::ProcessTrial&) { signalTheGame(SIGTERM); }, std::nullopt},
        {"killed", [&](editor::ProcessTrial&) { signalTheGame(SIGKILL); }, std::nullopt},
    };
    auto trial = makeTrial();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        endsTold = 0;
        QFile::remove(prefix.file(QStringLiteral("log")));
        QFile::remove(prefix.file(QStringLiteral("log.quit")));
        startAndWait(*trial);
        ASSERT_EQ(trialFolders().size(), 1);
        c.end(*trial);
        EXPECT_TRUE(waitFor([&] { return !trial->running(); }));
        EXPECT_EQ(endsTold, 1);
        EXPECT_TRUE(trialFolders().isEmpty());
        EXPECT_TRUE(trial->folder().isEmpty());
        EXPECT_EQ(trial->processId(), 0);
        EXPECT_EQ(trial->lastExitCode(), c.exitCode);
    }
    EXPECT_TRUE(box.texts.isEmpty());
}

// An order given while the game is still being started reaches it once it reads its orders.
TEST_F(GameTrialTest, AnOrderGivenAsTheGameStartsIsNotLost) {
    auto trial = makeTrial();
    runtime.dispatch([&] {
        trial->start(kMap, QStringLiteral("a.qxm"));
        trial->bringToFront();
        trial->close();
    });
    EXPECT_TRUE(waitFor([&] { return !trial->running(); }));
    EXPECT_TRUE(logged(QStringLiteral("order raise")));
    EXPECT_TRUE(logged(QStringLiteral("order close")));
    EXPECT_EQ(trial->lastExitCode(), 0);
}

// With no config of the player's yet, the shipped one gives the speed and grade.
TEST_F(GameTrialTest, WithoutAConfigOfThePlayersTheShippedOneIsPlayed) {
    QFile::remove(player.file(QStringLiteral("config.qxc")));
    auto trial = makeTrial();
    startAndWait(*trial);
    EXPECT_EQ(prefix.read(QStringLiteral("log.config")), "shipped");
}

// A game that is not there, or does not start, and a map that cannot be written: the user is
// told what and where, no game runs and no folder is left.
TEST_F(GameTrialTest, AGameThatCannotStartIsSaidAndLeavesNothing) {
    std::optional<testing_support::FileSizeLimit> fullDisk;
    const struct {
        const char* name;
        std::function<void()> spoil;
        const char* message;
    } cases[] = {
        {"no game", [&] { QFile::remove(prefix.file(QStringLiteral("libexec/glutto/glutto"))); },
         "Карту не во что сыграть: игры нет рядом с редактором, в папке «"},
        {"a game that does not start",
         [&] {
             QFile::setPermissions(
                 prefix.write(QStringLiteral("libexec/glutto/glutto"), "#!/no/such/shell\n"),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
         },
         "Игра «"},
        {"a runtime folder where no folder can be made",
         [&] { qputenv("XDG_RUNTIME_DIR", "/proc"); }, "Карта не передана игре: в папке «"},
        {"a disk too full for the map", [&] { fullDisk.emplace(kMap.size() - 1); },
         "Карта не передана игре.\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install("libexec/glutto", "share/glutto");
        box.texts.clear();
        endsTold = 0;
        c.spoil();
        auto trial = makeTrial();
        runtime.dispatch([&] { trial->start(kMap, QStringLiteral("a.qxm")); });
        fullDisk.reset();
        EXPECT_TRUE(waitFor([&] { return !trial->running(); }));
        ASSERT_EQ(box.texts.size(), 1);
        EXPECT_TRUE(box.texts[0].startsWith(QString::fromUtf8(c.message)))
            << box.texts[0].toStdString();
        EXPECT_TRUE(trialFolders().isEmpty()) << trialFolders().join(" ").toStdString();
        EXPECT_EQ(endsTold, 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
    }
}

}  // namespace
