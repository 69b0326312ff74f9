/*
 * Reads the game's settings and the saved level from an item reader, refusing a speed outside the
 * permitted range.
 */
#include "Config.h"

#include "Errors.h"
#include "Numbers.h"

namespace game {

// The reads follow the order of the items: level, speed, difficulty. The speed is checked after
// all three, and `path` serves only the error message.
Config readConfig(board::ItemReader& reader, const QString& path) {
    Config config;
    config.lastLevel = reader.nextInt16();
    config.speed = reader.nextSingle();
    config.difficulty = reader.nextInt16();
    const auto barValue = board::fitInt16(config.speed);
    if (!barValue || *barValue < Config::kFastest || *barValue > Config::kSlowest) {
        throw board::RuntimeError(board::displayPath(path) + ": the speed " +
                                  board::shortestText(config.speed) + " is outside " +
                                  std::to_string(Config::kFastest) + " to " +
                                  std::to_string(Config::kSlowest));
    }
    config.barValue = *barValue;
    return config;
}

std::int16_t readSavedLevel(board::ItemReader& reader) {
    return reader.nextInt16();
}

}  // namespace game
