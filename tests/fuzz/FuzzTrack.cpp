// A music track of any bytes, read as the game's sound system reads one: its header and chunks
// looked at, its instruments found, handed to the synthesizer's player, played, and watched for its
// end the way the game watches for it, block by block, for at most ten seconds of sound.
#include <fluidsynth.h>

#include "Tell.h"
#include "game/MidiHeader.h"
#include "game/MidiInstruments.h"

#include <cstdint>
#include <vector>

namespace {

void quietly(int, const char*, void*) {}

struct Synth {
    Synth() {
        for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, quietly, nullptr);
        }
        settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", 22050);
        fluid_settings_setint(settings, "synth.polyphony", 64);
        synth = new_fluid_synth(settings);
    }
    fluid_settings_t* settings;
    fluid_synth_t* synth;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Synth s;  // one synthesizer for the whole run, as the game has
    // Read of any bytes, also of what the sound system refuses afterwards.
    for (const game::MidiInstrument& instrument : game::midiInstruments(data, size)) {
        if (instrument.program > 127 || instrument.bank > 128) {
            __builtin_trap();  // a 7-bit number read as something else
        }
    }
    if (!game::midiTrackIsPlayable(data, size)) {
        fuzz::tell("refused: no playable track");
        return 0;  // the sound system refuses it
    }
    fluid_player_t* player = new_fluid_player(s.synth);
    fluid_player_add_mem(player, data, size);
    fluid_player_play(player);
    std::vector<std::int16_t> block(2 * 256);
    for (int i = 0; i < 10 * 22050 / 256; ++i) {
        fluid_synth_write_s16(s.synth, 256, block.data(), 0, 2, block.data(), 1, 2);
        const int total = fluid_player_get_total_ticks(player);
        if (fluid_player_get_status(player) == FLUID_PLAYER_DONE ||
            (total > 0 && fluid_player_get_current_tick(player) >= total)) {
            break;
        }
    }
    fuzz::tell("played to tick " + std::to_string(fluid_player_get_current_tick(player)) + " of " +
               std::to_string(fluid_player_get_total_ticks(player)));
    fluid_player_stop(player);
    delete_fluid_player(player);
    fluid_synth_system_reset(s.synth);
    return 0;
}
