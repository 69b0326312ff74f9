// What the sound system asks of a track's header and chunks before the player gets it.
#include <gtest/gtest.h>

#include <string>

#include "game/MidiHeader.h"

namespace {

bool playable(const std::string& bytes) {
    return game::midiTrackIsPlayable(reinterpret_cast<const unsigned char*>(bytes.data()),
                                     bytes.size());
}

// A header with the division's two bytes, then one empty track.
std::string withDivision(unsigned char high, unsigned char low) {
    std::string file("MThd\0\0\0\6\0\0\0\1", 12);
    file += static_cast<char>(high);
    file += static_cast<char>(low);
    return file + std::string("MTrk\0\0\0\4\0\xFF\x2F\0", 12);
}

TEST(MidiHeader, TimeMustHaveAMeasureAndChunksBeWhole) {
    const struct {
        const char* what;
        std::string bytes;
        bool playable;
    } cases[] = {
        {"96 ticks a quarter", withDivision(0, 96), true},
        {"no ticks a quarter", withDivision(0, 0), false},
        {"24 frames a second, 40 ticks a frame", withDivision(0xE8, 40), true},
        {"25 frames", withDivision(0xE7, 40), true},
        {"29 frames", withDivision(0xE3, 40), true},
        {"30 frames", withDivision(0xE2, 40), true},
        {"23 frames, no rate", withDivision(0xE9, 40), false},
        {"24 frames, no ticks a frame", withDivision(0xE8, 0), false},
        {"no MIDI file: the player reads nothing of it", "RIFF and so on", true},
        {"a chunk name that is no name", withDivision(0, 96).replace(14, 4, "M\0rk", 4), false},
        {"a chunk longer than the file", withDivision(0, 96).replace(21, 1, "\x05", 1), false},
        {"bytes after the last chunk", withDivision(0, 96) + "xyz", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what);
        EXPECT_EQ(playable(c.bytes), c.playable) << c.what;
    }
}

}  // namespace
