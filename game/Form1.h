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
#include "game/play/Play.h"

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

// The game's main window: the board, the player sprite, the food counter and the two sliding
// menu panels with their buttons. It shows the play, which owns the game's state, timers and
// sound, and it forwards its controls' events to it.
class Form1 : public board::Form, private PlayView {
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
    QLineEdit* Text1;                // the food counter, on the strip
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
    // The file chooser, created hidden at its first use, with its picture stores. The options
    // window, created hidden at start-up: the config sets its speed bar.
    Form2& form2();
    Form3& form3();
    bool form3Exists() const;
    bool form2Exists() const;

    // The pictures the chooser's stores show, with the sprites drawn.
    const GamePictures& pictures() { return pictures_.withSprites(); }

    // Start-up, before the window is first shown.
    void Form_Load();

    // What the other windows ask of the game. The chooser: show the chosen map (its start
    // timer reads it), play on it, or give up choosing (its close box).
    void showChosenMap();
    void playChosenMap();
    void mapSelectionClosed();
    // The chooser is gone: the next one starts again in the working directory.
    void chooserClosed();
    // The options window: a grade chosen, the bar moved; left by «назад» or by its close box,
    // which discards it. The game shows again, full screen if it was.
    void chooseGrade(int grade);
    void moveSpeedBar(int value);
    void returnFromOptions();
    void optionsDiscarded();
    int speedBar() const { return play_->speedBar(); }
    int grade() const { return play_->grade(); }

  protected:
    // In the menu Tab and Shift+Tab go round its buttons in reading order, from «старт»; in
    // play and in the slide away they do nothing, so the keys stay with the board.
    bool focusNextPrevChild(bool next) override;

    // The handlers: the window's own controls call them.
    void Command1_Click();
    void Command3_Click();
    void Picture3_KeyDown(int keyCode);
    void Command7_Click();
    void Command6_Click();
    void Command2_Click();
    void Command5_Click();
    void Command4_Click();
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
    // At the screens' scale, or at `scale` device pixels a pixel.
    void loadPictures(int scale = 0);

    // What the play tells its view.
    void clearBoard() override;
    void paintCell(board::Board& board, int x, int y) override;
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

    // Full screen: the scaled picture of the window, and where the window stood before.
    // F11 on `window`, for the window and for its full-screen picture.
    QShortcut* fullScreenKeyOn(QWidget* window);
    void enterFullScreen();
    void leaveFullScreen();
    QShortcut* fullScreenKey;
    std::unique_ptr<board::ScaledScreen> fullScreen_;
    QRect windowedGeometry_;

    GamePictures pictures_;
    TopPicture topPicture_ = TopPicture::title;
    std::unique_ptr<board::FormSlot<Form2>> form2_;
    std::unique_ptr<board::FormSlot<Form3>> form3_;
    std::unique_ptr<Play> play_;
};

using board::numberText;

}  // namespace game
