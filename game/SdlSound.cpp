#include "game/SdlSound.h"

#include "game/SoundFontView.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <string_view>

namespace game {

void raiseAudioThreadPriority() {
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

namespace {

// Runs on the mixing thread before each buffer, and raises it before the first.
void SDLCALL raisePriorityOnce(void*, Uint8*, int) {
    static thread_local bool raised = false;
    if (!raised) {
        raised = true;
        raiseAudioThreadPriority();
    }
}

constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                       "/usr/share/sounds/sf2/default-GM.sf2"};

// The music lies under the cues: at full gain a General MIDI band drowns them out.
constexpr double kMusicGain = 0.75;

// FluidSynth writes a missing instrument or an unreadable file to the standard error; the
// game plays on without that sound and says nothing.
void quietly(int, const char*, void*) {}

QByteArray trackBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > SdlSound::kLargestTrack) {
        return {};
    }
    return file.readAll();
}

class CueChannel : public SoundChannel {
  public:
    CueChannel(bool deviceOpen, int mixerChannel)
        : deviceOpen_(deviceOpen), mixerChannel_(mixerChannel) {}
    ~CueChannel() override { release(); }
    Q_DISABLE_COPY(CueChannel)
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

class MusicChannel : public SoundChannel {
  public:
    explicit MusicChannel(SdlSound& sound) : sound_(sound) {}
    ~MusicChannel() override { sound_.replaceTrack({}); }
    Q_DISABLE_COPY(MusicChannel)
    void setFileName(const QString& path) override { path_ = path; }
    // A new track replaces the old one at once; halting a track is no end of it.
    void open() override { sound_.replaceTrack(trackBytes(path_)); }
    void play() override { sound_.startTrack(); }
    // The game never rewinds its music: a track plays from its start when it is opened.
    void prev() override {}

  private:
    SdlSound& sound_;
    QString path_;
};

SdlSound::SdlSound(const QString& musicFolder) {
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
    // Made on another thread, the sound system still reports the end of a track to the GUI.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        receiver_.moveToThread(app->thread());
    }
    std::vector<QByteArray> tracks;
    if (!musicFolder.isEmpty()) {
        for (const QFileInfo& track : QDir(musicFolder).entryInfoList({QStringLiteral("*.mid")})) {
            tracks.push_back(trackBytes(track.filePath()));
        }
    }
    programs_ = programsOf(tracks);
    openDevice();
}

void SdlSound::openDevice() {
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
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kBufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(16);
    if (device) {
        Mix_SetPostMix(raisePriorityOnce, nullptr);
    }
    open_ = true;
    loadSoundFont();
    if (synth_ != nullptr) {
        Mix_HookMusic(renderMusic, this);
    }
}

void SdlSound::loadSoundFont() {
    const auto font =
        std::find_if(std::begin(kSoundFonts), std::end(kSoundFonts),
                     [](const char* f) { return QFile::exists(QString::fromLatin1(f)); });
    if (font == std::end(kSoundFonts)) {
        return;
    }
    int rate = kRate, channels = kChannels;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, quietly, nullptr);
    }
    settings_.reset(new_fluid_settings());
    fluid_settings_setnum(settings_.get(), "synth.sample-rate", rate);
    fluid_settings_setnum(settings_.get(), "synth.gain", kMusicGain);
    // The songs play a few voices at once, and use a few of the soundfont's instruments: 64
    // voices are plenty, and an instrument's samples are read when a track first selects it.
    fluid_settings_setint(settings_.get(), "synth.polyphony", 64);
    fluid_settings_setint(settings_.get(), "synth.dynamic-sample-loading", 1);
    synth_.reset(new_fluid_synth(settings_.get()));
    if (synth_ == nullptr) {
        return;
    }
    readSoundFontsThroughViews(synth_.get(), settings_.get());
    fontPath_ = QString::fromLatin1(*font);
    if (!loadSoundFontFor(programs_)) {
        synth_.reset();
        return;
    }
    outputChannels_ = channels;
}

// The soundfont as the programs need it; a soundfont loaded before is let go once the new one
// is in.
bool SdlSound::loadSoundFontFor(const std::set<Program>& programs) {
    QFile file(fontPath_);
    std::optional<SoundFontView> view;
    if (file.open(QIODevice::ReadOnly)) {
        view = viewOf(file, programs);
    }
    showSoundFontThrough(fontPath_,
                         view ? std::make_shared<const SoundFontView>(std::move(*view)) : nullptr);
    const int id = fluid_synth_sfload(synth_.get(), QFile::encodeName(fontPath_).constData(), true);
    if (id == FLUID_FAILED) {
        return false;
    }
    ++soundFontLoads_;
    if (soundFontId_ != FLUID_FAILED) {
        fluid_synth_sfunload(synth_.get(), soundFontId_, true);
    }
    soundFontId_ = id;
    programs_ = programs;
    return true;
}

SdlSound::~SdlSound() {
    if (open_) {
        // Once the hook is gone the audio thread renders no more music.
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // The player goes before its synthesizer, and that before its settings.
}

std::unique_ptr<SoundChannel> SdlSound::makeChannel(const QString&,
                                                    std::function<void()> trackEnded) {
    if (trackEnded) {
        trackEnded_ = std::move(trackEnded);
        return std::make_unique<MusicChannel>(*this);
    }
    return std::make_unique<CueChannel>(open_, nextMixerChannel_++);
}

// The synthesizer and its player run only here, under the lock: the GUI thread changes the
// track under the same lock, between two buffers.
void SdlSound::renderMusic(void* self, Uint8* stream, int length) {
    SdlSound& sound = *static_cast<SdlSound*>(self);
    const std::lock_guard lock(sound.musicLock_);
    if (sound.player_ == nullptr) {
        return;  // the mixer handed over silence
    }
    const int step = sound.outputChannels_;
    const int frames = length / (2 * step);
    fluid_synth_write_s16(sound.synth_.get(), frames, stream, 0, step, stream, step > 1 ? 1 : 0,
                          step);
    // A file that did not parse has no ticks: it never played, so it has no end to report.
    if (!sound.endReported_ && fluid_player_get_status(sound.player_.get()) == FLUID_PLAYER_DONE &&
        fluid_player_get_total_ticks(sound.player_.get()) > 0) {
        sound.endReported_ = true;
        const unsigned track = sound.track_;
        QMetaObject::invokeMethod(
            &sound.receiver_,
            [&sound, track] {
                if (track == sound.track_ && sound.trackEnded_) {
                    sound.trackEnded_();
                }
            },
            Qt::QueuedConnection);
    }
}

void SdlSound::replaceTrack(const QByteArray& midi) {
    const std::lock_guard lock(musicLock_);
    ++track_;
    endReported_ = false;
    if (player_ != nullptr) {
        // The player's timer runs inside the synthesizer: it goes before the next buffer.
        fluid_player_stop(player_.get());
        player_.reset();
        fluid_synth_system_reset(synth_.get());
    }
    if (synth_ != nullptr && !midi.isEmpty()) {
        // A track from elsewhere may play instruments the soundfont was not loaded with.
        std::set<Program> programs = programsOf({midi});
        if (!std::includes(programs_.begin(), programs_.end(), programs.begin(), programs.end())) {
            programs.insert(programs_.begin(), programs_.end());
            loadSoundFontFor(programs);
        }
        player_.reset(new_fluid_player(synth_.get()));
        fluid_player_add_mem(player_.get(), midi.constData(), static_cast<size_t>(midi.size()));
    }
}

void SdlSound::startTrack() {
    const std::lock_guard lock(musicLock_);
    if (player_ != nullptr && fluid_player_get_status(player_.get()) == FLUID_PLAYER_READY) {
        fluid_player_play(player_.get());
    }
}

}  // namespace game
