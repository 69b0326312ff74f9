#include "board/ScaledView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace board {

namespace {
constexpr int kFrameMs = 16;
}

ScaledView::ScaledView(QWidget* parent, QWidget* source, QColor background)
    : QWidget(parent), source_(source), background_(background) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The keys stay with the source's controls beneath.
    setFocusPolicy(Qt::NoFocus);
    // The source's picture changes with its timers and handlers: drawn again every frame.
    frames_.setInterval(kFrameMs);
    connect(&frames_, &QTimer::timeout, this, [this] { update(); });
    hide();
}

int ScaledView::factorFor(QSize room, QSize picture) {
    if (picture.isEmpty()) {
        return 1;
    }
    return std::max(1, std::min(room.width() / picture.width(), room.height() / picture.height()));
}

QPoint ScaledView::origin() const {
    const QSize scaled = source_->size() * factor();
    return {(width() - scaled.width()) / 2, (height() - scaled.height()) / 2};
}

QPointF ScaledView::sourcePoint(const QPointF& point) const {
    return (point - QPointF(origin())) / factor();
}

void ScaledView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    painter.translate(origin());
    painter.scale(factor(), factor());
    source_->render(&painter, QPoint(), QRegion(),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

void ScaledView::showEvent(QShowEvent* event) {
    frames_.start();
    QWidget::showEvent(event);
}

void ScaledView::hideEvent(QHideEvent* event) {
    frames_.stop();
    QWidget::hideEvent(event);
}

// The point under the pointer in the source's pixels, and the control there; a press goes to
// the control under it, and that control takes the moves and the release that follow. What a
// control does not take goes on to its parents, the source and the window, as on the window.
void ScaledView::forwardMouse(QMouseEvent* event) {
    const QPointF scaled = sourcePoint(event->position());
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
    // The source's pixel under the pointer, whole: every screen pixel of it is that pixel, and
    // a control's last pixel is not rounded up past its edge.
    const QPointF local(target->mapFrom(source_, at));
    QMouseEvent copy(event->type(), local, local, event->globalPosition(), event->button(),
                     event->buttons(), event->modifiers());
    QApplication::sendEvent(target, &copy);
    if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton) {
        pressed_ = nullptr;
    }
}

void ScaledView::mousePressEvent(QMouseEvent* event) {
    forwardMouse(event);
}

void ScaledView::mouseReleaseEvent(QMouseEvent* event) {
    forwardMouse(event);
}

void ScaledView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton) {
        forwardMouse(event);
    }
}

void ScaledView::mouseDoubleClickEvent(QMouseEvent* event) {
    forwardMouse(event);
}

}  // namespace board
