#pragma once

#include <deque>
#include <optional>
#include <set>

#include "board/core/Board.h"

namespace editor {

// What undo gives back: the board, and the document it belongs
// to (the editor numbers them: the board it started with, and one more for each `new` and
// each load), which knows the file the board was last loaded from or saved to.
//
// The toolkit's QUndoStack keeps commands that know how to undo themselves, and its clean
// state is one index into one stack; here a step is a whole board, and whether a board is
// saved depends on its document's file, which more than one document may name. The history
// also stays with QtCore, where QUndoStack is in QtGui.
struct Snapshot {
    board::Board board;
    std::size_t document = 0;
    bool operator==(const Snapshot&) const = default;
};

// The undo and redo history of the editor's board. Changes are taken in steps: whatever the
// board became since the last step is one step, committed when the next user action begins
// (a key press with its cursor step, a tool, a menu action) or when undo is asked for.
class EditHistory {
  public:
    static constexpr std::size_t kSteps = 1000;

    explicit EditHistory(Snapshot start) : committed_(std::move(start)) {}

    // A user action begins: the board as it stands now closes the step before it.
    void commit(const Snapshot& now);
    // A load or `new` starts afresh: only the board from before it can be had back.
    void restart(const Snapshot& before, const Snapshot& now);

    // The snapshot to show, or nothing when there is no step to undo or redo.
    std::optional<Snapshot> undo(const Snapshot& now);
    std::optional<Snapshot> redo(const Snapshot& now);

    std::size_t undoSteps() const { return undo_.size(); }
    // The documents of every snapshot the history holds.
    std::set<std::size_t> documents() const;
    std::size_t redoSteps() const { return redo_.size(); }

  private:
    std::optional<Snapshot> stepBack(std::deque<Snapshot>& from, std::deque<Snapshot>& to,
                                     const Snapshot& now);
    std::deque<Snapshot> undo_;
    std::deque<Snapshot> redo_;
    Snapshot committed_;
};

}  // namespace editor
