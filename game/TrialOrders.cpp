#include "game/TrialOrders.h"

#include <unistd.h>

#include <cerrno>

namespace game {

namespace {
// An order is a short word: a line longer than this is no order, and is dropped unread.
constexpr qsizetype kLongestLine = 64;
}  // namespace

TrialOrders::TrialOrders(std::function<void()> raise, std::function<void()> close)
    : raise_(std::move(raise)),
      close_(std::move(close)),
      notifier_(STDIN_FILENO, QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] { readOrders(); });
}

void TrialOrders::readOrders() {
    char bytes[256];
    const ssize_t read = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (read < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    }
    if (read <= 0) {
        // The input ended or cannot be read: nothing more will come, and a notifier left on
        // would be woken for it again and again.
        notifier_.setEnabled(false);
        return;
    }
    pending_.append(bytes, read);
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
        const QByteArray order = pending_.left(end).trimmed();
        pending_.remove(0, end + 1);
        obey(order);
    }
    if (pending_.size() > kLongestLine) {
        pending_.clear();
    }
}

void TrialOrders::obey(const QByteArray& order) {
    if (order == "raise") {
        raise_();
    } else if (order == "close") {
        close_();
    }
}

}  // namespace game
