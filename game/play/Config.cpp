#include "game/play/Config.h"

#include "board/core/Errors.h"
#include "board/core/Numbers.h"

namespace game {

Config readConfig(board::ItemReader& reader, const QString& path) {
    Config config;
    // The items must be read in the order Play::writeConfig writes them.
    config.lastLevel = reader.nextInt16();
    config.speed = reader.nextSingle();
    config.difficulty = reader.nextInt16();
    const auto barValue = board::fitInt16(config.speed);
    // The limits apply to the rounded value: 1000.5 rounds to 1000 and passes, 0.5 rounds to 0 and
    // is refused.
    if (!barValue || *barValue < Config::kFastest || *barValue > Config::kSlowest) {
        throw board::FileError(path, board::displayPath(path) + ": скорость " +
                                         board::shortestText(config.speed) + " вне пределов от " +
                                         std::to_string(Config::kFastest) + " до " +
                                         std::to_string(Config::kSlowest));
    }
    config.barValue = *barValue;
    return config;
}

board::MapCounts readPlayableMap(const QString& path, board::Board& into) {
    // Work on a copy, so that a throw below leaves the caller's board unchanged.
    board::Board cells = into;
    const board::MapCounts counts = board::readMap(path, cells);
    if (!board::fitInt16(counts.monsterCount)) {
        throw board::FileError(path, board::displayPath(path) + ": элемент 401, число монстров " +
                                         board::shortestText(counts.monsterCount) +
                                         ", не умещается в 16 бит (от -32768 до 32767)");
    }
    into = cells;
    return counts;
}

// The level's range is not checked here.
std::int16_t readSavedLevel(board::ItemReader& reader) {
    return reader.nextInt16();
}

}  // namespace game
