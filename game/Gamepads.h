#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "board/core/Runtime.h"

namespace game {

// What the player does on a game controller: the d-pad, the left stick past its dead zone, the
// south button (A, Cross), the east button (B, Circle) and Start.
enum class PadInput {
    dpadLeft,
    dpadUp,
    dpadRight,
    dpadDown,
    stickLeft,
    stickUp,
    stickRight,
    stickDown,
    south,
    east,
    start
};

// The game controllers of the machine, through SDL's game-controller API: those there at the
// start and those plugged in later. They are read every 16 ms while one is open; with none, a
// change in the folder of input devices or a controller SDL makes itself (a virtual one)
// wakes them, and nothing is read at all.
class Gamepads {
  public:
    // `inputDevices`: the folder where the system makes a node for each input device.
    explicit Gamepads(board::Runtime& runtime, QString inputDevices = QStringLiteral("/dev/input"));
    ~Gamepads();
    Q_DISABLE_COPY(Gamepads)

    // Opens the controllers there are and follows those plugged in later; false when SDL
    // offers no game controllers on this machine.
    bool start();
    // The controllers open now.
    int attached() const;

    // A press on a controller, and a controller pulled out.
    std::function<void(PadInput)> onInput;
    std::function<void()> onUnplugged;

  private:
    struct Controllers;
    void read();
    void readSoon();
    void followDevices();

    board::Runtime& runtime_;
    std::unique_ptr<Controllers> controllers_;
    std::unique_ptr<board::Timer> readTimer_;    // 16 ms while a controller is open
    std::unique_ptr<board::Timer> detectTimer_;  // a few reads after a device came or went
    int detectsLeft_ = 0;
    const QString inputDevices_;
    QFileSystemWatcher devices_;
    QObject receiver_;  // on the GUI thread: SDL's events may come from another
    std::function<void()> wake_;
    bool started_ = false;
    bool reading_ = false;
};

}  // namespace game
