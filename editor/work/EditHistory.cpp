#include "editor/work/EditHistory.h"

namespace editor {

void EditHistory::commit(const Snapshot& now) {
    if (now.board == committed_.board) {
        committed_.document = now.document;  // a save alone is no step
        return;
    }
    undo_.push_back(committed_);
    if (undo_.size() > kSteps) {
        undo_.pop_front();
    }
    redo_.clear();
    committed_ = now;
}

void EditHistory::restart(const Snapshot& before, const Snapshot& now) {
    undo_.clear();
    redo_.clear();
    if (!(before.board == now.board)) {
        undo_.push_back(before);
    }
    committed_ = now;
}

std::optional<Snapshot> EditHistory::undo(const Snapshot& now) {
    return stepBack(undo_, redo_, now);
}

std::optional<Snapshot> EditHistory::redo(const Snapshot& now) {
    return stepBack(redo_, undo_, now);
}

// Undo and redo are the same move between the two stacks: the board now goes onto `to`, and
// the latest of `from` becomes the board.
std::optional<Snapshot> EditHistory::stepBack(std::deque<Snapshot>& from, std::deque<Snapshot>& to,
                                              const Snapshot& now) {
    commit(now);
    if (from.empty()) {
        return std::nullopt;
    }
    to.push_back(committed_);
    committed_ = from.back();
    from.pop_back();
    return committed_;
}

std::set<std::size_t> EditHistory::documents() const {
    std::set<std::size_t> found{committed_.document};
    for (const auto* steps : {&undo_, &redo_}) {
        for (const Snapshot& step : *steps) {
            found.insert(step.document);
        }
    }
    return found;
}

}  // namespace editor
