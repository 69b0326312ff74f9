#include "Form.h"

#include <QCloseEvent>

namespace board {

Form::Form(Runtime& runtime, QWidget* parent) : QWidget(parent), runtime_(runtime) {}

void Form::closeEvent(QCloseEvent* event) {
    event->accept();
    runtime_.dispatch([this] {
        Form_Unload();
        if (onDiscard) {
            onDiscard();
        }
    });
}

void Form::setFixedFrame(const QString& caption, int clientWidth, int clientHeight) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(clientWidth, clientHeight);
}

}  // namespace board
