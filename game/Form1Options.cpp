// The config file: read and applied at start-up, written when the window is closed.
#include "Errors.h"
#include "Form1.h"
#include "Form3.h"
#include "Items.h"
#include "Numbers.h"

namespace game {

namespace {
constexpr int kSlowest = 1000;
constexpr int kFastest = 1;
}  // namespace

void Form1::readAndApplyConfig() {
    const QString path = dataPath(QStringLiteral("\\config.qxc"));
    board::ItemReader reader = board::ItemReader::open(path);
    state.lastLevel = reader.nextInt16();
    state.speed = reader.nextSingle();
    state.difficulty = reader.nextInt16();
    const auto barValue = board::fitInt16(state.speed);
    if (!barValue || *barValue < kFastest || *barValue > kSlowest) {
        throw board::RuntimeError(board::displayPath(path) + ": the speed " +
                                  board::shortestText(state.speed) + " is outside " +
                                  std::to_string(kFastest) + " to " + std::to_string(kSlowest));
    }
    Form3& options = form3();
    options.setSpeedValue(*barValue);
    if (state.difficulty >= 1 && state.difficulty <= 3) {
        options.chooseGrade(state.difficulty);
    }
}

void Form1::writeConfig() {
    board::ItemWriter writer;
    writer.number(static_cast<int>(state.lastLevel));
    writer.number(state.speed);
    writer.number(static_cast<int>(state.difficulty));
    board::writeWholeFile(dataPath(QStringLiteral("\\config.qxc")), writer.bytes());
}

}  // namespace game
