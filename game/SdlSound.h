#pragma once

#include <fluidsynth.h>
#include <QObject>
#include <QtGlobal>
#include <memory>
#include <mutex>

#include "game/Sound.h"
#include "game/SoundFontView.h"

namespace game {

// For the mixing thread, where SDL's own request for real-time scheduling went unanswered (no
// RealtimeKit): the calling thread asks the system itself, first for round-robin real time,
// then for a higher share of the processor. A thread that runs in real time already keeps
// its scheduling, and a system that grants neither leaves it as it is.
void raiseAudioThreadPriority();

// The game's audio on SDL2_mixer. Every cue channel plays its WAV chunk on a mixer channel of
// its own, so a cue restarts from its start and never waits for another. The music channel is
// MIDI played by one FluidSynth synthesizer that loads the General MIDI soundfont once and
// renders into the mixer's music stream. Without a device, a file or the soundfont the game
// plays on silently.
//
// Opening the device may mean connecting to a sound server, and the soundfont is large: the
// game makes its sound system on a thread of its own (DeferredSound).
class SdlSound : public SoundSystem {
  public:
    // 22.05 kHz halves what FluidSynth spends rendering the music, and a buffer of 256 frames
    // keeps a cue within 12 ms of its event.
    static constexpr int kBufferFrames = 256;
    static constexpr int kRate = 22050;
    static constexpr int kChannels = 2;  // stereo
    // A music file larger than this is no track of the game's and is not read.
    static constexpr qint64 kLargestTrack = 1 << 20;

    // The soundfont is loaded with the instruments that the tracks in `musicFolder` play; a
    // track that plays others has the soundfont loaded again with them.
    explicit SdlSound(const QString& musicFolder = {});
    ~SdlSound() override;
    Q_DISABLE_COPY(SdlSound)

    bool deviceOpen() const { return open_; }
    // How many times this sound system has loaded the soundfont: once, and again for a track
    // that plays instruments the tracks of the music folder do not.
    int soundFontLoads() const { return soundFontLoads_; }

    std::unique_ptr<SoundChannel> makeChannel(const QString& name,
                                              std::function<void()> trackEnded) override;

  private:
    friend class MusicChannel;

    void openDevice();
    void loadSoundFont();
    bool loadSoundFontFor(const std::set<Program>& programs);

    // The music stream, on the audio thread.
    static void renderMusic(void* self, unsigned char* stream, int length);
    // The track to play from now on, the bytes of a MIDI file; none stops the music. It
    // starts with startTrack.
    void replaceTrack(const QByteArray& midi);
    void startTrack();

    bool open_ = false;
    int soundFontLoads_ = 0;
    int nextMixerChannel_ = 0;

    QString fontPath_;
    int soundFontId_ = FLUID_FAILED;
    std::set<Program> programs_;  // the instruments the soundfont is loaded with
    std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> settings_{
        nullptr, &delete_fluid_settings};
    std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> synth_{nullptr,
                                                                         &delete_fluid_synth};
    int outputChannels_ = kChannels;
    // What the audio thread renders; changed only under the lock. Each track opened gets a
    // number; the end of a track is reported only for the track playing now, and only once.
    std::mutex musicLock_;
    std::unique_ptr<fluid_player_t, decltype(&delete_fluid_player)> player_{nullptr,
                                                                            &delete_fluid_player};
    bool endReported_ = false;
    unsigned track_ = 0;  // written by the GUI thread alone
    std::function<void()> trackEnded_;
    QObject receiver_;  // lives on the GUI thread: the end of a track is delivered there
};

}  // namespace game
