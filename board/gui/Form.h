#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>
#include <functional>

#include "board/core/Runtime.h"

namespace board {

// Base of every window: its close box runs the window's Unload handler through the dispatch
// point. A window that is created at its first use is discarded when the user closes it.
class Form : public QWidget {
  public:
    Form(Runtime& runtime, QWidget* parent);

    // Set by the slot that created the window at its first use.
    std::function<void()> onDiscard;

    // The window's size and place are kept between runs, as `application` in the desktop's
    // config folder (~/.config/glutto/APPLICATION.conf): the ones kept last are taken now,
    // but a place that lies on no screen now, and from now on the window's own are kept as
    // they change. Full screen is not kept; a maximised window is kept maximised.
    void keepPlaceAndSize(const QString& application);

  protected:
    // The window's close box asks first: setting `cancel` keeps the window open.
    virtual void Form_QueryUnload(bool& cancel) { cancel = false; }
    // The window's close box; the window closes after it unless the program ended.
    virtual void Form_Unload() {}
    void closeEvent(QCloseEvent* event) override;
    // Return and Enter press the push button that has the focus, as Space does.
    void showEvent(QShowEvent* event) override;
    // A window of fixed size is never maximised, whatever the window system's title bar
    // offers: it goes back to its own size at once.
    void changeEvent(QEvent* event) override;

    // Fixed client size, and a frame with a close box but no minimise or maximise box.
    void setFixedFrame(const QString& caption, int clientWidth, int clientHeight);
    // A main window that shows its stage at any size: the designed client size to begin with,
    // a frame with minimise, maximise and close boxes, and a third of that size at the least.
    void setStageFrame(const QString& caption, int clientWidth, int clientHeight);
    // Moves the window as little as it takes for its frame to fit the screen's free area; a
    // window of any size that is larger than that area is made smaller first, its client area
    // keeping its proportions.
    void keepInsideScreen();

    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The window has a new size, or went full screen, maximised or back, which may come after
    // its new size: a window of any size places its stage again.
    virtual void sizeChanged() {}

    Runtime& runtime_;

  private:
    void keepPlaceAndSizeSoon();
    void writePlaceAndSize();
    QString keptAs_;  // the application the place and size are kept for, if any
    QTimer* keeping_ = nullptr;
    QSize designed_;  // a stage window's designed client size
};

// Shows `window` over the other windows with the keys, also when it was open behind them or
// minimised.
void bringUp(QWidget& window);
// `window` placed centred over `over`, frame over frame, at its own size.
void centreOver(QWidget& window, const QWidget& over);
// `window` opened centred over `over` at its own size, in sight and above it; one shown
// already stays where the user has it.
void bringUpOver(QWidget& window, const QWidget& over);

// Holds a window that is created hidden at its first use and discarded when the user closes
// it, so that its next use creates it again in its initial state.
template <typename F>
class FormSlot {
  public:
    using Factory = std::function<F*()>;
    explicit FormSlot(Factory make) : make_(std::move(make)) {}
    Q_DISABLE_COPY(FormSlot)
    ~FormSlot() { delete form_.data(); }

    F& get() {
        if (form_.isNull()) {
            form_ = make_();
            form_->onDiscard = [this] {
                F* closing = form_.data();
                form_ = nullptr;
                closing->hide();
                closing->deleteLater();
            };
        }
        return *form_;
    }
    bool exists() const { return !form_.isNull(); }

  private:
    Factory make_;
    QPointer<F> form_;
};

}  // namespace board
