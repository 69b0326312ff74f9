#pragma once

#include "board/gui/Controls.h"
#include "board/gui/FileChooser.h"

#include "game/Art.h"

namespace game {

// What the game's chooser asks of the game: the pictures its stores show, a map to show (read
// at once by the game's map-start timer), play on the map shown, and the chooser closed by its
// close box, which ends a map selection and sends the data directory back to the working
// directory.
class ChooserHost {
  public:
    virtual const GamePictures& pictures() = 0;
    virtual void showChosenMap(const QString& name) = 0;
    virtual void playChosenMap() = 0;
    virtual void chooserClosed() = 0;

  protected:
    ~ChooserHost() = default;
};

// The game's file chooser: picks a map to show and play, and keeps the game's picture stores
// (the panel images and the four sprite images) in picture boxes outside its visible area.
class Form2 : public board::FileChooser {
  public:
    static constexpr const char* kInitialName = "____________________";

    Form2(board::Runtime& runtime, ChooserHost& game, QWidget* parent);

    // Player sprite images: facing up, down, left, right.
    board::PictureBox* Picture1;
    board::PictureBox* Picture2;
    board::PictureBox* Picture3;
    board::PictureBox* Picture4;
    // Panel images: the title panel and the next-level panel.
    board::PictureBox* normal;
    board::PictureBox* up;

  protected:
    // A click in the file list copies the name clicked into the name box.
    void File1_Click();
    void Command1_Click() override;
    void Command2_Click() override;
    void Form_Unload() override;

  private:
    void buildLayout();
    ChooserHost& game_;
};

}  // namespace game
