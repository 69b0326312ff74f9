/*
 * Shows a source window enlarged in a window of its own and passes input back to it. Painting and
 * mouse handling share factor() and origin(), one mapping forwards and the other back, so a change
 * to either must suit both. A frame timer runs between show and hide and repaints from the live
 * source. Key and mouse events go to the source's controls as copies, and a close request is
 * handed on to the source.
 */
#include "board/ScaledScreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace board {

namespace {
constexpr int kFrameMs = 16;
}

// The source is held by a plain pointer and not owned, so it must outlive this window. Its title,
// icon and cursor are copied once, here.
ScaledScreen::ScaledScreen(QWidget* source, QColor background)
    : QWidget(nullptr), source_(source), background_(background) {
    setWindowTitle(source->windowTitle());
    setWindowIcon(source->windowIcon());
    setCursor(source->cursor());
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The source's picture changes with its timers and handlers: drawn again every frame.
    frames_.setInterval(kFrameMs);
    connect(&frames_, &QTimer::timeout, this, [this] { update(); });
}

int ScaledScreen::factor() const {
    const QSize room = size();
    const QSize picture = source_->size();
    if (picture.isEmpty()) {
        return 1;
    }
    // Whole-number division: a 640x480 picture in 1920x1080 gives min(3, 2) = 2. A picture larger
    // than the room gives 0, which is raised to 1.
    return std::max(1, std::min(room.width() / picture.width(), room.height() / picture.height()));
}

QPoint ScaledScreen::origin() const {
    const QSize scaled = source_->size() * factor();
    return {(width() - scaled.width()) / 2, (height() - scaled.height()) / 2};
}

void ScaledScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    // Moved before scaled, so that the origin counts in this window's pixels and not in enlarged
    // ones.
    painter.translate(origin());
    painter.scale(factor(), factor());
    source_->render(&painter, QPoint(), QRegion(),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

void ScaledScreen::showEvent(QShowEvent* event) {
    frames_.start();
    QWidget::showEvent(event);
}

void ScaledScreen::closeEvent(QCloseEvent* event) {
    // Ignored, so this window stays open while the source decides about closing.
    event->ignore();
    source_->close();
}

void ScaledScreen::hideEvent(QHideEvent* event) {
    frames_.stop();
    QWidget::hideEvent(event);
}

void ScaledScreen::forwardKey(QKeyEvent* event) {
    QWidget* target = source_->focusWidget() != nullptr ? source_->focusWidget() : source_;
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                   event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
                   event->isAutoRepeat(), static_cast<quint16>(event->count()));
    QApplication::sendEvent(target, &copy);
    event->setAccepted(copy.isAccepted());
}

void ScaledScreen::keyPressEvent(QKeyEvent* event) {
    forwardKey(event);
}

void ScaledScreen::keyReleaseEvent(QKeyEvent* event) {
    forwardKey(event);
}

// The point under the pointer in the source's pixels, and the control there; a press goes to
// the control under it, and that control takes the moves and the release that follow.
void ScaledScreen::forwardMouse(QMouseEvent* event) {
    const QPointF scaled = (event->position() - QPointF(origin())) / factor();
    // Floor, not truncation: -0.5 must become -1, outside the picture, and not column 0. With
    // origin (320, 60) and factor 2, a pointer at (401, 205) gives (40.5, 72.5) and so pixel (40,
    // 72); the lost half is added back in `local`.
    const QPoint at(static_cast<int>(std::floor(scaled.x())),
                    static_cast<int>(std::floor(scaled.y())));
    QWidget* target = pressed_;
    if (target == nullptr) {
        target = source_->childAt(at);
        if (target == nullptr) {
            target = source_;
        }
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        pressed_ = target;
    }
    const QPointF local = QPointF(target->mapFrom(source_, at)) + (scaled - QPointF(at));
    QMouseEvent copy(event->type(), local, local, event->globalPosition(), event->button(),
                     event->buttons(), event->modifiers());
    QApplication::sendEvent(target, &copy);
    // With two buttons held, the first release leaves the other in buttons(), so the control keeps
    // the mouse until the last one is up.
    if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton) {
        pressed_ = nullptr;
    }
}

void ScaledScreen::mousePressEvent(QMouseEvent* event) {
    forwardMouse(event);
}

void ScaledScreen::mouseReleaseEvent(QMouseEvent* event) {
    forwardMouse(event);
}

void ScaledScreen::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton) {
        forwardMouse(event);
    }
}

void ScaledScreen::mouseDoubleClickEvent(QMouseEvent* event) {
    forwardMouse(event);
}

}  // namespace board
