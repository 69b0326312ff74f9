#pragma once

#include <cstdint>

#include "board/Board.h"

namespace editor {

// Cursor directions.
constexpr std::int16_t kNoDirection = 0;
constexpr std::int16_t kLeft = 10;
constexpr std::int16_t kUp = 11;
constexpr std::int16_t kRight = 12;
constexpr std::int16_t kDown = 13;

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
