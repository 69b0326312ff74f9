#include <SDL_mixer.h>

#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "GameFixture.h"
#include "SdlSound.h"

namespace {

using game_testing::GameTest;

TEST_F(GameTest, EveryEventPlaysItsOwnCue) {
    writeConfig(" 2 \r\n 70 \r\n 2 \r\n");
    startGame();
    h.runtime.dispatch([&] { form->Command5_Click(); });
    EXPECT_EQ(sound.played(), QStringList{QStringLiteral("save")});
    sound.log.clear();
    h.runtime.dispatch([&] { form->Command1_Click(); });
    EXPECT_EQ(sound.log, (QStringList{"start: play", "start: prev"}));
}

TEST_F(GameTest, TrackAfterTrackComesFromOneToFive) {
    startGame();
    QSet<QString> tracks;
    for (float draw : {0.0f, 0.25f, 0.5f, 0.75f, 0.999f}) {
        h.random.script({draw});
        sound.log.clear();
        const int reseeds = h.random.reseeds;
        sound.musicEnded();  // the end of a track, as the sound system reports it
        EXPECT_EQ(h.random.reseeds, reseeds + 1);
        ASSERT_EQ(sound.log.size(), 3);
        EXPECT_EQ(sound.log[1], QStringLiteral("MMControl1: open"));
        EXPECT_EQ(sound.log[2], QStringLiteral("MMControl1: play"));
        tracks << sound.log[0];
    }
    EXPECT_EQ(tracks, (QSet<QString>{"MMControl1: file music/1.mid", "MMControl1: file music/2.mid",
                                     "MMControl1: file music/3.mid", "MMControl1: file music/4.mid",
                                     "MMControl1: file music/5.mid"}));
    EXPECT_EQ(state().musicTrack, 5.0f);
}

TEST_F(GameTest, TheEndOfATrackWaitsForAMessageBox) {
    startGame();
    bool endedWhileOpen = false;
    h.messages.whileOpen = [&] {
        sound.musicEnded();
        endedWhileOpen = sound.log.last().startsWith(u"MMControl1: play");
    };
    sound.log.clear();
    h.runtime.dispatch([&] { form->Command5_Click(); });
    EXPECT_FALSE(endedWhileOpen);
    EXPECT_EQ(sound.log.last(), QStringLiteral("MMControl1: play"));
}

// Real audio, rendered by SDL's disk driver into a file instead of a sound card.
struct RenderedAudio : ::testing::Test {
    testing_support::TempFolder folder;
    QString output = folder.file(QStringLiteral("rendered.raw"));
    RenderedAudio() {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output));
    }
    ~RenderedAudio() override {
        qunsetenv("SDL_AUDIODRIVER");
        qunsetenv("SDL_DISKAUDIOFILE");
    }
    QString writeTone() {
        // 0.3 s of a 440 Hz tone, 16-bit mono PCM.
        const int rate = 22050, frames = rate * 3 / 10;
        QByteArray pcm;
        for (int i = 0; i < frames; ++i) {
            const auto sample = static_cast<qint16>(12000 * std::sin(2 * M_PI * 440 * i / rate));
            pcm.append(static_cast<char>(sample & 0xFF))
                .append(static_cast<char>((sample >> 8) & 0xFF));
        }
        QByteArray wav("RIFF");
        const auto u32 = [&](quint32 v) {
            for (int b = 0; b < 4; ++b)
                wav.append(static_cast<char>((v >> (8 * b)) & 0xFF));
        };
        const auto u16 = [&](quint16 v) {
            wav.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8));
        };
        u32(36 + static_cast<quint32>(pcm.size()));
        wav.append("WAVEfmt ");
        u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
        wav.append("data");
        u32(static_cast<quint32>(pcm.size()));
        wav.append(pcm);
        return folder.write(QStringLiteral("tone.wav"), wav.toStdString());
    }
    QString writeMidi() {
        // One track: program 0 (piano), middle C held for half a second at 120 bpm.
        const unsigned char bytes[] = {
            'M',  'T', 'h', 'd',  0,    0,  0,   6,    0,    0,    0,    1,    0,    96,   'M',
            'T',  'r', 'k', 0,    0,    0,  20,  0x00, 0xC0, 0x00, 0x00, 0x90, 60,   100,  0x60,
            0x80, 60,  0,   0x00, 0x90, 64, 100, 0x10, 0x80, 64,   0,    0x00, 0xFF, 0x2F, 0x00};
        return folder.write(QStringLiteral("tune.mid"),
                            std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
    }
    bool rendersSound() const {
        QFile file(output);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray data = file.readAll();
        const auto* samples = reinterpret_cast<const qint16*>(data.constData());
        for (qsizetype i = 0; i < data.size() / 2; ++i) {
            if (std::abs(samples[i]) > 1000) {
                return true;
            }
        }
        return false;
    }
    void waitFor(int ms, const std::function<bool()>& done = {}) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < ms && !(done && done())) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            QTest::qSleep(5);
        }
    }
};

TEST_F(RenderedAudio, ACueSoundsFromItsStart) {
    game::SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen()) << SDL_GetError();
    auto cue = sound.makeChannel(QStringLiteral("start"), {});
    cue->setFileName(writeTone());
    cue->open();
    cue->play();
    cue->prev();
    waitFor(400);
    EXPECT_TRUE(rendersSound());
}

TEST_F(RenderedAudio, MusicPlaysAndItsEndIsReportedOnce) {
    game::SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen()) << SDL_GetError();
    int ends = 0;
    auto music = sound.makeChannel(QStringLiteral("MMControl1"), [&] { ++ends; });
    music->setFileName(writeMidi());
    music->open();
    music->play();
    waitFor(5000, [&] { return ends > 0; });
    EXPECT_TRUE(rendersSound());
    waitFor(300);
    EXPECT_EQ(ends, 1);
    // Reopening replaces the track without reporting an end.
    music->open();
    waitFor(200);
    EXPECT_EQ(ends, 1);
}

TEST_F(RenderedAudio, MissingFilesAndNoDevicePlayOnInSilence) {
    {
        game::SdlSound sound;
        auto cue = sound.makeChannel(QStringLiteral("eat"), {});
        cue->setFileName(folder.file(QStringLiteral("sound/dead.wav")));
        cue->open();
        cue->play();
        cue->prev();
        auto music = sound.makeChannel(QStringLiteral("MMControl1"), [] {});
        music->setFileName(folder.file(QStringLiteral("music/9.mid")));
        music->open();
        music->play();
    }
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    game::SdlSound none;
    EXPECT_FALSE(none.deviceOpen());
    auto cue = none.makeChannel(QStringLiteral("win"), {});
    cue->setFileName(writeTone());
    cue->open();
    cue->play();
}

// How long after its event a cue reaches the device: the time until the mixer first mixes it,
// plus one buffer.
TEST_F(RenderedAudio, ACueReachesTheDeviceWithin25Ms) {
    game::SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    Mix_Chunk* chunk = Mix_LoadWAV(QFile::encodeName(writeTone()).constData());
    ASSERT_NE(chunk, nullptr);
    static std::atomic<std::int64_t> firstMixed{0};
    std::vector<double> latencies;
    for (int i = 0; i < 10; ++i) {
        firstMixed = 0;
        const auto start = std::chrono::steady_clock::now();
        const int channel = Mix_PlayChannel(15, chunk, 0);
        Mix_RegisterEffect(
            channel,
            [](int, void*, int, void*) {
                std::int64_t zero = 0;
                firstMixed.compare_exchange_strong(
                    zero, std::chrono::steady_clock::now().time_since_epoch().count());
            },
            nullptr, nullptr);
        waitFor(200, [] { return firstMixed != 0; });
        ASSERT_NE(firstMixed.load(), 0);
        const double waited = std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::time_point(
                                      std::chrono::steady_clock::duration(firstMixed.load())) -
                                  start)
                                  .count();
        latencies.push_back(waited +
                            1000.0 * game::SdlSound::kBufferFrames / game::SdlSound::kRate);
        Mix_UnregisterAllEffects(channel);
        Mix_HaltChannel(channel);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("cue latency: median %.1f ms, worst %.1f ms\n", latencies[5], latencies.back());
    EXPECT_LT(latencies[5], 25.0);
    Mix_FreeChunk(chunk);
}

}  // namespace
