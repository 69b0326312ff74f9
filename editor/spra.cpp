#include "editor/spra.h"

#include "board/gui/Controls.h"
#include "board/gui/Fonts.h"

namespace editor {

namespace {
// Qt's parent owns the widget, so no caller deletes it.
QLineEdit* box(QWidget* parent, const char* text, int left, int top, int width) {
    auto* made = new QLineEdit(QString::fromUtf8(text), parent);
    board::place(made, left, top, width, 25);
    return made;
}
QLabel* caption(QWidget* parent, const char* text, int left, int top, int width, int height) {
    auto* made = new QLabel(QString::fromUtf8(text), parent);
    board::place(made, left, top, width, height);
    made->setAlignment(Qt::AlignCenter);
    return made;
}
QGroupBox* frame(QWidget* parent, const char* title, int left, int top, int width, int height) {
    auto* made = new QGroupBox(QString::fromUtf8(title), parent);
    board::place(made, left, top, width, height);
    board::fitCaption(made);
    return made;
}
}  // namespace

spra::spra(board::Runtime& runtime, SprayHost& editor, QWidget* parent)
    : Form(runtime, parent), editor_(editor) {
    setFixedFrame(QStringLiteral("spray"), 245, 178);
    regionFrame = frame(this, "область", 0, 8, 129, 129);
    // Left column is x, right is y; the upper row is "from", the lower "to". The defaults stay
    // within a border on cells 0 and 19: a random draw of 0 gives floor(18 * 0 + 2) - 1 = 1, and
    // 0.99 gives floor(19.82) - 1 = 18.
    Text2 = box(regionFrame, "1", 8, 24, 41);
    Text3 = box(regionFrame, "1", 72, 24, 41);
    Text4 = box(regionFrame, "18", 8, 56, 41);
    Text5 = box(regionFrame, "18", 72, 56, 41);
    Label2 = caption(regionFrame, "от", 48, 24, 25, 25);
    Label3 = caption(regionFrame, "до", 48, 56, 25, 25);
    Label4 = caption(regionFrame, "x", 8, 88, 41, 17);
    Label5 = caption(regionFrame, "y", 72, 88, 41, 17);
    tactFrame = frame(this, "количество тактов", 128, 8, 113, 73);
    Text6 = box(tactFrame, "1", 8, 24, 49);
    Label6 = caption(tactFrame, "всего 400 клеток", 64, 24, 41, 41);
    Label6->setWordWrap(true);
    Label6->setFont(board::formFont(QStringLiteral("DejaVu Sans"), 7));
    codeFrame = frame(this, "чем заливать", 128, 80, 113, 57);
    Text1 = box(codeFrame, "1", 8, 24, 41);
    Command1 = new QPushButton(QStringLiteral("залить"), this);
    board::place(Command1, 0, 144, 65, 33);
    Command2 = new QPushButton(QStringLiteral("очистить"), this);
    board::place(Command2, 64, 144, 57, 33);
    for (QWidget* fitted : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2)}) {
        board::fitFontToWidth(fitted, static_cast<QPushButton*>(fitted)->text(), 8);
    }
    board::onClick(Command1, runtime_, [this] { Command1_Click(); });
    board::onClick(Command2, runtime_, [this] { Command2_Click(); });
}

void spra::Command1_Click() {
    editor_.sprayBoard(sprayRequest());
}

// The region typed above plays no part: the clearing covers cells 1 to 18 both ways.
void spra::Command2_Click() {
    editor_.clearBoardInside();
}

// The order must match SprayRequest's fields, not the boxes' numbers: tacts, x from, y from, x to,
// y to, code. All six are QString, so a swapped pair would still compile. They are copies, so
// typing after the click does not alter a spray already requested.
SprayRequest spra::sprayRequest() const {
    return {Text6->text(), Text2->text(), Text3->text(),
            Text4->text(), Text5->text(), Text1->text()};
}

}  // namespace editor
