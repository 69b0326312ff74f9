#pragma once

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace board {

// A window shown full screen with the picture of `source` in it, scaled by the largest whole
// factor that fits the screen, so every pixel stays sharp, and centred on `background`. The
// clicks and keys it gets go to `source`'s controls as if `source` were shown itself.
class ScaledScreen : public QWidget {
  public:
    ScaledScreen(QWidget* source, QColor background);

    // The whole factor the picture is drawn at on this window's screen, at least 1.
    int factor() const;
    // Where the scaled picture's top-left corner lies.
    QPoint origin() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab are the shown window's, like every key.
    bool focusNextPrevChild(bool) override { return false; }
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Closing the picture closes the window it shows, as that window's close box would.
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void forwardKey(QKeyEvent* event);
    void forwardMouse(QMouseEvent* event);
    QWidget* source_;
    QColor background_;
    QPointer<QWidget> pressed_;  // the control a press went to takes the moves and release
    QTimer frames_;
};

}  // namespace board
