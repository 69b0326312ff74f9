#pragma once

#include <fluidsynth.h>
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace game {

// A soundfont's instrument, as a MIDI file selects it: bank and program. The drum kits are
// bank 128.
using Program = std::pair<int, int>;

// The programs the MIDI files select, channel by channel (channel 10 plays drums), with the
// two every channel starts on: the piano and the standard drum kit. A file that is no MIDI
// file, or is cut short, adds what it selected before its end.
std::set<Program> programsOf(const std::vector<QByteArray>& midiFiles);

// A General MIDI soundfont holds some 130 instruments, and its synthesizer keeps a large
// record of every zone of every one in memory, whatever plays. The view is the file as it
// stands but for its last part, the preset data, which holds only `programs`: the same
// sounds for the game's tracks in a tenth of the memory. The samples stay where they are in
// the file.
struct SoundFontView {
    QByteArray head;        // the file's first 12 bytes, with the new size
    qint64 keptLength = 0;  // the bytes up to the preset data, read from the file after `head`
    QByteArray rest;        // what follows them: the preset data of `programs`
    qint64 size() const { return keptLength + rest.size(); }
};

// The view of a soundfont file, of which only the chunk headers and the preset data are read;
// nothing where the file is no soundfont or is laid out in some other way.
std::optional<SoundFontView> viewOf(QIODevice& soundFont, const std::set<Program>& programs);

// Makes `synth` read its soundfont files through the view shown for them, for the preset data
// and, later, for the samples it reads when an instrument is first selected.
void readSoundFontsThroughViews(fluid_synth_t* synth, fluid_settings_t* settings);
// From now on the soundfont file `path` is read through `view` (none: as it is).
void showSoundFontThrough(const QString& path, std::shared_ptr<const SoundFontView> view);

}  // namespace game
