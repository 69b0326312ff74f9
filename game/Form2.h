#pragma once

#include "board/Controls.h"
#include "board/FileChooser.h"

namespace game {

class Form1;

// The game's file chooser: picks a map to show and play, and keeps the game's picture stores
// (the panel images and the four sprite images) in picture boxes outside its visible area.
class Form2 : public board::FileChooser {
  public:
    static constexpr const char* kInitialName = "____________________";

    Form2(board::Runtime& runtime, Form1& game);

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
    Form1& game_;
};

}  // namespace game
