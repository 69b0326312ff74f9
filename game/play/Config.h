#pragma once

#include <cstdint>

#include "board/core/Items.h"
#include "board/core/MapFile.h"

namespace game {

// The settings file: the last level, the speed (the player's step interval in ms, which the
// options window's bar must be able to show) and the grade.
struct Config {
    static constexpr int kSlowest = 1000;
    static constexpr int kFastest = 1;
    std::int16_t lastLevel{};
    float speed{};
    std::int16_t difficulty{};
    // The speed as the bar shows it, rounded half to even.
    std::int16_t barValue{};
};

// Reads the three items; a speed the bar cannot show is an error naming the file.
Config readConfig(board::ItemReader& reader, const QString& path);

// A map the game can play: every item reads and the monster count fits the 16 bits the
// monster arrays are sized by. Anything else raises a FileError naming the file.
board::MapCounts readPlayableMap(const QString& path, board::Board& into);

// The level held by a save file.
std::int16_t readSavedLevel(board::ItemReader& reader);

}  // namespace game
