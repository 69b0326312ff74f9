#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "board/gui/Form.h"
#include "editor/work/Work.h"

namespace editor {

// What the spray window asks of the editor: spray the region, or clear the board inside the
// border.
class SprayHost {
  public:
    virtual void sprayBoard(const SprayRequest& request) = 0;
    virtual void clearBoardInside() = 0;

  protected:
    ~SprayHost() = default;
};

// The spray window: a region, a number of tacts and a code. Its buttons start the main
// window's one-shot timers that spray and clear; it keeps no state beyond its texts.
class spra : public board::Form {
  public:
    spra(board::Runtime& runtime, SprayHost& editor, QWidget* parent);

    QGroupBox* regionFrame;                     // the region
    QLineEdit* Text2;                           // x from
    QLineEdit* Text3;                           // y from
    QLineEdit* Text4;                           // x to
    QLineEdit* Text5;                           // y to
    QLabel *Label2, *Label3, *Label4, *Label5;  // the region's captions
    QGroupBox* tactFrame;                       // the number of tacts
    QLineEdit* Text6;                           // tacts
    QLabel* Label6;                             // its caption
    QGroupBox* codeFrame;                       // the code
    QLineEdit* Text1;                           // the code to spray
    QPushButton* Command1;                      // spray
    QPushButton* Command2;                      // clear the board inside the border

    SprayRequest sprayRequest() const;

  protected:
    void Command1_Click();
    void Command2_Click();

  private:
    SprayHost& editor_;
};

}  // namespace editor
