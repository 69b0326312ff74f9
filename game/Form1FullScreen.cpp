// Full screen: F11 shows the window's whole picture on the screen, scaled by the largest whole
// factor that fits and centred on the board's colour, with the pictures drawn for that density;
// F11 again gives the window back at its place and size. Clicks and keys work as in the window.
#include <QMouseEvent>
#include <QScreen>

#include "board/Painter.h"
#include "game/Form1.h"
#include "game/Form3.h"

namespace game {

void Form1::fullScreenKey_Activated() {
    // While the chooser waits for «играть» it stays where the user sees it: full screen would
    // cover it.
    if (form2Exists() && form2().isVisible()) {
        return;
    }
    if (fullScreen_ && fullScreen_->isVisible()) {
        leaveFullScreen();
    } else if (isVisible()) {
        enterFullScreen();
    }
}

QShortcut* Form1::fullScreenKeyOn(QWidget* window) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F11), window);
    connect(key, &QShortcut::activated, this,
            [this] { runtime_.dispatch([this] { fullScreenKey_Activated(); }); });
    return key;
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

void Form1::enterFullScreen() {
    windowedGeometry_ = geometry();
    if (!fullScreen_) {
        const board::Colour edge = board::colours::back;
        fullScreen_ = std::make_unique<board::ScaledScreen>(
            this, QColor(board::redOf(edge), board::greenOf(edge), board::blueOf(edge)));
        // The window's own shortcut is off while the window is hidden: the picture has one too.
        fullScreenKeyOn(fullScreen_.get());
    }
    fullScreen_->setGeometry(screen()->geometry());
    fullScreen_->showFullScreen();
    loadPictures(fullScreen_->factor());
    hide();
    fullScreen_->activateWindow();
}

void Form1::leaveFullScreen() {
    fullScreen_->hide();
    loadPictures();
    setGeometry(windowedGeometry_);
    show();
    activateWindow();
}

// Back from the options the menu has the keys, as at start-up, with no button ringed: the
// next Tab starts again from «старт».
void Form1::returnFromOptions() {
    Picture1->setFocus();
    if (fullScreen_ && fullScreen_->isVisible()) {
        fullScreen_->raise();
        fullScreen_->activateWindow();
        return;
    }
    show();
}

}  // namespace game
