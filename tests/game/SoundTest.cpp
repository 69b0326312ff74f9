#include <SDL.h>
#include <SDL_mixer.h>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "GameFixture.h"
#include "OpenWindows.h"
#include "RenderedAudio.h"
#include "game/DeferredSound.h"
#include "game/SdlSound.h"
#include "game/SoundLatency.h"

namespace {

using game_testing::GameTest;
using game_testing::RenderedAudio;

// Tells the sound system that its playback device went away, as SDL tells it when the sound
// server's sink goes or a headset is unplugged.
bool announceDeviceRemoved() {
    SDL_Event removed{};
    removed.type = SDL_AUDIODEVICEREMOVED;
    removed.adevice.iscapture = 0;
    return SDL_PushEvent(&removed) == 1;
}

// The largest music file the game reads.
constexpr std::size_t kMebibyte = 1 << 20;

// A one-track MIDI file grown to `size` bytes by a text event at its track's start, as long
// as it takes (at least 16 KiB, its length in three bytes).
std::string grownTo(const std::string& tune, std::size_t size) {
    const std::size_t text = size - tune.size() - 6;
    const std::string event = {0,
                               '\xFF',
                               1,
                               static_cast<char>(0x80 | (text >> 14)),
                               static_cast<char>(0x80 | ((text >> 7) & 0x7F)),
                               static_cast<char>(text & 0x7F)};
    std::string grown = tune.substr(0, 22) + event + std::string(text, 'x') + tune.substr(22);
    const std::size_t trackLength = grown.size() - 22;
    for (int i = 0; i < 4; ++i) {
        grown[18 + i] = static_cast<char>((trackLength >> (24 - 8 * i)) & 0xFF);
    }
    return grown;
}

TEST_F(GameTest, EveryEventPlaysItsOwnCue) {
    writeConfig(" 2 \r\n 70 \r\n 2 \r\n");
    startGame();
    h.runtime.dispatch([&] { form->Command5_Click(); });
    EXPECT_EQ(sound.played(), QStringList{QStringLiteral("save")});
    sound.log.clear();
    h.runtime.dispatch([&] { form->Command1_Click(); });
    EXPECT_EQ(sound.log, (QStringList{"start: play", "start: prev"}));
}

// Start-up starts the music, then opens every cue channel on its own file, in this order,
// and plays no cue.
TEST_F(GameTest, StartUpPlaysTheMusicAndOpensEveryCue) {
    h.random.script({0.6f});  // track 3
    startGame();
    const QStringList expected = {"MMControl1: file music/3.mid",
                                  "MMControl1: open",
                                  "MMControl1: play",
                                  "save: file sound/save.wav",
                                  "save: open",
                                  "load: file sound/load.wav",
                                  "load: open",
                                  "start: file sound/start.wav",
                                  "start: open",
                                  "eat: file sound/dead.wav",
                                  "eat: open",
                                  "win: file sound/win.wav",
                                  "win: open",
                                  "gop: file sound/gop.wav",
                                  "gop: open",
                                  "gameover: file sound/gamover.wav",
                                  "gameover: open",
                                  "bonus1: file sound/bonus.wav",
                                  "bonus1: open"};
    EXPECT_EQ(sound.log, expected);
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

// The game's sound system is made on a thread of its own after the first frame. The channels
// the window made meanwhile hand over what they were asked, so the real system hears the
// start-up in the same order as when it is there from the start; a cue played meanwhile is
// not heard late.
TEST_F(GameTest, TheSoundMadeAfterTheFirstFrameHearsTheStartUpInItsOrder) {
    h.random.script({0.6f});
    startGame();
    const QStringList direct = sound.log;

    std::promise<void> allowed;
    std::shared_future<void> allowedToFinish = allowed.get_future().share();
    std::atomic<bool> makerRan = false;
    game_testing::RecordingSound* real = nullptr;
    game::DeferredSound deferred([&] {
        makerRan = true;
        allowedToFinish.wait();
        auto made = std::make_unique<game_testing::RecordingSound>();
        real = made.get();
        return std::unique_ptr<game::SoundSystem>(std::move(made));
    });
    {
        testing_support::Harness local;
        local.random.script({0.6f});
        testing_support::GameWindow window(local.runtime, deferred);
        local.runtime.load([&] { window.Form_Load(); });
        local.runtime.dispatch([&] { window.Command5_Click(); });  // the save cue, before
        QApplication::processEvents();
        EXPECT_FALSE(makerRan);  // nothing is made before it is asked for
        deferred.start();
        allowed.set_value();
        deferred.waitUntilMade();
        ASSERT_NE(real, nullptr);
        EXPECT_EQ(real->log, direct);
        EXPECT_TRUE(real->played().isEmpty());
        // From now on every command goes straight through, and the end of a track comes back.
        real->log.clear();
        local.runtime.dispatch([&] { window.Command5_Click(); });
        EXPECT_EQ(real->played(), QStringList{QStringLiteral("save")});
        real->log.clear();
        real->musicEnded();
        EXPECT_EQ(real->log.value(1), QStringLiteral("MMControl1: open"));
        EXPECT_EQ(real->log.value(2), QStringLiteral("MMControl1: play"));
    }
}

// A channel gone before the real system is there leaves nothing behind to replay.
TEST(DeferredSound, AChannelGoneBeforeTheHandOverIsForgotten) {
    game_testing::RecordingSound* real = nullptr;
    game::DeferredSound sound([&] {
        auto made = std::make_unique<game_testing::RecordingSound>();
        real = made.get();
        return std::unique_ptr<game::SoundSystem>(std::move(made));
    });
    auto kept = sound.makeChannel(QStringLiteral("win"), {});
    {
        auto gone = sound.makeChannel(QStringLiteral("eat"), {});
        gone->setFileName(QStringLiteral("sound/dead.wav"));
        gone->open();
    }
    kept->setFileName(QStringLiteral("sound/win.wav"));
    kept->open();
    sound.start();
    sound.waitUntilMade();
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->log, (QStringList{"win: file sound/win.wav", "win: open"}));
}

// Why the sound did not start is told once, on the hand-over, and only when there is
// something to tell.
TEST(DeferredSound, TellsTheSoundsTroubleOnceWhenItIsHandedOver) {
    class Troubled : public game_testing::RecordingSound {
      public:
        explicit Troubled(QString why) : why_(std::move(why)) {}
        QString trouble() const override { return why_; }

      private:
        QString why_;
    };
    for (const QString& why :
         {QStringLiteral("Звук не включён: игре не хватает памяти"), QString()}) {
        SCOPED_TRACE(why.toStdString());
        game::DeferredSound sound(
            [why] { return std::unique_ptr<game::SoundSystem>(std::make_unique<Troubled>(why)); });
        QStringList told;
        sound.onTrouble([&](const QString& text) { told << text; });
        sound.start();
        sound.waitUntilMade();
        sound.waitUntilMade();
        EXPECT_EQ(told, why.isEmpty() ? QStringList() : QStringList{why});
    }
}

// The sound system is being made only between its start and the end of its making: before
// it, and once it is made, the program's end closes it as usual.
TEST(DeferredSound, IsStillMakingOnlyWhileItsThreadMakesIt) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    game::DeferredSound sound([released] {
        released.wait();
        return std::unique_ptr<game::SoundSystem>(std::make_unique<game_testing::RecordingSound>());
    });
    EXPECT_FALSE(sound.stillMaking());
    sound.start();
    EXPECT_TRUE(sound.stillMaking());
    release.set_value();
    sound.waitUntilMade();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sound.stillMaking(); }, 5000));
    EXPECT_TRUE(sound.closeWithin(std::chrono::milliseconds(5000)));
}

// At the program's end the sound system closes and the program goes on at once, not at the
// deadline it would give a sound system that does not answer.
TEST(DeferredSound, ClosingEndsAsSoonAsTheSystemHasClosed) {
    game::DeferredSound sound([] {
        return std::unique_ptr<game::SoundSystem>(std::make_unique<game_testing::RecordingSound>());
    });
    sound.start();
    sound.waitUntilMade();
    const std::chrono::milliseconds deadline{10000};
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(sound.closeWithin(deadline));
    EXPECT_LT(elapsed.elapsed(), deadline.count() / 2);
}

// Without the sound module the game plays on in silence.
TEST(DeferredSound, NothingMadeMeansSilence) {
    game::DeferredSound sound([] { return std::unique_ptr<game::SoundSystem>(); });
    auto music = sound.makeChannel(QStringLiteral("MMControl1"), [] {});
    music->setFileName(QStringLiteral("music/1.mid"));
    music->open();
    music->play();
    sound.start();
    sound.waitUntilMade();
    EXPECT_TRUE(sound.made());
    auto cue = sound.makeChannel(QStringLiteral("eat"), {});
    cue->open();
    cue->play();
    music->prev();
    const auto none = game::loadSoundModule(QStringLiteral("/nonexistent"));
    EXPECT_EQ(none, nullptr);
}

// Real audio, rendered by SDL's disk driver into a file instead of a sound card.

// The device opens on a thread of its own while the window is made: what the channels are
// asked before it is open, they do once it is.
TEST_F(RenderedAudio, ACueSoundsFromItsStartAlsoWhenAskedBeforeTheDeviceOpened) {
    game::SdlSound sound;
    auto cue = sound.makeChannel(QStringLiteral("start"), {});
    cue->setFileName(writeTone());
    cue->open();
    ASSERT_TRUE(sound.deviceOpen()) << SDL_GetError();
    cue->play();
    cue->prev();
    // Until the device has taken 0.7 s of sound, however long that takes on a busy machine.
    waitFor(10000, [&] { return rendered().size() >= 2 * 22050 * 7 / 10; });
    EXPECT_TRUE(rendersSound());

    // Stereo at 22.05 kHz: the mono cue sounds alike in both ears, at its own pitch, once.
    const std::vector<qint16> samples = rendered();
    ASSERT_EQ(samples.size() % 2, 0u);
    std::size_t unlike = 0;
    std::vector<std::size_t> risings;  // frames where the left channel crosses zero upwards
    for (std::size_t frame = 1; frame < samples.size() / 2; ++frame) {
        unlike += samples[2 * frame] != samples[2 * frame + 1] ? 1 : 0;
        if (samples[2 * frame - 2] < 0 && samples[2 * frame] >= 0) {
            risings.push_back(frame);
        }
    }
    EXPECT_EQ(unlike, 0u);
    ASSERT_GE(risings.size(), 40u);
    const double hertz = 22050.0 * static_cast<double>(risings.size() - 1) /
                         static_cast<double>(risings.back() - risings.front());
    EXPECT_NEAR(hertz, 440.0, 5.0);
    EXPECT_NEAR(static_cast<double>(risings.back() - risings.front()) / 22050.0, 0.3, 0.02);
}

// A track ends with its last tick, not seconds later when its last note has faded: the next
// track follows at once. Each is reported once, and every instrument of the soundfont sounds,
// the piano also on a channel that no program change chose an instrument for.
TEST_F(RenderedAudio, MusicPlaysAndItsEndIsReportedOnceAtItsLastTick) {
    game::SdlSound sound;
    int ends = 0;
    std::size_t framesAtEnd = 0;
    auto music = sound.makeChannel(QStringLiteral("MMControl1"), [&] {
        ++ends;
        framesAtEnd = rendered().size() / 2;
    });
    ASSERT_TRUE(sound.deviceOpen()) << SDL_GetError();
    // The tune's two notes last 0.58 s; its end is heard of within half a second of that, in
    // the device's own time.
    const double tuneSeconds = (96 + 16) / 192.0;
    const std::optional<unsigned char> programs[] = {std::nullopt, 0, 81, 40, 118};
    for (const std::optional<unsigned char> program : programs) {
        SCOPED_TRACE(program ? std::to_string(*program) : "no program change");
        const int endsBefore = ends;
        sound.waitUntilLoaded();
        const std::size_t framesAtStart = rendered().size() / 2;
        music->setFileName(writeMidi(program));
        music->open();
        music->play();
        waitFor(5000, [&] { return ends > endsBefore; });
        ASSERT_EQ(ends, endsBefore + 1);
        // Only the track's own instrument is read from the soundfont, and the last track's is
        // let go.
        EXPECT_EQ(sound.heldInstruments(),
                  (std::vector<game::MidiInstrument>{{0, program.value_or(0)}}));
        const std::vector<qint16> samples = rendered();
        const auto loudest = [&](int side) {
            int most = 0;
            for (std::size_t i = 2 * framesAtStart + side; i < samples.size(); i += 2) {
                most = std::max(most, std::abs(int{samples[i]}));
            }
            return most;
        };
        // The synthesizer's left and right reach the device's left and right.
        EXPECT_GT(loudest(0), 1000);
        EXPECT_GT(loudest(1), 1000);
        EXPECT_LT(static_cast<double>(framesAtEnd - framesAtStart) / game::SdlSound::kRate,
                  tuneSeconds + 0.5);
    }
    waitFor(300);
    EXPECT_EQ(ends, 5);
    // Reopening replaces the track without reporting an end.
    music->open();
    music->play();
    waitFor(200);
    music->open();
    waitFor(200);
    EXPECT_EQ(ends, 5);
}

// A playback device that goes away (the sound server's sink removed, a headset unplugged) is
// closed and opened again, not at once but at the loader's first retry, so that a server going
// down is not asked again and again: the game hears that its track ended, to choose the next,
// and the cues sound on the new device.
TEST_F(RenderedAudio, ALostDeviceIsOpenedAgainWithItsCues) {
    game::SdlSound sound;
    int ends = 0;
    auto music = sound.makeChannel(QStringLiteral("MMControl1"), [&] { ++ends; });
    auto cue = sound.makeChannel(QStringLiteral("start"), {});
    cue->setFileName(writeTone());
    cue->open();
    ASSERT_TRUE(sound.deviceOpen()) << SDL_GetError();
    music->setFileName(writeMidi());
    music->open();
    music->play();
    waitFor(5000, [&] { return ends == 1; });
    ASSERT_EQ(ends, 1);

    QElapsedTimer sinceLost;
    sinceLost.start();
    ASSERT_TRUE(announceDeviceRemoved()) << SDL_GetError();
    waitFor(5000, [&] { return ends == 2; });
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(sound.deviceOpen());
    EXPECT_GE(sinceLost.elapsed(), game::SdlSound::kFirstRetryMs);
    // The device writes its file anew: what it renders from here is the new device's.
    sound.waitUntilLoaded();
    cue->play();
    waitFor(5000, [&] { return rendersSound(); });
    EXPECT_TRUE(rendersSound());
}

// A device that stays away is asked again at growing intervals, a quarter of a second, then
// half a second, then a second: a server that is down is not asked four times a second for as
// long as it is. Here the device's file cannot be made while its folder is gone; the folder
// comes back after the second failed try, and the third try, a second after it, opens it.
TEST_F(RenderedAudio, ADeviceThatStaysAwayIsAskedAgainAtGrowingIntervals) {
    const QString deviceFolder = folder.file(QStringLiteral("device"));
    ASSERT_TRUE(QDir().mkpath(deviceFolder));
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(deviceFolder + QStringLiteral("/out.raw")));
    game::SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen()) << SDL_GetError();
    ASSERT_TRUE(QDir(deviceFolder).removeRecursively());
    QElapsedTimer sinceLost;
    sinceLost.start();
    ASSERT_TRUE(announceDeviceRemoved()) << SDL_GetError();
    // The loss is seen within a quarter of a second; the tries fail a quarter and three
    // quarters of a second after that.
    waitFor(1250);
    EXPECT_FALSE(sound.deviceOpen());
    ASSERT_TRUE(QDir().mkpath(deviceFolder));
    waitFor(5000, [&] { return sound.deviceOpen(); });
    EXPECT_TRUE(sound.deviceOpen());
    EXPECT_GE(sinceLost.elapsed(), 1700);
}

// A file that is no MIDI, or too large to be one of the game's tracks, plays nothing and has
// no end to report: the game does not skip from track to track.
TEST_F(RenderedAudio, AMusicFileThatIsNoTrackPlaysSilentlyAndNeverEnds) {
    const std::string header("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
    QFile tune(writeMidi());
    ASSERT_TRUE(tune.open(QIODevice::ReadOnly));
    const std::string track = tune.readAll().toStdString();
    // Found by the fuzzer: 179 bytes that are no chunk after the header, then a track the
    // player spent minutes on in a single buffer.
    QFile found(QStringLiteral(TRACK_CORPUS "/chunk-with-no-name.mid"));
    ASSERT_TRUE(found.open(QIODevice::ReadOnly));
    const std::string held = found.readAll().toStdString();
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no MIDI at all", "RIFF and so on"},
        {"a header and no track", header},
        {"a track cut short", header + std::string("MTrk\0\0\0\x40\0\xC0", 10)},
        {"a chunk with no name",
         header + std::string("\x2b\0\0\xff\xff\xff\xff\xff", 8) + track.substr(14)},
        {"the track that held the player", held},
        {"a chunk past the end", header + "MTrk\xff\xff\xff\xff" + track.substr(22)},
        {"a track made a byte over 1 MiB", grownTo(track, kMebibyte + 1)},
    };
    game::SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen()) << SDL_GetError();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int ends = 0;
        auto music = sound.makeChannel(QStringLiteral("MMControl1"), [&] { ++ends; });
        music->setFileName(folder.write(QStringLiteral("broken.mid"), c.bytes));
        music->open();
        music->play();
        music->prev();
        waitFor(300);
        EXPECT_EQ(ends, 0);
    }
    EXPECT_FALSE(rendersSound());
}

// A track file may be 1 MiB, and it plays.
TEST_F(RenderedAudio, ATrackOfOneMebibytePlays) {
    QFile tune(writeMidi());
    ASSERT_TRUE(tune.open(QIODevice::ReadOnly));
    game::SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen()) << SDL_GetError();
    int ends = 0;
    auto music = sound.makeChannel(QStringLiteral("MMControl1"), [&] { ++ends; });
    sound.waitUntilLoaded();
    music->setFileName(
        folder.write(QStringLiteral("long.mid"), grownTo(tune.readAll().toStdString(), kMebibyte)));
    music->open();
    music->play();
    waitFor(5000, [&] { return ends > 0; });
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(rendersSound());
}

// What the process writes to its standard error while `work` runs.
std::string standardErrorDuring(const std::function<void()>& work) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    FILE* capture = std::tmpfile();
    dup2(fileno(capture), STDERR_FILENO);
    work();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string written;
    std::rewind(capture);
    for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture)) {
        written += static_cast<char>(c);
    }
    std::fclose(capture);
    return written;
}

// A track that asks for an instrument the soundfont does not have plays on with another, to
// its end, and the synthesizer's complaint is not the user's business: nothing of it reaches
// the terminal the game was started from.
TEST_F(RenderedAudio, AnInstrumentTheSoundfontLacksPlaysOnWithoutAWord) {
    // Bank 77 (no General MIDI soundfont has it), program 5, and a note.
    const std::string lacking(
        "MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\x13"
        "\0\xB0\0\x4D\0\xC0\x05\0\x90\x3C\x64\x60\x80\x3C\0\0\xFF\x2F\0",
        41);
    int ends = 0;
    const std::string said = standardErrorDuring([&] {
        game::SdlSound sound;
        ASSERT_TRUE(sound.deviceOpen()) << SDL_GetError();
        auto music = sound.makeChannel(QStringLiteral("MMControl1"), [&] { ++ends; });
        music->setFileName(folder.write(QStringLiteral("lacking.mid"), lacking));
        music->open();
        music->play();
        waitFor(5000, [&] { return ends == 1; });
    });
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(said.find("fluidsynth"), std::string::npos) << said;
}

// A WAV file of 8-bit mono samples at `rate` Hz, `bytes` of them: valid, however long it lasts.
std::string wavAt(int rate, int bytes) {
    std::string samples;
    for (int i = 0; i < bytes; ++i) {
        samples += static_cast<char>(i % 2 == 0 ? 0x10 : 0xF0);  // loud, were it ever played
    }
    return testing_support::wavFile(rate, 1, 8, samples);
}

// Files no cue or track of the game's would be: a FIFO with no writer in a cue's or a track's
// place, a track whose header gives 0 ticks a quarter note (the synthesizer's player would
// spend minutes of the audio thread on it), and a small valid WAV file at 1 Hz, whose sound
// would last over an hour. None of them blocks the caller or the audio thread, or takes the
// machine's memory; each channel stays silent, and a good cue still plays after them.
TEST_F(RenderedAudio, HostileCueAndTrackFilesLeaveTheirChannelSilent) {
    const QString fifo = folder.file(QStringLiteral("fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString slow = folder.write(QStringLiteral("slow.wav"), wavAt(1, 4000));
    game::SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen()) << SDL_GetError();
    int ends = 0;
    auto music = sound.makeChannel(QStringLiteral("MMControl1"), [&] { ++ends; });
    music->setFileName(fifo);
    music->open();
    music->play();
    std::string timeless(
        "MThd\0\0\0\6\0\0\0\1\0\0MTrk\0\0\0\x0D\0\x90\x3C\x64\x83\x60\x80\x3C\0"
        "\0\xFF\x2F\0",
        35);
    music->setFileName(folder.write(QStringLiteral("timeless.mid"), timeless));
    music->open();
    music->play();
    for (const QString& path : {fifo, slow}) {
        SCOPED_TRACE(path.toStdString());
        auto cue = sound.makeChannel(QStringLiteral("eat"), {});
        cue->setFileName(path);
        cue->open();
        cue->play();
        cue->prev();
    }
    sound.waitUntilLoaded();
    waitFor(300);
    EXPECT_FALSE(rendersSound());
    EXPECT_EQ(ends, 0);
    auto good = sound.makeChannel(QStringLiteral("win"), {});
    good->setFileName(writeTone());
    good->open();
    good->play();
    waitFor(5000, [&] { return rendersSound(); });
    EXPECT_TRUE(rendersSound());
}

// A cue may last as long as the longest cue of the game's and no longer: ten seconds to the
// sample sound, a hundredth of a second more is refused.
TEST_F(RenderedAudio, ACueAsLongAsTheLongestSoundsAndALongerOneDoesNot) {
    game::SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen()) << SDL_GetError();
    const auto play = [&](const QString& name, int samples) {
        auto cue = sound.makeChannel(name, {});
        cue->setFileName(folder.write(name + QStringLiteral(".wav"), wavAt(100, samples)));
        cue->open();
        sound.waitUntilLoaded();
        cue->play();
        return cue;
    };
    const auto tooLong = play(QStringLiteral("eat"), 1001);
    waitFor(300);
    EXPECT_FALSE(rendersSound());
    const auto longest = play(QStringLiteral("win"), 1000);
    waitFor(5000, [&] { return rendersSound(); });
    EXPECT_TRUE(rendersSound());
}

// Each cue has a mixer channel of its own, the game's eight and more: the last of sixteen
// sounds as the first does.
TEST_F(RenderedAudio, EveryCueOfSixteenHasAChannelOfItsOwn) {
    game::SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen()) << SDL_GetError();
    std::vector<std::unique_ptr<game::SoundChannel>> cues;
    for (int k = 0; k < 16; ++k) {
        cues.push_back(sound.makeChannel(QStringLiteral("cue %1").arg(k), {}));
    }
    cues.back()->setFileName(writeTone());
    cues.back()->open();
    sound.waitUntilLoaded();
    cues.back()->play();
    waitFor(5000, [&] { return rendersSound(); });
    EXPECT_TRUE(rendersSound());
}

// The sound server's latency is the game's unless the user set one. Set before the sound
// system is made, as the game's start-up does before any thread runs, it is read and never
// written again: a variable written while other threads read the environment could move the
// environment under them.
TEST_F(RenderedAudio, TheServersLatencyIsSetOnceAndTheSoundSystemWritesNoVariable) {
    qunsetenv("PULSE_LATENCY_MSEC");
    { game::SdlSound madeStraightAway; }
    EXPECT_EQ(qgetenv("PULSE_LATENCY_MSEC"), "25");
    qputenv("PULSE_LATENCY_MSEC", "40");
    game::keepSoundServerLatency();
    EXPECT_EQ(qgetenv("PULSE_LATENCY_MSEC"), "40");

    char** const environment = environ;
    const char* const latency = std::getenv("PULSE_LATENCY_MSEC");
    {
        game::SdlSound sound;
        auto cue = sound.makeChannel(QStringLiteral("eat"), {});
        cue->setFileName(writeTone());
        cue->open();
        cue->play();
    }
    EXPECT_EQ(environ, environment);
    EXPECT_EQ(std::getenv("PULSE_LATENCY_MSEC"), latency);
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
    // A driver that does not open, and SDL's null driver, which plays to nowhere: no device.
    for (const char* driver : {"no-such-driver", "dummy"}) {
        SCOPED_TRACE(driver);
        qputenv("SDL_AUDIODRIVER", driver);
        game::SdlSound none;
        EXPECT_FALSE(none.deviceOpen());
        auto cue = none.makeChannel(QStringLiteral("win"), {});
        cue->setFileName(writeTone());
        cue->open();
        cue->play();
        EXPECT_FALSE(none.deviceOpen());
    }
}

}  // namespace

namespace {

struct Scheduling {
    int policy = 0;
    int priority = 0;
    int niceChange = 0;
};

// The scheduling of a new thread that first runs `prepare`, then raises itself.
Scheduling raisedFrom(const std::function<void()>& prepare) {
    Scheduling seen;
    std::thread thread([&] {
        prepare();
        const auto tid = static_cast<id_t>(syscall(SYS_gettid));
        const int niceBefore = getpriority(PRIO_PROCESS, tid);
        game::raiseAudioThreadPriority();
        sched_param param{};
        pthread_getschedparam(pthread_self(), &seen.policy, &param);
        seen.priority = param.sched_priority;
        seen.niceChange = getpriority(PRIO_PROCESS, tid) - niceBefore;
    });
    thread.join();
    return seen;
}

}  // namespace

// Where the system grants it (to root here), the mixing thread gets round-robin real time at a
// modest priority and nothing else; a thread in real time already keeps what it has.
TEST(AudioThread, AsksForRealTimeAndKeepsRealTimeItHas) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "real-time scheduling is granted to root here";
    }
    const Scheduling ordinary = raisedFrom([] {});
    EXPECT_EQ(ordinary.policy, SCHED_RR);
    EXPECT_EQ(ordinary.priority, std::min(10, sched_get_priority_max(SCHED_RR)));
    EXPECT_EQ(ordinary.niceChange, 0);

    const Scheduling fifo = raisedFrom([] {
        sched_param param{};
        param.sched_priority = 3;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    });
    EXPECT_EQ(fifo.policy, SCHED_FIFO);
    EXPECT_EQ(fifo.priority, 3);
}
