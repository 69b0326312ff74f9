#pragma once

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "game/Sound.h"

namespace game {

// The game's audio on SDL2_mixer. The device is opened once; every cue channel plays its WAV
// chunk on a mixer channel of its own, so a cue restarts from its start and never waits for
// another; the music channel is the mixer's music stream, MIDI played by FluidSynth with the
// General MIDI soundfont. Without a device, a file or the soundfont the game plays on silently.
class SdlSound : public SoundSystem {
  public:
    // 22.05 kHz halves what FluidSynth spends rendering the music, and a buffer of 256 frames
    // keeps a cue within 12 ms of its event.
    static constexpr int kBufferFrames = 256;
    static constexpr int kRate = 22050;

    SdlSound();
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    bool deviceOpen() const { return open_; }
    std::unique_ptr<SoundChannel> makeChannel(const QString& name,
                                              std::function<void()> trackEnded) override;

    // For the mixer's end-of-music hook, which runs on the audio thread.
    void musicFinishedOnAudioThread();

  private:
    friend class MusicChannel;
    bool open_ = false;
    int nextMixerChannel_ = 0;
    // Each track played gets a number; the end of a track is reported only for the track
    // playing now, and only once.
    std::atomic<unsigned> playing_{0};
    std::atomic<unsigned> reported_{0};
    std::function<void()> trackEnded_;
    QObject receiver_;   // lives on the GUI thread: the end of a track is delivered there
    QThreadPool loads_;  // reads music files off the GUI thread
};

}  // namespace game
