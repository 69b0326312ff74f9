#pragma once

#include "board/FileChooser.h"

namespace editor {

class Form1;

// The editor's file chooser: its buttons start the main window's save and load timers.
class Form2 : public board::FileChooser {
  public:
    Form2(board::Runtime& runtime, Form1& editor);

  protected:
    void Command1_Click() override;
    void Command2_Click() override;

  private:
    Form1& editor_;
};

}  // namespace editor
