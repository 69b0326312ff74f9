#pragma once

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <utility>

namespace board {

// Shows `source`, a sibling under the same window that keeps the designed pixel layout of the
// window's controls, at the largest scale that fits this widget, whole or fractional, centred
// on `background`: the stage of a window of any size, and of full screen. The source is drawn
// at the device's resolution, as on a screen of that density (text from its fonts, pictures
// from theirs), and only when something on it changed. The source stays shown beneath with
// its controls, so the keys go to the control with the focus as ever and the focus ring is
// drawn; the pointer it gets goes to `source`'s controls as if `source` were shown itself,
// pressed, moved over, double clicked and left.
// Whether a window's client area of `size` shows a stage of `designed` as it is: at its size,
// or a logical pixel off, as a window manager or a display scale between two may round it.
bool aboutTheSize(QSize size, QSize designed);

// Told by a control, or for it, when it shows something new without an event of the
// toolkit's (a drawing kept on a canvas, a picture or a text set): `area` of it, in its pixels,
// all of it when none is given. A scaled view showing the control draws that area again.
class ShownChange : public QEvent {
  public:
    explicit ShownChange(QRegion area) : QEvent(kind()), area_(std::move(area)) {}
    static QEvent::Type kind();
    const QRegion& area() const { return area_; }

  private:
    QRegion area_;
};
void tellShownChange(QWidget* control, const QRegion& area = {});

class ScaledView : public QWidget {
  public:
    ScaledView(QWidget* parent, QWidget* source, QColor background);

    // The largest scale at which a picture of `picture` fits in `room`; 1 for no picture.
    static qreal scaleFor(QSize room, QSize picture);
    // The scale the source is drawn at.
    qreal scale() const { return scaleFor(size(), source_->size()); }
    // Where the scaled source lies, in this widget's pixels; its corner is on a device pixel.
    QPointF origin() const;
    // The point of `source` shown at `point` of this widget, and back.
    QPointF sourcePoint(const QPointF& point) const;
    QPointF viewPoint(const QPointF& sourcePoint) const;
    // Shows the source in `area` of the window: as it is, at its place there, when it is to be
    // shown as designed; otherwise scaled to fit over `area`, the source itself beyond the
    // window's edge, where nothing of it is drawn, with its controls keeping the focus and the
    // keys, and nothing moving on it (a sliding panel) showing through the picture.
    void showSource(const QRect& area, bool asDesigned);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void watch(QObject* object);
    QSize deviceSize() const;
    // `area` of the source, in its pixels, is to be drawn again.
    void markStale(const QRegion& area);
    // Where a watched control's event changed the picture, in the source's pixels.
    QRegion changedBy(const QWidget* control, const QEvent* event) const;
    // The view's pixels that show `area` of the source.
    QRect viewArea(const QRect& area) const;
    void drawSource();
    void forwardMouse(QMouseEvent* event);
    void hover(QWidget* target);

    QWidget* source_;
    QColor background_;
    QPointer<QWidget> pressed_;  // the control a press went to takes the moves and release
    QPointer<QWidget> hovered_;  // the control under the pointer
    QImage drawn_;               // the source at the device's resolution
    struct Press {
        quint64 time = 0;
        Qt::MouseButton button = Qt::NoButton;
        QPointF at;
    } lastPress_;                   // the last press that could begin a double click
    bool doubleClickMade_ = false;  // the last press was forwarded as a double click too
    QRegion stale_;  // what of the source has changed since it was drawn, in its pixels
};

}  // namespace board
