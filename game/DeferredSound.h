#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "game/play/Sound.h"

namespace game {

class DeferredChannel;

// A sound system made on a thread of its own once the window is shown: opening an audio device
// may mean loading the audio libraries and a soundfont and connecting to a sound server, tens
// of milliseconds the first frame does not need.
//
// Its channels are there at once. Until the real system is made they keep the commands they
// are given; then the real system gets a channel for each and the commands in their order. A
// cue played meanwhile is not heard later. When nothing could be made the game plays on
// silently.
class DeferredSound : public SoundSystem {
  public:
    using Maker = std::function<std::unique_ptr<SoundSystem>()>;
    explicit DeferredSound(Maker make) : make_(std::move(make)) {}
    ~DeferredSound() override;
    Q_DISABLE_COPY(DeferredSound)

    std::unique_ptr<SoundChannel> makeChannel(const QString& name,
                                              std::function<void()> trackEnded) override;

    // Begins to make the real system, on a thread of its own.
    void start();
    // Told, on the GUI thread as the real system takes over, why the sound did not start,
    // when the user should know.
    void onTrouble(std::function<void(const QString&)> tell) { tellTrouble_ = std::move(tell); }
    // Told, on the GUI thread, once the real system has taken over (or a silent one, when
    // none could be made).
    void onMade(std::function<void()> made) { made_ = std::move(made); }
    // Waits until the real system is made and the channels have gone over to it.
    void waitUntilMade();
    bool made() const { return handedOver_; }
    // Whether the real system is being made now, on its thread.
    bool stillMaking() const { return making_.joinable() && !makingEnded_; }
    // At the program's end, after every channel has gone: waits for the making to end and
    // closes the real system, for at most `deadline`. False when that did not end in time (a
    // sound server that does not answer): the sound system is then left to the process's end,
    // and this object must live on. A system still being made is left so at once: its module
    // is being loaded, and a thread started meanwhile may wait for the loader's lock.
    bool closeWithin(std::chrono::milliseconds deadline);

  private:
    friend class DeferredChannel;
    void handOver();

    Maker make_;
    std::function<void(const QString&)> tellTrouble_;
    std::function<void()> made_;
    std::thread making_;
    std::atomic<bool> makingEnded_ = false;  // set by the making thread as it finishes
    std::unique_ptr<SoundSystem> system_;
    bool handedOver_ = false;
    std::vector<DeferredChannel*> channels_;
    struct Command {
        DeferredChannel* channel;
        std::function<void(SoundChannel&)> run;
    };
    std::vector<Command> pending_;
    QObject receiver_;  // on the GUI thread: the end of the making is delivered there
    QString trouble_;   // set by the making thread, read once it is made
    // What loading the sound module and its libraries takes of the address space.
    static constexpr std::size_t kRoomForTheModule = 32 << 20;
};

// The sound system of the module "glutto-sound" in `folder`, which holds the audio libraries;
// nothing when the module is not there or does not load.
std::unique_ptr<SoundSystem> loadSoundModule(const QString& folder);

}  // namespace game
