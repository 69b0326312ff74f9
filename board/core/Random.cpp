#include "board/core/Random.h"

#include <chrono>

namespace board {

float unitFloat(std::mt19937& engine) {
    return static_cast<float>(engine() >> 8) * (1.0f / 16777216.0f);
}

ClockRandom::ClockRandom() {
    reseedFromClock();
}

float ClockRandom::next() {
    return unitFloat(engine_);
}

void ClockRandom::reseedFromClock() {
    const auto ns = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const std::uint64_t mixed =
        static_cast<std::uint64_t>(ns) ^ (++reseeds_ * 0x9E3779B97F4A7C15ull);
    std::seed_seq seed{static_cast<std::uint32_t>(mixed), static_cast<std::uint32_t>(mixed >> 32)};
    engine_.seed(seed);
}

float SeededRandom::next() {
    return unitFloat(engine_);
}

}  // namespace board
