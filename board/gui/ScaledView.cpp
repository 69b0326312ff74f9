#include "board/gui/ScaledView.h"

#include <QApplication>
#include <QChildEvent>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "board/gui/CanvasBox.h"
#include "board/gui/Controls.h"

namespace board {

bool aboutTheSize(QSize size, QSize designed) {
    return std::abs(size.width() - designed.width()) <= 1 &&
           std::abs(size.height() - designed.height()) <= 1;
}

QEvent::Type ShownChange::kind() {
    static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
    return registered;
}

void tellShownChange(QWidget* control, const QRegion& area) {
    ShownChange told(area.isEmpty() ? QRegion(control->rect()) : area);
    QApplication::sendEvent(control, &told);
}

namespace {

bool drawsOnlyWhatItIsGiven(const QWidget* control) {
    return dynamic_cast<const CanvasBox*>(control) != nullptr ||
           dynamic_cast<const PictureBox*>(control) != nullptr;
}

}  // namespace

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
    if (event->type() == QEvent::ChildAdded) {
        watch(static_cast<QChildEvent*>(event)->child());
    }
    if (watched->isWidgetType()) {
        markStale(changedBy(static_cast<QWidget*>(watched), event));
    }
    return QWidget::eventFilter(watched, event);
}

// A control moved or resized shows anew where it was and where it is; one shown, hidden,
// focused, pressed, entered, typed into or restyled shows anew where it is. The source's own
// place on the window is none of its picture.
QRegion ScaledView::changedBy(const QWidget* control, const QEvent* event) const {
    if (control != source_ && !source_->isAncestorOf(control)) {
        return {};
    }
    const QPoint corner = control->mapTo(source_, QPoint());
    const QRect whereItIs(corner, control->size());
    // Where it was, in the source's pixels: its parent's, or none for the source itself.
    const QWidget* parent = control == source_ ? nullptr : control->parentWidget();
    const auto whereItWas = [&](QPoint at, QSize size) {
        return parent == nullptr ? QRect() : QRect(parent->mapTo(source_, at), size);
    };
    if (event->type() == ShownChange::kind()) {
        return static_cast<const ShownChange*>(event)->area().translated(corner);
    }
    switch (event->type()) {
        case QEvent::Move:
            if (parent == nullptr) {
                return {};
            }
            return QRegion(whereItIs) +
                   whereItWas(static_cast<const QMoveEvent*>(event)->oldPos(), control->size());
        case QEvent::Resize:
            return QRegion(whereItIs) +
                   whereItWas(control->pos(), static_cast<const QResizeEvent*>(event)->oldSize());
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::EnabledChange:
        case QEvent::FontChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::ZOrderChange:
        case QEvent::UpdateLater:
            return whereItIs;
        default:
            break;
    }
    // The board and the pictures look the same focused, pressed or typed into, and tell what
    // they are given to show themselves: a key on the board draws none of it again.
    if (drawsOnlyWhatItIsGiven(control)) {
        return {};
    }
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::InputMethod:
            return whereItIs;
        default:
            return {};
    }
}

void ScaledView::showSource(const QRect& area, bool asDesigned) {
    setVisible(!asDesigned);
    setGeometry(area);
    source_->move(asDesigned ? area.left() : parentWidget()->width(), area.top());
    if (!asDesigned) {
        raise();
    }
}

void ScaledView::markStale(const QRegion& area) {
    const QRegion changed = area & source_->rect();
    if (!isVisible()) {
        // Shown again, it draws the whole source at the size it is then.
        stale_ = source_->rect();
        return;
    }
    stale_ += changed;
    for (const QRect& part : changed) {
        update(viewArea(part));
    }
}

// A pixel more each way: between two whole display scales the window's own pixels are rounded
// to the device's at each edge.
QRect ScaledView::viewArea(const QRect& area) const {
    return QRectF(viewPoint(area.topLeft()), viewPoint(area.bottomRight() + QPoint(1, 1)))
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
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
// the device's pixels, and the picture is shown one to one. Only what changed is drawn again.
void ScaledView::drawSource() {
    const QSize shown = deviceSize();
    if (drawn_.size() != shown) {
        drawn_ = QImage(shown, QImage::Format_RGB32);
        drawn_.fill(background_);
        stale_ = source_->rect();
    }
    if (stale_.isEmpty()) {
        return;
    }
    drawn_.setDevicePixelRatio(scale() * devicePixelRatioF());
    // The toolkit draws a region from its corner, rounded to a device pixel: between two whole
    // scales its controls would land a pixel away from where the whole source has them. With
    // the source's corner pixel in it, every part is drawn from the source's corner.
    source_->render(&drawn_, QPoint(), stale_ + QRect(0, 0, 1, 1),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
    drawn_.setDevicePixelRatio(devicePixelRatioF());
    stale_ = QRegion();
}

void ScaledView::paintEvent(QPaintEvent* event) {
    drawSource();
    QPainter painter(this);
    // The window's pixels wholly inside the picture; the rest of what is painted is ground.
    const QRectF stage(origin(), drawn_.deviceIndependentSize());
    const QRect inside(
        QPoint(static_cast<int>(std::ceil(stage.left())), static_cast<int>(std::ceil(stage.top()))),
        QPoint(static_cast<int>(std::floor(stage.right())) - 1,
               static_cast<int>(std::floor(stage.bottom())) - 1));
    for (const QRect& part : event->region() - inside) {
        painter.fillRect(part, background_);
    }
    painter.drawImage(origin(), drawn_);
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
