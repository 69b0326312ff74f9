// What the sound system asks of a track's header and chunks before the player gets it.
#include <gtest/gtest.h>

#include <QFile>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/MidiHeader.h"
#include "game/MidiInstruments.h"

namespace {

bool playable(const std::string& bytes) {
    // The string's own size is passed, so zero bytes inside the data count like the others.
    return game::midiTrackIsPlayable(reinterpret_cast<const unsigned char*>(bytes.data()),
                                     bytes.size());
}

// A header with the division's two bytes, then one empty track.
std::string withDivision(unsigned char high, unsigned char low) {
    // The explicit length keeps the zero bytes that would otherwise end the literal. These 12
    // bytes and the two of the division make a 14-byte header, so the track's name starts at
    // offset 14 and its length field ends at offset 21, the places the cases below overwrite.
    std::string file("MThd\0\0\0\6\0\0\0\1", 12);
    file += static_cast<char>(high);
    file += static_cast<char>(low);
    // The track's four bytes are a delta time of zero and the end-of-track event, which brings the
    // file to 26 bytes.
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
        {"an empty chunk last", withDivision(0, 96) + std::string("XFoo\0\0\0\0", 8), true},
        {"a name of the first and last letters",
         withDivision(0, 96) + std::string("AZaz\0\0\0\0", 8), true},
        {"a name with the sign before A", withDivision(0, 96) + std::string("X@oo\0\0\0\0", 8),
         false},
        {"the sign after Z", withDivision(0, 96) + std::string("X[oo\0\0\0\0", 8), false},
        {"the sign before a", withDivision(0, 96) + std::string("X`oo\0\0\0\0", 8), false},
        {"the sign after z", withDivision(0, 96) + std::string("X{oo\0\0\0\0", 8), false},
        {"a name that begins with a digit", withDivision(0, 96) + std::string("1Foo\0\0\0\0", 8),
         false},
        {"a name that ends with a digit", withDivision(0, 96) + std::string("XFo1\0\0\0\0", 8),
         false},
        {"a chunk's name alone last", withDivision(0, 96) + "XFoo\0\0\0", false},
        {"a header longer than the file", std::string("MThd\0\0\0\x0a\0\0\0\1\0\x60", 14), false},
        {"a header shorter than its six bytes",
         std::string("MThd\0\0\0\5\0\0\0\1\0", 13) + withDivision(0, 96).substr(14), false},
        {"a chunk of 64 KiB and more, then a track",
         std::string("MThd\0\0\0\6\0\0\0\1\0\x60XFoo\0\x01\x11\x70", 22) + std::string(70000, 'a') +
             withDivision(0, 96).substr(14),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what);
        EXPECT_EQ(playable(c.bytes), c.playable) << c.what;
    }
}

}  // namespace

namespace {

std::vector<game::MidiInstrument> instruments(const std::string& bytes) {
    return game::midiInstruments(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 bytes.size());
}

// A file of one track whose events are `events`, the chunk's length as long as they are
// unless `length` says otherwise.
std::string track(const std::string& events, int length = -1) {
    // A given length may differ from the real one: 5 for six bytes of events leaves the last byte
    // outside the track, and 1000 runs past the file's end. The 14 bytes before MTrk are the
    // header, so substr(14) of a result is a bare track chunk that can follow another file.
    const auto n = static_cast<unsigned>(length < 0 ? events.size() : length);
    std::string file("MThd\0\0\0\6\0\0\0\1\0\x60MTrk", 18);
    // The length is written with its highest byte first: 1000 becomes 0, 0, 3, 0xE8.
    for (const int shift : {24, 16, 8, 0}) {
        file += static_cast<char>(n >> shift & 0xFF);
    }
    return file + events;
}

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    // Taking ints lets the tables write status bytes such as 0xC0 without a narrowing error in the
    // braces.
    for (const int v : values) {
        s += static_cast<char>(v);
    }
    return s;
}

TEST(MidiInstruments, EveryProgramChangeWithItsChannelsBankOnce) {
    using I = game::MidiInstrument;
    const struct {
        const char* what;
        std::string file;
        std::vector<I> found;
    } cases[] = {
        {"a program change", track(bytes({0, 0xC0, 80})), {{0, 80}}},
        {"the percussion channel chooses from its own bank",
         track(bytes({0, 0xC9, 0})),
         {{128, 0}}},
        {"a bank select holds for its channel alone",
         track(bytes({0, 0xB2, 0, 8, 0, 0xC2, 5, 0, 0xC3, 5})),
         {{8, 5}, {0, 5}}},
        {"another controller is no bank", track(bytes({0, 0xB2, 7, 8, 0, 0xC2, 5})), {{0, 5}}},
        {"running status",
         track(bytes({0, 0xC1, 10, 0, 11, 0x81, 0x40, 12})),
         {{0, 10}, {0, 11}, {0, 12}}},
        {"each once, in order",
         track(bytes({0, 0xC0, 3, 0, 0xC1, 1, 0, 0xC2, 3})),
         {{0, 3}, {0, 1}}},
        {"pressure, bends and a note that ends between them",
         track(bytes({0, 0x90, 60, 0, 0, 0xD0, 5, 0, 0xE0, 0, 64, 0, 0xA0, 60, 1, 0, 0xC0, 7})),
         {{0, 7}}},
        {"a note before any program change plays the piano, or the first kit",
         track(bytes({0, 0x93, 60, 100, 0, 0x99, 36, 100, 0, 0xC3, 7, 0, 0x93, 60, 100})),
         {{0, 0}, {128, 0}, {0, 7}}},
        {"a channel's choice holds in the tracks that follow",
         track(bytes({0, 0xC4, 7})) + track(bytes({0, 0x94, 60, 100})).substr(14),
         {{0, 7}}},
        {"a track of 64 KiB and more, and the track after it",
         track(bytes({0, 0xFF, 1, 0x84, 0xA2, 0x70}) + std::string(70000, 'a') +
               bytes({0, 0xFF, 0x2F, 0})) +
             track(bytes({0, 0xC5, 9})).substr(14),
         {{0, 9}}},
        {"a meta event's text is no event",
         track(bytes({0, 0xFF, 1, 2, 0xC0, 9, 0, 0xC0, 4})),
         {{0, 4}}},
        {"a meta event ends the running status: a data byte after it ends the track",
         track(bytes({0, 0xC0, 1, 0, 0xFF, 1, 0, 0, 5, 6, 0, 0xC0, 7})),
         {{0, 1}}},
        {"a meta event's length of two bytes, seven bits each",
         track(bytes({0, 0xFF, 1, 0x81, 0x48}) + std::string(200, 'a') + bytes({0, 0xC0, 4})),
         {{0, 4}}},
        {"a system exclusive message is skipped whole, and ends the running status",
         track(bytes({0, 0xC0, 1, 0, 0xF0, 3, 0xC0, 2, 0xF7, 0, 3})),
         {{0, 1}}},
        {"a program change cut by the track's end",
         track(bytes({0, 0xC0, 1, 0, 0xC0}) + bytes({99}), 5),
         {{0, 1}}},
        {"a status no file holds (a clock tick) ends the track",
         track(bytes({0, 0xC0, 1, 0, 0xF8, 0, 0xC0, 2})),
         {{0, 1}}},
        {"a track cut after a delta time, in a system exclusive or in a note",
         track(bytes({0, 0xC0, 1, 0})) + track(bytes({0, 0xC1, 2, 0, 0xF0})).substr(14) +
             track(bytes({0, 0xC2, 3, 0, 0x92, 60})).substr(14) +
             track(bytes({0, 0xC3, 4})).substr(14),
         {{0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        {"a meta event longer than its track", track(bytes({0, 0xFF, 1, 40, 0xC0, 2})), {}},
        {"a delta time of five bytes", track(bytes({0x81, 0x81, 0x81, 0x81, 0x01, 0xC0, 2})), {}},
        {"a data byte with no status", track(bytes({0, 60, 0, 0xC0, 2})), {}},
        {"a chunk that is no track", track(bytes({0, 0xC0, 2})).replace(14, 4, "XTrk"), {}},
        {"a chunk longer than the file is read to the file's end",
         track(bytes({0, 0xC0, 2}), 1000),
         {{0, 2}}},
        {"no MIDI file", "RIFF and so on", {}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(instruments(c.file), c.found);
    }
}

// From one track to the next, the synthesizer pins the new track's instruments and lets go of
// the last track's that the new one does not play.
TEST(MidiInstruments, ANewTrackPinsItsOwnAndLetsTheOthersGo) {
    using I = game::MidiInstrument;
    // The expected pins are all the instruments of the new track, also those already held; only
    // the releases are a difference. Holding {0, 5} and {128, 0} and then playing {128, 0} and {0,
    // 9} pins both of the new ones and releases {0, 5} alone. Bank and program count together, so
    // {8, 5} is released although {0, 5} is played.
    const struct {
        const char* what;
        std::vector<I> held, played, pin, letGo;
    } cases[] = {
        {"the first track", {}, {{0, 5}, {128, 0}}, {{0, 5}, {128, 0}}, {}},
        {"a track of other instruments",
         {{0, 5}, {128, 0}},
         {{0, 7}},
         {{0, 7}},
         {{0, 5}, {128, 0}}},
        {"a track sharing one",
         {{0, 5}, {128, 0}},
         {{128, 0}, {0, 9}},
         {{128, 0}, {0, 9}},
         {{0, 5}}},
        {"the same instruments again", {{0, 5}}, {{0, 5}}, {{0, 5}}, {}},
        {"no track", {{0, 5}}, {}, {}, {{0, 5}}},
        {"the same program in another bank is another instrument",
         {{8, 5}},
         {{0, 5}},
         {{0, 5}},
         {{8, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const game::InstrumentChanges changes = game::instrumentChanges(c.held, c.played);
        EXPECT_EQ(changes.pin, c.pin);
        EXPECT_EQ(changes.letGo, c.letGo);
    }
}

// The game's own tracks, as its sound system reads them: the first plays a bass, the keys, a
// lead and the drum kit.
TEST(MidiInstruments, TheFirstShippedTrackChoosesItsFourInstruments) {
    QFile file(QStringLiteral(GAME_DATA_DIR "/music/1.mid"));
    // A file that can't be opened stops the test here, rather than showing up below as a track
    // without instruments.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // The conversion keeps the zero bytes of the file. The extra parentheses around the expected
    // vector stop the macro from splitting it at its commas.
    EXPECT_EQ(instruments(data.toStdString()),
              (std::vector<game::MidiInstrument>{{0, 38}, {0, 4}, {0, 80}, {128, 0}}));
}

}  // namespace
