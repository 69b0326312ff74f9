// The game's config and save readers on any bytes.
#include <cstdint>
#include <string>

#include "board/Errors.h"
#include "game/play/Config.h"

// Feeds the same input to both readers, each from a fresh ItemReader; a FileError counts as a
// proper refusal, while any other exception escapes and stops the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        board::ItemReader reader(bytes, QStringLiteral("config.qxc"));
        const game::Config config = game::readConfig(reader, QStringLiteral("config.qxc"));
        // A config that was accepted must hold a bar value within the limits, both ends included;
        // the trap makes a breach a crash, which no catch can swallow.
        if (config.barValue < game::Config::kFastest || config.barValue > game::Config::kSlowest) {
            __builtin_trap();
        }
    } catch (const board::FileError&) {
    }
    // Runs even when the config was refused, since that error was caught above.
    try {
        board::ItemReader reader(bytes, QStringLiteral("save.qxs"));
        game::readSavedLevel(reader);
    } catch (const board::FileError&) {
    }
    return 0;
}
