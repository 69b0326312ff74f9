#include "editor/Form2.h"

#include "board/gui/Controls.h"
#include "board/gui/Fonts.h"

namespace editor {

// The editor's layout, "save-load": the name box across the window, the filters with their
// labels, and the two small buttons.
void Form2::buildLayout() {
    setFixedFrame(QStringLiteral("save-load"), 371, 292);
    board::place(Dir1, 0, 0, 185, 186);
    board::place(Drive1, 0, 184, 185, 21);
    board::place(File1, 184, 0, 185, 214);
    board::place(Text1, 0, 208, 369, 33);
    board::place(Option1, 8, 248, 17, 17);
    Label1 = new QLabel(QStringLiteral("все файлы"), this);
    board::place(Label1, 32, 248, 65, 17);
    board::place(Option2, 8, 272, 17, 17);
    Label2 = new QLabel(QStringLiteral("*.qxm* карты"), this);
    board::place(Label2, 32, 272, 73, 17);
    for (QLabel* label : {Label1, Label2}) {
        board::fitFontToWidth(label, label->text(), 0);
    }
    board::place(Command1, 104, 248, 57, 25);
    Command1->setText(QStringLiteral("save"));
    board::place(Command2, 160, 248, 57, 25);
    Command2->setText(QStringLiteral("load"));
    QFont bold = Command2->font();
    bold.setBold(true);
    Command2->setFont(bold);
    Timer1 = std::make_unique<board::Timer>(runtime_, 1, [this] { Timer1_Timer(); });
}

Form2::Form2(board::Runtime& runtime, ChooserHost& editor, QWidget* parent)
    : FileChooser(runtime, parent), editor_(editor) {
    buildLayout();
    File1->onMouseDown = [this] { runtime_.dispatch([this] { File1_MouseDown(); }); };
}

void Form2::File1_MouseDown() {
    Timer1->setEnabled(true);
}

void Form2::Timer1_Timer() {
    Text1->setText(File1->fileName());
    // Stopping here makes the timer one-shot, so the name box is not overwritten again until the
    // next press.
    Timer1->setEnabled(false);
}

void Form2::Command1_Click() {
    editor_.saveChosenMap(chosenName());
}

void Form2::Command2_Click() {
    editor_.loadChosenMap(chosenName());
}

void Form2::Form_Unload() {
    editor_.chooserClosed();
}

}  // namespace editor
