#include "game/SdlSound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <string_view>

namespace game {

namespace {

// The mixer's end-of-music hook takes no argument, so the one sound system of the process is
// found through this pointer; it is set while the device is open.
std::atomic<SdlSound*> activeSound{nullptr};

void SDLCALL onMusicFinished() {
    if (SdlSound* sound = activeSound.load()) {
        sound->musicFinishedOnAudioThread();
    }
}

// Runs on the mixing thread before its first buffer: where SDL's own request for real-time
// scheduling went unanswered (no RealtimeKit), the thread asks the system itself, first for
// round-robin real time, then for a higher share of the processor; a system that grants
// neither leaves it as it is.
void SDLCALL raisePriorityOnce(void*, Uint8*, int) {
    static thread_local bool raised = false;
    if (raised) {
        return;
    }
    raised = true;
    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) == 0 &&
        (policy == SCHED_RR || policy == SCHED_FIFO)) {
        return;
    }
    param.sched_priority = std::min(10, sched_get_priority_max(SCHED_RR));
    if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) != 0) {
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), -11);
    }
}

constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                       "/usr/share/sounds/sf2/default-GM.sf2"};

class CueChannel : public SoundChannel {
  public:
    CueChannel(bool deviceOpen, int mixerChannel)
        : deviceOpen_(deviceOpen), mixerChannel_(mixerChannel) {}
    ~CueChannel() override { release(); }
    void setFileName(const QString& path) override { path_ = path; }
    void open() override {
        release();
        if (deviceOpen_) {
            chunk_ = Mix_LoadWAV(QFile::encodeName(path_).constData());
        }
    }
    void play() override {
        if (chunk_ != nullptr) {
            Mix_PlayChannel(mixerChannel_, chunk_, 0);
        }
    }
    // Every play starts the chunk from its beginning, so rewinding has nothing to do.
    void prev() override {}

  private:
    void release() {
        if (chunk_ != nullptr) {
            Mix_HaltChannel(mixerChannel_);
            Mix_FreeChunk(chunk_);
            chunk_ = nullptr;
        }
    }
    bool deviceOpen_;
    int mixerChannel_;
    QString path_;
    Mix_Chunk* chunk_ = nullptr;
};

}  // namespace

// Reading a MIDI file makes FluidSynth load the whole soundfont, which takes tens of
// milliseconds: the music is read on a worker thread, so neither the start-up nor a change of
// track holds up the game, and plays as soon as it is ready.
class MusicChannel : public SoundChannel {
  public:
    explicit MusicChannel(SdlSound& sound) : sound_(sound) {}
    ~MusicChannel() override {
        alive_.reset();  // a load that finishes later frees its music and leaves
        sound_.loads_.waitForDone();
        release();
    }
    void setFileName(const QString& path) override { path_ = path; }
    void open() override {
        release();
        playWhenReady_ = false;
        if (!sound_.open_) {
            return;
        }
        const unsigned opening = ++opening_;
        const QByteArray file = QFile::encodeName(path_);
        std::weak_ptr<int> alive = alive_;
        sound_.loads_.start([this, opening, file, alive] {
            Mix_Music* music = Mix_LoadMUS(file.constData());
            QMetaObject::invokeMethod(
                &sound_.receiver_,
                [this, opening, music, alive] {
                    if (alive.expired()) {
                        Mix_FreeMusic(music);
                    } else {
                        loaded(opening, music);
                    }
                },
                Qt::QueuedConnection);
        });
    }
    void play() override {
        if (music_ != nullptr) {
            start();
        } else {
            playWhenReady_ = true;
        }
    }
    void prev() override {
        if (music_ != nullptr) {
            Mix_RewindMusic();
        }
    }

  private:
    void loaded(unsigned opening, Mix_Music* music) {
        if (opening != opening_ || music == nullptr) {
            if (music != nullptr) {
                Mix_FreeMusic(music);  // a later open replaced it
            }
            return;
        }
        music_ = music;
        if (playWhenReady_) {
            playWhenReady_ = false;
            start();
        }
    }
    void start() {
        sound_.playing_.fetch_add(1);
        if (Mix_PlayMusic(music_, 1) != 0) {
            sound_.reported_.store(sound_.playing_.load());
        }
    }
    void release() {
        if (music_ != nullptr) {
            // Halting is no end of a track: the number moves on first.
            sound_.reported_.store(sound_.playing_.fetch_add(1) + 1);
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
    }
    SdlSound& sound_;
    QString path_;
    Mix_Music* music_ = nullptr;
    unsigned opening_ = 0;
    bool playWhenReady_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

SdlSound::SdlSound() {
    // SDL would otherwise take over SIGINT and SIGTERM and wait for an event loop the game
    // does not run: the program could no longer be stopped from outside.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A sound server keeps 25 ms of the game's sound in hand, where SDL alone would ask for one
    // buffer: a busy machine may hold up the mixing thread or the server for longer than a
    // buffer's 12 ms, and a cue still reaches the speakers within 40 ms of its event. A
    // setting of the user's own is kept.
    if (!qEnvironmentVariableIsSet("PULSE_LATENCY_MSEC")) {
        qputenv("PULSE_LATENCY_MSEC", "25");
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;
    }
    // A sound card or a sound server: the mixing thread asks for real-time scheduling where
    // the system grants it (directly, or through RealtimeKit on a desktop), so a busy machine
    // does not starve the music. The file and null drivers of the tests run as fast as they
    // can and never wait for a device: they keep the ordinary priority.
    const std::string_view driver = SDL_GetCurrentAudioDriver();
    const bool device = driver != "disk" && driver != "dummy";
    if (device) {
        SDL_SetHint(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL, "1");
    }
    Mix_Init(MIX_INIT_MID);
    for (const char* font : kSoundFonts) {
        if (QFile::exists(QString::fromLatin1(font))) {
            Mix_SetSoundFonts(font);
            break;
        }
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(16);
    if (device) {
        Mix_SetPostMix(raisePriorityOnce, nullptr);
    }
    // The music lies under the cues: at full volume a General MIDI band drowns them out.
    Mix_VolumeMusic(MIX_MAX_VOLUME * 5 / 8);
    open_ = true;
    activeSound.store(this);
    Mix_HookMusicFinished(onMusicFinished);
}

SdlSound::~SdlSound() {
    loads_.waitForDone();
    if (open_) {
        Mix_HookMusicFinished(nullptr);
        activeSound.store(nullptr);
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::unique_ptr<SoundChannel> SdlSound::makeChannel(const QString&,
                                                    std::function<void()> trackEnded) {
    if (trackEnded) {
        trackEnded_ = std::move(trackEnded);
        return std::make_unique<MusicChannel>(*this);
    }
    return std::make_unique<CueChannel>(open_, nextMixerChannel_++);
}

void SdlSound::musicFinishedOnAudioThread() {
    const unsigned track = playing_.load();
    unsigned expected = reported_.load();
    if (expected == track || !reported_.compare_exchange_strong(expected, track)) {
        return;
    }
    QMetaObject::invokeMethod(
        &receiver_,
        [this, track] {
            if (track == playing_.load() && trackEnded_) {
                trackEnded_();
            }
        },
        Qt::QueuedConnection);
}

}  // namespace game
