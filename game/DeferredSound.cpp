#include "game/DeferredSound.h"

#include <utility>

#include <QLibrary>
#include <QMetaObject>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "game/play/AddressSpace.h"

namespace game {

// Registers itself with the DeferredSound it refers to, so it must be destroyed before that
// object. Once real_ is set, calls go straight through and nothing more is queued.
class DeferredChannel : public SoundChannel {
  public:
    DeferredChannel(DeferredSound& sound, QString name, std::function<void()> trackEnded)
        : sound_(sound), name_(std::move(name)), trackEnded_(std::move(trackEnded)) {
        sound_.channels_.push_back(this);
    }
    ~DeferredChannel() override {
        // Both the list and the queue hold plain pointers to this channel; handOver() would follow
        // them after its end if they stayed.
        std::erase(sound_.channels_, this);
        std::erase_if(sound_.pending_,
                      [this](const auto& command) { return command.channel == this; });
    }
    Q_DISABLE_COPY(DeferredChannel)

    void setFileName(const QString& path) override {
        real_ ? real_->setFileName(path) : keep(&SoundChannel::setFileName, path);
    }
    void open() override { real_ ? real_->open() : keep(&SoundChannel::open); }
    // A cue belongs to its moment: one played before the real system is there is dropped.
    void play() override { real_ ? real_->play() : keepForMusic(&SoundChannel::play); }
    void prev() override { real_ ? real_->prev() : keepForMusic(&SoundChannel::prev); }

    void makeReal(SoundSystem& system) { real_ = system.makeChannel(name_, trackEnded_); }
    SoundChannel& real() { return *real_; }

  private:
    void keep(void (SoundChannel::*command)()) {
        sound_.pending_.push_back({this, [command](SoundChannel& c) { (c.*command)(); }});
    }
    void keep(void (SoundChannel::*command)(const QString&), const QString& path) {
        sound_.pending_.push_back({this, [command, path](SoundChannel& c) { (c.*command)(path); }});
    }
    void keepForMusic(void (SoundChannel::*command)()) {
        // A channel with a track-ended callback counts as music, and its play() and prev() are
        // queued; for others they are dropped, while file names and opens are queued for all.
        if (trackEnded_) {
            keep(command);
        }
    }

    DeferredSound& sound_;
    QString name_;
    std::function<void()> trackEnded_;
    std::unique_ptr<SoundChannel> real_;
};

void DeferredSound::start() {
    if (making_.joinable() || handedOver_) {
        return;
    }
    making_ = std::thread([this] {
        system_ = make_();
        if (!system_) {
            system_ = std::make_unique<SilentSound>();
            // A module that would not load under an address-space limit with little of it
            // left did not load for want of memory.
            if (shortOfAddressSpace(kRoomForTheModule)) {
                trouble_ = wantOfMemory(QStringLiteral("Звук не включён"));
            }
        } else {
            trouble_ = system_->trouble();
        }
        makingEnded_ = true;
        QMetaObject::invokeMethod(
            &receiver_, [this] { handOver(); }, Qt::QueuedConnection);
    });
}

DeferredSound::~DeferredSound() {
    // The thread uses this object's members, and destroying a joinable std::thread would terminate
    // the program.
    if (making_.joinable()) {
        making_.join();
    }
}

std::unique_ptr<SoundChannel> DeferredSound::makeChannel(const QString& name,
                                                         std::function<void()> trackEnded) {
    auto channel = std::make_unique<DeferredChannel>(*this, name, std::move(trackEnded));
    if (handedOver_) {
        channel->makeReal(*system_);
    }
    return channel;
}

void DeferredSound::handOver() {
    if (handedOver_) {
        return;
    }
    start();
    making_.join();
    handedOver_ = true;
    // The real channels are made in the order the window made its channels, and are given
    // the commands in the order they were given.
    for (DeferredChannel* channel : channels_) {
        channel->makeReal(*system_);
    }
    const std::vector<Command> pending = std::exchange(pending_, {});
    for (const Command& command : pending) {
        command.run(command.channel->real());
    }
    if (!trouble_.isEmpty() && tellTrouble_) {
        tellTrouble_(trouble_);
    }
    if (made_) {
        made_();
    }
}

void DeferredSound::waitUntilMade() {
    handOver();
}

bool DeferredSound::closeWithin(std::chrono::milliseconds deadline) {
    if (stillMaking()) {
        return false;
    }
    struct Closing {
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
    };
    // Shared with the closing thread, which may outlive this call.
    auto closing = std::make_shared<Closing>();
    std::thread closer([this, closing] {
        if (making_.joinable()) {
            making_.join();
        }
        system_.reset();
        const std::lock_guard lock(closing->lock);
        closing->done = true;
        closing->ended.notify_all();
    });
    std::unique_lock lock(closing->lock);
    // The predicate is checked before waiting too, so a close that ended earlier is not missed,
    // and a spurious wake does not count as done.
    if (closing->ended.wait_for(lock, deadline, [&] { return closing->done; })) {
        lock.unlock();
        closer.join();
        return true;
    }
    closer.detach();
    return false;
}

std::unique_ptr<SoundSystem> loadSoundModule(const QString& folder) {
    QLibrary module(folder + QStringLiteral("/glutto-sound"));
    // The module stays loaded for the rest of the run: the sound system's code is in it.
    using Make = SoundSystem* (*)();
    // resolve() loads the module if needed and gives null when the module or the function cannot
    // be found; either way the result is an empty pointer.
    const auto make = reinterpret_cast<Make>(module.resolve("gluttoMakeSound"));
    return std::unique_ptr<SoundSystem>(make != nullptr ? make() : nullptr);
}

}  // namespace game
