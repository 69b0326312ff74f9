#pragma once

#include <fluidsynth.h>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/MidiInstruments.h"
#include "game/play/Sound.h"

struct Mix_Chunk;

namespace game {

// For the mixing thread, where SDL's own request for real-time scheduling went unanswered (no
// RealtimeKit): the calling thread asks the system itself, first for round-robin real time,
// then for a higher share of the processor. A thread that runs in real time already keeps
// its scheduling, and a system that grants neither leaves it as it is.
void raiseAudioThreadPriority();

// The bytes of a sound file, read without blocking: nothing for a file that is not a regular
// file (a FIFO, a device, a socket, a folder), is larger than `largest` or cannot be read. A
// symbolic link to a regular file is followed.
QByteArray readSoundFile(const QString& path, qint64 largest);

// The game's audio on SDL2_mixer. Every cue channel plays its WAV chunk on a mixer channel of
// its own, so a cue restarts from its start and never waits for another. The music channel is
// MIDI played by one FluidSynth synthesizer on the General MIDI soundfont, which renders into
// the mixer's music stream; of the soundfont's samples, only a track's own instruments are read,
// when the track is opened. Without a device,
// a file or the soundfont the game plays on silently.
//
// Nothing the audio thread runs waits on a file or a load: the files are read and the tracks
// and cues made ready on a loader thread of the sound system's own, and each is handed to the
// mixer as a pointer. The same thread reopens the device when it was lost, as when the sound
// server restarts, through the same driver, trying again less and less often while no device
// opens: the cues play again, and the music goes on with a new track.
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
    // A cue file larger than this, or whose sound lasts longer than kLongestCueSeconds, is no
    // cue of the game's: it is not read, or not converted to the device's rate.
    static constexpr qint64 kLargestCue = 4 << 20;
    static constexpr int kLongestCueSeconds = 10;
    // How soon the device is tried again after it was lost or would not open, doubling each
    // time up to the last.
    static constexpr int kFirstRetryMs = 250;
    static constexpr int kLastRetryMs = 4000;
    // What opening the device takes of the address space (the audio libraries' threads and
    // buffers), measured at about 8 MiB through a sound server, with as much again to spare.
    static constexpr std::size_t kRoomForTheDevice = 16 << 20;

    SdlSound();
    ~SdlSound() override;
    Q_DISABLE_COPY(SdlSound)

    bool deviceOpen() const { return open_; }
    // Waits until the loader has done what it was asked so far.
    void waitUntilLoaded();
    // The instruments whose samples are in memory for the track opened last, once the loader
    // has done what it was asked so far.
    std::vector<MidiInstrument> heldInstruments();

    std::unique_ptr<SoundChannel> makeChannel(const QString& name,
                                              std::function<void()> trackEnded) override;
    QString trouble() const override { return trouble_; }

  private:
    friend class MusicChannel;
    friend class CueChannel;
    struct Cue;

    // On the loader thread.
    void runLoader();
    void post(std::function<void()> job);
    void openDevice();
    void closeDevice();
    bool deviceLost();
    void loadCue(Cue& cue);
    void loadSoundFont();
    void holdInstruments(const std::vector<MidiInstrument>& instruments);
    void openTrack(const QString& path);
    void startTrack();

    // The music stream, on the audio thread.
    static void renderMusic(void* self, unsigned char* stream, int length);
    // On the GUI thread: the cue sounds now, or once its file is loaded.
    void playCue(const std::shared_ptr<Cue>& cue);
    // With the device lock held.
    void playNow(const Cue& cue);
    void reportTrackEnd(unsigned track);

    QString trouble_;  // set while the system is made, read once it is
    std::atomic<bool> open_ = false;
    // The driver the device was opened with; empty while it never was, and then no device is
    // looked for again: the machine has none.
    std::string driver_;

    // The cues, and the mixer's state: changed on the loader thread under the device lock,
    // which a cue played on the GUI thread only tries.
    std::mutex deviceLock_;
    std::vector<std::shared_ptr<Cue>> cues_;

    std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> settings_{
        nullptr, &delete_fluid_settings};
    std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> synth_{nullptr,
                                                                         &delete_fluid_synth};
    int soundFont_ = FLUID_FAILED;
    std::vector<MidiInstrument> held_;  // the instruments whose samples are pinned in memory
    // What the audio thread renders; the loader swaps the player under the lock, and nothing
    // else happens under it. Each track opened gets a number; the end of a track is reported
    // only for the track playing now, and only once.
    std::mutex musicLock_;
    fluid_player_t* player_ = nullptr;
    unsigned playing_ = 0;  // the number of the track player_ plays
    bool endReported_ = false;
    // The number of the track the game opened last, counted on the GUI thread.
    std::atomic<unsigned> track_ = 0;
    std::function<void()> trackEnded_;
    QObject receiver_;  // lives on the GUI thread: the end of a track is delivered there

    std::mutex jobsLock_;
    std::condition_variable jobsChanged_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread loader_;
};

}  // namespace game
