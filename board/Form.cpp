#include "board/Form.h"

#include <QPushButton>

#include <QCloseEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace board {

void bringUp(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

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

void Form::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isWindow() &&
        (windowState() & Qt::WindowMaximized) && minimumSize() == maximumSize()) {
        setWindowState(windowState() & ~Qt::WindowMaximized);
    }
}

void Form::showEvent(QShowEvent* event) {
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(true);
    }
    QWidget::showEvent(event);
    if (isWindow() && !event->spontaneous()) {
        // The frame is known once the window manager has framed the window, which comes
        // after the show: the window is looked at then, and once more a little later.
        QTimer::singleShot(0, this, [this] { keepInsideScreen(); });
        QTimer::singleShot(500, this, [this] { keepInsideScreen(); });
    }
}

// A window placed for a large screen is moved, as little as it takes, so that its frame lies
// within the screen's area left free by panels; one larger than that area shows its top left.
void Form::keepInsideScreen() {
    const QScreen* shown = screen();
    if (!isVisible() || shown == nullptr || isFullScreen()) {
        return;
    }
    // A window's position is its frame's.
    const QRect area = shown->availableGeometry();
    const QRect frame = frameGeometry();
    const QPoint inside(
        std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())),
        std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    if (inside != frame.topLeft()) {
        move(inside);
    }
}

}  // namespace board
