/*
 * Undo and redo move snapshots between two stacks, with the committed one as the current state
 * between them. Both first commit the board they are given, so an edit not yet recorded becomes a
 * step of its own.
 */
#include "editor/EditHistory.h"

namespace editor {

void EditHistory::commit(const Snapshot& now) {
    if (now.board == committed_.board) {
        committed_.caption = now.caption;  // a caption alone is no step
        return;
    }
    undo_.push_back(committed_);
    if (undo_.size() > kSteps) {
        undo_.pop_front();
    }
    // A new edit makes the undone steps unreachable.
    redo_.clear();
    committed_ = now;
}

void EditHistory::restart(const Snapshot& before, const Snapshot& now) {
    undo_.clear();
    redo_.clear();
    // With equal boards, the history starts empty.
    if (!(before.board == now.board)) {
        undo_.push_back(before);
    }
    committed_ = now;
}

std::optional<Snapshot> EditHistory::undo(const Snapshot& now) {
    commit(now);
    if (undo_.empty()) {
        return std::nullopt;
    }
    redo_.push_back(committed_);
    committed_ = undo_.back();
    undo_.pop_back();
    return committed_;
}

std::optional<Snapshot> EditHistory::redo(const Snapshot& now) {
    // If the board differs from the committed one, this empties redo_ and nothing is redone.
    commit(now);
    if (redo_.empty()) {
        return std::nullopt;
    }
    undo_.push_back(committed_);
    committed_ = redo_.back();
    redo_.pop_back();
    return committed_;
}

}  // namespace editor
