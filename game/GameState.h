#pragma once

#include <cstdint>
#include <vector>

#include "board/Board.h"

namespace game {

// A flag is a 16-bit value: -1 for true, 0 for false.
using Flag = std::int16_t;
constexpr Flag kTrue = -1;
constexpr Flag kFalse = 0;

// Headings of the player.
constexpr std::int16_t kNoHeading = board::kNoDirection;
using board::kDown;
using board::kLeft;
using board::kRight;
using board::kUp;

// Everything the game remembers, owned by its main window.
struct GameState {
    std::int16_t level = 0;
    std::int16_t lastLevel = 0;
    float speed = 0;
    std::int16_t difficulty = 0;
    std::int16_t playerX = 0;
    std::int16_t playerY = 0;
    std::int16_t heading = kNoHeading;
    Flag bonusActive = kFalse;
    float foodLeft = 0;
    float monsterCount = 0;
    // Monster m stands at (monsterX[m], monsterY[m]) for m from 1; index 0 is never read.
    std::vector<float> monsterX;
    std::vector<float> monsterY;
    board::Board board;
    float panelDirection = 0;  // +1 panels slide away (play), -1 slide in (menu)
    float musicTrack = 0;
    Flag mapSelecting = kFalse;
    float upFree = 0;
    float downFree = 0;
    float leftFree = 0;
    float rightFree = 0;
    Flag respawnFound = kFalse;
    std::int16_t respawnX = 0;
    std::int16_t respawnY = 0;
    float chaseDirX = 0;
    float chaseDirY = 0;
    float chaseDistX = 0;
    float chaseDistY = 0;
};

}  // namespace game
