#pragma once

#include <cstddef>
#include <vector>

namespace game {

// An instrument of the soundfont, as a MIDI file chooses it: always made with both numbers.
struct MidiInstrument {
    int bank;
    int program;  // 0-based
    friend bool operator==(const MidiInstrument& a, const MidiInstrument& b) {
        return a.bank == b.bank && a.program == b.program;
    }
    friend bool operator<(const MidiInstrument& a, const MidiInstrument& b) {
        return a.bank != b.bank ? a.bank < b.bank : a.program < b.program;
    }
};

// The percussion channel (the tenth) chooses its kits from this bank, whatever its bank select.
constexpr int kPercussionChannel = 9;
constexpr int kPercussionBank = 128;

// Every instrument a MIDI file's tracks play, in order and each once: a program change with the
// bank its channel selected last (controller 0), and the instrument a channel starts with (the
// piano, or the percussion channel's first kit) for a note before its channel's first program
// change. The tracks are read in the file's order. Only the tracks' own chunks are read, and a
// track whose events stop making sense is read no further, so the bytes may be anything; nothing
// past `size` is read.
std::vector<MidiInstrument> midiInstruments(const unsigned char* bytes, std::size_t size);

// From the instruments a synthesizer holds in memory to those the next track plays: every
// instrument of the track is pinned (pinning one already pinned keeps it), and each held one
// the track does not play is let go.
struct InstrumentChanges {
    std::vector<MidiInstrument> pin;
    std::vector<MidiInstrument> letGo;
};
InstrumentChanges instrumentChanges(const std::vector<MidiInstrument>& held,
                                    const std::vector<MidiInstrument>& played);

}  // namespace game
