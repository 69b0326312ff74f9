#pragma once

#include <cstdint>
#include <vector>

#include "board/core/Board.h"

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

// Everything the game remembers, owned by the game's play (Play). Numbers start at zero.
struct GameState {
    std::int16_t level{};
    std::int16_t lastLevel{};
    float speed{};
    std::int16_t difficulty{};
    std::int16_t playerX{};
    std::int16_t playerY{};
    std::int16_t heading = kNoHeading;
    Flag bonusActive = kFalse;
    float foodLeft{};
    float monsterCount{};
    // Monster m stands at (monsterX[m], monsterY[m]) for m from 1; index 0 is never read.
    std::vector<float> monsterX;
    std::vector<float> monsterY;
    board::Board board;
    float panelDirection{};  // +1 panels slide away (play), -1 slide in (menu)
    float musicTrack{};
    Flag mapSelecting = kFalse;
    float upFree{};
    float downFree{};
    float leftFree{};
    float rightFree{};
    Flag respawnFound = kFalse;
    std::int16_t respawnX{};
    std::int16_t respawnY{};
    float chaseDirX{};
    float chaseDirY{};
    float chaseDistX{};
    float chaseDistY{};
};

}  // namespace game
