#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/core/Random.h"

namespace board {

class Timer;

// Where timer ticks come from: the real clock in the programs, the manual clock in tests.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() const = 0;
    virtual void attach(Timer& timer) = 0;
    virtual void detach(Timer& timer) = 0;
    // The timer was enabled, or its interval changed while enabled, or a held tick of it was
    // just delivered: its next tick falls due one interval from now.
    virtual void arm(Timer& timer) = 0;
    virtual void disarm(Timer& timer) = 0;
};

// A modal box with a text and OK. Returns when the user has pressed OK.
class MessageBoxService {
  public:
    virtual ~MessageBoxService() = default;
    virtual void show(const QString& text) = 0;
    // A modal question with a button for each choice; returns the index of the one pressed.
    // Enter takes the choice `enterChoice`. Closing the box without a choice counts as the
    // last, which is always the safe one.
    virtual int ask(const QString& text, const QStringList& choices, int enterChoice) = 0;
};

// Ends the program at once; no window runs its closing steps.
class ProgramEnd {
  public:
    virtual ~ProgramEnd() = default;
    virtual void end(int exitCode) = 0;
};

struct Services {
    Clock& clock;
    MessageBoxService& messageBox;
    RandomSource& random;
    ProgramEnd& programEnd;
};

// The one dispatch point of a program. Every event reaches its handler through it, one at a
// time, each handler run to its end. A failure in a handler takes the fatal path: every timer
// stops, one message box names the error, then the program ends and no other handler runs.
class Runtime {
  public:
    explicit Runtime(Services services);
    Q_DISABLE_COPY(Runtime)
    ~Runtime();

    Clock& clock() { return services_.clock; }
    RandomSource& random() { return services_.random; }

    // Runs an event's handler now. An event raised by a handler's own action runs inside it.
    void dispatch(const std::function<void()>& handler);
    // An event from outside the program's own flow (the end of a music track): delivered at
    // once when no handler runs and no message box is open, else right after.
    void post(std::function<void()> handler);

    // Modal; every timer is held while it is open.
    void messageBox(const QString& text);
    // A modal question, timers held as for a message box: the index of the choice taken.
    int ask(const QString& text, const QStringList& choices, int enterChoice = 0);

    // Ends the program. Inside a handler the handler stops here as well.
    void end(int exitCode = 0);
    bool ended() const { return ended_; }
    int exitCode() const { return exitCode_; }

    // Runs a program's start-up (a window's Load) through the dispatch point.
    void load(const std::function<void()>& startUp) { dispatch(startUp); }

    // Told of every timer tick just before its handler runs: for measuring the timers.
    void setTickObserver(std::function<void(const Timer&)> observer) {
        tickObserver_ = std::move(observer);
    }

  private:
    friend class Timer;
    void attach(Timer& timer);
    void detach(Timer& timer);
    void dropHeldTick(Timer& timer);
    void tickDue(Timer& timer);
    void fatal(const std::string& message);
    void deliverHeld();
    class OpenBox;

    struct HeldEvent {
        Timer* timer = nullptr;  // a held tick, or
        std::function<void()> event;
    };

    Services services_;
    std::vector<Timer*> timers_;
    std::deque<HeldEvent> held_;
    int depth_ = 0;
    int openBoxes_ = 0;
    bool ended_ = false;
    int exitCode_ = 0;
    std::uint64_t timersCreated_ = 0;
    std::function<void(const Timer&)> tickObserver_;
};

// A form's timer: Enabled, Interval in milliseconds and a tick handler. A tick is due an
// interval after the enabling or after the previous tick. Enabling a timer that is already
// enabled does not restart its count; disabling drops a tick that is waiting to be delivered.
class Timer {
  public:
    Timer(Runtime& runtime, int intervalMs, std::function<void()> onTick);
    Q_DISABLE_COPY(Timer)
    ~Timer();

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int interval() const { return interval_; }
    // While enabled, a new interval counts from now.
    void setInterval(int intervalMs);

    // For clocks: the tick has fallen due.
    void fallDue() { runtime_.tickDue(*this); }
    std::int64_t dueAt() const { return dueAt_; }
    void setDueAt(std::int64_t ms) { dueAt_ = ms; }
    std::uint64_t creationOrder() const { return creationOrder_; }

  private:
    friend class Runtime;
    Runtime& runtime_;
    int interval_;
    std::function<void()> onTick_;
    bool enabled_ = false;
    std::int64_t dueAt_ = 0;
    std::uint64_t creationOrder_ = 0;
};

// Runs `work`, which reads or writes a file the user picked or may fix. A file that fails is
// told in a message box, `lead` and then what is wrong with which file, and the caller goes on;
// any other failure takes the fatal path as usual. Returns whether the work was done.
bool reportFileError(Runtime& runtime, const QString& lead, const std::function<void()>& work);

// A timer whose ticks run `handler` of `owner`.
template <class Owner>
std::unique_ptr<Timer> memberTimer(Runtime& runtime, int intervalMs, Owner* owner,
                                   void (Owner::*handler)()) {
    return std::make_unique<Timer>(runtime, intervalMs, [owner, handler] { (owner->*handler)(); });
}

}  // namespace board
