/*
 * Checks the config and the maps in the data directory, judging playability by its own search
 * instead of asking the board code. Each map is read into a board, its cells are sorted into lists
 * by kind, and the lists are compared with the counts that readMap returned. A flood from the
 * single start cell then has to reach every listed cell.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <deque>
#include <set>

#include "Items.h"
#include "MapFile.h"

namespace {

// The data directory the build assembles, which the game command runs in.
const QString kData = QStringLiteral(GAME_DATA_DIR);

// A board position, ordered by x and then y so that std::set can hold it: (1,5) comes before
// (1,6), and both before (2,0).
struct Cell {
    int x, y;
    bool operator<(const Cell& o) const { return x != o.x ? x < o.x : y < o.y; }
};

// Spreads breadth first from start in the four straight directions, never diagonally. Only walls
// block the way; monsters and cages are walked through. The start itself is in the result without
// a check of its own.
std::set<Cell> reachableFrom(const board::Board& b, Cell start) {
    std::set<Cell> seen{start};
    std::deque<Cell> queue{start};
    while (!queue.empty()) {
        const Cell c = queue.front();
        queue.pop_front();
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const Cell next{c.x + dx, c.y + dy};
            // The range tests come first so that b is asked only about cells on the board. The
            // insert comes last: it keeps walls out of seen, and as it succeeds once per cell, no
            // cell is queued twice and the loop ends.
            if (next.x >= 0 && next.x < 20 && next.y >= 0 && next.y < 20 &&
                b(next.x, next.y) != board::wall && seen.insert(next).second) {
                queue.push_back(next);
            }
        }
    }
    return seen;
}

TEST(ShippedLevels, TheConfigNamesTheLastOfTenOrMoreLevels) {
    board::ItemReader config = board::ItemReader::open(kData + "/config.qxc");
    // Read first although it is checked later, because the next calls take the items in turn.
    const int lastLevel = config.nextInt16();
    EXPECT_EQ(config.nextSingle(), 70.0f);
    EXPECT_EQ(config.nextInt16(), 2);
    EXPECT_GE(lastLevel, 10);
    for (int level = 1; level <= lastLevel; ++level) {
        EXPECT_TRUE(QFile::exists(kData + "/" + QString::number(level) + ".qxm")) << level;
    }
    EXPECT_FALSE(QFile::exists(kData + "/" + QString::number(lastLevel + 1) + ".qxm"));
}

TEST(ShippedLevels, EveryLevelIsWalledCountedAndPlayable) {
    const QStringList maps = QDir(kData).entryList({QStringLiteral("*.qxm")}, QDir::Files);
    ASSERT_GE(maps.size(), 10);
    int previousMonsters = 0;
    for (const QString& name : maps) {
        SCOPED_TRACE(name.toStdString());
        board::Board b;
        const board::MapCounts counts = board::readMap(kData + "/" + name, b);
        std::vector<Cell> starts, food, bonus, monsters, cages;
        for (int x = 0; x < 20; ++x) {
            for (int y = 0; y < 20; ++y) {
                const bool ring = x == 0 || y == 0 || x == 19 || y == 19;
                if (ring) {
                    ASSERT_EQ(b(x, y), board::wall) << x << "," << y;
                }
                ASSERT_GE(b(x, y), 0);
                ASSERT_LE(b(x, y), 7);
                std::vector<Cell>* list = b(x, y) == board::start     ? &starts
                                          : b(x, y) == board::food    ? &food
                                          : b(x, y) == board::bonus   ? &bonus
                                          : b(x, y) == board::monster ? &monsters
                                          : b(x, y) == board::respaun ? &cages
                                                                      : nullptr;
                if (list != nullptr) {
                    list->push_back({x, y});
                }
            }
        }
        // Must stop the test on failure, since starts[0] is used below.
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(counts.monsterCount, static_cast<float>(monsters.size()));
        EXPECT_EQ(counts.foodLeft, static_cast<float>(food.size()));
        EXPECT_GT(food.size(), 0u);
        // Cages are required only where there are monsters; a map without any may lack them.
        if (!monsters.empty()) {
            EXPECT_FALSE(cages.empty());
        }
        const std::set<Cell> reach = reachableFrom(b, starts[0]);
        for (const auto* list : {&food, &bonus, &monsters, &cages}) {
            for (const Cell& c : *list) {
                EXPECT_TRUE(reach.count(c)) << "cannot reach " << c.x << "," << c.y;
            }
        }
        previousMonsters = std::max(previousMonsters, static_cast<int>(monsters.size()));
    }
    EXPECT_GE(previousMonsters, 5);  // the last levels are the hardest
}

}  // namespace
