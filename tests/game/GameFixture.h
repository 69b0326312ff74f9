#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <initializer_list>
#include <memory>

#include "OpenWindows.h"
#include "StandIns.h"
#include "board/core/MapFile.h"
#include "game/Form1.h"
#include "game/Form2.h"
#include "game/Form3.h"

namespace game_testing {

// Records what the game asks of its sound channels, as "channel: command" lines, and which
// channel each file was given to.
class RecordingSound : public game::SoundSystem {
  public:
    std::unique_ptr<game::SoundChannel> makeChannel(const QString& name,
                                                    std::function<void()> trackEnded) override;
    QStringList log;
    // The channels that played, in order: the cues heard.
    QStringList played() const;
    std::function<void()> musicEnded;
};

// A playable data directory in a temporary folder: pictures, config and level maps. The
// game starts in it as its working directory.
class GameTest : public ::testing::Test {
  protected:
    GameTest();
    ~GameTest() override;

    // Pictures, a config of 3 levels at speed 70, grade 2, and three corridor levels.
    void writeDataDirectory();
    // Builds the window and runs its start-up.
    void startGame();
    void writeConfig(const std::string& bytes);
    // A level map drawn as 20 rows; the counts default to the numbers of cells.
    void writeLevel(const QString& name, std::initializer_list<const char*> rows,
                    const char* monsterCount = nullptr, const char* foodCount = nullptr);
    // Runs the panel timer until the slide stops; returns the number of ticks.
    int finishSlide();
    // Starts the current level with the start button and slides the panels away.
    void startLevel();
    // One player step (and whatever else falls due within it).
    void step();
    QString dataPath(const char* name) const { return folder.file(QString::fromUtf8(name)); }

    testing_support::TempFolder folder;
    QString previousDirectory = QDir::currentPath();
    testing_support::Harness h;
    RecordingSound sound;
    std::unique_ptr<testing_support::GameWindow> form;
    game::GameState& state() { return form->state; }
};

// A walled level: the player at (1, 1), food to its right, a wall below, and an open room
// beneath it.
extern const std::initializer_list<const char*> kWalledCorridor;

}  // namespace game_testing
