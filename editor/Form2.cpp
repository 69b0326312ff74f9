#include "editor/Form2.h"

#include "editor/Form1.h"

namespace editor {

Form2::Form2(board::Runtime& runtime, Form1& editor)
    : FileChooser(runtime, Layout::editor, &editor), editor_(editor) {
    setWindowFlag(Qt::Window);
}

void Form2::Command1_Click() {
    editor_.saveChosenMap();
}

void Form2::Command2_Click() {
    editor_.loadChosenMap();
}

}  // namespace editor
