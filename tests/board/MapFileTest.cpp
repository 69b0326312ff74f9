#include <gtest/gtest.h>

#include <sstream>

#include "CoreSupport.h"
#include "board/core/Errors.h"
#include "board/core/MapFile.h"

namespace {

using board::Board;
using testing_support::TempFolder;

// Splits at CR LF and drops it. The input must end with CR LF, as the output of mapBytes does;
// that last one adds no empty line.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", from);
        lines.push_back(bytes.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

// The layout is not symmetric about its diagonal, so swapping x and y on just one side of a round
// trip would be noticed.
Board sampleBoard() {
    return testing_support::boardFrom({
        "####################", "#S.o.o.o.o.o.o.o.oR#", "#.##.####.####.##..#",
        "#o#M..o...o...M.#o.#", "#.#.##.##.##.##.#..#", "#o...o...B...o...o.#",
        "#.##.####.####.##..#", "#o.o.o.o.o.o.o.o.o.#", "#.,,,,,,,,,,,,,,,,.#",
        "#..................#", "#..................#", "#..................#",
        "#..................#", "#..................#", "#..................#",
        "#..................#", "#..................#", "#..................#",
        "#..................#", "####################",
    });
}

// Each cell line " 0 \r\n" takes 5 bytes and each count line "0\r\n" takes 3, as counts are
// written as unpadded text: 400 * 5 + 2 * 3 = 2006.
TEST(MapFile, EmptyBoardIs2006BytesOf402Lines) {
    const std::string bytes = board::mapBytes(Board{}, "0", "0");
    EXPECT_EQ(bytes.size(), 2006u);
    const auto lines = linesOf(bytes);
    ASSERT_EQ(lines.size(), 402u);
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(lines[static_cast<std::size_t>(i)], " 0 ") << i;
    }
    EXPECT_EQ(lines[400], "0");
    EXPECT_EQ(lines[401], "0");
}

TEST(MapFile, CellsRunColumnByColumn) {
    Board b;
    b(3, 7) = board::monster;
    b(0, 19) = board::wall;
    b(1, 0) = -2;
    b(19, 19) = board::bonus;
    const auto lines = linesOf(board::mapBytes(b, "1", "0"));
    // Lines are numbered from 1 as x * 20 + y + 1, so (3, 7) is 3 * 20 + 7 + 1 = 68, found at
    // index 67.
    EXPECT_EQ(board::mapLineOf(3, 7), 68);
    EXPECT_EQ(lines[67], " 5 ");
    EXPECT_EQ(lines[19], " 1 ");   // line 20: (0, 19)
    EXPECT_EQ(lines[20], "-2 ");   // line 21: (1, 0)
    EXPECT_EQ(lines[399], " 7 ");  // line 400: (19, 19)
}

TEST(MapFile, WrittenMapReadsBackWithItsCounts) {
    TempFolder folder;
    const Board written = sampleBoard();
    board::writeMap(folder.file("1.qxm"), written, "4", "150");
    Board read;
    read(20, 3) = 9;  // the spare column is not part of a map
    read(5, 20) = 9;
    const board::MapCounts counts = board::readMap(folder.file("1.qxm"), read);
    EXPECT_EQ(counts.monsterCount, 4.0f);
    EXPECT_EQ(counts.foodLeft, 150.0f);
    // Compares only the 20 by 20 cells of the map, because the two spare cells set above make the
    // whole boards differ.
    for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < 20; ++y) {
            ASSERT_EQ(read(x, y), written(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(read(20, 3), 9);
    EXPECT_EQ(read(5, 20), 9);
}

TEST(MapFile, LayoutOfLinesAndSpacesCarriesNoMeaning) {
    const Board written = sampleBoard();
    std::ostringstream compact;  // twenty codes to a line, no padding, counts on one line
    for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < 20; ++y) {
            compact << written(x, y) << (y == 19 ? "\r\n" : " ");
        }
    }
    // Counts come from the file and are not worked out from the cells: the same board was read
    // with 4 and 150 above.
    compact << "3,41\r\n";
    TempFolder folder;
    Board read;
    const auto counts = board::readMap(folder.write("c.qxm", compact.str()), read);
    EXPECT_EQ(read, written);
    EXPECT_EQ(counts.monsterCount, 3.0f);
    EXPECT_EQ(counts.foodLeft, 41.0f);
}

// The text "1 2" fills items 401 and 402 by itself, which pushes "99" to item 403, where it is not
// read.
TEST(MapFile, ACountTextWithASpaceReadsAsTwoItems) {
    TempFolder folder;
    board::writeMap(folder.file("m.qxm"), Board{}, "1 2", "99");
    Board read;
    const auto counts = board::readMap(folder.file("m.qxm"), read);
    EXPECT_EQ(counts.monsterCount, 1.0f);
    EXPECT_EQ(counts.foodLeft, 2.0f);
}

TEST(MapFile, TheEditorReadsBackCountsALetterTyperLeft) {
    TempFolder folder;
    const Board written = sampleBoard();
    board::writeMap(folder.file("lev"), written, "abc", "");
    Board read;
    const auto items = board::readMapKeepingCountText(folder.file("lev"), read);
    EXPECT_EQ(read, written);
    EXPECT_EQ(items.monsters, "abc");
    EXPECT_EQ(items.food, "");
    // The game takes the counts as numbers and says which item is not one.
    Board game;
    try {
        board::readMap(folder.file("lev"), game);
        FAIL() << "letters read as a count";
    } catch (const board::FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  folder.file("lev").toStdString() + ": элемент 401 «abc» — не число");
    }
}

TEST(MapFile, AFileThatFailsLeavesTheBoardAsItWas) {
    TempFolder folder;
    const std::string full = board::mapBytes(sampleBoard(), "2", "3");
    struct Case {
        // Keeps 400 cell lines of 5 bytes and the first count line of 3, so only item 402 is
        // lacking. All the cells are readable by then, which shows that the board may be filled
        // only once the counts have been read too.
        const char* name;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"short.qxm", full.substr(0, 400 * 5 + 3), ": файл кончается раньше элемента 402"},
        {"empty.qxm", "", ": файл кончается раньше элемента 1"},
        {"big.qxm", " 40000 \r\n" + full,
         ": элемент 1 «40000» не умещается в 16 бит (от -32768 до 32767)"},
        {"text.qxm", "wall\r\n" + full, ": элемент 1 «wall» — не число"},
    };
    for (const Case& c : cases) {
        const QString path = folder.write(c.name, c.bytes);
        Board target = sampleBoard();
        // The files hold the sample board itself, so without this changed cell a partial read
        // could go unnoticed.
        target(10, 10) = 7;
        const Board before = target;
        try {
            board::readMap(path, target);
            ADD_FAILURE() << c.name << " was read";
        } catch (const board::FileError& error) {
            EXPECT_EQ(std::string(error.what()), path.toStdString() + c.problem);
        }
        EXPECT_EQ(target, before) << c.name;
    }
}

// Codes are limited only by the 16-bit range, not to the known kinds of cell. Reading stops after
// item 402, so the trailing garbage is never parsed as a number.
TEST(MapFile, AnyCodeIsKeptAndItemsAfterTheLastAreIgnored) {
    Board odd;
    odd(0, 0) = -32768;
    odd(19, 0) = 32767;
    odd(4, 4) = 8;
    TempFolder folder;
    const QString path =
        folder.write("odd.qxm", board::mapBytes(odd, "0", "0") + "garbage \x01\r\n");
    Board read;
    board::readMap(path, read);
    EXPECT_EQ(read, odd);
}

}  // namespace
