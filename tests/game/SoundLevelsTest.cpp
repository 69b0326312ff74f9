// The levels of the mix, as the audio device gets it: every music track and every cue are
// rendered through the game's own sound system into a file (SDL's disk driver, as fast as it
// can), and no cue over any track may reach full scale, while each cue stays clearly above
// the loudest passage of the music.
#include <SDL_mixer.h>

#include <QDir>
#include <cmath>

#include "RenderedAudio.h"
#include "game/SdlSound.h"

namespace {

using game_testing::RenderedAudio;

const QString kData = QStringLiteral(GAME_DATA_DIR);

struct Level {
    int peak = 0;        // the largest sample
    double loudest = 0;  // the RMS of the loudest 100 ms, or of the whole sound when shorter
};

// The levels of 16-bit stereo samples at the device's rate.
Level levelOf(const QByteArray& raw) {
    const auto* samples = reinterpret_cast<const qint16*>(raw.constData());
    const qsizetype count = raw.size() / 2;
    Level level;
    for (qsizetype i = 0; i < count; ++i) {
        level.peak = std::max(level.peak, std::abs(static_cast<int>(samples[i])));
    }
    const qsizetype window = std::min<qsizetype>(count, game::SdlSound::kRate / 10 * 2);
    double sum = 0;
    for (qsizetype i = 0; i < count; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        if (i >= window) {
            sum -= static_cast<double>(samples[i - window]) * samples[i - window];
        }
        if (i + 1 >= window) {
            level.loudest = std::max(level.loudest, std::sqrt(std::max(0.0, sum) / window));
        }
    }
    return level;
}

struct SoundLevels : RenderedAudio {
    SoundLevels() { qputenv("SDL_DISKAUDIODELAY", "0"); }
    ~SoundLevels() override { qunsetenv("SDL_DISKAUDIODELAY"); }
    QByteArray rendered() {
        QFile file(output);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // Whether any sample but silence was rendered past `offset`, which moves on to the end.
    bool soundRenderedSince(qint64& offset) {
        QFile file(output);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(offset)) {
            return false;
        }
        const QByteArray more = file.read(file.size() - offset);
        offset += more.size() - more.size() % 2;
        return levelOf(more.left(more.size() - more.size() % 2)).peak > 0;
    }
};

// Each track is its own case, so that the five renderings run side by side.
struct SoundLevelsOverTrack : SoundLevels, ::testing::WithParamInterface<int> {
    Level renderedTrack(int track) {
        {
            game::SdlSound sound;
            EXPECT_TRUE(sound.deviceOpen());
            bool ended = false;
            auto music = sound.makeChannel(QStringLiteral("MMControl1"), [&] { ended = true; });
            music->setFileName(kData + QStringLiteral("/music/%1.mid").arg(track));
            music->open();
            music->play();
            waitFor(60000, [&] { return ended; });
            EXPECT_TRUE(ended) << "track " << track;
        }  // the file holds the whole track once the sound system is closed
        return levelOf(rendered());
    }
    std::vector<std::pair<QString, Level>> renderedCues() {
        std::vector<std::pair<QString, Level>> cues;
        for (const QString& name : QDir(kData + "/sound").entryList({QStringLiteral("*.wav")})) {
            {
                game::SdlSound sound;
                EXPECT_TRUE(sound.deviceOpen());
                auto cue = sound.makeChannel(name, {});
                cue->setFileName(kData + "/sound/" + name);
                cue->open();
                cue->play();
                cue->prev();
                // The cue is read on the sound system's loader and plays once it is read,
                // which on a busy machine may take a while: it has to start before its end is
                // waited for. The device renders faster than it plays, so a short cue may
                // have started and ended between two looks: what is rendered tells it too.
                qint64 read = 0;
                waitFor(10000, [&] { return Mix_Playing(-1) != 0 || soundRenderedSince(read); });
                waitFor(10000, [] { return Mix_Playing(-1) == 0; });
            }
            cues.emplace_back(name, levelOf(rendered()));
        }
        return cues;
    }
};

TEST_P(SoundLevelsOverTrack, NoCueReachesFullScaleAndEachIsClearlyAboveTheMusic) {
    const Level music = renderedTrack(GetParam());
    const auto cues = renderedCues();
    ASSERT_EQ(cues.size(), 8u);
    std::printf("%d.mid: peak %d, loudest passage %.1f dBFS\n", GetParam(), music.peak,
                20 * std::log10(music.loudest / 32768));
    // Under the cues, but heard: the tracks' loudest passages lie near -24 dBFS; at the
    // synthesizer's own default gain they would be some 8 dB quieter.
    EXPECT_GE(20 * std::log10(music.loudest / 32768), -28.0);
    for (const auto& [cueName, cue] : cues) {
        SCOPED_TRACE(cueName.toStdString());
        std::printf("%s: peak %d, loudest %.1f dBFS\n", qPrintable(cueName), cue.peak,
                    20 * std::log10(cue.loudest / 32768));
        // Whatever the alignment, the two peaks together stay below full scale.
        EXPECT_LT(music.peak + cue.peak, 32767);
        EXPECT_GE(20 * std::log10(cue.loudest / music.loudest), 6.0);
    }
    // Two cues come together (caught, then game over at once when the box is answered
    // quickly): the two loudest over the track still stay below full scale.
    std::vector<int> peaks;
    for (const auto& [cueName, cue] : cues) {
        peaks.push_back(cue.peak);
    }
    std::sort(peaks.rbegin(), peaks.rend());
    EXPECT_LT(music.peak + peaks[0] + peaks[1], 32767);
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, SoundLevelsOverTrack, ::testing::Range(1, 6));

}  // namespace
