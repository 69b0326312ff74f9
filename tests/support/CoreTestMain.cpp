#include <gtest/gtest.h>

#include <QCoreApplication>

#include "board/core/Process.h"

// The file formats' tests run with no window system at all.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    board::setProcessSignals();  // as the programs' start-up sets them
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
