#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

#include "CoreSupport.h"
#include "board/core/Errors.h"
#include "board/core/Items.h"
#include "board/core/Numbers.h"

namespace {

using board::ItemReader;
using board::ItemWriter;

// The place before the digits holds a minus or, for zero and positive numbers, a space, so 5 would
// give " 5 " where -5 gives "-5 ". The last two rows are the ends of the 16-bit range.
TEST(ItemWriter, NumberLinesAreSignDigitsSpaceCrLf) {
    struct Case {
        int value;
        const char* bytes;
    } cases[] = {
        {1, " 1 \r\n"},  {0, " 0 \r\n"},         {12, " 12 \r\n"},
        {-5, "-5 \r\n"}, {32767, " 32767 \r\n"}, {-32768, "-32768 \r\n"},
    };
    for (const Case& c : cases) {
        ItemWriter writer;
        writer.number(c.value);
        EXPECT_EQ(writer.bytes(), c.bytes) << c.value;
    }
}

// Fractions get the fewest digits that still name the same float, so 0.1f is "0.1" and not its
// longer binary value. A large whole number is spelled out in full: the float nearest to 3e20 is
// 300000006012263202816. Negative zero loses its sign.
TEST(ItemWriter, SinglesAreWrittenInShortestPlainDigits) {
    struct Case {
        float value;
        const char* bytes;
    } cases[] = {
        {70.0f, " 70 \r\n"},
        {70.5f, " 70.5 \r\n"},
        {-1.0f, "-1 \r\n"},
        {0.1f, " 0.1 \r\n"},
        {-0.0f, " 0 \r\n"},
        {1000.0f, " 1000 \r\n"},
        // Digits only, never an exponent, however large or small the number.
        {100000.0f, " 100000 \r\n"},
        {-2.5e7f, "-25000000 \r\n"},
        {0.0001f, " 0.0001 \r\n"},
        {3.0e20f, " 300000006012263202816 \r\n"},
    };
    for (const Case& c : cases) {
        ItemWriter writer;
        writer.number(c.value);
        EXPECT_EQ(writer.bytes(), c.bytes) << c.value;
    }
}

// Unlike number(), text() adds no padding and no quotes, and an empty text still takes up a line
// of its own. Spaces inside a text are not protected, so a reader will split such a text into
// several items.
TEST(ItemWriter, TextsAreVerbatimWithCrLf) {
    ItemWriter writer;
    writer.text("12");
    writer.text("");
    writer.text(" a b ");
    writer.text("гопники");
    EXPECT_EQ(writer.bytes(), "12\r\n\r\n a b \r\nгопники\r\n");
}

// Reads exactly as many items as the caller expects; whether anything follows the last one is not
// checked here.
std::vector<std::string> itemsOf(const std::string& bytes, int count) {
    ItemReader reader(bytes, QStringLiteral("t.txt"));
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(reader.nextText());
    }
    return items;
}

// Spaces next to a comma or a line end belong to that one separator, so "5   ,  6" is two items.
// Each further comma or line end closes an item of its own, even an empty one: "a,\r\nb" gives
// "a", "" and "b". CR LF counts as a single line end, as do a lone CR and a lone LF.
TEST(ItemReader, SpacesCommasAndLineEndsSeparateItems) {
    using Items = std::vector<std::string>;
    struct Case {
        const char* bytes;
        Items items;
    } cases[] = {
        {" 5 \r\n 6 \r\n", {"5", "6"}},    {"5\r\n6\r\n", {"5", "6"}}, {"5 6 7", {"5", "6", "7"}},
        {"1 2\r\n3\r\n", {"1", "2", "3"}}, {"5   ,  6", {"5", "6"}},   {"a,b,c", {"a", "b", "c"}},
        {"5\n6\r7", {"5", "6", "7"}},      {"\r\n5\r\n", {"", "5"}},   {"a,\r\nb", {"a", "", "b"}},
        {"   \r\nx", {"", "x"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(itemsOf(c.bytes, static_cast<int>(c.items.size())), c.items) << c.bytes;
    }
}

TEST(ItemReader, PaddedAndBareNumbersReadAlike) {
    ItemReader padded(" 5 \r\n", QStringLiteral("a"));
    ItemReader bare("5\r\n", QStringLiteral("b"));
    EXPECT_EQ(padded.nextInt16(), 5);
    EXPECT_EQ(bare.nextInt16(), 5);
}

// Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The range applies to the rounded
// value, so "32767.4" still fits as 32767. The last rows carry exponents down to ones too long for
// a 64-bit integer; they must come out as zero, not wrap round or be refused.
TEST(ItemReader, IntegersRoundHalfToEven) {
    struct Case {
        const char* text;
        std::int16_t value;
    } cases[] = {
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"0.5", 0},
        {"1.5", 2},
        {"+7", 7},
        {"1e2", 100},
        {"2E+3", 2000},
        {"32767", 32767},
        {"-32768", -32768},
        {"32767.4", 32767},
        {".5", 0},
        {"-0", 0},
        {"007", 7},
        {"1e-9223372036854775807", 0},
        {"5e-99999999999999999999", 0},
        {"1e-400", 0},
    };
    for (const Case& c : cases) {
        ItemReader reader(c.text, QStringLiteral("n"));
        EXPECT_EQ(reader.nextInt16(), c.value) << c.text;
    }
}

// The comparison is exact, with no tolerance. Numbers too small for a float become zero instead of
// an error, and since -0.0f equals 0.0f, the row "-1e-46" accepts a zero of either sign.
TEST(ItemReader, SinglesReadExactly) {
    struct Case {
        const char* text;
        float value;
    } cases[] = {{"70", 70.0f},
                 {"70.5", 70.5f},
                 {"2.5", 2.5f},
                 {"-1", -1.0f},
                 {"1e-50", 0.0f},
                 {"7.5e+1", 75.0f},
                 {"3.4028235e38", std::numeric_limits<float>::max()},
                 {"-1e-46", 0.0f},
                 // far too small even with its exponent: zero, not too large
                 {"0.000000000000000000000000000000000000000000000000000000000001e+5", 0.0f}};
    for (const Case& c : cases) {
        ItemReader reader(c.text, QStringLiteral("n"));
        EXPECT_EQ(reader.nextSingle(), c.value) << c.text;
    }
}

// Catches FileError alone; another exception escapes and fails the test. The fallback text matches
// none of the expected messages, so a call that wrongly succeeds shows up in the comparison.
std::string errorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const board::FileError& error) {
        return error.what();
    }
    return "(no error)";
}

// In each row a valid 1 comes first and the fault second, which proves that items are numbered
// from 1 and that the number advances. "inf" and "nan" are refused as words, although common float
// parsers accept them, and each control byte is shown as "?".
TEST(ItemReader, BadItemsNameTheFileTheItemAndTheProblem) {
    struct Case {
        const char* bytes;
        // Chooses nextSingle or nextInt16 for the second item, as their limits and messages
        // differ: 1e39 is reported as too large for a single, 1e400 as outside 16 bits.
        bool single;
        const char* message;
    } cases[] = {
        {" 1 \r\n", false, "m.qxm: файл кончается раньше элемента 2"},
        {"1\r\n  ", false, "m.qxm: файл кончается раньше элемента 2"},
        {"1\r\nx1\r\n", false, "m.qxm: элемент 2 «x1» — не число"},
        {"1\r\n12abc", false, "m.qxm: элемент 2 «12abc» — не число"},
        {"1\r\ninf", true, "m.qxm: элемент 2 «inf» — не число"},
        {"1\r\nnan", false, "m.qxm: элемент 2 «nan» — не число"},
        {"1\r\n\r\n", false, "m.qxm: элемент 2 пуст, а нужно число"},
        {"1,,", true, "m.qxm: элемент 2 пуст, а нужно число"},
        {"1\r\n32768", false,
         "m.qxm: элемент 2 «32768» не умещается в 16 бит (от -32768 до 32767)"},
        {"1\r\n-32769", false,
         "m.qxm: элемент 2 «-32769» не умещается в 16 бит (от -32768 до 32767)"},
        {"1\r\n1e400", false,
         "m.qxm: элемент 2 «1e400» не умещается в 16 бит (от -32768 до 32767)"},
        {"1\r\n1e39", true, "m.qxm: элемент 2 «1e39» слишком велико для числа одинарной точности"},
        {"1\r\n-3.5e38", true,
         "m.qxm: элемент 2 «-3.5e38» слишком велико для числа одинарной точности"},
        // forty digits and no exponent
        {"1\r\n1000000000000000000000000000000000000001", true,
         "m.qxm: элемент 2 «100000000000000000000000…» слишком велико для числа одинарной "
         "точности"},
        {"1\r\n9e9223372036854775792", true,
         "m.qxm: элемент 2 «9e9223372036854775792» слишком велико для числа одинарной точности"},
        {"1\r\n\x01\x02", false, "m.qxm: элемент 2 «??» — не число"},
    };
    for (const Case& c : cases) {
        ItemReader reader(c.bytes, QStringLiteral("m.qxm"));
        const std::string message = errorOf([&] {
            reader.nextInt16();
            // Only the exception matters here; the casts to void drop the values and give both
            // branches one type.
            c.single ? static_cast<void>(reader.nextSingle())
                     : static_cast<void>(reader.nextInt16());
        });
        EXPECT_EQ(message, c.message) << c.bytes;
    }
}

// Tests both sides of the limit: 24 characters are shown whole, while 25 are cut to 24 and an
// ellipsis.
TEST(ItemReader, LongItemsAreShortenedInMessages) {
    const struct {
        std::size_t length;
        std::string shown;
    } cases[] = {{200, std::string(24, 'z') + "…"},
                 {25, std::string(24, 'z') + "…"},
                 {24, std::string(24, 'z')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length);
        ItemReader reader(std::string(c.length, 'z'), QStringLiteral("f"));
        EXPECT_EQ(errorOf([&] { reader.nextInt16(); }), "f: элемент 1 «" + c.shown + "» — не число")
            << c.length;
    }
}

TEST(TextFiles, MissingFoldersAndUnwritablePathsNameTheFile) {
    testing_support::TempFolder folder;
    const QString missing = folder.file("none.qxm");
    EXPECT_EQ(errorOf([&] { board::readWholeFile(missing); }),
              "Не удаётся открыть " + missing.toStdString() + ": такого файла нет");
    EXPECT_EQ(errorOf([&] { board::readWholeFile(folder.path()); }),
              "Не удаётся открыть " + folder.path().toStdString() + ": это папка, а не файл");
    EXPECT_EQ(errorOf([&] { board::writeWholeFile(folder.path(), "x"); }),
              "Не удаётся записать " + folder.path().toStdString() + ": это папка, а не файл");
    const QString inMissingFolder = folder.file("no/such/dir/save.qxs");
    // Only the start of the message is compared, which leaves the reason after the colon open.
    EXPECT_TRUE(errorOf([&] {
                    board::writeWholeFile(inMissingFolder, "x");
                }).starts_with("Не удаётся записать " + inMissingFolder.toStdString() + ": "));
}

// What the system refuses an ordinary user is said as such: a file he may not read, a folder
// he may not write in. The suite may run as root, to whom nothing is refused: the reads and
// writes are then made in a child process that has become the user "nobody".
TEST(TextFilesDeathTest, WhatTheUserMayNotReadOrWriteInIsSaidAsSuch) {
    testing_support::TempFolder folder;
    const QByteArray folderPath = QFile::encodeName(folder.path());
    const QString secret = folder.write("secret.qxm", " 1 \r\n");
    ASSERT_EQ(chmod(QFile::encodeName(secret).constData(), 0), 0);
    ASSERT_EQ(chmod(folderPath.constData(), 0555), 0);
    const QString fresh = folder.file("fresh.qxs");
    const std::string expected = "Не удаётся открыть " + secret.toStdString() +
                                 ": нет прав на чтение\n" + "Не удаётся записать " +
                                 fresh.toStdString() + ": нет прав на запись в папку\n";
    EXPECT_EXIT(
        {
            if (geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
                std::_Exit(2);
            }
            const std::string said = errorOf([&] { board::readWholeFile(secret); }) + "\n" +
                                     errorOf([&] { board::writeWholeFile(fresh, "x"); }) + "\n";
            std::fputs(said.c_str(), stderr);
            std::_Exit(said == expected ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_FALSE(QFileInfo::exists(fresh));
    chmod(folderPath.constData(), 0755);  // for the folder's removal
}

// A map is about 2 kB and a config a few bytes: a file far larger is refused before it is read,
// so picking a film by mistake costs no memory. The limit itself still reads.
TEST(TextFiles, AFileFarLargerThanItsFormatIsRefusedUnread) {
    testing_support::TempFolder folder;
    // Spaces up to one byte below the limit, then a digit as the very last byte: getting 7 back
    // proves that the file was read to its end.
    const QString atLimit =
        folder.write("limit.qxm", std::string(board::kLargestItemFile - 1, ' ') + "7");
    EXPECT_EQ(board::ItemReader::open(atLimit).nextInt16(), 7);
    const QString huge = folder.file("film.qxm");
    {
        // The inner block closes the file before it is opened for reading.
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(300'000'000));  // sparse: costs no disk
    }
    // One byte past the limit, so the message must give the real size, 65537.
    const QString justOver =
        folder.write("over.qxm", std::string(board::kLargestItemFile + 1, ' '));
    EXPECT_EQ(errorOf([&] { board::ItemReader::open(huge); }),
              "Не удаётся открыть " + huge.toStdString() +
                  ": файл слишком велик (300000000 байт), а файл этого вида не больше 65536 байт");
    EXPECT_TRUE(errorOf([&] { board::readWholeFile(justOver); }).find("65537 байт") !=
                std::string::npos);
}

// The buffer a file is read into is the file's own size: a small file under a large limit
// costs no more memory than its bytes. A file whose size is not known in advance (the
// kernel's files say 0) is read whole all the same, and still refused past the limit.
TEST(TextFiles, AFileIsReadIntoABufferOfItsOwnSize) {
    testing_support::TempFolder folder;
    const QString small = folder.write("small.qxs", " 3 \r\n");
    // On Linux ru_maxrss is the highest resident size so far, in kB, and it never falls; the
    // difference is therefore what the read added to the peak.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    EXPECT_EQ(board::readWholeFile(small, qint64{1} << 30), " 3 \r\n");
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // The allowance is 64 MiB, while a filled buffer of the 1 GiB limit would add about sixteen
    // times as much.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kB more at the peak";

    const QString growing = QStringLiteral("/proc/self/maps");
    const std::string maps = board::readWholeFile(growing, 1 << 20);
    EXPECT_GT(maps.size(), 100u);
    EXPECT_NE(maps.find("\n"), std::string::npos);
    // The reported size of 0 would pass any check made beforehand, so the limit has to be applied
    // to the bytes as they arrive.
    EXPECT_TRUE(errorOf([&] { board::readWholeFile(growing, 10); }).find("не больше 10 байт") !=
                std::string::npos);
}

// A save through a symbolic link goes into the link's target and keeps the link; a target
// that is no regular file is refused, and left as it was.
TEST(TextFiles, WritingThroughALinkWritesItsTargetAndRefusesWhatIsNoFile) {
    testing_support::TempFolder folder;
    const QString target = folder.write("real.qxs", " 1 \r\n");
    const QString link = folder.file("save.qxs");
    ASSERT_TRUE(QFile::link(target, link));
    board::writeWholeFile(link, " 5 \r\n");
    EXPECT_EQ(folder.read("real.qxs"), " 5 \r\n");
    // A save that wrote a new file and renamed it over the link would leave a regular file here.
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    const QString fifo = folder.file("fifo.qxs");
    // Opening a FIFO for writing normally blocks until a reader appears, and none does here, so
    // the refusal must come without such an open.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char* name;
        QString path;
        // Empty when the path already exists and needs no link.
        QString linkTarget;
    } refused[] = {{"a link to a device", folder.file("device.qxs"), QStringLiteral("/dev/null")},
                   {"a link to a FIFO", folder.file("to-fifo.qxs"), fifo},
                   {"a FIFO", fifo, {}}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        if (!c.linkTarget.isEmpty()) {
            ASSERT_TRUE(QFile::link(c.linkTarget, c.path));
        }
        EXPECT_EQ(errorOf([&] { board::writeWholeFile(c.path, " 5 \r\n"); }),
                  "Не удаётся записать " + c.path.toStdString() +
                      ": это не обычный файл (канал, устройство или сокет)");
    }
    // stat looks at the targets themselves: had a save replaced one of them, its type would now be
    // that of a regular file.
    struct stat device {};
    ASSERT_EQ(stat("/dev/null", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode));
    ASSERT_EQ(stat(QFile::encodeName(fifo).constData(), &device), 0);
    EXPECT_TRUE(S_ISFIFO(device.st_mode));
}

// Two links that lead to each other are named as such, not as a missing file.
TEST(TextFiles, ALoopOfLinksIsNamedAsOne) {
    testing_support::TempFolder folder;
    const QString first = folder.file("a.qxm");
    const QString second = folder.file("b.qxm");
    // QFile::link takes the target first and the new link second, so a.qxm points to b.qxm, which
    // does not exist until the next line.
    ASSERT_TRUE(QFile::link(second, first));
    ASSERT_TRUE(QFile::link(first, second));
    const std::string reason = ": символические ссылки замкнуты в петлю";
    EXPECT_EQ(errorOf([&] { board::readWholeFile(first); }),
              "Не удаётся открыть " + first.toStdString() + reason);
    EXPECT_EQ(errorOf([&] { board::writeWholeFile(first, " 1 \r\n"); }),
              "Не удаётся записать " + first.toStdString() + reason);
    EXPECT_TRUE(QFileInfo(first).isSymLink());
}

// Whatever its length, down to a single byte or none, the new content replaces the old whole.
TEST(TextFiles, WritingReplacesTheWholeFile) {
    for (const std::string content : {" 12 \r\n", "7", ""}) {
        SCOPED_TRACE(content);
        testing_support::TempFolder folder;
        // Longer than each new content, so a write that did not truncate would leave a visible
        // tail.
        const QString path = folder.write("save.qxs", "a much longer old content\r\n");
        board::writeWholeFile(path, content);
        EXPECT_EQ(folder.read("save.qxs"), content);
        EXPECT_EQ(board::readWholeFile(path), content);
    }
}

// A save killed at any moment, the final rename included, leaves the old file or the new one,
// whole, and nothing that a file list shows beside it; what it leaves hidden is removed by a
// later save in that folder once it is old, and a save under way elsewhere is left alone.
TEST(TextFiles, ASaveKilledAtAnyMomentLeavesOneWholeFileAndNoStrayCopy) {
    testing_support::TempFolder folder;
    const std::string one(3000, '1'), two(5000, '2');
    const QString path = folder.write("loop.qxm", one);
    for (int round = 0; round < 60; ++round) {
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            for (int i = 0;; ++i) {
                board::writeWholeFile(path, i % 2 == 0 ? two : one);
            }
        }
        usleep(static_cast<useconds_t>(200 + 97 * round));
        kill(saver, SIGKILL);
        waitpid(saver, nullptr, 0);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"loop.qxm"});
        const std::string shown = folder.read("loop.qxm");
        ASSERT_TRUE(shown == one || shown == two) << "round " << round << ": " << shown.size();
    }
    const auto hidden = [&] {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(".glutto-save-");
    };
    // What the kills left, put back in time, and one save begun just now in another program.
    for (const QString& left : hidden()) {
        QFile file(folder.file(left));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                         QFileDevice::FileModificationTime);
    }
    folder.write(".glutto-save-underway", "x");
    board::writeWholeFile(path, one);
    EXPECT_EQ(hidden(), QStringList{".glutto-save-underway"});
    EXPECT_EQ(folder.read("loop.qxm"), one);
}

TEST(Numbers, ConversionsToIntegersRoundHalfToEvenAndRefuseWhatDoesNotFit) {
    EXPECT_EQ(board::toInt16(2.5f), 2);
    EXPECT_EQ(board::toInt16(-3.5f), -4);
    EXPECT_EQ(board::toInt16(32767.0f), 32767);
    EXPECT_THROW(board::toInt16(32767.5f), board::RuntimeError);
    EXPECT_THROW(board::toInt16(-40000.0f), board::RuntimeError);
    EXPECT_THROW(board::toInt16(std::numeric_limits<float>::quiet_NaN()), board::RuntimeError);
    EXPECT_EQ(board::shortestText(12.0f), "12");
    EXPECT_EQ(board::shortestText(-1.0f), "-1");
    EXPECT_EQ(board::shortestText(70.5f), "70.5");
    // A zero shown or named in a message has no sign, whatever sign it took.
    EXPECT_EQ(board::shortestText(-0.0f), "0");
    EXPECT_EQ(board::numberText(-0.0f), QStringLiteral("0"));
}

}  // namespace
