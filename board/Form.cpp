#include "board/Form.h"

#include <QPushButton>

#include <QCloseEvent>

namespace board {

Form::Form(Runtime& runtime, QWidget* parent) : QWidget(parent), runtime_(runtime) {}

void Form::closeEvent(QCloseEvent* event) {
    bool cancel = false;
    runtime_.dispatch([this, &cancel] {
        Form_QueryUnload(cancel);
        if (cancel) {
            return;
        }
        Form_Unload();
        if (onDiscard) {
            onDiscard();
        }
    });
    if (cancel && !runtime_.ended()) {
        event->ignore();
    } else {
        event->accept();
    }
}

void Form::setFixedFrame(const QString& caption, int clientWidth, int clientHeight) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(clientWidth, clientHeight);
}

void Form::showEvent(QShowEvent* event) {
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(true);
    }
    QWidget::showEvent(event);
}

}  // namespace board
