/*
 * Finds the instruments a MIDI file needs and compares them with those already held.
 * midiInstruments walks the chunks and gives each track to a TrackReader, which decodes its events
 * just far enough to follow bank selects, program changes and notes. One Channels object is shared
 * by all the tracks, so a bank or program chosen in one track still counts in the next.
 */
#include "game/MidiInstruments.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "game/MidiHeader.h"

namespace game {
namespace {

// What the channels have chosen so far, over the file's tracks in their order.
struct Channels {
    std::array<int, 16> banks{};
    // True once the channel has an instrument in the list, by a program change or by its first
    // sounding note.
    std::array<bool, 16> chosen{};
    std::vector<MidiInstrument> found;

    void add(const MidiInstrument& instrument) {
        if (std::find(found.begin(), found.end(), instrument) == found.end()) {
            found.push_back(instrument);
        }
    }
};

// Reads one track's events, bounded by its chunk.
class TrackReader {
  public:
    TrackReader(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    void collectInto(Channels& channels) {
        unsigned status = 0;  // the running status; 0 while there is none
        while (at_ < size_) {
            // The delta time is read only to get past it: the order of events matters here, not
            // their timing.
            if (!variableLength()) {
                return;
            }
            const std::optional<unsigned> next = byte();
            if (!next) {
                return;
            }
            if (*next & 0x80) {
                status = *next;
            } else if (status != 0) {
                // After 90 3C 40, the bytes 00 3E 40 are a delta time and a second note: 3E has no
                // high bit, so it is given back and read again under status 90.
                --at_;  // the byte is the first data byte of the running status's message
            } else {
                return;
            }
            if (status == 0xFF) {
                status = 0;  // a meta event: its type, then its length
                if (!byte() || !skipVariableLength()) {
                    return;
                }
            } else if (status == 0xF0 || status == 0xF7) {
                status = 0;  // a system exclusive message and its length
                if (!skipVariableLength()) {
                    return;
                }
            } else if (status >= 0xF0) {
                return;  // no event of a file
            } else if (!channelMessage(status, channels)) {
                return;
            }
        }
    }

  private:
    bool channelMessage(unsigned status, Channels& channels) {
        const unsigned kind = status & 0xF0;
        const int channel = static_cast<int>(status & 0x0F);
        const bool percussion = channel == kPercussionChannel;
        const std::optional<unsigned> first = byte();
        if (!first) {
            return false;
        }
        // The bank is taken as it stands now: a later bank select has no effect until the
        // channel's next program change.
        if (kind == 0xC0) {
            channels.add({percussion ? kPercussionBank : channels.banks[channel],
                          static_cast<int>(*first & 0x7F)});
            channels.chosen[channel] = true;
            return true;
        }
        // Kinds C0 and D0 carry one data byte, the other channel messages two. A wrong count would
        // shift every event after it.
        if (kind == 0xD0) {
            return true;
        }
        const std::optional<unsigned> second = byte();
        if (!second) {
            return false;
        }
        if (kind == 0xB0 && *first == 0) {
            channels.banks[channel] = static_cast<int>(*second & 0x7F);
        }
        // A note on a channel that chose nothing plays the instrument every channel starts with.
        if (kind == 0x90 && *second != 0 && !channels.chosen[channel]) {
            // Bank 0 is used even if the channel has selected another, since a bank select alone
            // chooses no instrument.
            channels.add({percussion ? kPercussionBank : 0, 0});
            channels.chosen[channel] = true;
        }
        return true;
    }

    std::optional<unsigned> byte() {
        if (at_ >= size_) {
            return std::nullopt;
        }
        return bytes_[at_++];
    }

    // A variable-length number: at most four bytes, seven bits each.
    std::optional<std::uint32_t> variableLength() {
        std::uint32_t value = 0;
        for (int k = 0; k < 4; ++k) {
            const std::optional<unsigned> b = byte();
            if (!b) {
                return std::nullopt;
            }
            // The bytes 81 48 give 1 and then 1 * 128 + 72 = 200.
            value = value << 7 | (*b & 0x7F);
            if ((*b & 0x80) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }

    bool skipVariableLength() {
        const std::optional<std::uint32_t> length = variableLength();
        // Compared with what is left, so a huge length cannot overflow the position; at_ never
        // exceeds size_.
        if (!length || *length > size_ - at_) {
            return false;
        }
        at_ += *length;
        return true;
    }

    const unsigned char* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<MidiInstrument> midiInstruments(const unsigned char* bytes, std::size_t size) {
    Channels channels;
    std::size_t at = 0;
    while (size - at >= 8) {
        const unsigned char* chunk = bytes + at;
        // A length beyond the file's end is cut to the bytes left, which keeps `at` from passing
        // `size` and the subtraction in the loop's condition from wrapping round.
        const std::uint64_t length = std::min<std::uint64_t>(midiChunkLength(chunk), size - at - 8);
        if (std::equal(chunk, chunk + 4, "MTrk")) {
            TrackReader(chunk + 8, static_cast<std::size_t>(length)).collectInto(channels);
        }
        at += 8 + static_cast<std::size_t>(length);
    }
    return channels.found;
}

InstrumentChanges instrumentChanges(const std::vector<MidiInstrument>& held,
                                    const std::vector<MidiInstrument>& played) {
    // With A and B held and B and C played, pin is B and C, and letGo is A. An empty `played` lets
    // go of everything held.
    InstrumentChanges changes{played, {}};
    for (const MidiInstrument& instrument : held) {
        if (std::find(played.begin(), played.end(), instrument) == played.end()) {
            changes.letGo.push_back(instrument);
        }
    }
    return changes;
}

}  // namespace game
