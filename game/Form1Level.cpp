// Starting a level: the start and continue buttons and the map-start timer all end in the same
// level start: the map is read, the monster arrays sized, the board painted and the player and
// the monsters placed on their start cells.
#include <QFileInfo>

#include "Config.h"
#include "Errors.h"
#include "Form1.h"
#include "Form2.h"
#include "Items.h"
#include "MapFile.h"
#include "Numbers.h"
#include "Painter.h"

namespace game {

QString Form1::levelMapPath() {
    return dataPath("/" + numberText(state.level) + ".qxm");
}

void Form1::Command1_Click() {
    if (Timer1->enabled()) {
        return;  // the panels are sliding
    }
    state.heading = kNoHeading;
    cue(*start);
    state.bonusActive = kFalse;
    Picture3->setFocus();
    Picture3->canvas().clear();
    menuToggle();
    loadMap(levelMapPath());
    paintLevelAndPlacePlayer();
    placeMonsters();
}

void Form1::Command3_Click() {
    state.heading = kNoHeading;
    cue(*load);
    state.bonusActive = kFalse;
    Picture3->setFocus();
    Picture3->canvas().clear();
    menuToggle();
    if (!continueFromSaveFile()) {
        return;
    }
    loadMap(levelMapPath());
    rereadLastLevel();
    number->setText(numberText(state.level));
    paintLevelAndPlacePlayer();
    placeMonsters();
}

// A new player's first click may be continue: a save file that is missing or holds no level
// with a map is no saved game, and the menu comes back with the level unchanged.
bool Form1::continueFromSaveFile() {
    const QString savePath = dataPath(QStringLiteral("\\save.qxs"));
    std::int16_t saved = 0;
    try {
        board::ItemReader reader = board::ItemReader::open(savePath);
        saved = readSavedLevel(reader);
        const QString map = dataPath("/" + numberText(saved) + ".qxm");
        if (!QFileInfo(map).isFile()) {
            throw board::RuntimeError("level " + std::to_string(saved) + " has no map " +
                                      board::displayPath(map));
        }
    } catch (const board::RuntimeError& error) {
        runtime_.messageBox(QStringLiteral("Нет сохранённой игры, которую можно продолжить.\n\n") +
                            QString::fromStdString(error.what()));
        state.panelDirection = -1.0f;
        Timer1->setEnabled(true);
        stopPlay();
        return false;
    }
    state.level = saved;
    return true;
}

void Form1::rereadLastLevel() {
    state.lastLevel = board::ItemReader::open(dataPath(QStringLiteral("\\config.qxc"))).nextInt16();
}

// The chosen map is read whole before anything changes: a name that cannot be read as a map
// gets a message naming the file and what is wrong, and the user picks again.
void Form1::Timer5_Timer() {
    Timer5->setEnabled(false);
    board::Board chosen = state.board;
    for (int x = 0; x < board::Board::Playfield; ++x) {
        for (int y = 0; y < board::Board::Playfield; ++y) {
            chosen(x, y) = board::non;
        }
    }
    const QString path = dataPath("\\" + form2().chosenName());
    board::MapCounts counts;
    try {
        counts = board::readMap(path, chosen);
        board::toInt16(counts.monsterCount, "the monster count");
    } catch (const board::RuntimeError& error) {
        runtime_.messageBox(QStringLiteral("Эту карту нельзя открыть.\n\n") +
                            QString::fromStdString(error.what()));
        return;
    }
    state.board = chosen;
    applyMapCounts(counts);
    rereadLastLevel();
    paintLevelAndPlacePlayer();
    placeMonsters();
}

void Form1::loadMap(const QString& path) {
    applyMapCounts(board::readMap(path, state.board));
}

void Form1::applyMapCounts(const board::MapCounts& counts) {
    state.monsterCount = counts.monsterCount;
    state.foodLeft = counts.foodLeft;
    const int last = board::toInt16(state.monsterCount, "the monster count");
    // Index 0 .. last, keeping the positions held at the indices that remain.
    const std::size_t size = last < 0 ? 0 : static_cast<std::size_t>(last) + 1;
    state.monsterX.resize(size, 0.0f);
    state.monsterY.resize(size, 0.0f);
}

void Form1::paintLevelAndPlacePlayer() {
    for (int x = 0; x < board::Board::Size; ++x) {
        for (int y = 0; y < board::Board::Size; ++y) {
            if (state.board(x, y) == board::start) {
                state.playerX = static_cast<std::int16_t>(x);
                state.playerY = static_cast<std::int16_t>(y);
                placeSprite();
            } else {
                board::paintCell(Picture3->canvas(), state.board, x, y, board::PaintMode::overlay);
            }
        }
    }
}

// Monsters are numbered in scan order. A map with more monster cells than its count has no
// place for the extra ones: they are left out of play.
void Form1::placeMonsters() {
    std::size_t m = 0;
    for (int x = 0; x < board::Board::Playfield; ++x) {
        for (int y = 0; y < board::Board::Playfield; ++y) {
            const std::int16_t code = state.board(x, y);
            if (code == board::start) {
                state.playerX = static_cast<std::int16_t>(x);
                state.playerY = static_cast<std::int16_t>(y);
            } else if (code == board::monster && m + 1 < state.monsterX.size()) {
                ++m;
                state.monsterX[m] = static_cast<float>(x);
                state.monsterY[m] = static_cast<float>(y);
            }
        }
    }
}

}  // namespace game
