// Starting a level: the start and continue buttons and the map-start timer all end in the same
// level start: the map is read, the rules place the player and the monsters on their start
// cells, and the board is painted.
#include <QFileInfo>

#include "board/Errors.h"
#include "board/Items.h"
#include "board/MapFile.h"
#include "board/Numbers.h"
#include "board/Painter.h"
#include "game/Config.h"
#include "game/Form1.h"
#include "game/Form2.h"
#include "game/rules/LevelStart.h"

namespace game {

QString Form1::levelMapPath() {
    return dataPath("/" + numberText(state.level) + ".qxm");
}

void Form1::Command1_Click() {
    if (Timer1->enabled()) {
        return;  // the panels are sliding
    }
    cue(*start);
    rules::prepareStart(state);
    // A level map that cannot be read gets its message and the menu stays: the level, the
    // board and the panels are as they were.
    board::Board next = state.board;
    board::MapCounts counts;
    if (!readLevelMap(levelMapPath(), next, counts)) {
        return;
    }
    Picture3->setFocus();
    Picture3->canvas().clear();
    menuToggle();
    state.board = next;
    rules::startLevel(state, counts);
    paintLevel();
}

void Form1::Command3_Click() {
    cue(*load);
    rules::prepareStart(state);
    Picture3->setFocus();
    Picture3->canvas().clear();
    menuToggle();
    std::int16_t saved = 0;
    if (!readSaveFile(saved)) {
        return;
    }
    board::Board next = state.board;
    board::MapCounts counts;
    if (!readLevelMap(dataPath("/" + numberText(saved) + ".qxm"), next, counts)) {
        backToMenu();
        return;
    }
    state.level = saved;
    state.board = next;
    rules::startLevel(state, counts);
    rereadLastLevel();
    showLevel();
    paintLevel();
}

// Continue may be undone by what it reads: the slide its click started turns back, so the
// panels slide in, and play stays stopped.
void Form1::backToMenu() {
    state.panelDirection = -1.0f;
    stopPlay();
    Picture1->setFocus();
}

// A new player's first click may be continue: a save file that is missing or holds no level
// is no saved game, and the menu comes back with the level unchanged.
bool Form1::readSaveFile(std::int16_t& saved) {
    const QString savePath = dataPath(QStringLiteral("\\save.qxs"));
    try {
        board::ItemReader reader = board::ItemReader::open(savePath);
        saved = readSavedLevel(reader);
    } catch (const board::FileError& error) {
        runtime_.messageBox(QStringLiteral("Нет сохранённой игры, которую можно продолжить.\n\n") +
                            QString::fromStdString(error.what()));
        backToMenu();
        return false;
    }
    return true;
}

bool Form1::readLevelMap(const QString& path, board::Board& into, board::MapCounts& counts) {
    try {
        counts = readPlayableMap(path, into);
    } catch (const board::FileError& error) {
        runtime_.messageBox(QStringLiteral("Этот уровень нельзя начать.\n\n") +
                            QString::fromStdString(error.what()));
        return false;
    }
    return true;
}

// The last level is the installation's: in a folder of the player's own maps there may be no
// config, and then the last level stays as it was.
void Form1::rereadLastLevel() {
    try {
        state.lastLevel =
            board::ItemReader::open(dataPath(QStringLiteral("\\config.qxc"))).nextInt16();
    } catch (const board::FileError&) {
    }
}

// The chosen map is read whole before anything changes: a name that cannot be read as a map
// gets a message naming the file and what is wrong, the board and its picture stay as they
// were, and the user picks again.
void Form1::Timer5_Timer() {
    Timer5->setEnabled(false);
    // The map fills the whole playfield; the cells beyond it are kept.
    board::Board chosen = state.board;
    const QString path = dataPath("\\" + form2().chosenName());
    board::MapCounts counts;
    try {
        counts = readPlayableMap(path, chosen);
    } catch (const board::FileError& error) {
        runtime_.messageBox(QStringLiteral("Эту карту нельзя открыть.\n\n") +
                            QString::fromStdString(error.what()));
        return;
    }
    Picture3->canvas().clear();
    state.board = chosen;
    rules::startLevel(state, counts);
    rereadLastLevel();
    paintLevel();
}

// Every cell but the start, where the player's sprite stands.
void Form1::paintLevel() {
    for (int x = 0; x < board::Board::Size; ++x) {
        for (int y = 0; y < board::Board::Size; ++y) {
            if (state.board(x, y) != board::start) {
                board::paintCell(Picture3->canvas(), state.board, x, y, board::PaintMode::overlay);
            }
        }
    }
    placeSprite();
}

}  // namespace game
