#pragma once

#include <cstdint>
#include <random>

#include "board/Clocks.h"
#include "board/Runtime.h"

namespace board {

// The toolkit's modal message box, titled with the program's name.
class QtMessageBox : public MessageBoxService {
  public:
    explicit QtMessageBox(QString title) : title_(std::move(title)) {}
    void show(const QString& text) override;
    int ask(const QString& text, const QStringList& choices, int enterChoice) override;

  private:
    QString title_;
};

// Leaves the event loop with the exit code; the runtime lets no handler run after it.
class QuitProgram : public ProgramEnd {
  public:
    void end(int exitCode) override;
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
    void reseedFromClock() override { ++reseeds_; }
    int reseeds() const { return reseeds_; }

  private:
    std::mt19937 engine_;
    int reseeds_ = 0;
};

// The services a program runs on at a desktop, and its runtime.
struct DesktopServices {
    explicit DesktopServices(const QString& programName);
    RealClock clock;
    QtMessageBox messageBox;
    ClockRandom random;
    QuitProgram programEnd;
    Runtime runtime{{clock, messageBox, random, programEnd}};
};

// A draw in [0, 1) from 24 random bits, so 1.0 can never come out of float rounding.
float unitFloat(std::mt19937& engine);

}  // namespace board
