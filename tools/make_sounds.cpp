// Synthesizes the game's sound cues as 16-bit PCM WAV files:
//   make_sounds <output folder>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { sine, square, triangle, saw, noise };

using Samples = std::vector<double>;

double note(const char* name) {
    // "C5", "F#4", "Bb3": equal temperament, A4 = 440 Hz.
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    int semitone = steps[name[0] - 'A'];
    int i = 1;
    if (name[i] == '#') {
        ++semitone, ++i;
    } else if (name[i] == 'b') {
        --semitone, ++i;
    }
    const int octave = name[i] - '0';
    const int fromA4 = semitone - 9 + (octave - 4) * 12;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

struct Tone {
    double from;    // Hz at the start
    double to;      // Hz at the end (a sweep when different)
    double start;   // seconds into the sound
    double length;  // seconds
    Wave wave;
    double volume;  // 0..1
    double attack = 0.005;
    double release = 0.6;  // share of the length that fades out
    double vibrato = 0;    // depth in semitones, at 6 Hz
};

void render(Samples& out, const Tone& t, std::mt19937& noise) {
    const int first = static_cast<int>(t.start * kRate);
    const int count = static_cast<int>(t.length * kRate);
    if (out.size() < static_cast<std::size_t>(first + count)) {
        out.resize(static_cast<std::size_t>(first + count), 0.0);
    }
    std::uniform_real_distribution<double> white(-1, 1);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double u = static_cast<double>(i) / count;
        double frequency = t.from * std::pow(t.to / t.from, u);
        if (t.vibrato > 0) {
            frequency *= std::pow(2.0, t.vibrato * std::sin(2 * kPi * 6 * i / kRate) / 12);
        }
        phase += frequency / kRate;
        phase -= std::floor(phase);
        double value = 0;
        switch (t.wave) {
            case Wave::sine:
                value = std::sin(2 * kPi * phase);
                break;
            case Wave::square:
                value = phase < 0.5 ? 0.7 : -0.7;
                break;
            case Wave::triangle:
                value = 4 * std::fabs(phase - 0.5) - 1;
                break;
            case Wave::saw:
                value = 2 * phase - 1;
                break;
            case Wave::noise:
                value = white(noise);
                break;
        }
        const double seconds = static_cast<double>(i) / kRate;
        double envelope = std::min(1.0, seconds / t.attack);
        const double fadeFrom = 1.0 - t.release;
        if (u > fadeFrom) {
            envelope *= std::pow(1.0 - (u - fadeFrom) / t.release, 2);
        }
        out[static_cast<std::size_t>(first + i)] += value * envelope * t.volume;
    }
}

Samples sound(const std::vector<Tone>& tones) {
    Samples out;
    std::mt19937 noise(12345);
    for (const Tone& t : tones) {
        render(out, t, noise);
    }
    // A short fade at the very end so the sound never stops with a click.
    const std::size_t tail = std::min<std::size_t>(out.size(), kRate / 100);
    for (std::size_t i = 0; i < tail; ++i) {
        out[out.size() - 1 - i] *= static_cast<double>(i) / tail;
    }
    return out;
}

// The RMS of the loudest tenth of a second: how loud a cue sounds.
double loudestRms(const Samples& samples) {
    const std::size_t window = std::min<std::size_t>(samples.size(), kRate / 10);
    double sum = 0, loudest = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sum += samples[i] * samples[i];
        if (i >= window) {
            sum -= samples[i - window] * samples[i - window];
        }
        if (i + 1 >= window) {
            loudest =
                std::max(loudest, std::sqrt(std::max(0.0, sum) / static_cast<double>(window)));
        }
    }
    return loudest;
}

// Every cue is made equally loud, 12 dB below full scale at its loudest, and its peaks stay
// 5.2 dB below full scale: over the loudest music, which stays 20 dB down, a cue is clearly
// heard and the mix never clips.
constexpr double kCueLoudness = 0.25;
constexpr double kCuePeak = 0.55;

QByteArray wavBytes(const Samples& samples) {
    double peak = 0;
    for (double s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    const double loudness = loudestRms(samples);
    const double gain = peak > 0 ? std::min(kCueLoudness / loudness, kCuePeak / peak) : 1.0;
    QByteArray data;
    for (double s : samples) {
        const auto value =
            static_cast<qint16>(std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767));
        data.append(static_cast<char>(value & 0xFF));
        data.append(static_cast<char>((value >> 8) & 0xFF));
    }
    QByteArray wav;
    const auto u32 = [&](quint32 v) {
        for (int b = 0; b < 4; ++b) {
            wav.append(static_cast<char>((v >> (8 * b)) & 0xFF));
        }
    };
    const auto u16 = [&](quint16 v) {
        wav.append(static_cast<char>(v & 0xFF));
        wav.append(static_cast<char>((v >> 8) & 0xFF));
    };
    wav.append("RIFF");
    u32(36 + static_cast<quint32>(data.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(static_cast<quint32>(data.size()));
    wav.append(data);
    return wav;
}

std::vector<Tone> arpeggio(const std::vector<const char*>& notes, double step, double length,
                           Wave wave, double volume, double from = 0) {
    std::vector<Tone> tones;
    double at = from;
    for (const char* n : notes) {
        tones.push_back({note(n), note(n), at, length, wave, volume});
        at += step;
    }
    return tones;
}

std::vector<Tone> joined(std::vector<Tone> a, const std::vector<Tone>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const struct {
        const char* file;
        std::vector<Tone> tones;
    } cues[] = {
        // The start of a level: a bright rising call.
        {"start.wav", joined(arpeggio({"C5", "E5", "G5"}, 0.08, 0.12, Wave::square, 0.35),
                             {{note("C6"), note("C6"), 0.24, 0.3, Wave::square, 0.4}})},
        // Continue: two soft chimes upward.
        {"load.wav", joined(arpeggio({"G5", "D6"}, 0.16, 0.35, Wave::sine, 0.6),
                            arpeggio({"G6", "D7"}, 0.16, 0.2, Wave::sine, 0.15))},
        // Saved: a quick double ding.
        {"save.wav", arpeggio({"E6", "A6"}, 0.12, 0.2, Wave::triangle, 0.7)},
        // Caught by a monster: a falling, wobbling wail.
        {"dead.wav",
         {{700, 110, 0, 0.9, Wave::saw, 0.45, 0.01, 0.4, 0.8},
          {350, 55, 0, 0.9, Wave::square, 0.2, 0.01, 0.4, 0.8}}},
        // Level cleared: a little fanfare.
        {"win.wav", joined(arpeggio({"C5", "E5", "G5"}, 0.12, 0.14, Wave::square, 0.35),
                           {{note("C6"), note("C6"), 0.36, 0.7, Wave::square, 0.35},
                            {note("G5"), note("G5"), 0.36, 0.7, Wave::triangle, 0.35},
                            {note("E5"), note("E5"), 0.36, 0.7, Wave::triangle, 0.3}})},
        // A monster eaten: a double chomp.
        {"gop.wav",
         {{180, 900, 0, 0.11, Wave::square, 0.5, 0.003, 0.3},
          {220, 1200, 0.13, 0.12, Wave::square, 0.5, 0.003, 0.3},
          {0, 0, 0, 0, Wave::noise, 0}}},
        // Game over: a slow sad descent.
        {"gamover.wav",
         {{note("E4"), note("E4"), 0, 0.4, Wave::triangle, 0.6, 0.01, 0.3, 0.15},
          {note("C4"), note("C4"), 0.4, 0.4, Wave::triangle, 0.6, 0.01, 0.3, 0.15},
          {note("A3"), note("A3"), 0.8, 0.9, Wave::triangle, 0.6, 0.01, 0.5, 0.3},
          {note("A2"), note("A2"), 0.8, 0.9, Wave::sine, 0.4, 0.01, 0.5}}},
        // The bonus: sparkles rushing upward.
        {"bonus.wav", joined(arpeggio({"C6", "E6", "G6", "C7", "E6", "G6", "C7", "E7"}, 0.055, 0.09,
                                      Wave::sine, 0.5),
                             arpeggio({"C5", "G5", "C6", "G6"}, 0.11, 0.12, Wave::square, 0.12))},
    };
    bool ok = true;
    for (const auto& cue : cues) {
        std::vector<Tone> tones;
        for (const Tone& t : cue.tones) {
            if (t.length > 0) {
                tones.push_back(t);
            }
        }
        QFile out(folder + "/" + QString::fromLatin1(cue.file));
        const QByteArray bytes = wavBytes(sound(tones));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", cue.file);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
