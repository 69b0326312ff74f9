// Plays the real game through a PulseAudio server and records the server's output from the
// monitor of its sink, on a thread of its own, with the time each sample was played:
//   sound_through_server music <data folder> <seconds>
//       music for that long, half in the menu with a cue every second over it and half
//       playing the first level: gaps of silence once the music has started, and samples at
//       full scale
//   sound_through_server latency <data folder without music>
//       ten cues: the time from each click to its first sound at the server
//   sound_through_server server-end <data folder> <server pid>
//       the server is stopped while the music plays: the game must go on, silent, with every
//       timer at its pace and no message
// The server is the one PULSE_SERVER names, its sink's monitor the source SOUND_MONITOR names
// ("rec.monitor" unless set). Prints its figures; the exit status says whether they pass.
#include <pulse/error.h>
#include <pulse/simple.h>
#include <signal.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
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
#include "board/Clocks.h"
#include "board/Services.h"
#include "board/Widgets.h"
#include "game/DeferredSound.h"
#include "game/Form1.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;
constexpr int kBlock = 441;  // 10 ms

double secondsSince(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The monitor's samples, left and right, each with the time it was played.
class Recorder {
  public:
    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() { stop(); }
    bool start() {
        const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 2};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.fragsize = kBlock * 4;
        const QByteArray monitor = qEnvironmentVariableIsSet("SOUND_MONITOR")
                                       ? qgetenv("SOUND_MONITOR")
                                       : QByteArray("rec.monitor");
        int error = 0;
        stream_ = pa_simple_new(nullptr, "glutto sound check", PA_STREAM_RECORD,
                                monitor.constData(), "monitor", &format, nullptr, &attr, &error);
        if (stream_ == nullptr) {
            std::fprintf(stderr, "cannot record %s: %s\n", monitor.constData(), pa_strerror(error));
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
    void take(std::vector<qint16>& samples, std::vector<Clock::time_point>& times) {
        const std::lock_guard lock(mutex_);
        samples = samples_;
        times = times_;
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
            const pa_usec_t latency = pa_simple_get_latency(stream_, &error);
            const auto lastPlayed = now - std::chrono::microseconds(latency);
            const std::lock_guard lock(mutex_);
            for (int i = 0; i < kBlock; ++i) {
                samples_.push_back(block[2 * i]);
                samples_.push_back(block[2 * i + 1]);
                times_.push_back(lastPlayed - std::chrono::microseconds(static_cast<long>(
                                                  (kBlock - 1 - i) * 1e6 / kRate)));
            }
        }
    }
    pa_simple* stream_ = nullptr;
    std::thread thread_;
    std::atomic<bool> running_{true};
    std::mutex mutex_;
    std::vector<qint16> samples_;
    std::vector<Clock::time_point> times_;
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

struct Game {
    explicit Game(const QString& data) {
        QDir::setCurrent(data);
        form = std::make_unique<testing_support::GameWindow>(services.runtime, sound);
        services.runtime.load([&] { form->Form_Load(); });
        form->show();
        board::afterFirstFrame(form.get(), [this] { sound.start(); });
    }
    // The save button: its cue, as the player hears it.
    Clock::time_point clickSave() {
        const auto at = Clock::now();
        QTest::mouseClick(form->Command5, Qt::LeftButton);
        return at;
    }
    // The start button: the level's cue, the panels slide away and play begins.
    void clickStart() { QTest::mouseClick(form->Command1, Qt::LeftButton); }
    // An arrow key, as the player turns on the board.
    void turn(Qt::Key arrow) { QTest::keyClick(form->windowHandle(), arrow); }
    board::RealClock clock;
    testing_support::RecordingMessageBox messages;
    board::ClockRandom random;
    testing_support::RecordingEnd end;
    struct {
        board::Runtime runtime;
    } services{board::Runtime({clock, messages, random, end})};
    game::DeferredSound sound{[] {
        return game::loadSoundModule(QStringLiteral(GLUTTO_SOUND_MODULE_DIR),
                                     QDir::current().filePath(QStringLiteral("music")));
    }};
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

int music(const QString& data, int seconds) {
    Recorder recorder;
    if (!recorder.start()) {
        return 2;
    }
    const auto began = Clock::now();
    Game game(data);
    int steps = 0;
    game.services.runtime.setTickObserver(
        [&](const board::Timer& timer) { steps += &timer == game.form->Timer2.get() ? 1 : 0; });
    pump(2000);
    // The first half in the menu with a save cue each second, the second half playing the
    // first level, the player turning each second: its steps, its food and its cues.
    const Qt::Key turns[] = {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up};
    for (int second = 0; second < seconds; ++second) {
        if (second < seconds / 2) {
            game.clickSave();
        } else if (second == seconds / 2) {
            game.clickStart();
        } else {
            game.turn(turns[second % 4]);
        }
        pump(1000);
    }
    recorder.stop();
    std::vector<qint16> samples;
    std::vector<Clock::time_point> times;
    recorder.take(samples, times);
    const long start = firstLoud(samples, times, began, 300);
    if (start < 0) {
        std::printf("no music was heard\n");
        return 1;
    }
    int gaps = 0, peak = 0, clipped = 0;
    long run = 0, longest = 0;
    QStringList where;
    for (std::size_t i = static_cast<std::size_t>(start); i < times.size(); ++i) {
        const qint16 l = samples[2 * i], r = samples[2 * i + 1];
        peak = std::max({peak, std::abs(static_cast<int>(l)), std::abs(static_cast<int>(r))});
        clipped += std::abs(static_cast<int>(l)) >= 32767 || std::abs(static_cast<int>(r)) >= 32767;
        if (l == 0 && r == 0) {
            ++run;
            continue;
        }
        if (run >= kRate / 1000) {
            ++gaps;
            longest = std::max(longest, run);
            if (where.size() < 5) {
                where << QStringLiteral("%1 ms at %2 s")
                             .arg(1000.0 * static_cast<double>(run) / kRate, 0, 'f', 1)
                             .arg(static_cast<double>(static_cast<long>(i) - run - start) / kRate,
                                  0, 'f', 3);
            }
        }
        run = 0;
    }
    const double heard =
        static_cast<double>(times.size() - static_cast<std::size_t>(start)) / kRate;
    std::printf(
        "music: %.1f s heard, the player stepping %d times in its second half, %d gaps of "
        "silence of 1 ms or more (longest %.1f ms), peak %.1f dBFS, %d samples at full scale\n",
        heard, steps, gaps, 1000.0 * static_cast<double>(longest) / kRate,
        20 * std::log10(std::max(1, peak) / 32768.0), clipped);
    if (!where.isEmpty()) {
        std::printf("the gaps, in track %s: %s\n",
                    qPrintable(game::numberText(game.form->state.musicTrack)),
                    qPrintable(where.join(QStringLiteral(", "))));
    }
    return gaps == 0 && clipped == 0 && heard >= seconds && steps > 0 ? 0 : 1;
}

int latency(const QString& data) {
    Recorder recorder;
    if (!recorder.start()) {
        return 2;
    }
    Game game(data);
    // The game is up and the recording flowing before the first cue.
    std::vector<qint16> samples;
    std::vector<Clock::time_point> times;
    for (int waited = 0; waited < 10000; waited += 100) {
        pump(100);
        recorder.take(samples, times);
        // The sound system is made after the first frame; a cue clicked before it is not heard.
        if (waited >= 2500 && times.size() > kRate / 2 && game.sound.made()) {
            break;
        }
    }
    std::vector<double> latencies;
    for (int cue = 0; cue < 10; ++cue) {
        const auto clicked = game.clickSave();
        // Until the recording reaches well past the click (it comes in blocks, a little late).
        for (int waited = 0; waited < 3000; waited += 50) {
            pump(50);
            recorder.take(samples, times);
            if (!times.empty() && times.back() > clicked + std::chrono::milliseconds(600)) {
                break;
            }
        }
        const long heard = firstLoud(samples, times, clicked, 1000);
        if (heard < 0) {
            int loudest = 0;
            for (const qint16 sample : samples) {
                loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
            }
            std::printf(
                "cue %d was not heard: %.2f s recorded, to %.0f ms after the click, "
                "loudest sample %d\n",
                cue + 1, static_cast<double>(times.size()) / kRate,
                times.empty() ? 0.0 : 1000 * secondsSince(clicked, times.back()), loudest);
            return 1;
        }
        latencies.push_back(1000 * secondsSince(clicked, times[static_cast<std::size_t>(heard)]));
        pump(300);
    }
    recorder.stop();
    std::sort(latencies.begin(), latencies.end());
    const double median = (latencies[4] + latencies[5]) / 2;
    std::printf("cue latency, click to the server's output: median %.1f ms, worst %.1f ms\n",
                median, latencies.back());
    return latencies.back() <= 40 ? 0 : 1;
}

int serverEnd(const QString& data, pid_t server) {
    Game game(data);
    pump(2000);
    kill(server, SIGKILL);
    pump(500);
    // The game plays on: start a level, and its timers keep their pace.
    std::vector<qint64> slideTicks, stepTicks;
    QElapsedTimer elapsed;
    elapsed.start();
    game.services.runtime.setTickObserver([&](const board::Timer& timer) {
        if (&timer == game.form->Timer1.get()) {
            slideTicks.push_back(elapsed.elapsed());
        } else if (&timer == game.form->Timer2.get()) {
            stepTicks.push_back(elapsed.elapsed());
        }
    });
    QTest::mouseClick(game.form->Command1, Qt::LeftButton);
    pump(2500);
    game.clickSave();  // a cue with no server
    pump(200);
    const double slide = slideTicks.empty() ? 0 : slideTicks.back() - slideTicks.front();
    const double stepGap = stepTicks.size() < 2
                               ? 0
                               : static_cast<double>(stepTicks.back() - stepTicks.front()) /
                                     static_cast<double>(stepTicks.size() - 1);
    const bool messages = game.messages.texts != QStringList{QStringLiteral("сохранились")};
    std::printf(
        "after the server's end: the slide took %zu ticks in %.0f ms, the player "
        "stepped %zu times every %.1f ms (interval %d), %s\n",
        slideTicks.size(), slide, stepTicks.size(), stepGap, game.form->Timer2->interval(),
        messages ? qPrintable(game.messages.texts.join(" | ")) : "no message");
    const bool pace = slideTicks.size() == 53 && slide < 53 * 16 * 1.5 && stepTicks.size() > 10 &&
                      stepGap < game.form->Timer2->interval() * 1.5;
    return pace && !messages && !game.services.runtime.ended() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // the figures are read as they come
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    board::installFormFonts();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString data =
        argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath() : QString();
    if (mode == u"music" && argc == 4) {
        return music(data, std::atoi(argv[3]));
    }
    if (mode == u"latency" && argc == 3) {
        return latency(data);
    }
    if (mode == u"server-end" && argc == 4) {
        return serverEnd(data, static_cast<pid_t>(std::atol(argv[3])));
    }
    std::fprintf(stderr,
                 "usage: sound_through_server music <data> <seconds> | latency <data> | "
                 "server-end <data> <server pid>\n");
    return 2;
}
