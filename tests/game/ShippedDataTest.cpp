#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>

#include "board/core/Items.h"
#include "board/core/MapFile.h"
#include "board/core/Playability.h"

namespace {

// The data directory the build assembles, which the game command runs in.
const QString kData = QStringLiteral(GAME_DATA_DIR);

TEST(ShippedLevels, TheConfigNamesTheLastOfTenOrMoreLevels) {
    board::ItemReader config = board::ItemReader::open(kData + "/config.qxc");
    const int lastLevel = config.nextInt16();
    EXPECT_EQ(config.nextSingle(), 70.0f);
    EXPECT_EQ(config.nextInt16(), 2);
    EXPECT_GE(lastLevel, 10);
    for (int level = 1; level <= lastLevel; ++level) {
        EXPECT_TRUE(QFile::exists(kData + "/" + QString::number(level) + ".qxm")) << level;
    }
    // The number must fit in both directions: with lastLevel 12, 12.qxm must exist and 13.qxm must
    // not.
    EXPECT_FALSE(QFile::exists(kData + "/" + QString::number(lastLevel + 1) + ".qxm"));
}

TEST(ShippedLevels, EveryLevelIsWalledCountedAndPlayable) {
    const QStringList maps = QDir(kData).entryList({QStringLiteral("*.qxm")}, QDir::Files);
    ASSERT_GE(maps.size(), 10);
    // Holds the largest count so far, not that of the map before, as the listing sorts by name and
    // puts 10.qxm ahead of 2.qxm.
    int previousMonsters = 0;
    for (const QString& name : maps) {
        SCOPED_TRACE(name.toStdString());
        board::Board b;
        const board::MapCounts counts = board::readMap(kData + "/" + name, b);
        int monsters = 0, food = 0;
        for (int x = 0; x < 20; ++x) {
            for (int y = 0; y < 20; ++y) {
                const bool ring = x == 0 || y == 0 || x == 19 || y == 19;
                if (ring) {
                    ASSERT_EQ(b(x, y), board::wall) << x << "," << y;
                }
                ASSERT_GE(b(x, y), 0);
                ASSERT_LE(b(x, y), 7);
                monsters += b(x, y) == board::monster;
                food += b(x, y) == board::food;
            }
        }
        EXPECT_EQ(counts.monsterCount, static_cast<float>(monsters));
        EXPECT_EQ(counts.foodLeft, static_cast<float>(food));
        // The check the editor makes before it saves a map.
        EXPECT_EQ(board::playabilityProblems(b), QStringList());
        previousMonsters = std::max(previousMonsters, monsters);
    }
    EXPECT_GE(previousMonsters, 5);  // the last levels are the hardest
}

TEST(ShippedMedia, EveryPictureHasTheSizeOfItsTarget) {
    const struct {
        const char* name;
        QSize size;
    } pictures[] = {
        {"wall.jpg", {657, 241}},      {"level n.jpg", {657, 241}}, {"walld.jpg", {657, 281}},
        {"start.jpg", {257, 57}},      {"load.jpg", {257, 57}},     {"save.jpg", {257, 57}},
        {"map select.jpg", {257, 57}}, {"exit.jpg", {193, 57}},     {"options.jpg", {209, 57}},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(testing::Message() << p.name);
        QImageReader reader(kData + "/graphix/" + QString::fromUtf8(p.name));
        // A missing or unreadable picture gives an empty format and an invalid size, so both
        // checks fail for it.
        EXPECT_EQ(reader.format(), "jpeg") << p.name;
        EXPECT_EQ(reader.size(), p.size) << p.name;
    }
}

// Builds the number from its last byte down: 10 27 (hex) becomes 0x27, then 0x2710, which is
// 10000. The cast keeps a byte above 0x7F from being sign-extended over the higher bits.
std::uint32_t littleEndian(const QByteArray& bytes, int at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

TEST(ShippedMedia, EveryCueIsShortSixteenBitPcmAndNotSilent) {
    for (const char* name : {"start", "load", "save", "dead", "win", "gop", "gamover", "bonus"}) {
        QFile file(kData + "/sound/" + name + ".wav");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray wav = file.readAll();
        ASSERT_GT(wav.size(), 44) << name;
        EXPECT_EQ(wav.left(4), "RIFF");
        EXPECT_EQ(littleEndian(wav, 20, 2), 1u) << name;   // PCM
        EXPECT_EQ(littleEndian(wav, 34, 2), 16u) << name;  // 16 bits
        const double rate = littleEndian(wav, 24, 4);
        // Data bytes divided by bytes per second, at two bytes per sample and channel: 22050 bytes
        // of mono at 22050 Hz last 0.5 s.
        const double seconds = littleEndian(wav, 40, 4) / (2.0 * littleEndian(wav, 22, 2) * rate);
        EXPECT_GE(seconds, 0.1) << name;
        EXPECT_LE(seconds, 2.0) << name;
        int loud = 0;
        for (int i = 44; i + 1 < wav.size(); i += 2) {
            loud += std::abs(static_cast<std::int16_t>(littleEndian(wav, i, 2))) > 3000;
        }
        EXPECT_GT(loud, 1000) << name;
    }
}

// Reads a one-track MIDI file far enough to know its length in seconds.
double midiSeconds(const QByteArray& midi) {
    const auto bigEndian = [&](int at, int size) {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            value = value << 8 | static_cast<std::uint8_t>(midi[at + i]);
        }
        return value;
    };
    const double division = bigEndian(12, 2);
    // The 14-byte file header and the 8-byte track header come before the first event; the track's
    // length stands at 18.
    int at = 22;
    const int end = at + static_cast<int>(bigEndian(18, 4));
    double microsecondsPerQuarter = 500000, seconds = 0;
    unsigned char status = 0;
    while (at < end) {
        std::uint32_t delta = 0;
        unsigned char byte;
        do {
            byte = static_cast<unsigned char>(midi[at++]);
            // Seven bits per byte, the top bit saying that more follow: 81 48 (hex) gives 1 * 128
            // + 72 = 200 ticks.
            delta = delta << 7 | (byte & 0x7F);
        } while (byte & 0x80);
        // Uses the tempo in force before this event, so a change counts only from its own time on.
        // With 96 ticks per quarter, 192 ticks at 500000 add 1 s.
        seconds += delta / division * microsecondsPerQuarter / 1e6;
        // A byte below 0x80 here is already data: the event reuses the last status, and at stays
        // put.
        if (static_cast<unsigned char>(midi[at]) & 0x80) {
            status = static_cast<unsigned char>(midi[at++]);
        }
        if (status == 0xFF) {
            const unsigned char type = static_cast<unsigned char>(midi[at++]);
            const int length = static_cast<unsigned char>(midi[at++]);
            if (type == 0x51) {
                microsecondsPerQuarter = bigEndian(at, 3);
            }
            at += length;
        } else {
            // Program change and channel pressure carry one data byte, the other channel messages
            // two.
            at += (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
        }
    }
    return seconds;
}

TEST(ShippedMedia, FiveTracksOfOneToThreeMinutes) {
    for (int track = 1; track <= 5; ++track) {
        QFile file(kData + "/music/" + QString::number(track) + ".mid");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << track;
        const QByteArray midi = file.readAll();
        EXPECT_EQ(midi.left(4), "MThd");
        const double seconds = midiSeconds(midi);
        EXPECT_GE(seconds, 60) << track;
        EXPECT_LE(seconds, 180) << track;
    }
}

}  // namespace
