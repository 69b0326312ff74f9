#pragma once

#include <QLabel>
#include <QPushButton>

#include "board/gui/Controls.h"
#include "board/gui/Form.h"

namespace game {

// What the options window asks of the game: the bar's value and the grade to show, a grade
// chosen, the bar moved, and the window left by «назад» or by its close box, which discards
// it.
class OptionsHost {
  public:
    virtual int speedBar() const = 0;
    virtual int grade() const = 0;
    virtual void chooseGrade(int grade) = 0;
    virtual void moveSpeedBar(int value) = 0;
    virtual void leaveOptions() = 0;
    virtual void optionsDiscarded() = 0;

  protected:
    ~OptionsHost() = default;
};

// The options window: the speed bar sets the player's step interval and three grade buttons
// how much slower the monsters move. The marker stands on the chosen grade's row: 8, 48 or
// 88. The play keeps the bar's value and the grade; the window shows them.
class Form3 : public board::Form {
  public:
    static constexpr int kGradeTops[] = {8, 48, 88};

    Form3(board::Runtime& runtime, OptionsHost& game, QWidget* parent);

    board::PictureButton* Command2;    // grade 1
    board::PictureButton* Command3;    // grade 2
    board::PictureButton* Command4;    // grade 3
    board::PictureBox* marker;         // the arrow on the chosen grade's row
    board::DescendingScrollBar* sped;  // the speed: the player's step interval
    QLabel* Label1;                    // «скорость», the bar's caption
    QPushButton* Command1;             // «назад»: back to the game
    QLabel* Label3;                    // the version

    // Shows the bar's value and the grade's row; no handler runs.
    void showOptions(int speedBar, int grade);
    // A grade button's click.
    void chooseGrade(int grade);

  protected:
    // Shown, the window itself has the keys: no button has the focus until Tab gives it one,
    // so a stray key changes nothing.
    void showEvent(QShowEvent* event) override;
    // Esc is «назад».
    void keyPressEvent(QKeyEvent* event) override;

    // The handlers: the window's own controls call them.
    void Command2_Click() { chooseGrade(1); }
    void Command3_Click() { chooseGrade(2); }
    void Command4_Click() { chooseGrade(3); }
    void sped_Change();
    void Command1_Click();
    void Form_Unload() override;

  private:
    OptionsHost& game_;
};

}  // namespace game
