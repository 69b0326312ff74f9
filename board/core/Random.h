#pragma once

#include <cstdint>
#include <random>

namespace board {

// Uniform numbers in [0, 1); reseeding takes a new seed from the clock.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual float next() = 0;
    virtual void reseedFromClock() = 0;
};

// Mersenne twister draws. Every reseed takes the clock's nanoseconds mixed with a count of
// reseeds, so reseeds within one clock tick still give different draws.
class ClockRandom : public RandomSource {
  public:
    ClockRandom();
    float next() override;
    void reseedFromClock() override;

  private:
    std::mt19937 engine_;
    std::uint64_t reseeds_ = 0;
};

// A repeatable stream for tests and soak runs: reseeding does not restart it.
class SeededRandom : public RandomSource {
  public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    float next() override;
    void reseedFromClock() override {}

  private:
    std::mt19937 engine_;
};

// A draw in [0, 1) from 24 random bits, so 1.0 can never come out of float rounding.
float unitFloat(std::mt19937& engine);

}  // namespace board
