#pragma once

#include <QImage>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <deque>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "CoreSupport.h"
#include "board/core/Board.h"
#include "board/core/Clocks.h"
#include "board/core/Runtime.h"
#include "board/gui/FileChooser.h"
#include "board/gui/Services.h"

namespace testing_support {

class RecordingEnd : public board::ProgramEnd {
  public:
    void end(int exitCode) override { codes.push_back(exitCode); }
    std::vector<int> codes;
};

// A repeatable stream; a test may script the next draws, which come first.
class TestRandom : public board::RandomSource {
  public:
    explicit TestRandom(std::uint32_t seed) : seeded_(seed) {}
    float next() override {
        if (!script_.empty()) {
            const float value = script_.front();
            script_.erase(script_.begin());
            return value;
        }
        return seeded_.next();
    }
    void reseedFromClock() override { ++reseeds; }
    void script(std::vector<float> draws) { script_ = std::move(draws); }
    std::size_t scriptLeft() const { return script_.size(); }
    int reseeds = 0;

  private:
    board::SeededRandom seeded_;
    std::vector<float> script_;
};

// The services a window gets in a test: virtual time, recorded messages and program end.
struct Harness {
    explicit Harness(std::uint32_t seed = 1) : random(seed) {}
    board::ManualClock clock;
    RecordingMessageBox messages;
    TestRandom random;
    RecordingEnd programEnd;
    board::Runtime runtime{{clock, messages, random, programEnd}};
};

// Compares a picture pixel for pixel with the checked picture tests/fixtures/<name>.png and
// reports the first pixel that differs. With GLUTTO_WRITE_FIXTURES set it writes the picture
// there instead, after a deliberate change: the new one is to be checked by eye.
void expectMatchesFixture(const QImage& picture, const QString& name);

// A control and the rectangle its window places it at.
struct Placement {
    const char* name;
    QWidget* control;
    QRect rect;
};
// Checks every control's geometry, naming each one out of place.
void expectPlacements(std::initializer_list<Placement> placements);

// The file chooser as shown, with its three lists blanked out: they show the folders of the
// machine the test runs on.
QImage chooserWithoutLists(board::FileChooser& chooser);

}  // namespace testing_support
