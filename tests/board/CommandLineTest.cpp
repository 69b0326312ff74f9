// What a program makes of its command line: options, paths as typed in a shell, and the
// file:// addresses a file manager gives.
#include <gtest/gtest.h>

#include <QDir>

#include "board/core/CommandLine.h"

namespace {

TEST(CommandLine, PathsAndAddressesBecomeAbsolutePathsAndOptionsAreRead) {
    const QString here = QDir::currentPath();
    const struct {
        const char* name;
        QStringList arguments;
        QStringList files;
        bool help, version;
        const char* unknown;
        bool takesTrial = false, trial = false;
    } cases[] = {
        {"nothing", {}, {}, false, false, ""},
        {"a relative path", {"maps/my 3.qxm"}, {here + "/maps/my 3.qxm"}, false, false, ""},
        {"an absolute path with dots", {"/tmp/a/../b.qxm"}, {"/tmp/b.qxm"}, false, false, ""},
        {"a Cyrillic name",
         {"/tmp/Мои карты/уровень.qxm"},
         {"/tmp/Мои карты/уровень.qxm"},
         false,
         false,
         ""},
        {"a file address, spaces and Cyrillic escaped",
         {"file:///tmp/%D0%9C%D0%BE%D0%B8%20%D0%BA%D0%B0%D1%80%D1%82%D1%8B/a%20b.qxm"},
         {"/tmp/Мои карты/a b.qxm"},
         false,
         false,
         ""},
        {"two files in order", {"/a.qxm", "b.qxm"}, {"/a.qxm", here + "/b.qxm"}, false, false, ""},
        {"help", {"--help"}, {}, true, false, ""},
        {"help, short", {"-h", "x.qxm"}, {here + "/x.qxm"}, true, false, ""},
        {"the version", {"--version"}, {}, false, true, ""},
        {"an option no program knows", {"--fullscreen", "-q"}, {}, false, false, "--fullscreen"},
        {"a name that begins with a dash, after --",
         {"--", "-x.qxm"},
         {here + "/-x.qxm"},
         false,
         false,
         ""},
        {"a lone dash is a name", {"-"}, {here + "/-"}, false, false, ""},
        {"a trial, in the game",
         {"--trial", "/t/a.qxm"},
         {"/t/a.qxm"},
         false,
         false,
         "",
         true,
         true},
        {"a trial, in the editor", {"--trial", "/t/a.qxm"}, {"/t/a.qxm"}, false, false, "--trial"},
        {"a trial's option after --",
         {"--", "--trial"},
         {here + "/--trial"},
         false,
         false,
         "",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const board::CommandLine line = board::readCommandLine(c.arguments, c.takesTrial);
        EXPECT_EQ(line.files, c.files);
        EXPECT_EQ(line.trial, c.trial);
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.version, c.version);
        EXPECT_EQ(line.unknown, QString::fromUtf8(c.unknown));
    }
}

TEST(CommandLine, OnlyTheGamesUsageNamesTheTrial) {
    EXPECT_TRUE(board::usageText({"glutto", "A game.", true}).contains(u"--trial"));
    EXPECT_FALSE(board::usageText({"glutto-editor", "An editor."}).contains(u"--trial"));
}

TEST(CommandLine, FilesAfterTheFirstAreNamedAsNotOpened) {
    EXPECT_EQ(board::filesNotOpened({}), QString());
    EXPECT_EQ(board::filesNotOpened({"/a.qxm"}), QString());
    EXPECT_EQ(board::filesNotOpened({"/a.qxm", "/b c.qxm", "/д.qxm"}),
              QStringLiteral("Открывается только первый файл, /a.qxm. Не открыты: /b c.qxm, "
                             "/д.qxm."));
}

}  // namespace
