#include "board/ScaledView.h"

#include <QApplication>
#include <QChildEvent>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace board {

bool aboutTheSize(QSize size, QSize designed) {
    return std::abs(size.width() - designed.width()) <= 1 &&
           std::abs(size.height() - designed.height()) <= 1;
}

ScaledView::ScaledView(QWidget* parent, QWidget* source, QColor background)
    : QWidget(parent), source_(source), background_(background) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The keys stay with the source's controls beneath.
    setFocusPolicy(Qt::NoFocus);
    // The pointer over a control is told to it, pressed or not: a hover shows as on the stage.
    setMouseTracking(true);
    watch(source_);
    hide();
}

// Every control of the source, and every control added to it later, tells the view when it
// moves, shows, hides, takes or loses the focus or is pressed: then the view draws it again.
void ScaledView::watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        watch(child);
    }
}

bool ScaledView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded:
            watch(static_cast<QChildEvent*>(event)->child());
            sourceChanged();
            break;
        case QEvent::ChildRemoved:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::EnabledChange:
        case QEvent::FontChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::ZOrderChange:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::InputMethod:
        case QEvent::UpdateLater:
            sourceChanged();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void ScaledView::sourceChanged() {
    stale_ = true;
    if (isVisible()) {
        update();
    }
}

qreal ScaledView::scaleFor(QSize room, QSize picture) {
    if (picture.isEmpty() || room.isEmpty()) {
        return 1.0;
    }
    return std::min(static_cast<qreal>(room.width()) / picture.width(),
                    static_cast<qreal>(room.height()) / picture.height());
}

// The scaled source's size in device pixels.
QSize ScaledView::deviceSize() const {
    const qreal k = scale() * devicePixelRatioF();
    return {static_cast<int>(std::lround(source_->width() * k)),
            static_cast<int>(std::lround(source_->height() * k))};
}

QPointF ScaledView::origin() const {
    const qreal ratio = devicePixelRatioF();
    const QSize shown = deviceSize();
    const auto corner = [](qreal room, int used) { return std::floor((room - used) / 2); };
    return QPointF(corner(width() * ratio, shown.width()),
                   corner(height() * ratio, shown.height())) /
           ratio;
}

QPointF ScaledView::sourcePoint(const QPointF& point) const {
    return (point - origin()) / scale();
}

QPointF ScaledView::viewPoint(const QPointF& sourcePoint) const {
    return origin() + sourcePoint * scale();
}

// The source painted as on a screen of the scale's density: each control draws itself at
// the device's pixels, and the picture is shown one to one.
void ScaledView::drawSource() {
    const QSize shown = deviceSize();
    if (drawn_.size() != shown) {
        drawn_ = QImage(shown, QImage::Format_RGB32);
    }
    drawn_.setDevicePixelRatio(scale() * devicePixelRatioF());
    drawn_.fill(background_);
    source_->render(&drawn_, QPoint(), QRegion(),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
    drawn_.setDevicePixelRatio(devicePixelRatioF());
    stale_ = false;
}

void ScaledView::paintEvent(QPaintEvent*) {
    if (stale_ || drawn_.size() != deviceSize()) {
        drawSource();
    }
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    painter.drawImage(origin(), drawn_);
}

void ScaledView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    stale_ = true;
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
        target = source_->rect().contains(at) ? source_->childAt(at) : nullptr;
        if (target == nullptr) {
            target = source_;
        }
    }
    if (event->type() == QEvent::MouseMove && pressed_ == nullptr) {
        hover(target);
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

// The control under the pointer is told it is entered, the one before that it is left.
void ScaledView::hover(QWidget* target) {
    if (target == hovered_) {
        return;
    }
    if (hovered_ != nullptr) {
        hovered_->setAttribute(Qt::WA_UnderMouse, false);
        QEvent left(QEvent::Leave);
        QApplication::sendEvent(hovered_, &left);
    }
    hovered_ = target;
    if (target != nullptr) {
        target->setAttribute(Qt::WA_UnderMouse, true);
        const QPointF inside = target->mapFromGlobal(QCursor::pos());
        QEnterEvent entered(inside, inside, QCursor::pos());
        QApplication::sendEvent(target, &entered);
    }
}

// The second press of a double click is forwarded as the double click it is, after the press:
// the toolkit makes no double click of two presses forwarded to a control of the stage (seen
// with a real pointer). One it makes all the same is not forwarded twice.
void ScaledView::mousePressEvent(QMouseEvent* event) {
    const bool second =
        event->timestamp() - lastPress_.time <=
            static_cast<quint64>(QApplication::doubleClickInterval()) &&
        event->button() == lastPress_.button &&
        (event->position() - lastPress_.at).manhattanLength() <= QApplication::startDragDistance();
    forwardMouse(event);
    if (!second) {
        lastPress_ = {event->timestamp(), event->button(), event->position()};
        doubleClickMade_ = false;
        return;
    }
    lastPress_ = {};
    doubleClickMade_ = true;
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, event->position(), event->position(),
                            event->globalPosition(), event->button(), event->buttons(),
                            event->modifiers());
    forwardMouse(&doubleClick);
}

void ScaledView::mouseReleaseEvent(QMouseEvent* event) {
    forwardMouse(event);
}

void ScaledView::mouseMoveEvent(QMouseEvent* event) {
    forwardMouse(event);
}

void ScaledView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (std::exchange(doubleClickMade_, false)) {
        return;
    }
    lastPress_ = {};
    forwardMouse(event);
}

void ScaledView::leaveEvent(QEvent* event) {
    hover(nullptr);
    QWidget::leaveEvent(event);
}

}  // namespace board
