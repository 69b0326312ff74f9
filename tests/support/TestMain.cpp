#include <gtest/gtest.h>

#include <QApplication>

#include "board/gui/StartUp.h"

// Every test drives real windows headless: the offscreen platform is chosen here, by the
// harness, never by the programs.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    board::startUp();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
