#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <initializer_list>
#include <memory>

#include "OpenWindows.h"
#include "StandIns.h"
#include "editor/Form1.h"
#include "editor/Form2.h"
#include "editor/spra.h"

namespace editor_testing {

// The editor started in a folder of its own, on the manual clock.
class EditorTest : public ::testing::Test {
  protected:
    EditorTest();
    ~EditorTest() override;

    // A key pressed on the board and held until its cursor step has run.
    void press(int keyCode);
    // A key pressed and released after `heldMs`.
    void tap(int keyCode, int heldMs);
    void click(QAbstractButton* button);
    void drawBoard(std::initializer_list<const char*> rows);
    board::Colour pixel(int x, int y) const { return form->Picture1->canvas().pixel(x, y); }
    board::Colour cellPixel(int column, int row, int dx, int dy) const {
        return pixel(25 * column + dx, 25 * row + dy);
    }

    testing_support::TempFolder folder;
    QString previousDirectory = QDir::currentPath();
    testing_support::Harness h;
    std::unique_ptr<testing_support::EditorWindow> form;
    editor::EditorState& state() { return form->state; }
};

constexpr int kLeftKey = 37, kUpKey = 38, kRightKey = 39, kDownKey = 40;
constexpr int kQ = 81, kW = 87;
constexpr int digit(int d) {
    return 48 + d;
}

}  // namespace editor_testing
