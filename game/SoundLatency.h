#pragma once

#include <QtGlobal>

namespace game {

// A sound server keeps 25 ms of the game's sound in hand, where SDL alone would ask for one
// buffer: a busy machine may hold up the mixing thread or the server for longer than a
// buffer's 12 ms, and a cue still reaches the speakers within 40 ms of its event. A setting of
// the user's own is kept.
//
// The game sets it first thing in main, before any thread runs: a variable set later, while
// another thread reads the environment (the display's and the desktop bus's libraries do),
// could pull the environment from under that thread.
inline void keepSoundServerLatency() {
    if (!qEnvironmentVariableIsSet("PULSE_LATENCY_MSEC")) {
        qputenv("PULSE_LATENCY_MSEC", "25");
    }
}

}  // namespace game
