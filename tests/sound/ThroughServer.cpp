// Plays the real game through a sound server and records the server's output from the monitor
// of its sink, on a thread of its own, with the time each sample was played. Beside the game, a
// plain client plays through the same server into a sink of its own, recorded the same way at
// the same time: what a busy machine does to any client's sound it does to both, and the game
// is judged by what it adds.
//   sound_through_server music <data folder> <seconds>
//       music for that long, half in the menu with a cue every second over it and half
//       playing the first level, while `paplay` plays a steady tone at the game's latency:
//       gaps of silence once the sound has started, for each, and samples at full scale
//   sound_through_server latency <data folder without music>
//       ten cues: the time from each click to its first sound at the server, and the time a
//       plain client at the game's latency takes from its write to the server
//   sound_through_server server-end <data folder> <server pid>
//       the server is stopped while the music plays: the game must go on, silent, with every
//       timer at the pace it had before and no message
//   sound_through_server server-back <data folder without music> <server pid> <flag file>
//       the server is stopped, and the script starts a new one on the same socket and makes
//       the flag file: a cue is heard from the new one
// The server is the one PULSE_SERVER names. The game plays into its default sink, whose monitor
// GAME_MONITOR names ("rec.monitor" unless set); the plain client into PLAIN_SINK ("plain").
// Prints its figures; the exit status says whether those the game controls pass. With
// BENCH_ONLY set every figure is printed and only a broken sound fails.
#include <pulse/error.h>
#include <pulse/simple.h>
#include <signal.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "OpenWindows.h"
#include "StandIns.h"
#include "board/core/Clocks.h"
#include "board/gui/Services.h"
#include "board/gui/StartUp.h"
#include "game/DeferredSound.h"
#include "game/Form1.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;
constexpr int kBlock = 441;  // 10 ms
// The game asks the server to keep this much of its sound in hand; the plain client asks the
// same.
constexpr int kLatencyMs = 25;
// A gap is a run of silence this long or longer, once the sound has started.
constexpr int kGapFrames = kRate / 1000;
// The game may have this many more gaps than the plain client in the same seconds, and a
// quarter more of as many as the plain client has: a stall of the machine can fall on one
// stream's buffer and miss the other's, and the more stalls the more so.
constexpr int kGapMargin = 3;
// Its cues may come this much later than the plain client's sound, at the median.
constexpr double kLatencyMarginMs = 50;

double secondsSince(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

QByteArray envOr(const char* name, const char* fallback) {
    return qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray(fallback);
}

bool benchOnly() {
    return qEnvironmentVariableIsSet("BENCH_ONLY");
}

// A sink's monitor: its samples, left and right, each with the time it was played.
class Recorder {
  public:
    explicit Recorder(QByteArray monitor) : monitor_(std::move(monitor)) {}
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() { stop(); }
    bool start() {
        const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 2};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.fragsize = kBlock * 4;
        int error = 0;
        // A server just started may not link a new stream at once (PipeWire's session manager
        // comes up beside it): tried again for a few seconds.
        QElapsedTimer trying;
        trying.start();
        do {
            stream_ =
                pa_simple_new(nullptr, "glutto sound check", PA_STREAM_RECORD, monitor_.constData(),
                              "monitor", &format, nullptr, &attr, &error);
        } while (stream_ == nullptr && trying.elapsed() < 10000 && (QTest::qSleep(200), true));
        if (stream_ == nullptr) {
            std::fprintf(stderr, "cannot record %s: %s\n", monitor_.constData(),
                         pa_strerror(error));
            return false;
        }
        thread_ = std::thread([this] { run(); });
        return true;
    }
    void stop() {
        running_ = false;
        if (thread_.joinable()) {
            thread_.join();
        }
        if (stream_ != nullptr) {
            pa_simple_free(stream_);
            stream_ = nullptr;
        }
    }
    // A copy of what was recorded so far: samples and the play time of each stereo frame.
    // The server plays its sink's samples at a steady rate, so frame i played at first + i /
    // rate. A block is read only after its last frame was played: the earliest any block was
    // read, less its frames, is when the first frame played. The bursts in which a recording's
    // first blocks come, and any read held up later, only make a block read later.
    void take(std::vector<qint16>& samples, std::vector<Clock::time_point>& times) {
        const std::lock_guard lock(mutex_);
        samples = samples_;
        times.resize(samples_.size() / 2);
        for (std::size_t i = 0; i < times.size(); ++i) {
            times[i] = first_ + std::chrono::microseconds(
                                    static_cast<long>(static_cast<double>(i) * 1e6 / kRate));
        }
    }

  private:
    void run() {
        std::vector<qint16> block(kBlock * 2);
        while (running_) {
            int error = 0;
            if (pa_simple_read(stream_, block.data(), block.size() * 2, &error) < 0) {
                break;  // the server is gone
            }
            const auto now = Clock::now();
            const std::lock_guard lock(mutex_);
            samples_.insert(samples_.end(), block.begin(), block.end());
            const auto frames = static_cast<double>(samples_.size() / 2);
            const auto first =
                now - std::chrono::microseconds(static_cast<long>(frames * 1e6 / kRate));
            first_ = samples_.size() == block.size() ? first : std::min(first_, first);
        }
    }
    QByteArray monitor_;
    pa_simple* stream_ = nullptr;
    std::thread thread_;
    std::atomic<bool> running_{true};
    std::mutex mutex_;
    std::vector<qint16> samples_;
    Clock::time_point first_;
};

// Lets the game run, on its real timers, for `ms` milliseconds.
void pump(int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qSleep(1);
    }
}

bool loud(qint16 left, qint16 right, int threshold) {
    return std::abs(static_cast<int>(left)) > threshold ||
           std::abs(static_cast<int>(right)) > threshold;
}

// Until the recording has flowed for a second, and `ready` holds; ten seconds at most. The
// first blocks of a recording come in a burst, and their times are not yet true.
void waitForRecording(
    Recorder& recorder, const std::function<bool()>& ready = [] { return true; }) {
    std::vector<qint16> samples;
    std::vector<Clock::time_point> times;
    for (int waited = 0; waited < 10000; waited += 100) {
        pump(100);
        recorder.take(samples, times);
        if (times.size() > kRate && ready()) {
            return;
        }
    }
}

struct Game {
    explicit Game(const QString& data) {
        QDir::setCurrent(data);
        form = std::make_unique<testing_support::GameWindow>(services.runtime, sound);
        services.runtime.load([&] { form->Form_Load(); });
        form->show();
        board::afterFirstFrame(form.get(), [this] {
            form->Form_Shown();
            sound.start();
        });
    }
    // The save button: its cue, as the player hears it.
    Clock::time_point clickSave() {
        const auto at = Clock::now();
        QTest::mouseClick(form->Command5, Qt::LeftButton);
        return at;
    }
    // The start button: the level's cue, the panels slide away and play begins.
    void clickStart() { QTest::mouseClick(form->Command1, Qt::LeftButton); }
    // A key on the board, as the player presses it.
    void press(Qt::Key key) { QTest::keyClick(form->windowHandle(), key); }
    board::RealClock clock;
    testing_support::RecordingMessageBox messages;
    board::ClockRandom random;
    testing_support::RecordingEnd end;
    struct {
        board::Runtime runtime;
    } services{board::Runtime({clock, messages, random, end})};
    game::DeferredSound sound{
        [] { return game::loadSoundModule(QStringLiteral(GLUTTO_SOUND_MODULE_DIR)); }};
    std::unique_ptr<testing_support::GameWindow> form;
};

// The first frame after `from` that is louder than `threshold`, or -1.
long firstLoud(const std::vector<qint16>& samples, const std::vector<Clock::time_point>& times,
               Clock::time_point from, int threshold) {
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (times[i] >= from && loud(samples[2 * i], samples[2 * i + 1], threshold)) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

// What a recording holds from its first loud frame to its last sound.
struct Heard {
    double seconds = 0;
    int gaps = 0;
    double longestMs = 0;
    double peakDb = -96;
    int clipped = 0;
    QStringList where;  // the first few gaps
    QString describe() const {
        return QStringLiteral("%1 s heard, %2 gaps of silence of 1 ms or more (longest %3 ms)")
            .arg(seconds, 0, 'f', 1)
            .arg(gaps)
            .arg(longestMs, 0, 'f', 1);
    }
};

Heard listen(Recorder& recorder, Clock::time_point from) {
    std::vector<qint16> samples;
    std::vector<Clock::time_point> times;
    recorder.take(samples, times);
    Heard heard;
    const long start = firstLoud(samples, times, from, 300);
    if (start < 0) {
        return heard;
    }
    int peak = 0;
    long run = 0, longest = 0, last = start;
    for (std::size_t i = static_cast<std::size_t>(start); i < times.size(); ++i) {
        const qint16 l = samples[2 * i], r = samples[2 * i + 1];
        peak = std::max({peak, std::abs(static_cast<int>(l)), std::abs(static_cast<int>(r))});
        heard.clipped +=
            std::abs(static_cast<int>(l)) >= 32767 || std::abs(static_cast<int>(r)) >= 32767;
        if (l == 0 && r == 0) {
            ++run;
            continue;
        }
        last = static_cast<long>(i);
        if (run >= kGapFrames) {
            ++heard.gaps;
            longest = std::max(longest, run);
            if (heard.where.size() < 5) {
                heard.where << QStringLiteral("%1 ms at %2 s")
                                   .arg(1000.0 * static_cast<double>(run) / kRate, 0, 'f', 1)
                                   .arg(static_cast<double>(static_cast<long>(i) - run - start) /
                                            kRate,
                                        0, 'f', 3);
            }
        }
        run = 0;
    }
    heard.seconds = static_cast<double>(last - start) / kRate;
    heard.longestMs = 1000.0 * static_cast<double>(longest) / kRate;
    heard.peakDb = 20 * std::log10(std::max(1, peak) / 32768.0);
    return heard;
}

// A steady 440 Hz tone at the game's rate and format, as a WAV file.
bool writeTone(const QString& path, int seconds) {
    const int rate = 22050, frames = rate * seconds;
    std::string pcm;
    for (int i = 0; i < frames; ++i) {
        const int sample = static_cast<int>(6000 * std::sin(2 * M_PI * 440 * i / rate));
        testing_support::appendSample16(pcm, sample);  // left
        testing_support::appendSample16(pcm, sample);  // right
    }
    const std::string wav = testing_support::wavFile(rate, 2, 16, pcm);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(wav.data(), static_cast<qint64>(wav.size())) ==
               static_cast<qint64>(wav.size());
}

// `paplay` at the game's latency, into the plain client's sink, for as long as it lives.
class PlainPlayer {
  public:
    explicit PlainPlayer(int seconds) {
        const QString tone = QDir::temp().filePath(
            QStringLiteral("glutto-tone-%1.wav").arg(QCoreApplication::applicationPid()));
        if (!writeTone(tone, seconds)) {
            return;
        }
        tone_ = tone;
        process_.start(
            QStringLiteral("paplay"),
            {QStringLiteral("--latency-msec=%1").arg(kLatencyMs),
             QStringLiteral("--device=") + QString::fromLocal8Bit(envOr("PLAIN_SINK", "plain")),
             tone_});
        process_.waitForStarted();
    }
    ~PlainPlayer() {
        process_.kill();
        process_.waitForFinished();
        if (!tone_.isEmpty()) {
            QFile::remove(tone_);
        }
    }
    PlainPlayer(const PlainPlayer&) = delete;
    PlainPlayer& operator=(const PlainPlayer&) = delete;

  private:
    QString tone_;
    QProcess process_;
};

QByteArray plainMonitor() {
    return envOr("PLAIN_SINK", "plain") + ".monitor";
}

int music(const QString& data, int seconds) {
    Recorder game(envOr("GAME_MONITOR", "rec.monitor")), plain(plainMonitor());
    if (!game.start() || !plain.start()) {
        return 2;
    }
    const auto began = Clock::now();
    const PlainPlayer player(seconds + 6);
    Game glutto(data);
    int steps = 0;
    glutto.services.runtime.setTickObserver(
        [&](const board::Timer& timer) { steps += &timer == glutto.form->Timer2.get() ? 1 : 0; });
    pump(2000);
    // The first half in the menu with a save cue each second, the second half playing the
    // first level, the player turning each second: its steps, its food and its cues.
    const Qt::Key turns[] = {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up};
    for (int second = 0; second < seconds; ++second) {
        if (second < seconds / 2) {
            glutto.clickSave();
        } else if (second == seconds / 2) {
            glutto.clickStart();
        } else {
            glutto.press(turns[second % 4]);
        }
        pump(1000);
    }
    game.stop();
    plain.stop();
    const Heard fromGame = listen(game, began), fromPlain = listen(plain, began);
    std::printf(
        "the game: %s, the player stepping %d times in its second half, peak %.1f dBFS, "
        "%d samples at full scale\n",
        qPrintable(fromGame.describe()), steps, fromGame.peakDb, fromGame.clipped);
    if (!fromGame.where.isEmpty()) {
        std::printf("  the game's gaps, in track %s: %s\n",
                    qPrintable(game::numberText(glutto.form->state.musicTrack)),
                    qPrintable(fromGame.where.join(QStringLiteral(", "))));
    }
    std::printf("paplay at %d ms beside it: %s\n", kLatencyMs, qPrintable(fromPlain.describe()));
    if (!fromPlain.where.isEmpty()) {
        std::printf("  paplay's gaps: %s\n",
                    qPrintable(fromPlain.where.join(QStringLiteral(", "))));
    }
    if (fromPlain.seconds < seconds) {
        std::printf("the plain client was not heard throughout: nothing to compare with\n");
        return 2;
    }
    const bool sounds = fromGame.seconds >= seconds && fromGame.clipped == 0 && steps > 0;
    const bool noWorse = fromGame.gaps <= fromPlain.gaps + kGapMargin + fromPlain.gaps / 4;
    return sounds && (noWorse || benchOnly()) ? 0 : 1;
}

// The silences of a recording from its first loud frame: runs of 50 ms or more in which no
// sample is louder than the dither of a synthesizer at rest.
std::vector<double> silencesMs(Recorder& recorder, Clock::time_point from) {
    std::vector<qint16> samples;
    std::vector<Clock::time_point> times;
    recorder.take(samples, times);
    std::vector<double> found;
    const long start = firstLoud(samples, times, from, 300);
    long run = 0;
    for (std::size_t i = start < 0 ? times.size() : static_cast<std::size_t>(start);
         i < times.size(); ++i) {
        if (!loud(samples[2 * i], samples[2 * i + 1], 16)) {
            ++run;
            continue;
        }
        if (run >= kRate / 20) {
            found.push_back(1000.0 * static_cast<double>(run) / kRate);
        }
        run = 0;
    }
    return found;
}

// Music alone, in the menu, for `seconds`, from a data folder whose tracks are short: the
// track changes, the silence between two tracks and the gaps, beside the plain client's.
int tracks(const QString& data, int seconds) {
    Recorder game(envOr("GAME_MONITOR", "rec.monitor")), plain(plainMonitor());
    if (!game.start() || !plain.start()) {
        return 2;
    }
    const auto began = Clock::now();
    const PlainPlayer player(seconds + 6);
    Game glutto(data);
    QStringList played;
    float track = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < seconds * 1000) {
        pump(50);
        if (glutto.form->state.musicTrack != track) {
            track = glutto.form->state.musicTrack;
            played << game::numberText(track);
        }
    }
    game.stop();
    plain.stop();
    const Heard fromGame = listen(game, began), fromPlain = listen(plain, began);
    const std::vector<double> silences = silencesMs(game, began);
    QStringList between;
    for (const double ms : silences) {
        between << QString::number(ms, 'f', 0);
    }
    const double longest =
        silences.empty() ? 0 : *std::max_element(silences.begin(), silences.end());
    std::printf(
        "the game, %d s of music in the menu: tracks %s; silences of 50 ms or more, in "
        "ms: %s (longest %.0f ms)\n",
        seconds, qPrintable(played.join(QStringLiteral(", "))),
        between.isEmpty() ? "none" : qPrintable(between.join(QStringLiteral(", "))), longest);
    std::printf("  %s\n", qPrintable(fromGame.describe()));
    if (!fromGame.where.isEmpty()) {
        std::printf("  the game's gaps: %s\n",
                    qPrintable(fromGame.where.join(QStringLiteral(", "))));
    }
    std::printf("paplay at %d ms beside it: %s\n", kLatencyMs, qPrintable(fromPlain.describe()));
    return played.size() > 1 && longest <= 1000 ? 0 : 1;
}

// A plain client at the game's latency that writes silence, and a tone from the moment it is
// asked: the time its sound takes to reach the server.
class PlainClient {
  public:
    PlainClient() {
        const pa_sample_spec format{PA_SAMPLE_S16LE, 22050, 2};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kLatencyMs * 1000, &format));
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        const QByteArray sink = envOr("PLAIN_SINK", "plain");
        int error = 0;
        stream_ = pa_simple_new(nullptr, "plain client", PA_STREAM_PLAYBACK, sink.constData(),
                                "tone", &format, nullptr, &attr, &error);
        if (stream_ != nullptr) {
            thread_ = std::thread([this] { run(); });
        }
    }
    ~PlainClient() {
        running_ = false;
        if (thread_.joinable()) {
            thread_.join();
        }
        if (stream_ != nullptr) {
            pa_simple_free(stream_);
        }
    }
    PlainClient(const PlainClient&) = delete;
    PlainClient& operator=(const PlainClient&) = delete;
    bool open() const { return stream_ != nullptr; }
    // A tone of 0.3 s from the next block on; returns the time it was asked.
    Clock::time_point beep() {
        const auto at = Clock::now();
        toneBlocks_ = 30;
        return at;
    }

  private:
    void run() {
        constexpr int frames = 220;  // 10 ms
        std::vector<qint16> block(frames * 2);
        int phase = 0;
        while (running_) {
            const bool tone = toneBlocks_ > 0;
            for (int i = 0; i < frames; ++i, ++phase) {
                const auto sample =
                    tone ? static_cast<qint16>(12000 * std::sin(2 * M_PI * 440 * phase / 22050))
                         : qint16{0};
                block[2 * i] = block[2 * i + 1] = sample;
            }
            toneBlocks_ -= tone ? 1 : 0;
            int error = 0;
            if (pa_simple_write(stream_, block.data(), block.size() * 2, &error) < 0) {
                break;
            }
        }
    }
    pa_simple* stream_ = nullptr;
    std::thread thread_;
    std::atomic<bool> running_{true};
    std::atomic<int> toneBlocks_{0};
};

// The time from each of ten events to its first sound in the recording, in ms; empty when one
// was not heard within a second and a half.
std::vector<double> latencies(Recorder& recorder, const std::function<Clock::time_point()>& event,
                              const char* what) {
    std::vector<qint16> samples;
    std::vector<Clock::time_point> times;
    std::vector<double> found;
    for (int cue = 0; cue < 10; ++cue) {
        const auto at = event();
        // Until its sound is in the recording, or the recording reaches well past the event
        // (it comes in blocks, a little late).
        long heard = -1;
        for (int waited = 0; waited < 5000 && heard < 0; waited += 20) {
            pump(20);
            recorder.take(samples, times);
            heard = firstLoud(samples, times, at, 1000);
            if (!times.empty() && times.back() > at + std::chrono::milliseconds(1500)) {
                break;
            }
        }
        if (heard < 0) {
            std::printf("%s %d was not heard: %.2f s recorded, to %.0f ms after it\n", what,
                        cue + 1, static_cast<double>(times.size()) / kRate,
                        times.empty() ? 0.0 : 1000 * secondsSince(at, times.back()));
            return {};
        }
        found.push_back(1000 * secondsSince(at, times[static_cast<std::size_t>(heard)]));
        pump(500);  // the cue's 0.3 s and the rest of it, before the next
    }
    std::sort(found.begin(), found.end());
    return found;
}

double median(const std::vector<double>& sorted) {
    return (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
}

int latency(const QString& data) {
    // Each sink is recorded once its client plays into it: the monitor of a sink that has
    // nothing to play delivers nothing, and what it then delivers in a burst has no true times.
    std::vector<double> fromPlain;
    {
        PlainClient client;
        if (!client.open()) {
            std::printf("the plain client could not play\n");
            return 2;
        }
        pump(500);
        Recorder plain(plainMonitor());
        if (!plain.start()) {
            return 2;
        }
        waitForRecording(plain);
        fromPlain = latencies(
            plain, [&] { return client.beep(); }, "the plain client's tone");
    }
    Recorder game(envOr("GAME_MONITOR", "rec.monitor"));
    if (!game.start()) {
        return 2;
    }
    Game glutto(data);
    // The game is up and the recording flowing before the first cue: the sound system is made
    // after the first frame, and a cue clicked before it is not heard.
    waitForRecording(game, [&] { return glutto.sound.made(); });
    const std::vector<double> fromGame = latencies(
        game, [&] { return glutto.clickSave(); }, "cue");
    if (fromGame.empty() || fromPlain.empty()) {
        return 1;
    }
    std::printf("cue latency, click to the server's output: median %.1f ms, worst %.1f ms\n",
                median(fromGame), fromGame.back());
    std::printf(
        "a plain client at %d ms, write to the server's output: median %.1f ms, "
        "worst %.1f ms\n",
        kLatencyMs, median(fromPlain), fromPlain.back());
    return median(fromGame) <= median(fromPlain) + kLatencyMarginMs || benchOnly() ? 0 : 1;
}

// The game's timers over a while: how many times the panels slid and the player stepped, and
// the player's mean step.
struct Pace {
    std::vector<qint64> slides, steps;
    double stepMs() const {
        return steps.size() < 2 ? 0
                                : static_cast<double>(steps.back() - steps.front()) /
                                      static_cast<double>(steps.size() - 1);
    }
    double slideMs() const {
        return slides.empty() ? 0 : static_cast<double>(slides.back() - slides.front());
    }
};

Pace watch(Game& glutto, const std::function<void()>& meanwhile, int ms) {
    Pace pace;
    QElapsedTimer elapsed;
    elapsed.start();
    glutto.services.runtime.setTickObserver([&](const board::Timer& timer) {
        if (&timer == glutto.form->Timer1.get()) {
            pace.slides.push_back(elapsed.elapsed());
        } else if (&timer == glutto.form->Timer2.get()) {
            pace.steps.push_back(elapsed.elapsed());
        }
    });
    meanwhile();
    pump(ms);
    glutto.services.runtime.setTickObserver({});
    return pace;
}

int serverEnd(const QString& data, pid_t server) {
    Game glutto(data);
    pump(2000);
    // With the server: the panels slide away and the player steps, the pace to keep.
    const Pace before = watch(
        glutto, [&] { glutto.clickStart(); }, 3000);
    kill(server, SIGKILL);
    pump(500);
    // Without it: the menu comes back, a cue with no server, and play goes on.
    const Pace menu = watch(
        glutto, [&] { glutto.press(Qt::Key_Escape); }, 1500);
    glutto.clickSave();
    const Pace after = watch(
        glutto, [&] { glutto.press(Qt::Key_Escape); }, 3000);
    const bool messages = glutto.messages.texts != QStringList{QStringLiteral("сохранились")};
    std::printf(
        "with the server: the slide took %zu ticks in %.0f ms, the player stepped every "
        "%.1f ms; after its end: the slides took %zu and %zu ticks in %.0f and %.0f ms, "
        "the player stepped every %.1f ms (interval %d), %s\n",
        before.slides.size(), before.slideMs(), before.stepMs(), menu.slides.size(),
        after.slides.size(), menu.slideMs(), after.slideMs(), after.stepMs(),
        glutto.form->Timer2->interval(),
        messages ? qPrintable(glutto.messages.texts.join(" | ")) : "no message");
    const auto keeps = [&](double now, double then) { return now <= then * 1.5 + 20; };
    const bool pace = !before.slides.empty() && menu.slides.size() == before.slides.size() &&
                      after.slides.size() == before.slides.size() && before.steps.size() > 10 &&
                      after.steps.size() > 10 && keeps(menu.slideMs(), before.slideMs()) &&
                      keeps(after.slideMs(), before.slideMs()) &&
                      keeps(after.stepMs(), before.stepMs());
    return pace && !messages && !glutto.services.runtime.ended() ? 0 : 1;
}

// The server ends, and the script that started it starts a new one on the same socket and
// makes `restarted` once it answers: a cue clicked every half second is heard from the new one.
int serverBack(const QString& data, pid_t server, const QString& restarted) {
    Game glutto(data);
    pump(2000);
    kill(server, SIGKILL);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!QFile::exists(restarted) && elapsed.elapsed() < 10000) {
        pump(100);
    }
    if (!QFile::exists(restarted)) {
        std::printf("no new server came\n");
        return 2;
    }
    Recorder recorder(envOr("GAME_MONITOR", "rec.monitor"));
    if (!recorder.start()) {
        return 2;
    }
    const auto back = Clock::now();
    std::vector<qint16> samples;
    std::vector<Clock::time_point> times;
    for (int waited = 0; waited < 15000; waited += 500) {
        glutto.clickSave();
        pump(500);
        recorder.take(samples, times);
        const long heard = firstLoud(samples, times, back, 1000);
        if (heard >= 0) {
            std::printf("a cue was heard from the new server %.1f s after it was there\n",
                        secondsSince(back, times[static_cast<std::size_t>(heard)]));
            return glutto.messages.texts.contains(QStringLiteral("сохранились")) &&
                           !glutto.services.runtime.ended()
                       ? 0
                       : 1;
        }
    }
    std::printf("no cue was heard from the new server in 15 s\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // the figures are read as they come
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    board::startUp();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString data =
        argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath() : QString();
    if (mode == u"music" && argc == 4) {
        return music(data, std::atoi(argv[3]));
    }
    if (mode == u"tracks" && argc == 4) {
        return tracks(data, std::atoi(argv[3]));
    }
    if (mode == u"latency" && argc == 3) {
        return latency(data);
    }
    if (mode == u"server-back" && argc == 5) {
        return serverBack(data, static_cast<pid_t>(std::atol(argv[3])),
                          QString::fromLocal8Bit(argv[4]));
    }
    if (mode == u"server-end" && argc == 4) {
        return serverEnd(data, static_cast<pid_t>(std::atol(argv[3])));
    }
    std::fprintf(stderr,
                 "usage: sound_through_server music <data> <seconds> | latency <data> | "
                 "server-end <data> <server pid> | server-back <data> <server pid> <flag file>\n");
    return 2;
}
