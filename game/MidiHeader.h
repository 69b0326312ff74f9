#pragma once

#include <cstddef>
#include <cstdint>

namespace game {

// Whether the bytes begin with a MIDI file's header: its name and the fourteen bytes it takes.
inline bool hasMidiHeader(const unsigned char* bytes, std::size_t size) {
    return size >= 14 && bytes[0] == 'M' && bytes[1] == 'T' && bytes[2] == 'h' && bytes[3] == 'd';
}

// The length a chunk's header gives, from its four bytes after the name, the highest first.
inline std::uint64_t midiChunkLength(const unsigned char* chunk) {
    return std::uint64_t{chunk[4]} << 24 | std::uint64_t{chunk[5]} << 16 |
           std::uint64_t{chunk[6]} << 8 | std::uint64_t{chunk[7]};
}

// Whether a MIDI file's header gives time a measure: the synthesizer's player takes a
// division of 0 ticks, or an SMPTE rate with 0 ticks a frame, as endless ticks, and would
// spend minutes of the audio thread in one buffer. Nothing else of the file is looked at.
inline bool midiTimeIsMeasured(const unsigned char* bytes, std::size_t size) {
    if (!hasMidiHeader(bytes, size)) {
        return true;  // no MIDI file: the player reads nothing of it
    }
    const unsigned high = bytes[12], low = bytes[13];
    if ((high & 0x80) == 0) {
        return (high << 8 | low) != 0;  // ticks a quarter note
    }
    const int frames = -static_cast<int>(static_cast<std::int8_t>(high));
    return (frames == 24 || frames == 25 || frames == 29 || frames == 30) && low != 0;
}

// Whether a MIDI file's chunks are whole: the header, then chunk after chunk, each named by four
// letters and as long as its length says, to the file's last byte. The synthesizer's player
// goes on past a chunk whose name is no name, and on what follows it can spend minutes of the
// audio thread in one buffer.
inline bool midiChunksAreWhole(const unsigned char* bytes, std::size_t size) {
    if (!hasMidiHeader(bytes, size)) {
        return true;  // no MIDI file: the player reads nothing of it
    }
    const auto isLetter = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    const std::uint64_t headerLength = midiChunkLength(bytes);
    if (headerLength < 6 || headerLength > size - 8) {
        return false;
    }
    std::size_t at = 8 + static_cast<std::size_t>(headerLength);
    while (at < size) {
        if (size - at < 8) {
            return false;
        }
        for (std::size_t k = 0; k < 4; ++k) {
            if (!isLetter(bytes[at + k])) {
                return false;
            }
        }
        const std::uint64_t length = midiChunkLength(bytes + at);
        if (length > size - at - 8) {
            return false;
        }
        at += 8 + static_cast<std::size_t>(length);
    }
    return true;
}

// What the sound system asks of a track before the player gets it.
inline bool midiTrackIsPlayable(const unsigned char* bytes, std::size_t size) {
    return midiTimeIsMeasured(bytes, size) && midiChunksAreWhole(bytes, size);
}

}  // namespace game
