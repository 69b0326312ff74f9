#pragma once

#include <cstddef>
#include <cstdint>

namespace game {

// Whether a MIDI file's header gives time a measure: the synthesizer's player takes a
// division of 0 ticks, or an SMPTE rate with 0 ticks a frame, as endless ticks, and would
// spend minutes of the audio thread in one buffer. Nothing else of the file is looked at.
inline bool midiTimeIsMeasured(const unsigned char* bytes, std::size_t size) {
    if (size < 14 || bytes[0] != 'M' || bytes[1] != 'T' || bytes[2] != 'h' || bytes[3] != 'd') {
        return true;  // no MIDI file: the player reads nothing of it
    }
    const unsigned high = bytes[12], low = bytes[13];
    if ((high & 0x80) == 0) {
        return (high << 8 | low) != 0;  // ticks a quarter note
    }
    const int frames = -static_cast<int>(static_cast<std::int8_t>(high));
    return (frames == 24 || frames == 25 || frames == 29 || frames == 30) && low != 0;
}

}  // namespace game
