#include <gtest/gtest.h>
#include <cerrno>
#include <functional>
#include <new>
#include <system_error>
#include <utility>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <string>
#include <string_view>

#include "StandIns.h"
#include "board/core/Board.h"
#include "board/core/Clocks.h"
#include "board/core/Errors.h"
#include "board/core/Paths.h"
#include "board/core/Runtime.h"
#include "board/gui/Services.h"

namespace {

using board::Timer;
using testing_support::Harness;

struct TickLog {
    std::vector<std::pair<std::string, std::int64_t>> ticks;
    std::function<void()> recorder(const std::string& name, board::ManualClock& clock) {
        return [this, name, &clock] { ticks.push_back({name, clock.nowMs()}); };
    }
};

TEST(Timers, TickEveryIntervalFromTheEnabling) {
    Harness h;
    TickLog log;
    Timer timer(h.runtime, 100, log.recorder("t", h.clock));
    h.clock.advance(50);
    timer.setEnabled(true);
    h.clock.advance(320);
    EXPECT_EQ(log.ticks, (decltype(log.ticks){{"t", 150}, {"t", 250}, {"t", 350}}));
}

TEST(Timers, EnablingAnEnabledTimerDoesNotRestartItsCount) {
    Harness h;
    TickLog log;
    Timer timer(h.runtime, 100, log.recorder("t", h.clock));
    timer.setEnabled(true);
    h.clock.advance(60);
    timer.setEnabled(true);
    h.clock.advance(40);
    EXPECT_EQ(log.ticks, (decltype(log.ticks){{"t", 100}}));
}

TEST(Timers, DisablingDropsThePendingTickAndReEnablingCountsAfresh) {
    Harness h;
    TickLog log;
    Timer timer(h.runtime, 100, log.recorder("t", h.clock));
    timer.setEnabled(true);
    h.clock.advance(90);
    timer.setEnabled(false);
    timer.setEnabled(true);
    h.clock.advance(99);
    EXPECT_TRUE(log.ticks.empty());
    h.clock.advance(1);
    EXPECT_EQ(log.ticks, (decltype(log.ticks){{"t", 190}}));
}

TEST(Timers, ANewIntervalCountsFromItsSetting) {
    Harness h;
    TickLog log;
    Timer timer(h.runtime, 100, log.recorder("t", h.clock));
    timer.setEnabled(true);
    h.clock.advance(30);
    timer.setInterval(50);
    h.clock.advance(100);
    EXPECT_EQ(log.ticks, (decltype(log.ticks){{"t", 80}, {"t", 130}}));
}

TEST(Timers, TicksDueTogetherComeInOrderOfCreation) {
    Harness h;
    TickLog log;
    Timer first(h.runtime, 10, log.recorder("first", h.clock));
    Timer second(h.runtime, 5, log.recorder("second", h.clock));
    second.setEnabled(true);
    first.setEnabled(true);
    h.clock.advance(10);
    EXPECT_EQ(log.ticks, (decltype(log.ticks){{"second", 5}, {"first", 10}, {"second", 10}}));
}

TEST(Timers, ASelfDisablingTimerIsAOneShotAndAZeroIntervalNeverTicks) {
    Harness h;
    int ticks = 0;
    std::unique_ptr<Timer> oneShot;
    oneShot = std::make_unique<Timer>(h.runtime, 1, [&] {
        ++ticks;
        oneShot->setEnabled(false);
    });
    oneShot->setEnabled(true);
    int zeroTicks = 0;
    Timer zero(h.runtime, 0, [&] { ++zeroTicks; });
    zero.setEnabled(true);
    h.clock.advance(100);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(zeroTicks, 0);
    EXPECT_FALSE(h.clock.advanceToNextTick());
}

// A slow timer re-armed by every tick of a fast one and disabled in its own tick runs at most
// once per fast tick, one slow interval after the first fast tick that follows it.
TEST(Timers, ASelfStoppingTimerReArmedByAFasterOne) {
    Harness h;
    TickLog log;
    std::unique_ptr<Timer> slow;
    Timer fast(h.runtime, 70, [&] { slow->setEnabled(true); });
    slow = std::make_unique<Timer>(h.runtime, 150, [&] {
        log.ticks.push_back({"slow", h.clock.nowMs()});
        slow->setEnabled(false);
    });
    fast.setEnabled(true);
    h.clock.advance(700);
    EXPECT_EQ(log.ticks, (decltype(log.ticks){{"slow", 220}, {"slow", 430}, {"slow", 640}}));
}

TEST(Runtime, NoTickWhileAMessageBoxIsOpenAndHeldTicksComeAfter) {
    Harness h;
    TickLog log;
    Timer fast(h.runtime, 10, log.recorder("fast", h.clock));
    Timer other(h.runtime, 25, log.recorder("other", h.clock));
    std::vector<std::string> order;
    h.messages.whileOpen = [&] {
        h.clock.advance(100);  // the user reads the box for 100 ms
        order.push_back("box closed");
    };
    Timer boxer(h.runtime, 5, [&] {
        boxer.setEnabled(false);
        fast.setEnabled(true);
        other.setEnabled(true);
        h.runtime.messageBox(QStringLiteral("hello"));
        order.push_back("handler ends");
    });
    std::vector<int> observed;  // every tick, held or not, is told to the observer first
    h.runtime.setTickObserver([&](const Timer& timer) { observed.push_back(timer.interval()); });
    boxer.setEnabled(true);
    h.clock.advance(5);
    EXPECT_EQ(order, (std::vector<std::string>{"box closed", "handler ends"}));
    // One held tick per timer, in the order they fell due, delivered after the handler.
    EXPECT_EQ(log.ticks, (decltype(log.ticks){{"fast", 105}, {"other", 105}}));
    EXPECT_EQ(h.messages.texts, QStringList{QStringLiteral("hello")});
    h.clock.advance(10);
    EXPECT_EQ(log.ticks.back(), (std::pair<std::string, std::int64_t>{"fast", 115}));
    EXPECT_EQ(observed, (std::vector<int>{5, 10, 25, 10}));
}

TEST(Runtime, DisablingATimerDropsItsHeldTick) {
    Harness h;
    int ticks = 0;
    Timer timer(h.runtime, 10, [&] { ++ticks; });
    h.runtime.dispatch([&] {
        timer.setEnabled(true);
        h.clock.advance(50);
        timer.setEnabled(false);
    });
    EXPECT_EQ(ticks, 0);
    // Enabled again in the same handler, the timer counts afresh: the tick it held is gone.
    h.runtime.dispatch([&] {
        timer.setEnabled(true);
        h.clock.advance(50);
        timer.setEnabled(false);
        timer.setEnabled(true);
    });
    EXPECT_EQ(ticks, 0);
    h.clock.advance(10);
    EXPECT_EQ(ticks, 1);
}

TEST(Runtime, AFailingHandlerStopsEveryTimerShowsOneMessageAndEndsTheProgram) {
    Harness h;
    int ticks = 0;
    Timer a(h.runtime, 10, [&] { ++ticks; });
    Timer b(h.runtime, 20, [&] { ++ticks; });
    a.setEnabled(true);
    b.setEnabled(true);
    bool ranAfterFailure = false;
    h.runtime.dispatch([&] {
        throw board::FileError(QStringLiteral("/x/3.qxm"),
                               "Не удаётся открыть /x/3.qxm: такого файла нет");
        ranAfterFailure = true;
    });
    EXPECT_FALSE(ranAfterFailure);
    EXPECT_FALSE(a.enabled());
    EXPECT_FALSE(b.enabled());
    EXPECT_EQ(h.messages.texts,
              QStringList{QStringLiteral("Не удаётся открыть /x/3.qxm: такого файла нет")});
    EXPECT_EQ(h.programEnd.codes, std::vector<int>{1});
    EXPECT_TRUE(h.runtime.ended());
    // No other handler runs, and nothing more is shown.
    bool ran = false;
    a.setEnabled(true);
    h.clock.advance(100);
    h.runtime.dispatch([&] { ran = true; });
    h.runtime.post([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(h.messages.texts.size(), 1);
}

// An index off the board is a fault of the program, not of a file: a handler that meets one
// takes the fatal path with its own message, and no handler takes it for a broken file.
TEST(Runtime, ACellOffTheBoardIsAProgramFaultNotABrokenFile) {
    testing_support::Harness h;
    board::Board b;
    bool seenAsFile = false;
    h.runtime.dispatch([&] {
        try {
            b(21, 0) = board::wall;
        } catch (const board::FileError&) {
            seenAsFile = true;
        }
    });
    EXPECT_FALSE(seenAsFile);
    EXPECT_EQ(h.messages.texts,
              QStringList{QStringLiteral("Ошибка в программе: клетка (21, 0) лежит вне поля")});
    EXPECT_EQ(h.programEnd.codes, std::vector<int>{1});
}

// A box closed without a choice (its answer none of the choices) takes the last choice, the
// safe one; once the program has ended no box opens, and a question gets the last choice.
TEST(Runtime, AnAnswerThatIsNoChoiceIsTheLastAndAnEndedProgramAsksNothing) {
    Harness h;
    const QStringList choices = {QStringLiteral("Да"), QStringLiteral("Нет"),
                                 QStringLiteral("Отмена")};
    h.messages.answers = {-1, 3, 1};
    EXPECT_EQ(h.runtime.ask(QStringLiteral("?"), choices), 2);
    EXPECT_EQ(h.runtime.ask(QStringLiteral("?"), choices), 2);
    EXPECT_EQ(h.runtime.ask(QStringLiteral("?"), choices), 1);
    h.runtime.end();
    h.messages.answers = {0};
    EXPECT_EQ(h.runtime.ask(QStringLiteral("?"), choices), 2);
    h.runtime.messageBox(QStringLiteral("!"));
    EXPECT_EQ(h.messages.questions.size(), 3);
    EXPECT_TRUE(h.messages.texts.isEmpty());
    EXPECT_EQ(h.programEnd.codes, std::vector<int>{0});
    EXPECT_EQ(h.runtime.exitCode(), 0);
}

// Anything a handler throws takes the fatal path. Memory or threads running short is told in
// the user's words, never as the library's "std::bad_alloc"; another failure of the system
// gives its code.
TEST(Runtime, AnythingAHandlerThrowsTakesTheFatalPathInTheUsersWords) {
    const QString noMemory = QStringLiteral(
        "Не хватает памяти, чтобы продолжить: закройте другие программы и запустите эту снова.");
    const struct {
        const char* name;
        std::function<void()> fail;
        QString told;
    } cases[] = {
        {"an allocation", [] { throw std::bad_alloc(); }, noMemory},
        {"a thread that cannot start",
         [] {
             throw std::system_error(
                 std::make_error_code(std::errc::resource_unavailable_try_again));
         },
         noMemory},
        {"another failure of the system",
         [] { throw std::system_error(std::make_error_code(std::errc::io_error)); },
         QStringLiteral("Непредвиденная ошибка системы, код %1").arg(EIO)},
        {"a standard exception", [] { throw std::out_of_range("index 21"); },
         QStringLiteral("index 21")},
        {"something that is no exception", [] { throw 21; },
         QStringLiteral("Непредвиденная ошибка в программе")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.runtime.dispatch(c.fail);
        EXPECT_EQ(h.messages.texts, QStringList{c.told});
        EXPECT_EQ(h.programEnd.codes, std::vector<int>{1});
        // What main returns when the failure comes before the event loop runs.
        EXPECT_EQ(h.runtime.exitCode(), 1);
    }
}

TEST(Runtime, EndStopsTheHandlerAndEveryLaterOne) {
    Harness h;
    int after = 0;
    h.runtime.dispatch([&] {
        h.runtime.end();
        ++after;
    });
    h.runtime.dispatch([&] { ++after; });
    EXPECT_EQ(after, 0);
    EXPECT_EQ(h.programEnd.codes, std::vector<int>{0});
    EXPECT_TRUE(h.messages.texts.isEmpty());
}

// Outside a handler (as when the loop is about to start) the end only ends.
TEST(Runtime, EndOutsideAHandlerEndsWithoutUnwinding) {
    Harness h;
    EXPECT_NO_THROW(h.runtime.end(3));
    EXPECT_EQ(h.programEnd.codes, std::vector<int>{3});
    EXPECT_TRUE(h.runtime.ended());
}

TEST(Runtime, PostedEventsWaitForTheRunningHandler) {
    Harness h;
    std::vector<std::string> order;
    h.runtime.dispatch([&] {
        h.runtime.post([&] { order.push_back("posted"); });
        order.push_back("handler");
    });
    h.runtime.post([&] { order.push_back("at once"); });
    EXPECT_EQ(order, (std::vector<std::string>{"handler", "posted", "at once"}));

    // A box shown outside any handler holds what is posted meanwhile until it closes.
    order.clear();
    h.messages.whileOpen = [&] {
        h.runtime.post([&] { order.push_back("posted"); });
        order.push_back("box");
    };
    h.runtime.messageBox(QStringLiteral("x"));
    EXPECT_EQ(order, (std::vector<std::string>{"box", "posted"}));
}

// The real clock: Qt timers, never more often than once a display frame, and held while a
// handler runs a nested event loop as a modal box does.
TEST(RealClock, TicksNoMoreOftenThanOnceAFrameAndNeverInsideAHandler) {
    QElapsedTimer beforeTheClock;
    beforeTheClock.start();
    board::RealClock clock;
    testing_support::RecordingMessageBox messages;
    board::SeededRandom random(1);
    testing_support::RecordingEnd programEnd;
    board::Runtime runtime({clock, messages, random, programEnd});
    int ticks = 0;
    bool insideHandler = false;
    bool tickedInsideHandler = false;
    std::vector<qint64> tickTimes;
    QElapsedTimer elapsed;
    elapsed.start();
    Timer panel(runtime, 1, [&] {
        ++ticks;
        tickTimes.push_back(elapsed.elapsed());
        tickedInsideHandler |= insideHandler;
    });
    const qint64 enabledAt = elapsed.elapsed();
    panel.setEnabled(true);
    // However busy the machine, a 1 ms timer ticks no more often than once a display frame:
    // a late tick may be followed closely by the next, which keeps to the frame's beat, but
    // the n-th tick never comes before n frames have passed.
    while (tickTimes.size() < 6 && elapsed.elapsed() < 30000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    ASSERT_GE(tickTimes.size(), 6u);
    // The clock's time counts from its making: within the time measured around it.
    const qint64 sinceTheTicks = elapsed.elapsed();
    const qint64 clockTime = clock.nowMs();
    EXPECT_GE(clockTime, sinceTheTicks);
    EXPECT_LE(clockTime, beforeTheClock.elapsed());
    for (std::size_t i = 0; i < tickTimes.size(); ++i) {
        EXPECT_GE(tickTimes[i] - enabledAt, 16 * static_cast<qint64>(i + 1) - 1) << "tick " << i;
    }

    ticks = 0;
    runtime.dispatch([&] {
        insideHandler = true;
        QEventLoop modal;
        QTimer::singleShot(100, &modal, &QEventLoop::quit);
        modal.exec();
        insideHandler = false;
    });
    EXPECT_FALSE(tickedInsideHandler);
    EXPECT_EQ(ticks, 1);  // the one held tick, delivered as the handler ended

    // An interval of 0 stops the timer as disabling does.
    const auto ticksWhileWaiting = [&](int ms) {
        const int before = ticks;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return ticks - before;
    };
    panel.setInterval(0);
    EXPECT_EQ(ticksWhileWaiting(100), 0);
    panel.setInterval(1);
    EXPECT_GT(ticksWhileWaiting(200), 0);
    panel.setEnabled(false);
    EXPECT_EQ(ticksWhileWaiting(100), 0);

    // A disabled timer stops its Qt timer too: it does not wake the program every frame to
    // deliver a tick that nobody takes (a game in its menu would cost the processor for it).
    struct TimerEvents : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::Timer ? 1 : 0;
            return false;
        }
    } wakeUps;
    QCoreApplication::instance()->installEventFilter(&wakeUps);
    panel.setEnabled(true);
    ticksWhileWaiting(100);
    const int whileEnabled = std::exchange(wakeUps.count, 0);
    panel.setEnabled(false);
    ticksWhileWaiting(300);
    QCoreApplication::instance()->removeEventFilter(&wakeUps);
    EXPECT_GT(whileEnabled, 0);
    EXPECT_LT(wakeUps.count, 5) << "timer events in 300 ms after the timer was disabled";
}

// The manual clock steps from one due tick to the next, and says when none will come.
TEST(ManualClock, StepsFromTickToTick) {
    Harness h;
    std::vector<std::int64_t> at;
    Timer a(h.runtime, 30, [&] { at.push_back(h.clock.nowMs()); });
    Timer b(h.runtime, 50, [&] {
        at.push_back(h.clock.nowMs());
        b.setEnabled(false);
    });
    EXPECT_FALSE(h.clock.advanceToNextTick());
    a.setEnabled(true);
    b.setEnabled(true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(h.clock.advanceToNextTick());
    }
    EXPECT_EQ(at, (std::vector<std::int64_t>{30, 50, 60}));
    EXPECT_EQ(h.clock.ticksDelivered(), 3u);
    a.setEnabled(false);
    EXPECT_FALSE(h.clock.advanceToNextTick());
    EXPECT_EQ(h.clock.nowMs(), 60);
}

// The desktop's own box: the answer is the button pressed, and Esc or the close box take the
// last choice, the safe one.
TEST(QtMessageBox, AsksWithAButtonForEachChoice) {
    board::QtMessageBox box(QStringLiteral("gridsmith"));
    const QStringList choices = {"Сохранить", "Не сохранять", "Отмена"};
    const struct {
        const char* press;  // a button's text, "Esc" or "Enter"
        int enterChoice;
        int answer;
    } cases[] = {{"Сохранить", 0, 0}, {"Не сохранять", 0, 1}, {"Отмена", 0, 2}, {"Esc", 0, 2},
                 {"Esc", 1, 2},       {"Enter", 0, 0},        {"Enter", 1, 1},  {"Enter", 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.press) + " with Enter on " + std::to_string(c.enterChoice));
        QString title, text;
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            title = shown->windowTitle();
            text = shown->text();
            if (std::string_view(c.press) == "Esc" || std::string_view(c.press) == "Enter") {
                QTest::keyClick(shown, c.press[1] == 's' ? Qt::Key_Escape : Qt::Key_Return);
                return;
            }
            for (QAbstractButton* button : shown->buttons()) {
                if (button->text() == QString::fromUtf8(c.press)) {
                    button->click();
                }
            }
        });
        EXPECT_EQ(box.ask(QStringLiteral("Сохранить изменения?"), choices, c.enterChoice),
                  c.answer);
        EXPECT_EQ(title, QStringLiteral("gridsmith"));
        EXPECT_EQ(text, QStringLiteral("Сохранить изменения?"));
    }
}

TEST(Random, DrawsLieInTheUnitIntervalAndSeededStreamsRepeat) {
    board::SeededRandom a(7), b(7);
    std::set<int> quarters;
    for (int i = 0; i < 2000; ++i) {
        const float u = a.next();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        ASSERT_EQ(u, b.next());
        quarters.insert(static_cast<int>(u * 4) + 1);
    }
    EXPECT_EQ(quarters, (std::set<int>{1, 2, 3, 4}));
}

TEST(Random, ReseedsFromTheClockGiveDifferentDraws) {
    board::ClockRandom random;
    std::set<float> firstDraws;
    for (int i = 0; i < 20; ++i) {
        random.reseedFromClock();
        firstDraws.insert(random.next());
    }
    EXPECT_GT(firstDraws.size(), 15u);
    // Each run of the program starts from a seed of its own, not from a fixed one.
    board::ClockRandom other;
    std::vector<float> mine, its;
    for (int i = 0; i < 4; ++i) {
        mine.push_back(board::ClockRandom().next());
        its.push_back(other.next());
    }
    EXPECT_NE(mine, its);
    EXPECT_EQ(std::set<float>(mine.begin(), mine.end()).size(), 4u);
}

TEST(Paths, BothSeparatorsNameTheSameFile) {
    struct Case {
        const char* directory;
        const char* rest;
        const char* path;
    } cases[] = {
        {"/home/u/glutto", "\\save.qxs", "/home/u/glutto/save.qxs"},
        {"/home/u/glutto", "/graphix/wall.jpg", "/home/u/glutto/graphix/wall.jpg"},
        {"/home/u/glutto", "\\music\\3.mid", "/home/u/glutto/music/3.mid"},
        {"/", "/config.qxc", "/config.qxc"},
        {"/", "\\maps\\a b.qxm", "/maps/a b.qxm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board::dataPath(QString::fromUtf8(c.directory), QString::fromUtf8(c.rest)),
                  QString::fromUtf8(c.path))
            << c.rest;
    }
}

}  // namespace
