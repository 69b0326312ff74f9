#include "board/core/Runtime.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <system_error>

#include "board/core/Errors.h"

namespace board {

namespace {
// Unwinds the handler that ended the program; caught at the dispatch point.
struct ProgramEnded {};

const std::string kNoMemory =
    "Не хватает памяти, чтобы продолжить: закройте другие программы и "
    "запустите эту снова.";
}  // namespace

Runtime::Runtime(Services services) : services_(services) {}

Runtime::~Runtime() = default;

void Runtime::dispatch(const std::function<void()>& handler) {
    if (ended_) {
        return;
    }
    // An event raised by a running handler's own action (a control it changed) runs inside
    // that handler; it is caught here as well, since no exception may cross into the toolkit.
    ++depth_;
    try {
        handler();
    } catch (const ProgramEnded&) {
    } catch (const std::bad_alloc&) {
        fatal(kNoMemory);
    } catch (const std::system_error& error) {
        // A thread that could not start: the machine is out of memory or of threads.
        fatal(error.code() == std::errc::resource_unavailable_try_again
                  ? kNoMemory
                  : "Непредвиденная ошибка системы, код " + std::to_string(error.code().value()));
    } catch (const std::exception& error) {
        fatal(error.what());
    } catch (...) {
        fatal("Непредвиденная ошибка в программе");
    }
    --depth_;
    if (depth_ == 0) {
        deliverHeld();
    }
}

void Runtime::post(std::function<void()> handler) {
    if (ended_) {
        return;
    }
    if (depth_ > 0 || openBoxes_ > 0) {
        held_.push_back({nullptr, std::move(handler)});
        return;
    }
    dispatch(handler);
}

void Runtime::tickDue(Timer& timer) {
    if (ended_ || !timer.enabled_) {
        return;
    }
    if (depth_ > 0 || openBoxes_ > 0) {
        const bool alreadyHeld = std::any_of(held_.begin(), held_.end(),
                                             [&](const HeldEvent& e) { return e.timer == &timer; });
        if (!alreadyHeld) {
            held_.push_back({&timer, {}});
        }
        return;
    }
    if (tickObserver_) {
        tickObserver_(timer);
    }
    dispatch(timer.onTick_);
}

void Runtime::deliverHeld() {
    while (!held_.empty() && depth_ == 0 && openBoxes_ == 0 && !ended_) {
        HeldEvent next = std::move(held_.front());
        held_.pop_front();
        if (next.timer != nullptr) {
            if (next.timer->enabled_) {
                services_.clock.arm(*next.timer);
                if (tickObserver_) {
                    tickObserver_(*next.timer);
                }
                dispatch(next.timer->onTick_);
            }
        } else {
            dispatch(next.event);
        }
    }
}

// A box counts as open while it is shown, however it closes. What came while it was open comes
// once no box and no handler is left.
class Runtime::OpenBox {
  public:
    explicit OpenBox(Runtime& runtime) : runtime_(runtime) { ++runtime_.openBoxes_; }
    ~OpenBox() {
        --runtime_.openBoxes_;
        runtime_.deliverHeld();
    }
    Q_DISABLE_COPY(OpenBox)

  private:
    Runtime& runtime_;
};

void Runtime::messageBox(const QString& text) {
    if (ended_) {
        return;
    }
    const OpenBox open(*this);
    services_.messageBox.show(text);
}

int Runtime::ask(const QString& text, const QStringList& choices, int enterChoice) {
    if (ended_) {
        return static_cast<int>(choices.size()) - 1;
    }
    int answer = 0;
    {
        const OpenBox open(*this);
        answer = services_.messageBox.ask(text, choices, enterChoice);
    }
    if (answer < 0 || answer >= choices.size()) {
        answer = static_cast<int>(choices.size()) - 1;
    }
    return answer;
}

void Runtime::end(int exitCode) {
    if (!ended_) {
        ended_ = true;  // what is held is never delivered
        exitCode_ = exitCode;
        services_.programEnd.end(exitCode);
    }
    if (depth_ > 0) {
        throw ProgramEnded{};
    }
}

void Runtime::fatal(const std::string& message) {
    if (ended_) {
        return;
    }
    // Nothing runs after a program fault, not even while its box is open: no tick, nothing held
    // or posted.
    ended_ = true;
    exitCode_ = 1;
    for (Timer* timer : timers_) {
        timer->setEnabled(false);
    }
    try {
        services_.messageBox.show(QString::fromStdString(message));
    } catch (...) {
    }
    services_.programEnd.end(1);
}

void Runtime::attach(Timer& timer) {
    timer.creationOrder_ = ++timersCreated_;
    timers_.push_back(&timer);
    services_.clock.attach(timer);
}

void Runtime::detach(Timer& timer) {
    dropHeldTick(timer);
    std::erase(timers_, &timer);
    services_.clock.detach(timer);
}

void Runtime::dropHeldTick(Timer& timer) {
    std::erase_if(held_, [&](const HeldEvent& e) { return e.timer == &timer; });
}

Timer::Timer(Runtime& runtime, int intervalMs, std::function<void()> onTick)
    : runtime_(runtime), interval_(intervalMs), onTick_(std::move(onTick)) {
    runtime_.attach(*this);
}

Timer::~Timer() {
    runtime_.detach(*this);
}

void Timer::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (enabled_) {
        runtime_.services_.clock.arm(*this);
    } else {
        runtime_.services_.clock.disarm(*this);
        runtime_.dropHeldTick(*this);
    }
}

void Timer::setInterval(int intervalMs) {
    if (intervalMs == interval_) {
        return;
    }
    interval_ = intervalMs;
    if (enabled_) {
        runtime_.services_.clock.arm(*this);
    }
}

bool reportFileError(Runtime& runtime, const QString& lead, const std::function<void()>& work) {
    try {
        work();
    } catch (const FileError& error) {
        runtime.messageBox(lead + QStringLiteral("\n\n") + QString::fromStdString(error.what()));
        return false;
    }
    return true;
}

}  // namespace board
