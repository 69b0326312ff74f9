// The module "glutto-sound": the game's sound system with the audio libraries it needs, loaded
// by the game on a thread of its own, so that none of them holds up the first frame.
#include <QtGlobal>

#include "game/SdlSound.h"

extern "C" Q_DECL_EXPORT game::SoundSystem* gluttoMakeSound() {
    return new game::SdlSound();
}
