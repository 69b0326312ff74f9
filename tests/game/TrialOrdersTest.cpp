// The orders a game trying a map reads on its standard input, one a line, as the editor writes
// them: through a pipe put in the place of the standard input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <string>

#include "game/TrialOrders.h"

namespace {

class TrialOrdersTest : public ::testing::Test {
  protected:
    TrialOrdersTest() {
        EXPECT_EQ(::pipe(pipe_), 0);
        standardInput_ = ::dup(STDIN_FILENO);
        ::dup2(pipe_[0], STDIN_FILENO);
        ::close(pipe_[0]);
    }
    ~TrialOrdersTest() override {
        if (pipe_[1] >= 0) {
            ::close(pipe_[1]);
        }
        ::dup2(standardInput_, STDIN_FILENO);
        ::close(standardInput_);
    }
    void send(const std::string& bytes) {
        ASSERT_EQ(::write(pipe_[1], bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }
    void endInput() {
        ::close(pipe_[1]);
        pipe_[1] = -1;
    }
    // Events handled until `count` orders were obeyed, or a second has passed.
    void handleUntil(qsizetype count) {
        const QDeadlineTimer deadline(1000);
        while (obeyed.size() < count && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    QStringList obeyed;

  private:
    int pipe_[2] = {-1, -1};
    int standardInput_ = -1;
};

// Orders come whole however the pipe splits them; an unknown word, and a line too long to be an
// order, are dropped, and the orders after them are obeyed.
TEST_F(TrialOrdersTest, EachLineIsAnOrderAndOnlyTheKnownOnesAreObeyed) {
    game::TrialOrders orders([this] { obeyed << QStringLiteral("raise"); },
                             [this] { obeyed << QStringLiteral("close"); });
    send("rai");
    handleUntil(1);
    EXPECT_TRUE(obeyed.isEmpty()) << "half an order is no order";
    send("se\nfly\n");
    handleUntil(1);
    send(std::string(100, 'x'));
    handleUntil(2);
    send("close\n");
    handleUntil(2);
    EXPECT_EQ(obeyed, (QStringList{QStringLiteral("raise"), QStringLiteral("close")}));
}

// The editor gone, the input ends: nothing more is obeyed, and the game goes on.
TEST_F(TrialOrdersTest, TheInputsEndLeavesTheGameAsItIs) {
    game::TrialOrders orders([this] { obeyed << QStringLiteral("raise"); },
                             [this] { obeyed << QStringLiteral("close"); });
    send("raise\n");
    endInput();
    handleUntil(2);
    EXPECT_EQ(obeyed, QStringList{QStringLiteral("raise")});
}

}  // namespace
