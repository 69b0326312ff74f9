#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace game {

// A named sound channel driven as the game drives its media controls: a file name, "open",
// "play" (returns at once) and "prev" (back to the start, after each cue). The game never
// reads a result.
class SoundChannel {
  public:
    virtual ~SoundChannel() = default;
    virtual void setFileName(const QString& path) = 0;
    virtual void open() = 0;
    virtual void play() = 0;
    virtual void prev() = 0;
};

class SoundSystem {
  public:
    virtual ~SoundSystem() = default;
    // A channel named as the game window names it ("MMControl1", "start", "eat", ...). The
    // music channel calls `trackEnded` once each time its track has played to its end.
    virtual std::unique_ptr<SoundChannel> makeChannel(const QString& name,
                                                      std::function<void()> trackEnded) = 0;
    // Why the sound, or a part of it, did not start, in the user's words, when the user can do
    // something about it (the memory the game is allowed); empty when it started, and when
    // there is nothing to say (no device on the machine).
    virtual QString trouble() const { return {}; }
};

// No audio at all: every command is accepted and nothing sounds.
class SilentSound : public SoundSystem {
  public:
    std::unique_ptr<SoundChannel> makeChannel(const QString& name,
                                              std::function<void()> trackEnded) override;
};

}  // namespace game
