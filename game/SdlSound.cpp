#include "game/SdlSound.h"

#include "board/core/Errors.h"
#include "board/core/Items.h"
#include "game/MidiHeader.h"
#include "game/SoundLatency.h"
#include "game/play/AddressSpace.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <string_view>

// The OpenMP runtime the synthesizer is built on.
extern "C" void omp_set_num_threads(int threads);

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

QByteArray readSoundFile(const QString& path, qint64 largest) {
    try {
        return QByteArray::fromStdString(board::readWholeFile(path, largest));
    } catch (const board::FileError&) {
        return {};  // the channel stays silent, and the game says nothing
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
constexpr double kMusicGain = 0.5;
// The cues, below the mixer's full volume of 128: two of them at once over the music keep
// clear of full scale, where the mixer would clip them.
constexpr int kCueVolume = 86;

// FluidSynth writes a missing instrument or an unreadable file to the standard error; the
// game plays on without that sound and says nothing.
void quietly(int, const char*, void*) {}

// How long the sound of a WAV file lasts, in seconds, read from its header and data without
// converting it; a negative number for a file that is no WAV file.
double wavSeconds(const QByteArray& bytes) {
    SDL_AudioSpec sampling{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size())), 1,
                       &sampling, &samples, &length) == nullptr) {
        return -1;
    }
    SDL_FreeWAV(samples);
    const double bytesPerSecond = static_cast<double>(sampling.freq) * sampling.channels *
                                  SDL_AUDIO_BITSIZE(sampling.format) / 8;
    return bytesPerSecond > 0 ? length / bytesPerSecond : -1;
}

}  // namespace

struct SdlSound::Cue {
    explicit Cue(int channel) : mixerChannel(channel) {}
    const int mixerChannel;
    QString path;                       // on the loader thread
    Mix_Chunk* chunk = nullptr;         // under the device lock
    std::atomic<int> pendingOpens = 0;  // opens asked and not yet done
};

class CueChannel : public SoundChannel {
  public:
    CueChannel(SdlSound& sound, std::shared_ptr<SdlSound::Cue> cue)
        : sound_(sound), cue_(std::move(cue)) {}
    Q_DISABLE_COPY(CueChannel)
    void setFileName(const QString& path) override { path_ = path; }
    void open() override {
        ++cue_->pendingOpens;
        sound_.post([&sound = sound_, cue = cue_, path = path_] {
            cue->path = path;
            sound.loadCue(*cue);
            --cue->pendingOpens;
        });
    }
    void play() override { sound_.playCue(cue_); }
    // Every play starts the chunk from its beginning, so rewinding has nothing to do.
    void prev() override {}

  private:
    SdlSound& sound_;
    std::shared_ptr<SdlSound::Cue> cue_;
    QString path_;
};

class MusicChannel : public SoundChannel {
  public:
    explicit MusicChannel(SdlSound& sound) : sound_(sound) {}
    ~MusicChannel() override {
        sound_.post([&sound = sound_] { sound.openTrack({}); });
    }
    Q_DISABLE_COPY(MusicChannel)
    void setFileName(const QString& path) override { path_ = path; }
    // A new track replaces the old one at once; halting a track is no end of it.
    void open() override {
        ++sound_.track_;
        sound_.post([&sound = sound_, path = path_] { sound.openTrack(path); });
    }
    void play() override {
        sound_.post([&sound = sound_] { sound.startTrack(); });
    }
    // The game never rewinds its music: a track plays from its start when it is opened.
    void prev() override {}

  private:
    SdlSound& sound_;
    QString path_;
};

SdlSound::SdlSound() {
    // SDL would otherwise take over SIGINT and SIGTERM and wait for an event loop the game
    // does not run: the program could no longer be stopped from outside.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Already set by the game's start-up; set here for a program that makes the sound system
    // straight away.
    keepSoundServerLatency();
    // Made on another thread, the sound system still reports the end of a track to the GUI.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        receiver_.moveToThread(app->thread());
    }
    // The events tell when the device is lost.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    loadSoundFont();
    openDevice();
    // A device that would not open under an address-space limit with little of it left did
    // not open for want of memory; with no limit, or room to spare, there is simply none.
    if (!open_ && shortOfAddressSpace(kRoomForTheDevice)) {
        trouble_ = wantOfMemory(QStringLiteral("Звук не включён"));
    }
    loader_ = std::thread([this] { runLoader(); });
}

SdlSound::~SdlSound() {
    {
        const std::lock_guard lock(jobsLock_);
        stopping_ = true;
    }
    jobsChanged_.notify_all();
    loader_.join();
    closeDevice();
    if (player_ != nullptr) {
        delete_fluid_player(player_);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    // The synthesizer goes before its settings.
}

void SdlSound::post(std::function<void()> job) {
    {
        const std::lock_guard lock(jobsLock_);
        jobs_.push_back(std::move(job));
    }
    jobsChanged_.notify_all();
}

void SdlSound::waitUntilLoaded() {
    std::unique_lock lock(jobsLock_);
    jobsChanged_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::vector<MidiInstrument> SdlSound::heldInstruments() {
    waitUntilLoaded();  // the loader's last job happened before its lock was let go
    return held_;
}

void SdlSound::runLoader() {
    using namespace std::chrono;
    int retryMs = kFirstRetryMs;
    auto nextTry = steady_clock::now() + milliseconds(retryMs);
    std::unique_lock lock(jobsLock_);
    while (!stopping_) {
        // While the device is open it is looked at a few times a second; a device once had and
        // lost is tried again at its time; a machine that never had one is not looked at
        // again, and the loader sleeps until it is given work.
        const auto hasWork = [this] { return stopping_ || !jobs_.empty(); };
        if (open_) {
            jobsChanged_.wait_for(lock, milliseconds(kFirstRetryMs), hasWork);
        } else if (!driver_.empty()) {
            jobsChanged_.wait_until(lock, nextTry, hasWork);
        } else {
            jobsChanged_.wait(lock, hasWork);
        }
        while (!jobs_.empty() && !stopping_) {
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            job();
            lock.lock();
            busy_ = false;
            jobsChanged_.notify_all();
        }
        if (stopping_) {
            break;
        }
        lock.unlock();
        if (open_ && deviceLost()) {
            closeDevice();
            retryMs = kFirstRetryMs;
            nextTry = steady_clock::now() + milliseconds(retryMs);
        } else if (!open_ && !driver_.empty() && steady_clock::now() >= nextTry) {
            openDevice();
            if (open_) {
                // The GUI thread may add a cue meanwhile: the list is taken under the lock.
                std::vector<std::shared_ptr<Cue>> cues;
                {
                    const std::lock_guard device(deviceLock_);
                    cues = cues_;
                }
                for (const auto& cue : cues) {
                    loadCue(*cue);
                }
                // The track that played went with the old device: the game chooses the next.
                if (track_ > 0) {
                    reportTrackEnd(track_);
                }
            } else {
                retryMs = std::min(2 * retryMs, kLastRetryMs);
                nextTry = steady_clock::now() + milliseconds(retryMs);
            }
        }
        lock.lock();
    }
}

void SdlSound::openDevice() {
    const std::lock_guard lock(deviceLock_);
    // A device lost is looked for again through the same driver: through the sound server, not
    // the sound card under it, which the server takes back when it returns.
    if (!driver_.empty()) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver_.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;
    }
    const std::string_view driver = SDL_GetCurrentAudioDriver();
    // SDL's null driver plays to nowhere, yet its thread would mix and render the music all
    // the while: the game takes it for no device at all, which costs nothing.
    if (driver == "dummy") {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // A sound card or a sound server: the mixing thread asks for real-time scheduling where
    // the system grants it (directly, or through RealtimeKit on a desktop), so a busy machine
    // does not starve the music. The file driver of the tests runs as fast as it can and never
    // waits for a device: it keeps the ordinary priority.
    const bool device = driver != "disk";
    if (device) {
        SDL_SetHint(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL, "1");
    }
    // The device takes the game's rate and format as they are, converted where it has others:
    // the synthesizer renders at the one rate it was made for.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(16);
    Mix_Volume(-1, kCueVolume);
    if (device) {
        Mix_SetPostMix(raisePriorityOnce, nullptr);
    }
    if (synth_ != nullptr) {
        Mix_HookMusic(renderMusic, this);
    }
    // Whatever the events said of devices before, they said it of an older one.
    SDL_FlushEvents(SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED);
    driver_ = driver;
    open_ = true;
}

void SdlSound::closeDevice() {
    const std::lock_guard lock(deviceLock_);
    if (!open_) {
        return;
    }
    open_ = false;
    // Once the hook is gone the audio thread renders no more music.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    // The chunks were made for the device that is gone.
    for (const auto& cue : cues_) {
        Mix_FreeChunk(cue->chunk);
        cue->chunk = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::deviceLost() {
    SDL_Event event;
    bool lost = false;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED) >
           0) {
        lost = lost || (event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0);
    }
    return lost;
}

void SdlSound::loadCue(Cue& cue) {
    // Read and looked at outside the lock: a cue played meanwhile is not held up by a file.
    const QByteArray bytes = readSoundFile(cue.path, kLargestCue);
    const double seconds = bytes.isEmpty() ? -1 : wavSeconds(bytes);
    const std::lock_guard lock(deviceLock_);
    if (cue.chunk != nullptr) {
        Mix_HaltChannel(cue.mixerChannel);
        Mix_FreeChunk(cue.chunk);
        cue.chunk = nullptr;
    }
    // A cue that would last longer than any cue is not converted: at a very low rate a small
    // file would become a very large one.
    if (open_ && seconds >= 0 && seconds <= kLongestCueSeconds) {
        cue.chunk = Mix_LoadWAV_RW(
            SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size())), 1);
    }
}

void SdlSound::playCue(const std::shared_ptr<Cue>& cue) {
    if (cue->pendingOpens > 0) {
        // Its file is still being read: the cue sounds as soon as it is loaded.
        post([this, cue] {
            const std::lock_guard lock(deviceLock_);
            playNow(*cue);
        });
        return;
    }
    // The lock is taken only while the device changes, when no cue could sound anyway.
    const std::unique_lock lock(deviceLock_, std::try_to_lock);
    if (lock.owns_lock()) {
        playNow(*cue);
    }
}

void SdlSound::playNow(const Cue& cue) {
    if (open_ && cue.chunk != nullptr) {
        Mix_PlayChannel(cue.mixerChannel, cue.chunk, 0);
    }
}

void SdlSound::loadSoundFont() {
    // The synthesizer reads the soundfont's samples in parallel with OpenMP, on a thread per
    // core, and the OpenMP runtime ends the process without a word when it cannot start one
    // (a machine short of memory): one thread reads them, in a fraction of a second.
    omp_set_num_threads(1);
    const auto font =
        std::find_if(std::begin(kSoundFonts), std::end(kSoundFonts),
                     [](const char* f) { return QFile::exists(QString::fromLatin1(f)); });
    if (font == std::end(kSoundFonts)) {
        return;
    }
    for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, quietly, nullptr);
    }
    settings_.reset(new_fluid_settings());
    fluid_settings_setnum(settings_.get(), "synth.sample-rate", kRate);
    fluid_settings_setnum(settings_.get(), "synth.gain", kMusicGain);
    // The songs play a few voices at once: 64 voices are plenty.
    fluid_settings_setint(settings_.get(), "synth.polyphony", 64);
    // A track plays a handful of the soundfont's instruments: only theirs are read into memory,
    // on this thread, before the track plays (holdInstruments), not the whole soundfont.
    fluid_settings_setint(settings_.get(), "synth.dynamic-sample-loading", 1);
    // The loader does not check all of its allocations: with too little address space left
    // under a limit it may crash. It is given twice the soundfont's size to spare, or the
    // game plays without music and says why.
    const auto fontBytes = static_cast<std::size_t>(QFileInfo(QString::fromLatin1(*font)).size());
    if (shortOfAddressSpace(2 * fontBytes + kRoomForTheDevice)) {
        trouble_ = wantOfMemory(QStringLiteral("Музыка не включена"));
        return;
    }
    synth_.reset(new_fluid_synth(settings_.get()));
    if (synth_ != nullptr) {
        soundFont_ = fluid_synth_sfload(synth_.get(), *font, true);
        if (soundFont_ == FLUID_FAILED) {
            synth_.reset();
        }
    }
}

// The instruments are pinned: their samples stay in memory through the track's program changes
// and the synthesizer's resets, so that the audio thread never waits for one to be read. The
// last track's instruments that this one does not play are let go.
void SdlSound::holdInstruments(const std::vector<MidiInstrument>& instruments) {
    const InstrumentChanges changes = instrumentChanges(held_, instruments);
    for (const MidiInstrument& instrument : changes.pin) {
        fluid_synth_pin_preset(synth_.get(), soundFont_, instrument.bank, instrument.program);
    }
    for (const MidiInstrument& instrument : changes.letGo) {
        fluid_synth_unpin_preset(synth_.get(), soundFont_, instrument.bank, instrument.program);
    }
    held_ = instruments;
}

std::unique_ptr<SoundChannel> SdlSound::makeChannel(const QString&,
                                                    std::function<void()> trackEnded) {
    if (trackEnded) {
        trackEnded_ = std::move(trackEnded);
        return std::make_unique<MusicChannel>(*this);
    }
    const std::lock_guard lock(deviceLock_);
    cues_.push_back(std::make_shared<Cue>(static_cast<int>(cues_.size())));
    return std::make_unique<CueChannel>(*this, cues_.back());
}

// The synthesizer and its player run only here, under the lock: the loader swaps the player
// under the same lock, between two buffers.
void SdlSound::renderMusic(void* self, Uint8* stream, int length) {
    SdlSound& sound = *static_cast<SdlSound*>(self);
    const std::lock_guard lock(sound.musicLock_);
    if (sound.player_ == nullptr) {
        return;  // the mixer handed over silence
    }
    const int frames = length / (2 * kChannels);
    fluid_synth_write_s16(sound.synth_.get(), frames, stream, 0, kChannels, stream, 1, kChannels);
    // The track ends with its last tick: the synthesizer's player would wait on until every
    // note had faded below hearing, seconds of silence before the next track. A file that did
    // not parse has no ticks: it never played, so it has no end to report.
    fluid_player_t* player = sound.player_;
    const int total = fluid_player_get_total_ticks(player);
    const bool ended = fluid_player_get_status(player) == FLUID_PLAYER_DONE ||
                       fluid_player_get_current_tick(player) >= total;
    if (!sound.endReported_ && total > 0 && ended) {
        sound.endReported_ = true;
        sound.reportTrackEnd(sound.playing_);
    }
}

void SdlSound::reportTrackEnd(unsigned track) {
    QMetaObject::invokeMethod(
        &receiver_,
        [this, track] {
            if (track == track_ && trackEnded_) {
                trackEnded_();
            }
        },
        Qt::QueuedConnection);
}

void SdlSound::openTrack(const QString& path) {
    const unsigned number = track_;
    fluid_player_t* old = nullptr;
    {
        const std::lock_guard lock(musicLock_);
        old = std::exchange(player_, nullptr);
    }
    if (synth_ == nullptr) {
        return;
    }
    if (old != nullptr) {
        // The old player's timer runs inside the synthesizer: it stops before it goes.
        fluid_player_stop(old);
        delete_fluid_player(old);
        fluid_synth_system_reset(synth_.get());
    }
    const QByteArray midi = path.isEmpty() ? QByteArray() : readSoundFile(path, kLargestTrack);
    const auto* bytes = reinterpret_cast<const unsigned char*>(midi.constData());
    const auto size = static_cast<std::size_t>(midi.size());
    if (midi.isEmpty() || !midiTrackIsPlayable(bytes, size)) {
        holdInstruments({});
        return;
    }
    holdInstruments(midiInstruments(bytes, size));
    fluid_player_t* player = new_fluid_player(synth_.get());
    fluid_player_add_mem(player, midi.constData(), static_cast<size_t>(midi.size()));
    const std::lock_guard lock(musicLock_);
    player_ = player;
    playing_ = number;
    endReported_ = false;
}

void SdlSound::startTrack() {
    const std::lock_guard lock(musicLock_);
    if (player_ != nullptr && fluid_player_get_status(player_) == FLUID_PLAYER_READY) {
        fluid_player_play(player_);
    }
}

}  // namespace game
