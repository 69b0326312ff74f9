// The game's config and save readers on any bytes.
#include <cstdint>
#include <string>

#include "Tell.h"
#include "board/core/Errors.h"
#include "game/play/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        board::ItemReader reader(bytes, QStringLiteral("config.qxc"));
        const game::Config config = game::readConfig(reader, QStringLiteral("config.qxc"));
        if (config.barValue < game::Config::kFastest || config.barValue > game::Config::kSlowest) {
            __builtin_trap();
        }
        fuzz::tell("config read");
    } catch (const board::FileError& error) {
        fuzz::tell(std::string("config: ") + error.what());
    }
    try {
        board::ItemReader reader(bytes, QStringLiteral("save.qxs"));
        fuzz::tell("saved level " + std::to_string(game::readSavedLevel(reader)));
    } catch (const board::FileError& error) {
        fuzz::tell(std::string("save: ") + error.what());
    }
    return 0;
}
