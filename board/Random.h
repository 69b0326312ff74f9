#pragma once

namespace board {

// Uniform numbers in [0, 1); reseeding takes a new seed from the clock.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual float next() = 0;
    virtual void reseedFromClock() = 0;
};

}  // namespace board
