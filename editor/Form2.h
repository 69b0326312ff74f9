#pragma once

#include <QLabel>
#include <memory>

#include "board/core/Runtime.h"
#include "board/gui/FileChooser.h"

namespace editor {

// What the editor's chooser asks of the editor: save the board under the chosen name, or load
// the map of that name.
class ChooserHost {
  public:
    virtual void saveChosenMap(const QString& name) = 0;
    virtual void loadChosenMap(const QString& name) = 0;
    // The chooser's close box, or Esc in it.
    virtual void chooserClosed() = 0;

  protected:
    ~ChooserHost() = default;
};

// The editor's file chooser: its buttons start the main window's save and load timers.
class Form2 : public board::FileChooser {
  public:
    Form2(board::Runtime& runtime, ChooserHost& editor, QWidget* parent);

    QLabel* Label1;                        // "все файлы"
    QLabel* Label2;                        // "*.qxm* карты"
    std::unique_ptr<board::Timer> Timer1;  // the deferred copy of a pressed name

    // A press in the file list starts Timer1, whose tick copies the name into the name box:
    // by then the press has moved the selection to the name pressed.
    void File1_MouseDown();
    void Timer1_Timer();

  protected:
    void Command1_Click() override;
    void Command2_Click() override;
    void Form_Unload() override;

  private:
    void buildLayout();
    ChooserHost& editor_;
};

}  // namespace editor
