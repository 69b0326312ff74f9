#include "board/gui/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <algorithm>

#include "board/gui/ScaledView.h"

namespace board {

void bringUp(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

// A window's place is its frame's.
void centreOver(QWidget& window, const QWidget& over) {
    const QRect frame = window.frameGeometry();
    window.move(over.frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
}

void bringUpOver(QWidget& window, const QWidget& over) {
    if (!window.isVisible()) {
        centreOver(window, over);
    }
    bringUp(window);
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

namespace {
QSettings placeAndSize(const QString& application) {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("glutto"),
                     application);
}
}  // namespace

void Form::keepPlaceAndSize(const QString& application) {
    keptAs_ = application;
    const QSettings kept = placeAndSize(application);
    const QSize size = kept.value(QStringLiteral("size")).toSize();
    if (size.isValid()) {
        resize(size.expandedTo(minimumSize()));
    }
    // The frame's top left corner, and a strip beside it to take hold of, lie on a screen.
    const QPoint place = kept.value(QStringLiteral("place"), QPoint(-1 << 20, 0)).toPoint();
    const QRect grip(place, QSize(48, 24));
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(grip)) {
            move(place);
            break;
        }
    }
    if (kept.value(QStringLiteral("maximised")).toBool()) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void Form::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    keepPlaceAndSizeSoon();
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    sizeChanged();
    keepPlaceAndSizeSoon();
}

// Written once the window has stopped moving: a drag or a resize by the user moves it many
// times a second.
void Form::keepPlaceAndSizeSoon() {
    if (keptAs_.isEmpty() || !isVisible()) {
        return;
    }
    if (keeping_ == nullptr) {
        keeping_ = new QTimer(this);
        keeping_->setSingleShot(true);
        keeping_->setInterval(300);
        connect(keeping_, &QTimer::timeout, this, [this] { writePlaceAndSize(); });
    }
    keeping_->start();
}

void Form::writePlaceAndSize() {
    if (isFullScreen() || !isVisible()) {
        return;
    }
    QSettings kept = placeAndSize(keptAs_);
    kept.setValue(QStringLiteral("maximised"), isMaximized());
    if (!isMaximized()) {
        // A size a logical pixel off the designed one is the designed one, rounded by a window
        // manager or a display scale between two: kept as it was designed, it does not drift.
        kept.setValue(QStringLiteral("size"), aboutTheSize(size(), designed_) ? designed_ : size());
        kept.setValue(QStringLiteral("place"), pos());
    }
}

void Form::setStageFrame(const QString& caption, int clientWidth, int clientHeight) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Window);
    designed_ = QSize(clientWidth, clientHeight);
    setMinimumSize(clientWidth / 3, clientHeight / 3);
    resize(clientWidth, clientHeight);
}

void Form::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) {
        return;
    }
    sizeChanged();
    if (isWindow() && (windowState() & Qt::WindowMaximized) && minimumSize() == maximumSize()) {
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
    const QSize border = frameGeometry().size() - size();
    const bool anySize = minimumSize() != maximumSize();
    if (anySize && !isMaximized() &&
        (frameGeometry().width() > area.width() || frameGeometry().height() > area.height())) {
        const QSize room = area.size() - border;
        resize(size().scaled(room.expandedTo(minimumSize()), Qt::KeepAspectRatio));
    }
    const QRect frame = QRect(frameGeometry().topLeft(), size() + border);
    const QPoint inside(
        std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())),
        std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    if (inside != frame.topLeft()) {
        move(inside);
    }
}

}  // namespace board
