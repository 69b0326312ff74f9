#include "board/gui/StartUp.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>
#include <pthread.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTimer>
#include <system_error>
#include <thread>

#include "board/core/Process.h"
#include "board/gui/Controls.h"
#include "board/gui/Fonts.h"

namespace board {

namespace {

// A standard icon the style makes when it is first drawn. The menu bar's overflow button
// carries one and shows it only when the menu does not fit: made at once, it would load every
// icon and picture plug-in of the toolkit before the first window.
class IconWhenDrawn : public QIconEngine {
  public:
    IconWhenDrawn(const QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : style_(style), which_(which), widget_(widget) {}

    // The icon's own answers, asked in the engine's terms: in device pixels, the sizes as they
    // come, not scaled once more for the screen's density as the icon's own calls would.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QIconEngine* clone() const override {
        auto* copy = new IconWhenDrawn(style_, which_, widget_);
        copy->made_ = made_;
        return copy;
    }

  private:
    const QIcon& icon() {
        if (made_.isNull()) {
            // The style and the control it was made for may have gone since (a style is replaced
            // with the application's): then the application's style makes it, for no control.
            const QStyle* style = style_ != nullptr ? style_.data() : QApplication::style();
            made_ = style->standardIcon(which_, nullptr, widget_.data());
        }
        return made_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<const QWidget> widget_;
    QIcon made_;
};

// The desktop's style, with one ring wherever the keys go: on push buttons, radio buttons,
// list entries and every other control that shows the focus, the same ring as on the game's
// picture buttons, in place of the style's own thin line.
class RingStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameFocusRect) {
            drawFocusRing(*painter, option->rect);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_PushButton && (option->state & State_HasFocus)) {
            drawRinged<QStyleOptionButton>(option, painter, [&](const QStyleOption* plain) {
                QProxyStyle::drawControl(element, plain, painter, widget);
            });
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // A drop-down list (the chooser's drives) rings as a button does.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        if (control == CC_ComboBox && (option->state & State_HasFocus)) {
            drawRinged<QStyleOptionComboBox>(option, painter, [&](const QStyleOption* plain) {
                QProxyStyle::drawComplexControl(
                    control, qstyleoption_cast<const QStyleOptionComplex*>(plain), painter, widget);
            });
            return;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if ((which == SP_ToolBarHorizontalExtensionButton ||
             which == SP_ToolBarVerticalExtensionButton) &&
            option == nullptr) {
            return QIcon(new IconWhenDrawn(baseStyle(), which, widget));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }

  private:
    // The control drawn as the style draws it without the focus, and the ring over it.
    template <typename Option, typename Draw>
    static void drawRinged(const QStyleOption* option, QPainter* painter, Draw draw) {
        Option plain(*qstyleoption_cast<const Option*>(option));
        plain.state &= ~State_HasFocus;
        draw(&plain);
        drawFocusRing(*painter, option->rect);
    }
};

}  // namespace

Q_LOGGING_CATEGORY(startUpLog, "glutto.startup", QtWarningMsg)

void markStartUp(const char* step) {
    static const QElapsedTimer since = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    qCInfo(startUpLog, "%s: %lld ms", step, static_cast<long long>(since.elapsed()));
}

void chooseWindowSystem() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    }
}

namespace {
// The font configuration, read on a thread of its own while the application connects to the
// display: the first text would otherwise wait for it on the GUI thread.
std::thread& fontConfigurationReader() {
    static std::thread reader;
    return reader;
}

// What each thread reserves of the address space, before the first thread. Every thread that
// allocates would otherwise get an allocator arena of its own, 64 MiB each, and a stack as
// large as the main thread's limit, 8 MiB: with the picture decoders, the toolkit's and the
// sound system's threads, hundreds of megabytes reserved for a game that uses 50 MB. Two
// arenas serve them all, and a thread's stack is 2 MiB (the deepest of them, a decoder or the
// synthesizer, uses a small part of that): a machine with a limit on address space starts the
// game as any other.
void limitThreadReservations() {
    // A second arena keeps the threads off each other's lock, and reserves 64 MiB of address
    // space: under a limit on the address space (`ulimit -v`) one arena serves them all.
    mallopt(M_ARENA_MAX, addressSpaceLimit() != 0 ? 1 : 2);
    pthread_attr_t threads;
    if (pthread_getattr_default_np(&threads) == 0) {
        pthread_attr_setstacksize(&threads, kThreadStackBytes);
        pthread_setattr_default_np(&threads);
        pthread_attr_destroy(&threads);
    }
}
}  // namespace

void beginStartUp() {
    // First of all: a warning the toolkit writes while it starts, into a standard error sent
    // to a file past `ulimit -f`, would otherwise end the program by this signal.
    setProcessSignals();
    limitThreadReservations();
    chooseWindowSystem();
    try {
        fontConfigurationReader() = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare (a machine short of memory): the first text reads it.
    }
}

void startUp() {
    limitThreadReservations();
    setProcessSignals();
    if (fontConfigurationReader().joinable()) {
        fontConfigurationReader().join();
    }
    installFormFonts();
    markStartUp("fonts");
    if (qApp != nullptr) {
        QApplication::setStyle(new RingStyle(QApplication::style()->name()));
    }
}

void afterFirstFrame(QWidget* window, std::function<void()> then) {
    // Watches the window's paint events; after the first, hands over to the event loop, so the
    // frame is on the screen before `then` runs.
    class FirstFrame : public QObject {
      public:
        FirstFrame(QWidget* window, std::function<void()> then)
            : QObject(window), then_(std::move(then)) {
            window->installEventFilter(this);
        }
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && then_) {
                markStartUp("first frame");
                watched->removeEventFilter(this);
                QTimer::singleShot(0, parent(), std::move(then_));
                then_ = nullptr;
                deleteLater();
            }
            return false;
        }

      private:
        std::function<void()> then_;
    };
    new FirstFrame(window, std::move(then));
}

}  // namespace board
