/*
 * Hands out channels that do nothing. The trackEnded callback is dropped uncalled, so code that
 * waits for a track's end never runs.
 */
#include "game/play/Sound.h"

namespace game {

namespace {
class SilentChannel : public SoundChannel {
  public:
    void setFileName(const QString&) override {}
    void open() override {}
    void play() override {}
    void prev() override {}
};
}  // namespace

std::unique_ptr<SoundChannel> SilentSound::makeChannel(const QString&, std::function<void()>) {
    return std::make_unique<SilentChannel>();
}

}  // namespace game
