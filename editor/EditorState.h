#pragma once

#include <cstdint>

#include "board/Board.h"

namespace editor {

// Cursor directions.
using board::kDown;
using board::kLeft;
using board::kNoDirection;
using board::kRight;
using board::kUp;

// Everything the editor remembers, owned by its main window.
struct EditorState {
    board::Board board;
    std::int16_t cursorX = 0;
    std::int16_t cursorY = 0;
    std::int16_t currentTool = 2;
    std::int16_t cursorDirection = kNoDirection;
    float memoryX = 0;
    float memoryY = 0;
    float foodTally = 0;
    float monsterTally = 0;
    std::int16_t startTally = 0;
    std::int16_t respawnTally = 0;
};

}  // namespace editor
