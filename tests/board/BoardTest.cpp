#include <gtest/gtest.h>

#include "CoreSupport.h"
#include "board/core/Board.h"
#include "board/core/Errors.h"

namespace {

using board::Board;

TEST(Board, CodesCarryTheToolNames) {
    // The position in this list is the code itself, so reordering it changes what is expected.
    const char* names[] = {"non", "wall", "floor", "food", "start", "monster", "respaun", "bonus"};
    for (int code = 0; code < 8; ++code) {
        EXPECT_EQ(board::cellName(code), names[code]) << code;
    }
    EXPECT_TRUE(board::cellName(8).empty());
    EXPECT_TRUE(board::cellName(-1).empty());
}

TEST(Board, FirstIndexIsTheColumnAndAllCellsStartAtZero) {
    Board b;
    for (int x = 0; x <= 20; ++x) {
        for (int y = 0; y <= 20; ++y) {
            ASSERT_EQ(b(x, y), 0);
        }
    }
    b(3, 7) = board::wall;
    EXPECT_EQ(b(3, 7), 1);
    // The mirrored cell must stay 0; it would read 1 if the two indices were swapped or confused.
    EXPECT_EQ(b(7, 3), 0);
    b(20, 20) = -5;  // the spare column and row are real cells
    EXPECT_EQ(b(20, 20), -5);
}

TEST(Board, CellsOutsideTheGridAreRefusedNotRead) {
    Board b;
    // One step past each side of the 0 to 20 range, then values far outside it.
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1},     {21, 0},
                                           {0, 21}, {-32768, 5}, {500, 500}};
    for (const auto& [x, y] : outside) {
        EXPECT_THROW(b(x, y), board::RuntimeError) << x << "," << y;
        EXPECT_EQ(b.valueOr(x, y, 1), 1) << x << "," << y;
    }
    // Column 20 is inside the grid, so its stored 0 wins over the fallback 1.
    EXPECT_EQ(b.valueOr(20, 0, 1), 0);
}

TEST(Board, FixtureRowsAreRowsAndCharactersAreColumns) {
    const Board b =
        testing_support::boardFrom({"#S", "o", "", "", "", "", "", "", "", "",
                                    "",   "",  "", "", "", "", "", "", "", "...................7"});
    // In the first string, S is the second character, hence column 1 of row 0. The 7 ends the
    // twentieth string, hence (19, 19).
    EXPECT_EQ(b(0, 0), board::wall);
    EXPECT_EQ(b(1, 0), board::start);
    EXPECT_EQ(b(0, 1), board::food);
    EXPECT_EQ(b(19, 19), board::bonus);
}

}  // namespace
