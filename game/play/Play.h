#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <memory>

#include "board/core/Board.h"
#include "board/core/MapFile.h"
#include "board/core/Paths.h"
#include "board/core/Runtime.h"
#include "game/play/Sound.h"
#include "game/rules/GameState.h"
#include "game/rules/PlayerStep.h"

namespace game {

// The pictures the top panel shows: the title, or the level's between two levels.
enum class TopPicture { title, level };
// Where the keys go: the menu panels, or the board.
enum class KeysTo { menu, board };
// The figures a monster step draws on a cell.
enum class Figure { monster, respawn, bonus, food };

// What the play tells the window that shows it. The window paints, places and shows what it is
// told, and decides nothing: everything here follows from the play's own state, which a
// second view (full screen, another scale) can be told again with Play::showAll.
class PlayView {
  public:
    virtual ~PlayView() = default;
    // The board's surface: cleared, one cell painted from the board with what lies on it, one
    // cell erased to the board's colour, a figure drawn over a cell.
    virtual void clearBoard() = 0;
    virtual void paintCell(const board::Board& board, int x, int y) = 0;
    virtual void eraseCell(int x, int y) = 0;
    virtual void drawFigure(Figure figure, int x, int y) = 0;
    // The player's sprite: the cell it stands on, and the way it faces.
    virtual void placeSprite(int x, int y) = 0;
    virtual void faceSprite(std::int16_t heading) = 0;
    // The menu panels' tops, in pixels of the window.
    virtual void placePanels(int top, int bottom) = 0;
    virtual void showTopPicture(TopPicture picture) = 0;
    // The food counter, the level label (empty: none) and the bonus mark.
    virtual void showFoodLeft(const QString& text) = 0;
    virtual void showLevel(const QString& text) = 0;
    virtual void showBonus(bool inForce) = 0;
    // The window's title, which a monster step sets when no cage takes a monster.
    virtual void showTitle(const QString& text) = 0;
    virtual void giveKeysTo(KeysTo where) = 0;
    // The map chooser: shown for a map selection, hidden when it ends, and its list read
    // again after a save.
    virtual void showChooser(bool shown) = 0;
    virtual void refreshChooser() = 0;
    // The options window's speed bar and the grade its marker shows.
    virtual void showOptions(int speedBar, int grade) = 0;
};

// The game's play: its state, its five timers and nine sound channels, and the order of every
// step: the level's start, the player step, the monster step, the bonus, the slide of the menu
// panels, the level's end, its loss and the game over, continue, save, the chosen map and the
// options. It runs on the runtime's clock, random source and message box, and tells its view
// what happened; it reads nothing back from a window.
class Play {
  public:
    Play(board::Runtime& runtime, SoundSystem& sound, PlayView& view, QString dataFolder);
    ~Play();
    Q_DISABLE_COPY(Play)

    // The state, and the timers by the names the game has always given them: the panels'
    // slide, the player's step, the monsters' step, the bonus, the start of a chosen map.
    GameState state;
    std::unique_ptr<board::Timer> Timer1, Timer2, Timer3, Timer4, Timer5;
    std::unique_ptr<SoundChannel> MMControl1, start, eat, win, gop, gameover, bonus1, save, load;

    // The folder the game started in followed by `rest` ("/1.qxm", "\\save.qxs",
    // "/graphix/wall.jpg"): the levels, the save, the config, the pictures, the cues and the
    // music are the game's own, whatever folder the chooser shows.
    QString dataPath(const QString& rest) const { return gameFolder_.file(rest); }
    const board::DataDirectory& installation() const { return gameFolder_; }
    // The save and the config: in the game's folder, or, for a map tried from the editor, in
    // a folder of its own, so that the player's own are left as they were.
    void keepPlayerFilesIn(const QString& folder) { playerFolder_.follow(folder); }
    QString playerPath(const QString& rest) const { return playerFolder_.file(rest); }
    // The folder the chooser shows: it decides only where a chosen map is read from, and a
    // chooser made again opens there.
    void showMapsFrom(const QString& folder) { mapFolder_.follow(folder); }
    const QString& mapFolder() const { return mapFolder_.path(); }

    // Start-up: the music, the cues, the config, the menu shown.
    void startUp();
    // The window's close: the config is written, and the program ends.
    void close();

    // The menu's buttons: start, continue, save, map selection, back to the menu.
    void startLevel();
    void continueSaved();
    void saveGame();
    void selectMap();
    // Esc on the board: the menu toggle, back to the menu from play or away from it.
    void backToMenu();
    // «меню»: back to the menu from play. Pressed while the panels already come in (after a
    // level's end, or as the second click of a double click) it changes nothing: turning them
    // back would set play going with the keys on the menu.
    void menuButton();
    // A key on the board: P pauses and goes on as Esc does.
    void keyDown(int keyCode);
    // The game's windows lost the keyboard to another program, a minimise or a locked screen:
    // play, or the slide that starts it, stops as on Esc, with nothing of the level lost. The
    // menu, a map selection and the options stay as they are.
    void focusLost();
    // Whether the menu has the keys: the panels are in, or coming in.
    bool inMenu() const { return state.panelDirection == -1.0f; }
    // Whether the panels stand still. The menu's buttons that start something (start,
    // continue, map selection, options) wait for it: pressed during a slide, the second click
    // of a double click among them, they would turn the slide round under what they started.
    bool panelsAtRest() const { return !Timer1->enabled(); }

    // The chooser: a map shown (read by the map-start timer), play on it, and choosing given
    // up by its close box.
    void showChosenMap(const QString& name);
    void playChosenMap();
    void mapSelectionClosed();
    // A map named on the command line: played from the menu as a chosen map is.
    void playMapFile(const QString& path);
    // A map the editor tries in the game: played the same way, but the chooser goes on showing
    // the game's own folder, not the private one the map came in.
    void tryMapFile(const QString& path);

    // The options window: a grade chosen, the speed bar moved, the window discarded by its
    // close box (the next one shows the designed bar and grade; the intervals stay).
    void chooseGrade(int grade);
    void moveSpeedBar(int value);
    void discardOptions();
    int speedBar() const { return speedBar_; }
    int grade() const { return grade_; }
    // The picture the top panel shows now: for pictures loaded again at another density.
    TopPicture topPicture() const { return shown_.topPicture; }
    // The way the sprite faces now, none before its first move: for the sprite drawn again at
    // another density.
    std::int16_t facing() const { return shown_.facing; }

    // A music track has played to its end.
    void MMControl1_Done();

    // Tells the view everything it shows: for a view made or remade after the play began.
    void showAll();
    // Tells the view the food counter's text: for a counter made after the play began.
    void showFoodLeftAgain();

    // The timers' ticks.
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    void Timer5_Timer();

  private:
    void cue(SoundChannel& channel);
    void openSoundChannels();
    void playTrack();
    void menuToggle();
    void stopPlay();
    void endMapSelection();
    void returnToMenu();

    // What the view is told, remembered so that it can be told again.
    void placePanels(int top, int bottom);
    void showTopPicture(TopPicture picture);
    void showLevel();
    void hideLevel();
    void showFoodLeft();
    void showBonus(bool inForce);
    void placeSprite();
    void faceHeading();

    // Level start.
    QString levelMapPath() const;
    bool readLevelMap(const QString& path, board::Board& into, board::MapCounts& counts);
    bool readSaveFile(std::int16_t& saved);
    bool showMapFile(const QString& path);
    void rereadLastLevel();
    void paintLevel();

    // Player step.
    bool endLevelIfCleared();
    void takeBonus();
    enum class CaughtBy { playerStep, monsterStep };
    void levelLost(CaughtBy cause);

    // Monster step.
    bool monsterStep(std::size_t m);
    void repaintLeftCell(rules::Spot cell);
    bool sendToCage(std::size_t m);

    // Options and config.
    void readAndApplyConfig();
    void setSpeedBar(int value);
    void setIntervals(int grade);
    void writeConfig();

    board::Runtime& runtime_;
    SoundSystem& sound_;
    PlayView& view_;
    const board::DataDirectory gameFolder_;
    board::DataDirectory playerFolder_;
    board::DataDirectory mapFolder_;
    QString chosenName_;

    // The options window's bar and the grade its marker stands on (1 to 3), as designed
    // until the config or the user sets them.
    int speedBar_;
    int grade_;

    // What the view shows.
    struct Shown {
        int panelTop = 0;
        int panelBottom = 0;
        TopPicture topPicture = TopPicture::title;
        QString level;
        QString foodLeft = QStringLiteral("0");
        bool bonus = false;
        std::int16_t facing = kNoHeading;
    } shown_;
    bool spritePlaced_ = false;  // the sprite stands where start-up put it until a level starts
};

}  // namespace game
