// Full screen: F11 shows the game's own window full screen, its stage scaled inside to the
// largest size that fits and centred on the board's colour, as at any size of the window; F11
// again gives the window back at its place and size, as the window manager kept them. Clicks
// and keys work as in the window, the focus ring included.
#include <QMouseEvent>

#include "game/Form1.h"
#include "game/Form3.h"

namespace game {

// While the chooser or the options window waits it stays where the user sees it, above the
// game: F11 leaves the game as it is shown.
void Form1::fullScreenKey_Activated() {
    if ((form2Exists() && form2().isVisible()) || (form3Exists() && form3().isVisible())) {
        return;
    }
    if (isFullScreen()) {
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

// The window manager fills the screen with the window, and the stage follows its size.
void Form1::enterFullScreen() {
    showFullScreen();
    activateWindow();
}

// The window system puts the window back where it stood, at its size.
void Form1::leaveFullScreen() {
    showNormal();
    activateWindow();
}

// Back from the options the ring is on «опции» again, as after any window a button opened.
void Form1::returnFromOptions() {
    Command2->setFocus(Qt::TabFocusReason);
    show();
    activateWindow();
}

// In full screen, and in a window of another size than the designed one, the game stays shown
// under the options window, which opens centred over it at its own size: hiding the game would
// leave the user looking at the desktop, or at a window much smaller than the game was.
void Form1::Command2_Click() {
    if (!play_->panelsAtRest()) {
        return;
    }
    Form3& options = form3();
    if (!showsStageAsDesigned()) {
        board::bringUpOver(options, *this);
        return;
    }
    options.move(pos());
    options.show();
    hide();
}

// The chooser opens centred over the full-screen game, or a game of another size, in sight and
// above it.
void Form1::showChooser(bool shown) {
    if (!shown) {
        if (form2Exists()) {
            form2().hide();
        }
        return;
    }
    Form2& chooser = form2();
    if (!showsStageAsDesigned()) {
        board::centreOver(chooser, *this);
    }
    chooser.show();
    chooser.raise();
}

}  // namespace game
