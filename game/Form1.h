#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <memory>

#include "board/CanvasBox.h"
#include "board/Controls.h"
#include "board/Form.h"
#include "board/MapFile.h"
#include "board/Numbers.h"
#include "board/Paths.h"
#include "board/Pictures.h"
#include "board/Runtime.h"
#include "board/ScaledScreen.h"
#include "game/Sound.h"
#include "game/rules/GameState.h"
#include "game/rules/PlayerStep.h"

namespace game {

class Form2;
class Form3;

// The game's pictures, kept for the life of the window: the panel images of the top panel
// (the title and the level's), loaded at start-up, and the player's sprite for each way it
// faces, drawn when first needed (none shows in the menu). The chooser's picture stores show
// them, however often it is made again.
struct GamePictures {
    QPixmap normal;  // "wall.jpg"
    QPixmap up;      // "level n.jpg"
    QPixmap facingUp, facingDown, facingLeft, facingRight;
    // The sprites, drawn the first time.
    const GamePictures& withSprites();
};

// The game's main window: the board, the player sprite, the food counter, the two sliding
// menu panels with their buttons, five timers and nine sound channels. It owns GameState.
class Form1 : public board::Form {
  public:
    // Client area: the 657-pixel width of the panels by the 500-pixel height of the board.
    static constexpr int kClientWidth = 657;
    static constexpr int kClientHeight = 500;

    Form1(board::Runtime& runtime, SoundSystem& sound);
    ~Form1() override;

  protected:
    // The state and the controls are the window's own: the other windows ask for what they
    // need through the methods below.
    GameState state;

    // Top panel and its start button.
    board::PictureBox* Picture1;
    board::PictureButton* Command1;
    QPushButton* Command7;
    QLineEdit* Text1;
    // Bottom panel and its buttons.
    board::PictureBox* Picture2;
    board::PictureButton* Command3;
    QLabel* number;
    board::PictureButton* Command5;
    board::PictureButton* Command6;
    board::PictureButton* Command4;
    board::PictureButton* Command2;
    // The board and the player sprite on it.
    board::CanvasBox* Picture3;
    board::PictureBox* Picture4;
    QLabel* Label2;
    QLabel* Label1;
    QWidget* Line2;  // right of the food counter
    QWidget* Line1;  // below it

    std::unique_ptr<SoundChannel> MMControl1, start, eat, win, gop, gameover, bonus1, save, load;
    std::unique_ptr<board::Timer> Timer1, Timer2, Timer3, Timer4, Timer5;

  public:
    // The file chooser, created hidden at its first use, with its picture stores. The options
    // window, created hidden at start-up: the config sets its speed bar.
    Form2& form2();
    Form3& form3();
    bool form3Exists() const;
    bool form2Exists() const;

    // The pictures the chooser's stores show, with the sprites drawn.
    const GamePictures& pictures() { return pictures_.withSprites(); }

    // The data directory followed by `rest` ("/graphix/wall.jpg", "\\save.qxs").
    QString dataPath(const QString& rest);

    // Start-up, before the window is first shown.
    void Form_Load();

    // What the other windows ask of the game. The chooser: show the chosen map (its start
    // timer reads it), play on it, or give up choosing (its close box).
    void showChosenMap();
    void playChosenMap();
    void mapSelectionClosed();
    // The chooser is gone: the next one starts again in the working directory.
    void chooserClosed();
    // The options window is left: the game shows again, full screen if it was.
    void returnFromOptions();
    // The options window: the player's and the monsters' step intervals.
    void setStepIntervals(int playerMs, int monsterMs);
    int playerStepMs() const { return Timer2->interval(); }

  protected:
    // In the menu Tab and Shift+Tab go round its buttons in reading order, from «старт»; in
    // play and in the slide away they do nothing, so the keys stay with the board.
    bool focusNextPrevChild(bool next) override;

    // The handlers: the window's own controls, timers and sound call them.
    // Level start.
    void Command1_Click();
    void Command3_Click();
    void Timer5_Timer();
    // Player step.
    void Timer2_Timer();
    // Monster step.
    void Timer3_Timer();
    // Keys and panels.
    void Picture3_KeyDown(int keyCode);
    void Timer1_Timer();
    void Command7_Click();
    void Command6_Click();
    void Command2_Click();
    void Timer4_Timer();
    // Saved game and map selection.
    void Command5_Click();
    void Command4_Click();
    // End of a music track.
    void MMControl1_Done();
    // F11: full screen and back.
    void fullScreenKey_Activated();
    void Form_Unload() override;
    // A double click on the strip, the window's own ground beside the board, is F11 too.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void buildControls();
    void buildPanels();
    void buildStrip();
    void connectHandlers();
    void openSoundChannels();
    // At the screens' scale, or at `scale` device pixels a pixel.
    void loadPictures(int scale = 0);

    void cue(SoundChannel& channel);
    void menuToggle();
    void endMapSelection();
    // The level label shows `level`, in a size that fits however many digits it has.
    void showLevel();
    void stopPlay();

    // Level start.
    // Reads a level map into `into`; one that cannot be read gets a message naming the file,
    // and nothing else changes.
    bool readLevelMap(const QString& path, board::Board& into, board::MapCounts& counts);
    bool readSaveFile(std::int16_t& saved);
    void backToMenu();
    void paintLevel();
    QString levelMapPath();
    void rereadLastLevel();

    // Player step.
    void placeSprite();
    void faceHeading();
    bool endLevelIfCleared();
    void takeBonus();
    // Who found the player on a monster's cell.
    enum class CaughtBy { playerStep, monsterStep };
    void levelLost(CaughtBy cause);

    // Monster step.
    bool monsterStep(std::size_t m);
    void repaintLeftCell(rules::Spot cell);
    bool sendToCage(std::size_t m);

    // Options and config.
    void readAndApplyConfig();
    void writeConfig();

    // A chooser, made at its first use and again after the user closed it, shows the pictures
    // start-up loaded, and the data directory follows its folder list.
    Form2* makeForm2();

    // Full screen: the scaled picture of the window, and where the window stood before.
    // F11 on `window`, for the window and for its full-screen picture.
    QShortcut* fullScreenKeyOn(QWidget* window);
    void enterFullScreen();
    void leaveFullScreen();
    QShortcut* fullScreenKey;
    std::unique_ptr<board::ScaledScreen> fullScreen_;
    QRect windowedGeometry_;

    SoundSystem& sound_;
    board::DataDirectory dataDirectory_;
    GamePictures pictures_;
    std::unique_ptr<board::FormSlot<Form2>> form2_;
    std::unique_ptr<board::FormSlot<Form3>> form3_;
};

using board::numberText;

}  // namespace game
