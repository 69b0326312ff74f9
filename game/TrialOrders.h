#pragma once

#include <QByteArray>
#include <QSocketNotifier>
#include <functional>

namespace game {

// What the editor that started the game to try a map tells it, one order a line on the
// standard input: "raise" brings the game's window to the front, "close" closes it as its
// close box does. The input's end (the editor gone) leaves the game as it is.
class TrialOrders {
  public:
    TrialOrders(std::function<void()> raise, std::function<void()> close);

  private:
    void readOrders();
    void obey(const QByteArray& order);

    std::function<void()> raise_;
    std::function<void()> close_;
    QSocketNotifier notifier_;
    QByteArray pending_;
};

}  // namespace game
