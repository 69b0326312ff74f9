#pragma once

#include <cstdint>
#include <iterator>

#include "board/core/Board.h"
#include "board/core/Keys.h"

namespace editor {

// How a tool writes the cell the cursor comes to.
enum class Writes {
    itsCode,    // the tool's code
    emptyCell,  // an empty cell: the floor is the board's green, with nothing on it
    oneOnly,    // its code, only while the playfield has no cell of it (one start, one cage)
    nothing,    // nothing at all
};

// One of the editor's tools: the code it stands for, its button's caption, the key that
// chooses it, how it writes, and whether choosing it by its button sets the fill code. Its
// picture, on the board and as the pointer's preview, is the tile painter's for its code.
struct Tool {
    std::int16_t code;
    const char* caption;
    int key;
    Writes writes;
    bool setsFillCode;
};

// The tools, in the order of their buttons, top to bottom. A new tool is a row here and its
// picture in the tile painter.
inline constexpr Tool kTools[] = {
    {board::wall, "wall=1", board::keys::digit0 + 1, Writes::itsCode, true},
    {board::floor, "floor=2", board::keys::digit0 + 2, Writes::emptyCell, true},
    {board::food, "food=3", board::keys::digit0 + 3, Writes::itsCode, true},
    {board::start, "start=4", board::keys::digit0 + 4, Writes::oneOnly, false},
    {board::monster, "monster=5", board::keys::digit0 + 5, Writes::itsCode, true},
    {board::respaun, "respaun=6", board::keys::digit0 + 6, Writes::oneOnly, false},
    {board::bonus, "bonus=7", board::keys::digit0 + 7, Writes::itsCode, true},
    {board::non, "non=0", board::keys::digit0, Writes::nothing, false},
};
inline constexpr int kToolCount = static_cast<int>(std::size(kTools));

// The tool of a code, or of a key; nothing for a code or key no tool has.
inline const Tool* toolOfCode(int code) {
    for (const Tool& tool : kTools) {
        if (tool.code == code) {
            return &tool;
        }
    }
    return nullptr;
}

inline const Tool* toolOfKey(int key) {
    for (const Tool& tool : kTools) {
        if (tool.key == key) {
            return &tool;
        }
    }
    return nullptr;
}

}  // namespace editor
