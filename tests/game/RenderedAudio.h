#pragma once

// Real audio rendered through SDL's disk driver into a file of the test's own, and the small
// sound files the audio tests play.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#include "StandIns.h"

namespace game_testing {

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
        std::string pcm;
        for (int i = 0; i < frames; ++i) {
            testing_support::appendSample16(
                pcm, static_cast<int>(12000 * std::sin(2 * M_PI * 440 * i / rate)));
        }
        return folder.write(QStringLiteral("tone.wav"), testing_support::wavFile(rate, 1, 16, pcm));
    }
    // With no program, the program change is a channel pressure instead, which chooses none.
    QString writeMidi(std::optional<unsigned char> program = 0) {
        // One track: the program (0 the piano), middle C held for half a second at 120 bpm.
        const unsigned char bytes[] = {
            'M',  'T', 'h', 'd',  0,    0,  0,   6,    0,    0,    0,    1,    0,    96,   'M',
            'T',  'r', 'k', 0,    0,    0,  23,  0x00, 0xC0, 0x00, 0x00, 0x90, 60,   100,  0x60,
            0x80, 60,  0,   0x00, 0x90, 64, 100, 0x10, 0x80, 64,   0,    0x00, 0xFF, 0x2F, 0x00};
        std::string file(reinterpret_cast<const char*>(bytes), sizeof bytes);
        if (!program) {
            file[23] = static_cast<char>(0xD0);
            return folder.write(QStringLiteral("tune.mid"), file);
        }
        file[24] = static_cast<char>(*program);
        return folder.write(QStringLiteral("tune%1.mid").arg(*program), file);
    }
    // The samples rendered so far, as the device's 16-bit frames hold them.
    std::vector<qint16> rendered() const {
        QFile file(output);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray data = file.readAll();
        std::vector<qint16> samples(static_cast<std::size_t>(data.size()) / 2);
        if (!samples.empty()) {
            std::memcpy(samples.data(), data.constData(), samples.size() * 2);
        }
        return samples;
    }
    bool rendersSound() const {
        const std::vector<qint16> samples = rendered();
        return std::any_of(samples.begin(), samples.end(),
                           [](qint16 sample) { return std::abs(sample) > 1000; });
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

}  // namespace game_testing
