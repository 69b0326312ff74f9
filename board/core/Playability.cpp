#include "board/core/Playability.h"

#include <array>
#include <deque>
#include <vector>

namespace board {

namespace {

// A monster this many steps from the start, or fewer, catches the player at once.
constexpr int kCloseSteps = 3;

// For each cell, how many steps the player needs to walk there from `start`, or -1 where it
// cannot: it moves a cell at a time, left, up, right or down, never off the playfield and
// never into a wall.
using Steps = std::array<std::array<int, Board::Playfield>, Board::Playfield>;

Steps stepsFrom(const Board& board, Spot start) {
    Steps steps;
    for (auto& column : steps) {
        column.fill(-1);
    }
    const auto at = [&](Spot c) -> int& {
        return steps[static_cast<std::size_t>(c.x)][static_cast<std::size_t>(c.y)];
    };
    std::deque<Spot> queue{start};
    at(start) = 0;
    constexpr Spot kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!queue.empty()) {
        const Spot here = queue.front();
        queue.pop_front();
        for (const Spot step : kSteps) {
            const Spot next{here.x + step.x, here.y + step.y};
            if (next.x >= 0 && next.x < Board::Playfield && next.y >= 0 &&
                next.y < Board::Playfield && board(next.x, next.y) != wall && at(next) < 0) {
                at(next) = at(here) + 1;
                queue.push_back(next);
            }
        }
    }
    return steps;
}

QString cellText(Spot c) {
    return QStringLiteral("(%1, %2)").arg(c.x).arg(c.y);
}

// "3 клетки, первая (5, 7)" for the cells of a problem.
QString cellsText(const std::vector<Spot>& cells) {
    if (cells.size() == 1) {
        return QStringLiteral("клетка ") + cellText(cells.front());
    }
    return QStringLiteral("клеток: %1, первая ").arg(cells.size()) + cellText(cells.front());
}

}  // namespace

QStringList playabilityProblems(const Board& board) {
    std::vector<Spot> starts, foods, bonuses, monsters, cages;
    for (int x = 0; x < Board::Playfield; ++x) {
        for (int y = 0; y < Board::Playfield; ++y) {
            switch (board(x, y)) {
                case start:
                    starts.push_back({x, y});
                    break;
                case food:
                    foods.push_back({x, y});
                    break;
                case bonus:
                    bonuses.push_back({x, y});
                    break;
                case monster:
                    monsters.push_back({x, y});
                    break;
                case respaun:
                    cages.push_back({x, y});
                    break;
                default:
                    break;
            }
        }
    }
    QStringList problems;
    if (starts.empty()) {
        problems << QStringLiteral("нет клетки старта (4)");
    } else if (starts.size() > 1) {
        problems << QStringLiteral("клеток старта %1, а нужна одна: игрок встанет на последнюю, ")
                            .arg(starts.size()) +
                        cellText(starts.back());
    }
    if (foods.empty()) {
        problems << QStringLiteral("нет еды (3): уровень кончится на первом шаге");
    }
    if (!monsters.empty() && cages.empty()) {
        problems << QStringLiteral("есть монстры (5), но нет клетки возрождения (6)");
    }
    if (starts.empty()) {
        return problems;
    }
    const Steps steps = stepsFrom(board, starts.back());
    const auto stepsTo = [&](Spot c) {
        return steps[static_cast<std::size_t>(c.x)][static_cast<std::size_t>(c.y)];
    };
    const auto unreachable = [&](const std::vector<Spot>& cells) {
        std::vector<Spot> out;
        for (const Spot c : cells) {
            if (stepsTo(c) < 0) {
                out.push_back(c);
            }
        }
        return out;
    };
    if (const auto lost = unreachable(foods); !lost.empty()) {
        problems << QStringLiteral("до еды не дойти от старта: ") + cellsText(lost);
    }
    if (const auto lost = unreachable(bonuses); !lost.empty()) {
        problems << QStringLiteral("до бонуса не дойти от старта: ") + cellsText(lost);
    }
    std::vector<Spot> close;
    for (const Spot c : monsters) {
        if (stepsTo(c) >= 0 && stepsTo(c) <= kCloseSteps) {
            close.push_back(c);
        }
    }
    if (!close.empty()) {
        problems << QStringLiteral(
                        "монстр (5) не дальше %1 шагов от старта, игрока поймают сразу: ")
                            .arg(kCloseSteps) +
                        cellsText(close);
    }
    return problems;
}

}  // namespace board
