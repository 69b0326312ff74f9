// How long after its event a cue reaches the device: the time until the mixer first mixes it,
// plus one buffer. It times the real clock, so it is a measurement, not a test of the suite:
// ./run.sh bench runs it.
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

#include "game/RenderedAudio.h"
#include "game/SdlSound.h"

namespace {

using game_testing::RenderedAudio;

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
