#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <memory>

#include "board/core/Numbers.h"
#include "board/core/Paths.h"
#include "board/core/Runtime.h"
#include "board/gui/CanvasBox.h"
#include "board/gui/Controls.h"
#include "board/gui/Form.h"
#include "board/gui/Pictures.h"
#include "board/gui/ScaledView.h"
#include "game/Art.h"
#include "game/Form2.h"
#include "game/Form3.h"
#include "game/Gamepads.h"
#include "game/play/Play.h"

namespace game {

// The game's main window: the board, the player sprite, the food counter and the two sliding
// menu panels with their buttons. It shows the play, which owns the game's state, timers and
// sound, and it forwards its controls' events to it.
class Form1 : public board::Form, private PlayView, private ChooserHost, private OptionsHost {
  public:
    // Client area: the 657-pixel width of the panels by the 500-pixel height of the board.
    static constexpr int kClientWidth = 657;
    static constexpr int kClientHeight = 500;

    Form1(board::Runtime& runtime, SoundSystem& sound);
    ~Form1() override;

    Play& play() { return *play_; }

  protected:
    // Top panel and its start button.
    board::PictureBox* Picture1;     // the top panel: the title, or the level's picture
    board::PictureButton* Command1;  // «старт»
    QPushButton* Command7;           // «меню», on the strip: back to the menu
    QLineEdit* Text1 = nullptr;      // the food counter, on the strip, once the window has shown
    // Bottom panel and its buttons.
    board::PictureBox* Picture2;     // the bottom panel
    board::PictureButton* Command3;  // continue the saved game
    QLabel* number;                  // the level label
    board::PictureButton* Command5;  // save the level reached
    board::PictureButton* Command6;  // exit
    board::PictureButton* Command4;  // «выбор карты»: play a map of one's own
    board::PictureButton* Command2;  // options
    // The board and the player sprite on it.
    board::CanvasBox* Picture3;   // the board
    board::PictureBox* Picture4;  // the player's sprite
    QLabel* Label2;               // «жрачка», the counter's caption
    QLabel* Label1;               // «Б», the bonus mark: on the strip while the bonus lasts
    QWidget* Line2;               // right of the food counter
    QWidget* Line1;               // below it

  public:
    // The file chooser, created hidden at its first use, with its picture stores, and the
    // options window, created when first opened.
    Form2& form2();
    Form3& form3();
    bool form3Exists() const;
    bool form2Exists() const;

    // Start-up, before the window is first shown.
    void Form_Load();
    // Start-up, once the window's first frame is on the screen: the strip's captions get their
    // fonts, sized to fit, and the food counter is made.
    void Form_Shown();

    // A map named on the command line, played as one chosen in the chooser.
    void playMapFile(const QString& path) { play_->playMapFile(path); }
    void tryMapFile(const QString& path) { play_->tryMapFile(path); }
    void keepPlayerFilesIn(const QString& folder) { play_->keepPlayerFilesIn(folder); }

    // The options window is left: the game shows again, full screen if it was.
    void returnFromOptions();

    // The game controllers, followed once the sound system has started: both use SDL, whose
    // start-up is not made for two threads at once.
    void startGamepads();
    const Gamepads& gamepads() const { return *gamepads_; }

  protected:
    // In the menu Tab and Shift+Tab go round its buttons in reading order, from «старт»; in
    // play and in the slide away they do nothing, so the keys stay with the board.
    bool focusNextPrevChild(bool next) override;

    // The handlers: the window's own controls call them.
    void Command1_Click();
    void Command3_Click();
    void Picture3_KeyDown(int keyCode);
    // Another program took the keyboard from every window of the game.
    void App_Deactivate();
    // The focus stayed away a moment: a window of the game's own closing and another opening
    // leaves none active in between.
    void deactivateTimer_Timer();
    void Command7_Click();
    void Command6_Click();
    void Command2_Click();
    void Command5_Click();
    void Command4_Click();
    // F11: full screen and back.
    void fullScreenKey_Activated();
    // A game controller: the d-pad and the left stick steer as the arrows do (the d-pad moves
    // the ring as Tab and Shift+Tab do in the game's windows off the board), the south button
    // is Return, the east button and Start are Esc. A controller pulled out pauses play.
    void Gamepad_Input(PadInput input);
    void Gamepad_Unplugged();
    void Form_Unload() override;
    // A double click on the strip, the window's own ground beside the board, is F11 too.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    void sizeChanged() override { placeStage(); }

  private:
    void buildControls();
    void buildPanels();
    void buildStrip();
    void buildFoodCounter();
    void connectHandlers();
    // At the screens' scale, or at `scale` device pixels a pixel.
    // Reads the pictures again, for `scale` device pixels a pixel, or at the screens' density.
    void loadPictures(int scale = 0);
    static QStringList picturePaths(const board::DataDirectory& installation);
    void showPictures(const std::vector<QPixmap>& pictures);

    // What the chooser asks: the pictures its stores show, with the sprites drawn; a map to
    // show and to play; the chooser closed.
    const GamePictures& pictures() override { return pictures_.withSprites(); }
    void showChosenMap(const QString& name) override;
    void playChosenMap() override;
    void chooserClosed() override;

    // What the options window asks.
    int speedBar() const override { return play_->speedBar(); }
    int grade() const override { return play_->grade(); }
    void chooseGrade(int grade) override;
    void moveSpeedBar(int value) override;
    void leaveOptions() override { returnFromOptions(); }
    void optionsDiscarded() override;

    // What the play tells its view.
    void clearBoard() override;
    void paintCell(const board::Board& board, int x, int y) override;
    void eraseCell(int x, int y) override;
    void drawFigure(Figure figure, int x, int y) override;
    void placeSprite(int x, int y) override;
    void faceSprite(std::int16_t heading) override;
    void placePanels(int top, int bottom) override;
    void showTopPicture(TopPicture picture) override;
    void showFoodLeft(const QString& text) override;
    void showLevel(const QString& text) override;
    void showBonus(bool inForce) override;
    void showTitle(const QString& text) override;
    void giveKeysTo(KeysTo where) override;
    void showChooser(bool shown) override;
    void refreshChooser() override;
    void showOptions(int speedBar, int grade) override;

    // A chooser, made at its first use and again after the user closed it, shows the pictures
    // start-up loaded, and the data directory follows its folder list.
    Form2* makeForm2();

    // Full screen: the window full screen, its stage scaled to fill it.
    void enterFullScreen();
    void leaveFullScreen();
    // Whether the window shows its stage as it is: at the designed size (or a logical pixel
    // off it) and not full screen. Otherwise the scaled view shows it, and the other windows
    // open centred over the game.
    bool showsStageAsDesigned() const {
        return !isFullScreen() && board::aboutTheSize(size(), stage_->size());
    }
    void placeStage();
    void showSpriteAgain();
    QShortcut* fullScreenKey;
    board::ScaledView* scaled_ = nullptr;
    int pictureDensity_ = 0;  // the density the pictures were read for; 0: the screen's

    QWidget* stage_;
    GamePictures pictures_;
    std::unique_ptr<board::PictureReads> firstPictures_;  // read while the window is made
    std::unique_ptr<board::FormSlot<Form2>> form2_;
    std::unique_ptr<board::FormSlot<Form3>> form3_;
    std::unique_ptr<Play> play_;
    std::unique_ptr<board::Timer> deactivateTimer;
    std::unique_ptr<Gamepads> gamepads_;
};

using board::numberText;

}  // namespace game
