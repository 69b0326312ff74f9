#pragma once

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace board {

// Shows the picture of `source`, a sibling under the same window, scaled by the largest whole
// factor that fits this widget, so every pixel stays sharp, and centred on `background`: the
// window's full screen. It lies over `source`, which stays shown beneath with its controls, so
// the keys go to the control with the focus as ever and the focus ring is drawn; the clicks it
// gets go to `source`'s controls as if `source` were shown itself.
class ScaledView : public QWidget {
  public:
    ScaledView(QWidget* parent, QWidget* source, QColor background);

    // The largest whole factor at which a picture of `picture` fits in `room`, at least 1.
    static int factorFor(QSize room, QSize picture);
    // The whole factor the picture is drawn at, at least 1.
    int factor() const { return factorFor(size(), source_->size()); }
    // Where the scaled picture's top-left corner lies.
    QPoint origin() const;
    // The point of `source` shown at `point` of this widget.
    QPointF sourcePoint(const QPointF& point) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void forwardMouse(QMouseEvent* event);
    QWidget* source_;
    QColor background_;
    QPointer<QWidget> pressed_;  // the control a press went to takes the moves and release
    QTimer frames_;
};

}  // namespace board
