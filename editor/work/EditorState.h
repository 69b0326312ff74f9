#pragma once

#include <cstdint>

#include "board/core/Board.h"

namespace editor {

// Cursor directions.
using board::kDown;
using board::kLeft;
using board::kNoDirection;
using board::kRight;
using board::kUp;

// Everything the editor remembers, owned by the editor's work (Work).
struct EditorState {
    board::Board board;
    // All zero until the work starts up: start-up puts the cursor on the first cell and picks
    // the floor tool (2).
    std::int16_t cursorX{};
    std::int16_t cursorY{};
    std::int16_t currentTool{};
    std::int16_t cursorDirection = kNoDirection;
    float memoryX{};
    float memoryY{};
    float foodTally{};
    float monsterTally{};
    std::int16_t startTally{};
    std::int16_t respawnTally{};
};

}  // namespace editor
