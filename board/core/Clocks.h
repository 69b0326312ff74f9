#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <unordered_map>

#include "board/core/Runtime.h"

namespace board {

// Drives timers with Qt's precise timers. No timer ticks more often than once a display frame,
// so a 1 ms timer that moves something on screen moves it visibly.
class RealClock : public Clock {
  public:
    static constexpr int kShortestIntervalMs = 16;

    RealClock();
    std::int64_t nowMs() const override;
    void attach(Timer& timer) override;
    void detach(Timer& timer) override;
    void arm(Timer& timer) override;
    void disarm(Timer& timer) override;

  private:
    QElapsedTimer elapsed_;
    std::unordered_map<Timer*, std::unique_ptr<QTimer>> qtTimers_;
};

// Virtual time for tests: advancing it delivers every tick that falls due, in order of due
// time and then of the timers' creation, each handler run to its end.
class ManualClock : public Clock {
  public:
    std::int64_t nowMs() const override { return now_; }
    void attach(Timer& timer) override;
    void detach(Timer& timer) override;
    void arm(Timer& timer) override;
    void disarm(Timer& timer) override;

    void advance(std::int64_t ms);
    // Advances to the next due tick and delivers it (and any due at the same moment).
    // Returns false, with time unchanged, when no enabled timer will ever tick.
    bool advanceToNextTick();
    // The time of the next tick, or -1 when none is due.
    std::int64_t nextDue() const;
    // How many ticks fell due since the clock was made.
    std::uint64_t ticksDelivered() const { return ticks_; }

  private:
    Timer* earliestDue(std::int64_t notAfter) const;
    std::int64_t now_ = 0;
    std::uint64_t ticks_ = 0;
    std::vector<Timer*> timers_;
};

}  // namespace board
