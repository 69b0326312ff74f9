#include "board/core/Clocks.h"

#include <algorithm>

namespace board {

RealClock::RealClock() {
    elapsed_.start();
}

std::int64_t RealClock::nowMs() const {
    return elapsed_.elapsed();
}

void RealClock::attach(Timer& timer) {
    auto qtTimer = std::make_unique<QTimer>();
    qtTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(qtTimer.get(), &QTimer::timeout, [&timer] { timer.fallDue(); });
    qtTimers_.emplace(&timer, std::move(qtTimer));
}

void RealClock::detach(Timer& timer) {
    qtTimers_.erase(&timer);
}

void RealClock::arm(Timer& timer) {
    QTimer& qtTimer = *qtTimers_.at(&timer);
    if (timer.interval() <= 0) {
        qtTimer.stop();
        return;
    }
    qtTimer.start(std::max(timer.interval(), kShortestIntervalMs));
}

void RealClock::disarm(Timer& timer) {
    qtTimers_.at(&timer)->stop();
}

void ManualClock::attach(Timer& timer) {
    timers_.push_back(&timer);
}

void ManualClock::detach(Timer& timer) {
    std::erase(timers_, &timer);
}

void ManualClock::arm(Timer& timer) {
    timer.setDueAt(now_ + timer.interval());
}

void ManualClock::disarm(Timer&) {}

Timer* ManualClock::earliestDue(std::int64_t notAfter) const {
    Timer* earliest = nullptr;
    for (Timer* timer : timers_) {
        if (!timer->enabled() || timer->interval() <= 0 || timer->dueAt() > notAfter) {
            continue;
        }
        if (earliest == nullptr || timer->dueAt() < earliest->dueAt() ||
            (timer->dueAt() == earliest->dueAt() &&
             timer->creationOrder() < earliest->creationOrder())) {
            earliest = timer;
        }
    }
    return earliest;
}

void ManualClock::advance(std::int64_t ms) {
    const std::int64_t target = now_ + ms;
    while (Timer* timer = earliestDue(target)) {
        now_ = std::max(now_, timer->dueAt());
        timer->setDueAt(now_ + timer->interval());
        ++ticks_;
        timer->fallDue();
    }
    // A handler may have advanced time itself (a test's user reading a message box).
    now_ = std::max(now_, target);
}

std::int64_t ManualClock::nextDue() const {
    const Timer* timer = earliestDue(INT64_MAX);
    return timer == nullptr ? -1 : timer->dueAt();
}

bool ManualClock::advanceToNextTick() {
    const std::int64_t due = nextDue();
    if (due < 0) {
        return false;
    }
    advance(due - now_);
    return true;
}

}  // namespace board
