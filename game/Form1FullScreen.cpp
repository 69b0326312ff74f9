// Full screen: F11 shows the game's own window full screen, its whole picture scaled inside by
// the largest whole factor that fits and centred on the board's colour, with the pictures drawn
// for that density; F11 again gives the window back at its place and size, as the window
// manager kept them. Clicks and keys work as in the window, the focus ring included.
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include "board/Painter.h"
#include "game/Form1.h"
#include "game/Form3.h"

namespace game {

// While the chooser or the options window waits it stays where the user sees it, above the
// game: F11 leaves the game as it is shown.
void Form1::fullScreenKey_Activated() {
    if ((form2Exists() && form2().isVisible()) || (form3Exists() && form3().isVisible())) {
        return;
    }
    if (inFullScreen()) {
        leaveFullScreen();
    } else if (isVisible()) {
        enterFullScreen();
    }
}

// Only the strip's own ground counts: a double click on the panels, the board, the labels or
// the counter is theirs.
void Form1::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = stage_->mapFrom(this, event->position().toPoint());
    const bool onStrip = stage_->rect().contains(at) && at.x() >= board::Canvas::Width &&
                         stage_->childAt(at) == nullptr;
    if (event->button() == Qt::LeftButton && onStrip) {
        runtime_.dispatch([this] { fullScreenKey_Activated(); });
    }
}

bool Form1::inFullScreen() const {
    return fullScreen_ != nullptr && fullScreen_->isVisible();
}

// The screen's size in the window's own pixels decides the factor, and the pictures are read
// for as many device pixels as each of the window's pixels then covers: the factor times the
// screen's density.
void Form1::enterFullScreen() {
    const QScreen* shown = screen();
    const int factor = board::ScaledView::factorFor(shown->geometry().size(), stage_->size());
    const int density = std::max(1, static_cast<int>(std::ceil(shown->devicePixelRatio() - 1e-6)));
    // A fixed size would keep the window manager from filling the screen with it.
    fixedSizeOwed_ = false;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    fullScreen_->show();
    fullScreen_->raise();
    placeStage();
    loadPictures(factor * density);
    showFullScreen();
    activateWindow();
}

void Form1::leaveFullScreen() {
    fullScreen_->hide();
    placeStage();
    loadPictures();
    // The window system puts the window back where it stood: a position said again here, in
    // the window's own pixels, would be a device pixel off at a scale of 2 or more. The fixed
    // size comes back once the window has its size again, as a size asked for sooner would be
    // asked at the full screen's place, and the window would stay there.
    showNormal();
    fixedSizeOwed_ = true;
    QTimer::singleShot(1000, this, [this] { restoreFixedSize(); });
    if (size() == QSize(kClientWidth, kClientHeight)) {
        restoreFixedSize();
    }
    activateWindow();
}

void Form1::restoreFixedSize() {
    if (fixedSizeOwed_ && !isFullScreen()) {
        fixedSizeOwed_ = false;
        setFixedSize(kClientWidth, kClientHeight);
    }
}

// Back from the options the menu has the keys, as at start-up, with no button ringed: the
// next Tab starts again from «старт».
void Form1::returnFromOptions() {
    Picture1->setFocus();
    show();
    activateWindow();
}

// In full screen the game stays shown under the options window, which opens centred over it:
// hiding the game would leave the user looking at the desktop.
void Form1::Command2_Click() {
    if (!play_->panelsAtRest()) {
        return;
    }
    Form3& options = form3();
    if (inFullScreen()) {
        options.move(geometry().center() - options.rect().center());
        board::bringUp(options);
        return;
    }
    options.move(pos());
    options.show();
    hide();
}

// The chooser opens centred over the full-screen game, in sight and above it.
void Form1::showChooser(bool shown) {
    if (!shown) {
        if (form2Exists()) {
            form2().hide();
        }
        return;
    }
    Form2& chooser = form2();
    if (inFullScreen()) {
        chooser.move(geometry().center() - chooser.rect().center());
    }
    chooser.show();
    chooser.raise();
}

}  // namespace game
