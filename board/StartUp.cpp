#include "board/StartUp.h"

#include <QEvent>
#include <QTimer>

#include "board/Fonts.h"
#include "board/Process.h"

namespace board {

void startUp() {
    setProcessSignals();
    installFormFonts();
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
