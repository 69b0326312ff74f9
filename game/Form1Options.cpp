// The config file: read and applied at start-up, written when the window is closed.
#include "board/Items.h"
#include "game/Config.h"
#include "game/Form1.h"
#include "game/Form3.h"
#include "game/rules/Tuning.h"

namespace game {

// A config that cannot be opened raises a FileError, which is not caught here and passes to the
// caller.
void Form1::readAndApplyConfig() {
    const QString path = dataPath(QStringLiteral("\\config.qxc"));
    board::ItemReader reader = board::ItemReader::open(path);
    const Config config = readConfig(reader, path);
    state.lastLevel = config.lastLevel;
    state.speed = config.speed;
    state.difficulty = config.difficulty;
    Form3& options = form3();
    options.setSpeedValue(config.barValue);
    // The state keeps the difficulty as read, even one that is no grade; the options window is
    // told only of a real grade and otherwise keeps its own choice.
    if (rules::isGrade(state.difficulty)) {
        options.chooseGrade(state.difficulty);
    }
}

void Form1::setStepIntervals(int playerMs, int monsterMs) {
    Timer2->setInterval(playerMs);
    Timer3->setInterval(monsterMs);
}

// The last level must stay the first item, since rereadLastLevel takes just the first number of
// this file.
void Form1::writeConfig() {
    board::ItemWriter writer;
    writer.number(static_cast<int>(state.lastLevel));
    writer.number(state.speed);
    writer.number(static_cast<int>(state.difficulty));
    board::writeWholeFile(dataPath(QStringLiteral("\\config.qxc")), writer.bytes());
}

}  // namespace game
