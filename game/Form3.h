#pragma once

#include <QLabel>
#include <QPushButton>

#include "board/Controls.h"
#include "board/Form.h"

namespace game {

class Form1;

// The options window: the speed bar sets the player's step interval and three grade buttons
// how much slower the monsters move. The marker's top tells the grade: 8, 48 or 88.
class Form3 : public board::Form {
  public:
    static constexpr int kGradeTops[] = {8, 48, 88};

    Form3(board::Runtime& runtime, Form1& game);

    board::PictureButton* Command2;
    board::PictureButton* Command3;
    board::PictureButton* Command4;
    board::PictureBox* marker;
    board::DescendingScrollBar* sped;
    QLabel* Label1;
    QPushButton* Command1;
    QLabel* Label3;

    // Sets the bar as the program does: its Change handler runs when the shown value changes.
    void setSpeedValue(int value);
    // Moves the marker to the grade's row and sets both intervals from the bar.
    void chooseGrade(int grade);

  protected:
    // Shown, the window itself has the keys: no button has the focus until Tab gives it one,
    // so a stray key changes nothing.
    void showEvent(QShowEvent* event) override;

    // The handlers: the window's own controls call them.
    void Command2_Click() { chooseGrade(1); }
    void Command3_Click() { chooseGrade(2); }
    void Command4_Click() { chooseGrade(3); }
    void sped_Change();
    void Command1_Click();
    void Form_Unload() override;

  private:
    void setIntervals(int grade);
    Form1& game_;
};

}  // namespace game
