// The soundfont as the game loads it: only the instruments its tracks select, and the same
// sound as from the whole file.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <functional>

#include "game/SoundFontView.h"

namespace {

using game::Program;

const QString kSoundFont = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
const QString kMusic = QStringLiteral(GAME_DATA_DIR "/music");

// Takes ints so that values above 0x7F can be listed as they are; in a list of char they would be
// narrowing errors.
QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int b : values) {
        bytes.append(static_cast<char>(b));
    }
    return bytes;
}

// Wraps raw track events in a file of format 0 with one track and 96 ticks per quarter. The
// header's length of 14 is given outright because the literal contains zero bytes, which would
// otherwise end it. The track length follows MTrk with its high byte first: 300 bytes give 0, 0,
// 1, 44. No end-of-track event is added, so a case can stop wherever it likes.
QByteArray midi(const QByteArray& track) {
    QByteArray file("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
    file += "MTrk";
    for (int shift : {24, 16, 8, 0}) {
        file.append(static_cast<char>((track.size() >> shift) & 0xFF));
    }
    return file + track;
}

QByteArray midi(std::initializer_list<int> events) {
    return midi(bytesOf(events));
}

TEST(SoundFontView, TheProgramsATrackSelectsChannelByChannel) {
    // Expected in every case, even for input that is no MIDI file: program 0 of bank 0, and of
    // bank 128 for the drum channel.
    const std::set<Program> defaults = {{0, 0}, {128, 0}};
    // Each pair in more is a bank and a program. In the bank case, B2 0 8 picks bank 8 for the
    // channel and C2 4 then selects program 4 there, which gives {8, 4}. The two-byte length 81 02
    // (hex) means 1 * 128 + 2 = 130. The length past the end claims 127 bytes where one follows,
    // and must yield nothing beyond the defaults.
    const struct {
        const char* what;
        QByteArray file;
        std::set<Program> more;
    } cases[] = {
        {"a program on channel 1", midi({0, 0xC0, 80, 0, 0xFF, 0x2F, 0}), {{0, 80}}},
        {"channel 10 plays drums", midi({0, 0xC9, 25}), {{128, 25}}},
        {"a bank chosen first", midi({0, 0xB2, 0, 8, 0, 0xC2, 4}), {{8, 4}}},
        {"running status",
         midi({0, 0xC3, 10, 0, 11, 0, 0x93, 60, 100, 0, 61, 100}),
         {{0, 10}, {0, 11}}},
        {"a meta event keeps the running status",
         midi({0, 0xC4, 20, 0, 0xFF, 0x01, 2, 'h', 'i', 0, 21}),
         {{0, 20}, {0, 21}}},
        {"a meta event of 130 bytes, its length in two bytes",
         midi(bytesOf({0, 0xFF, 0x01, 0x81, 0x02}) + QByteArray(130, 'x') + bytesOf({0, 0xC7, 50})),
         {{0, 50}}},
        {"a system exclusive message skipped",
         midi({0, 0xF0, 3, 1, 2, 0xF7, 0, 0xC5, 30}),
         {{0, 30}}},
        {"cut short, what came before counts", midi({0, 0xC6, 40, 0, 0xC6}), {{0, 40}}},
        {"a length past the end", midi({0, 0xFF, 0x01, 0x7F, 'x'}), {}},
        {"no MIDI at all", QByteArray("RIFF and so on"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<Program> expected = defaults;
        expected.insert(c.more.begin(), c.more.end());
        EXPECT_EQ(game::programsOf({c.file}), expected);
    }
}

// Returns the tracks in order of file name. It checks with EXPECT because ASSERT works only in
// functions that return void, so a failed open still adds an empty entry.
std::vector<QByteArray> shippedTracks() {
    std::vector<QByteArray> tracks;
    for (const QFileInfo& track : QDir(kMusic).entryInfoList({QStringLiteral("*.mid")})) {
        QFile file(track.filePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        tracks.push_back(file.readAll());
    }
    EXPECT_EQ(tracks.size(), 5u);
    return tracks;
}

struct Rendered {
    // Stereo, left and right samples alternating.
    std::vector<qint16> samples;
    int presets = 0;  // in the soundfont as loaded
};

// Renders the first `seconds` of a track with the soundfont read through `view` (none: the
// whole file).
Rendered render(const QByteArray& track, std::shared_ptr<const game::SoundFontView> view,
                int seconds) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 22050);
    // Samples are then loaded as programs are selected, so the soundfont may be read again after
    // the load itself.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    // Both calls have to come before the load below, which is what the view is meant to act on. A
    // null view stands for the whole file.
    game::readSoundFontsThroughViews(synth, settings);
    game::showSoundFontThrough(kSoundFont, std::move(view));
    const int id = fluid_synth_sfload(synth, QFile::encodeName(kSoundFont).constData(), 1);
    EXPECT_NE(id, FLUID_FAILED);
    Rendered rendered;
    // After a failed load there is no font under this id, and presets stays 0.
    if (fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth, id)) {
        fluid_sfont_iteration_start(font);
        while (fluid_sfont_iteration_next(font) != nullptr) {
            ++rendered.presets;
        }
    }
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add_mem(player, track.constData(), static_cast<size_t>(track.size()));
    fluid_player_play(player);
    std::vector<qint16>& samples = rendered.samples;
    // Integer division cuts the length to whole blocks of 256 frames, each 512 values. For 4
    // seconds, 88200 / 256 gives 344 blocks and 176128 values, slightly under 4 s. The loop below
    // steps by 512 and so never writes past the end.
    samples.resize(static_cast<std::size_t>(22050 * seconds / 256 * 512));
    for (std::size_t at = 0; at < samples.size(); at += 512) {
        // Writing samples is also what moves the player on, so the render needs no audio device
        // and does not run in real time. Left goes to the even places and right to the odd ones.
        fluid_synth_write_s16(synth, 256, samples.data() + at, 0, 2, samples.data() + at, 1, 2);
    }
    // The player uses the synth and the synth uses the settings, so they are deleted in this
    // order.
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    // The view is set by path and not on this synth, so it is taken back once the synth is gone.
    game::showSoundFontThrough(kSoundFont, nullptr);
    return rendered;
}

TEST(SoundFontView, EveryShippedTrackSoundsTheSameFromTheViewAsFromTheWholeFile) {
    if (!QFile::exists(kSoundFont)) {
        GTEST_SKIP() << "no soundfont at " << kSoundFont.toStdString();
    }
    const std::vector<QByteArray> tracks = shippedTracks();
    QFile file(kSoundFont);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto view = game::viewOf(file, game::programsOf(tracks));
    ASSERT_TRUE(view.has_value());
    // The view consists of the first keptLength bytes of the file followed by rest, and its size
    // must be their sum.
    EXPECT_EQ(view->size() - view->rest.size(), view->keptLength);
    // The preset data of 15 instruments of the soundfont's 136, not of all of them.
    EXPECT_LT(view->rest.size(), (file.size() - view->keptLength) / 3);
    const auto shared = std::make_shared<const game::SoundFontView>(*view);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "track " << i + 1);
        const Rendered whole = render(tracks[i], nullptr, 4);
        const Rendered viewed = render(tracks[i], shared, 4);
        // Shows that the comparison render really had the whole soundfont; otherwise two views
        // could be compared with each other.
        EXPECT_GT(whole.presets, 100);
        EXPECT_EQ(viewed.presets, 15);  // the view itself, not the whole file in its place
        // Two silent renders would also be equal, so a peak is required first.
        EXPECT_GT(*std::max_element(whole.samples.begin(), whole.samples.end()), 1000);
        EXPECT_TRUE(whole.samples == viewed.samples);
    }
}

// A file laid out in some other way is loaded whole.
TEST(SoundFontView, AFileItCannotReadIsLoadedWhole) {
    if (!QFile::exists(kSoundFont)) {
        GTEST_SKIP() << "no soundfont at " << kSoundFont.toStdString();
    }
    QFile file(kSoundFont);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray real = file.readAll();
    // The first LIST after the sample data's name opens the preset data. This offset and pbagAt
    // are found in the untouched bytes, and the cases below reuse them on their copies.
    const qsizetype presets = real.indexOf("LIST", real.indexOf("sdta"));
    const qsizetype pbagAt = real.indexOf("pbag", presets);
    // A chunk is a four-byte name, a four-byte size and then its records, here 4 bytes each: a
    // size of 400 means 100 zones, with the closing record included.
    const qsizetype pbagCount = qFromLittleEndian<quint32>(real.constData() + pbagAt + 4) / 4;
    const struct {
        const char* what;
        std::function<void(QByteArray&)> change;
    } cases[] = {
        {"not a soundfont", [](QByteArray& b) { b.replace(8, 4, "WAVE"); }},
        {"a chunk after the preset data",
         [](QByteArray& b) { b += QByteArray("junk\0\0\0\0", 8); }},
        {"the preset data cut short", [](QByteArray& b) { b.chop(100); }},
        {"zones past the generators",
         [&](QByteArray& b) {
             for (qsizetype zone = 0; zone < pbagCount; ++zone) {
                 // The first two bytes of a zone record are the index of its first generator; the
                 // other two are left alone.
                 qToLittleEndian<quint16>(0x7fff, b.data() + pbagAt + 8 + 4 * zone);
             }
         }},
        {"no preset data", [presets](QByteArray& b) { b.truncate(presets); }},
        // Every zone list must end before the list of zones after it does: a first index at
        // the end leaves no record to end it.
        {"presets whose zones start at the end of the zones",
         [&](QByteArray& b) {
             const qsizetype phdrAt = b.indexOf("phdr", presets);
             const qsizetype records = qFromLittleEndian<quint32>(b.constData() + phdrAt + 4) / 38;
             for (qsizetype preset = 0; preset < records; ++preset) {
                 // A preset record has 38 bytes, and its first zone's index follows the 20-byte
                 // name, the program and the bank, at offset 24. With 100 zone records the valid
                 // indices are 0 to 99, so writing 100 points just past the last.
                 qToLittleEndian<quint16>(static_cast<quint16>(pbagCount),
                                          b.data() + phdrAt + 8 + 38 * preset + 24);
             }
         }},
        {"zones whose generators start at the end of the generators",
         [&](QByteArray& b) {
             const qsizetype pgenAt = b.indexOf("pgen", presets);
             const auto generators =
                 static_cast<quint16>(qFromLittleEndian<quint32>(b.constData() + pgenAt + 4) / 4);
             for (qsizetype zone = 0; zone < pbagCount; ++zone) {
                 qToLittleEndian<quint16>(generators, b.data() + pbagAt + 8 + 4 * zone);
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy, so the changes do not add up and real stays as it
        // was read.
        QByteArray bytes = real;
        c.change(bytes);
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        // Even a request for a single program must give no view here, rather than one built from
        // wrong offsets.
        EXPECT_FALSE(game::viewOf(buffer, {{0, 0}}).has_value());
    }
}

}  // namespace
