#pragma once

#include <QString>
#include <cstddef>

#include "board/core/Process.h"

// What the game does under a limit on its address space (`ulimit -v`), where what a library
// only reserves counts as much as what it uses.
namespace game {

// The least address space the game plays in, with room for its sound, a message box and the
// window at full screen: measured at about 160 MiB with the sound through a sound server, and
// its window and a message box shown from about 130 MiB.
constexpr unsigned long long kLeastAddressSpace = 180ull << 20;

// Under a smaller limit than that, the user's words for it; empty otherwise. The game then
// says so at once, while a message box still fits, and ends: later, any step of the toolkit
// or the libraries could fail without a word, or crash where it does not check its own
// allocation.
QString addressSpaceTooSmall();

// Under a limit on the process's address space (`ulimit -v`) the sound server's client takes
// no shared memory: PulseAudio's would map 64 MiB of its own and 64 MiB of the server's into
// the game, more than half of what a limit of 250 MiB leaves it, and the stream would not
// open. The client's configuration is then the user's (or the system's) with shared memory
// turned off and a pool of 4 MiB for its blocks (64 slots of 64 KiB, where the game's stream
// holds a few kilobytes at a time), handed to the client as a file of the process's own; the
// sound goes through the server's socket instead, as it does through PipeWire. Without a
// limit nothing changes.
//
// Called first thing in main, before any thread runs: it sets an environment variable.
void keepSoundServerClientWithinAddressLimit();

using board::addressSpaceLimit;

// Whether the game is under a limit with less than `bytes` more of address space to be had
// now: a library that would take more than is left may fail without a word, or crash where it
// does not check its own allocation (the synthesizer's soundfont loader).
bool shortOfAddressSpace(std::size_t bytes);

// The user's words for a part of the sound (`what`: "Звук не включён", "Музыка не включена")
// that did not start for want of memory under the limit.
QString wantOfMemory(const QString& what);

}  // namespace game
