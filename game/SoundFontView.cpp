/*
 * Cuts a soundfont down, in memory, to the presets a set of MIDI files selects, and lets
 * FluidSynth read the result as if it were the file on disk. programsOf gathers bank and program
 * pairs from the MIDI events; viewOf rebuilds the preset data for those pairs and leaves the
 * sample data where it lies in the file. The callbacks installed by readSoundFontsThroughViews
 * splice the two together at each read. A file takes its view when it is opened, so
 * showSoundFontThrough must come before the synthesizer loads that path.
 */
#include "game/SoundFontView.h"

#include <QFile>
#include <QtEndian>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace game {

namespace {

// ---- MIDI files

// A reader over bytes that never reads past `end`.
class Bytes {
  public:
    // Keeps a reference to `data`, which must outlive the reader. A copy has its own position, so
    // reading through it does not move the original.
    Bytes(const QByteArray& data, qsizetype at, qsizetype end) : data_(data), at_(at), end_(end) {}
    bool atEnd() const { return at_ >= end_; }
    qsizetype at() const { return at_; }
    std::optional<quint8> byte() {
        if (at_ >= end_) {
            return std::nullopt;
        }
        return static_cast<quint8>(data_[at_++]);
    }
    std::optional<quint8> peek() const {
        return at_ < end_ ? std::optional<quint8>(static_cast<quint8>(data_[at_])) : std::nullopt;
    }
    // Comparing with what is left, rather than adding to the position first, keeps a huge length
    // from overflowing. A refused skip leaves the position where it was.
    bool skip(qint64 count) {
        if (count < 0 || count > end_ - at_) {
            return false;
        }
        at_ += static_cast<qsizetype>(count);
        return true;
    }
    // A variable-length quantity: seven bits a byte, at most four bytes.
    std::optional<quint32> varLength() {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto b = byte();
            if (!b) {
                return std::nullopt;
            }
            // The high bit says that another byte follows: 0x81 0x48 gives (1 << 7) | 0x48 = 200.
            // Four bytes give at most 28 bits, so the value fits; a fourth byte that still asks
            // for more makes the number invalid.
            value = (value << 7) | (*b & 0x7Fu);
            if ((*b & 0x80u) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }

  private:
    const QByteArray& data_;
    qsizetype at_;
    qsizetype end_;
};

constexpr int kDrumChannel = 9;
// The percussion channel, counted from zero, finds its presets in this soundfont bank whatever
// bank the track selects.
constexpr int kDrumBank = 128;

// Adds the programs one track selects. A channel message may leave out its status byte when
// it repeats the last one (running status); meta and system-exclusive events do not change it.
void scanTrack(Bytes track, std::set<Program>& programs) {
    // The bank last selected on each channel, 0 until the track selects one. It has to outlast
    // single events, because a bank select takes effect at the program change that follows it.
    std::array<int, 16> bank{};
    quint8 running = 0;
    while (!track.atEnd()) {
        if (!track.varLength()) {
            return;  // the delta time
        }
        const auto first = track.peek();
        if (!first) {
            return;
        }
        // A first byte below 0x80 is already data and stays unread, so that the channel branch
        // takes it as its first data byte. With no earlier channel message the status is then 0,
        // which ends the scan.
        quint8 status = running;
        if (*first & 0x80u) {
            status = *track.byte();
        }
        if (status == 0xFF) {
            // A meta event has a type byte before its length. The type is read only to step over
            // it.
            const auto length = track.byte() ? track.varLength() : std::nullopt;
            if (!length || !track.skip(*length)) {
                return;
            }
        } else if (status == 0xF0 || status == 0xF7) {
            const auto length = track.varLength();
            if (!length || !track.skip(*length)) {
                return;
            }
        } else if (status >= 0x80 && status < 0xF0) {
            running = status;
            const int type = status & 0xF0, channel = status & 0x0F;
            const auto data = track.byte();
            const auto second =
                (type == 0xC0 || type == 0xD0) ? std::optional<quint8>(0) : track.byte();
            if (!data || !second) {
                return;
            }
            // Controller 0 selects the bank. The bytes B0 00 08 followed by C0 05 add bank 8,
            // program 5, whereas C9 05 adds bank 128, program 5.
            if (type == 0xB0 && *data == 0) {
                bank[static_cast<std::size_t>(channel)] = *second & 0x7F;
            } else if (type == 0xC0) {
                programs.insert(
                    {channel == kDrumChannel ? kDrumBank : bank[static_cast<std::size_t>(channel)],
                     *data & 0x7F});
            }
        } else {
            return;  // no event a file holds
        }
    }
}

void scanMidi(const QByteArray& file, std::set<Program>& programs) {
    Bytes all(file, 0, file.size());
    while (!all.atEnd()) {
        const qsizetype header = all.at();
        if (!all.skip(4)) {
            return;
        }
        quint32 length = 0;
        for (int i = 0; i < 4; ++i) {
            const auto b = all.byte();
            if (!b) {
                return;
            }
            // Chunk lengths in a MIDI file are big-endian, unlike those of the soundfont below.
            length = (length << 8) | *b;
        }
        const qsizetype begin = all.at();
        // A length that runs past the end of the file is cut to what is there, so a truncated last
        // track is still scanned as far as it goes.
        const qsizetype end =
            begin + static_cast<qsizetype>(std::min<qint64>(length, file.size() - begin));
        if (file.mid(header, 4) == "MTrk") {
            scanTrack(Bytes(file, begin, end), programs);
        }
        // scanTrack worked on a reader of its own, so the whole chunk is still to be skipped here.
        // Chunks other than tracks, the file header among them, are passed over the same way.
        if (!all.skip(end - begin)) {
            return;
        }
    }
}

// ---- Soundfonts

// The little-endian 16-bit number at `at`, or 0 past the end.
quint16 u16(const QByteArray& bytes, qsizetype at) {
    if (at < 0 || at + 1 >= bytes.size()) {
        return 0;
    }
    return static_cast<quint16>(static_cast<quint8>(bytes[at]) |
                                (static_cast<quint8>(bytes[at + 1]) << 8));
}
void setU16(char* at, quint16 value) {
    qToLittleEndian<quint16>(value, at);
}

// The records of one sub-chunk of the preset data, the terminal record last.
struct Records {
    QByteArray bytes;
    int size;  // bytes a record, as the soundfont format fixes it
    // In parsed data this includes the terminal record, so the last real record is count() - 2. In
    // data being built it is also the index the next record will get.
    int count() const { return static_cast<int>(bytes.size() / size); }
    // The 16-bit field at `offset` of record `i`.
    int field(int i, int offset) const {
        return u16(bytes, static_cast<qsizetype>(i) * size + offset);
    }
    QByteArray record(int i) const { return bytes.mid(static_cast<qsizetype>(i) * size, size); }
};

// Headers point to bags by index, and bags point to generators and modulators. Each stores only
// where its own run starts; the run ends where the next record's begins, which is why the terminal
// records are needed.
struct PresetData {
    Records phdr{{}, 38}, pbag{{}, 4}, pmod{{}, 10}, pgen{{}, 4};
    Records inst{{}, 22}, ibag{{}, 4}, imod{{}, 10}, igen{{}, 4}, shdr{{}, 46};
};

constexpr quint16 kInstrumentGenerator = 41;

// Builds the preset data of the kept presets, with the instruments they use renumbered.
class Builder {
  public:
    // Holds a reference to `in`, which must outlive the builder.
    explicit Builder(const PresetData& in) : in_(in) {}

    bool addPreset(int preset) {
        QByteArray header = in_.phdr.record(preset);
        // The zones are appended right after this, so the present number of bags is the index of
        // the preset's first one.
        setU16(header.data() + 24, static_cast<quint16>(out_.pbag.count()));
        out_.phdr.bytes += header;
        return copyZones(in_.phdr, preset, 24, in_.pbag, in_.pgen, in_.pmod, out_.pbag, out_.pgen,
                         out_.pmod, true);
    }

    // To be called once, after the last addPreset, since it closes every list with its terminal
    // record. The counts must be taken before the lists they refer to are closed: with 3 bags
    // kept, the terminal header points to bag 3, which is the terminal bag.
    PresetData finish() {
        terminate(in_.phdr, 24, out_.phdr, out_.pbag.count());
        terminate(in_.inst, 20, out_.inst, out_.ibag.count());
        QByteArray bag(4, '\0');
        setU16(bag.data(), static_cast<quint16>(out_.pgen.count()));
        setU16(bag.data() + 2, static_cast<quint16>(out_.pmod.count()));
        out_.pbag.bytes += bag;
        setU16(bag.data(), static_cast<quint16>(out_.igen.count()));
        setU16(bag.data() + 2, static_cast<quint16>(out_.imod.count()));
        out_.ibag.bytes += bag;
        for (auto [from, to] :
             {std::pair{&in_.pgen, &out_.pgen}, std::pair{&in_.pmod, &out_.pmod},
              std::pair{&in_.igen, &out_.igen}, std::pair{&in_.imod, &out_.imod}}) {
            to->bytes += from->record(from->count() - 1);
        }
        // The sample headers are kept whole, so the sample numbers in the copied instrument
        // generators and the offsets into the untouched sample data still hold.
        out_.shdr = in_.shdr;
        return out_;
    }

  private:
    // Copies the zones (bags) of record `index` of `owners`, whose bag index is at `bagField`,
    // with their generators and modulators.
    bool copyZones(const Records& owners, int index, int bagField, const Records& bags,
                   const Records& gens, const Records& mods, Records& outBags, Records& outGens,
                   Records& outMods, bool presetLevel) {
        const int firstBag = owners.field(index, bagField);
        const int endBag = owners.field(index + 1, bagField);
        // The end bag must itself be a record, since the last zone's end is read from it. A preset
        // starting at bag 4, with the next one starting at bag 6, owns zones 4 and 5. On failure
        // the output is left half built, and viewOf gives up the whole view.
        if (firstBag > endBag || endBag >= bags.count()) {
            return false;
        }
        for (int bag = firstBag; bag < endBag; ++bag) {
            const int firstGen = bags.field(bag, 0), endGen = bags.field(bag + 1, 0);
            const int firstMod = bags.field(bag, 2), endMod = bags.field(bag + 1, 2);
            if (firstGen > endGen || endGen >= gens.count() || firstMod > endMod ||
                endMod >= mods.count()) {
                return false;
            }
            QByteArray zone(4, '\0');
            // The new starts are taken before anything of this zone is appended.
            setU16(zone.data(), static_cast<quint16>(outGens.count()));
            setU16(zone.data() + 2, static_cast<quint16>(outMods.count()));
            outBags.bytes += zone;
            outMods.bytes += mods.bytes.mid(static_cast<qsizetype>(firstMod) * mods.size,
                                            static_cast<qsizetype>(endMod - firstMod) * mods.size);
            for (int gen = firstGen; gen < endGen; ++gen) {
                QByteArray generator = gens.record(gen);
                if (presetLevel && u16(generator, 0) == kInstrumentGenerator) {
                    // Adding an instrument appends to the instrument lists only, so this nested
                    // copy cannot break up the run of preset generators being written.
                    const auto instrument = addInstrument(u16(generator, 2));
                    if (!instrument) {
                        return false;
                    }
                    setU16(generator.data() + 2, static_cast<quint16>(*instrument));
                }
                outGens.bytes += generator;
            }
        }
        return true;
    }

    std::optional<int> addInstrument(int instrument) {
        // The terminal record is no instrument, so the last index is refused as well as anything
        // beyond it.
        if (instrument + 1 >= in_.inst.count()) {
            return std::nullopt;
        }
        // Presets that share an instrument share its one copy: instruments used in the order 7, 3,
        // 7 become 0, 1, 0.
        if (const auto known = renumbered_.find(instrument); known != renumbered_.end()) {
            return known->second;
        }
        const int number = out_.inst.count();
        renumbered_[instrument] = number;
        QByteArray header = in_.inst.record(instrument);
        setU16(header.data() + 20, static_cast<quint16>(out_.ibag.count()));
        out_.inst.bytes += header;
        if (!copyZones(in_.inst, instrument, 20, in_.ibag, in_.igen, in_.imod, out_.ibag, out_.igen,
                       out_.imod, false)) {
            return std::nullopt;
        }
        return number;
    }

    static void terminate(const Records& in, int bagField, Records& out, int bags) {
        QByteArray last = in.record(in.count() - 1);
        setU16(last.data() + bagField, static_cast<quint16>(bags));
        out.bytes += last;
    }

    const PresetData& in_;
    PresetData out_;
    std::map<int, int> renumbered_;
};

// Accepts the nine sub-chunks only in this order, each a whole number of records and at least one.
// The builder relies on that when it takes record count() - 1 as the terminal one.
std::optional<PresetData> parsePresetData(const QByteArray& list) {
    PresetData data;
    const std::pair<const char*, Records*> parts[] = {
        {"phdr", &data.phdr}, {"pbag", &data.pbag}, {"pmod", &data.pmod},
        {"pgen", &data.pgen}, {"inst", &data.inst}, {"ibag", &data.ibag},
        {"imod", &data.imod}, {"igen", &data.igen}, {"shdr", &data.shdr}};
    qsizetype at = 0;
    for (const auto& [id, records] : parts) {
        if (list.size() - at < 8 || list.mid(at, 4) != id) {
            return std::nullopt;
        }
        const quint32 size = qFromLittleEndian<quint32>(list.constData() + at + 4);
        if (size > static_cast<quint64>(list.size() - at - 8) || size % records->size != 0 ||
            size / records->size < 1) {
            return std::nullopt;
        }
        records->bytes = list.mid(at + 8, size);
        // No padding is looked for: all the record sizes are even, so the contents are too.
        at += 8 + size;
    }
    return data;
}

// Writes no padding byte, so the content must have an even length, as the preset data does.
QByteArray chunk(const char* id, const QByteArray& content) {
    QByteArray out(id, 4);
    const auto size = qToLittleEndian<quint32>(static_cast<quint32>(content.size()));
    out.append(reinterpret_cast<const char*>(&size), sizeof size);
    return out + content;
}

}  // namespace

std::set<Program> programsOf(const std::vector<QByteArray>& midiFiles) {
    // Channels start on program 0, so a track that never changes program still needs these two
    // presets, the melodic one and the drum kit.
    std::set<Program> programs = {{0, 0}, {kDrumBank, 0}};
    for (const QByteArray& file : midiFiles) {
        scanMidi(file, programs);
    }
    return programs;
}

std::optional<SoundFontView> viewOf(QIODevice& soundFont, const std::set<Program>& programs) {
    const qint64 fileSize = soundFont.size();
    soundFont.seek(0);
    const QByteArray header = soundFont.read(12);
    if (header.size() != 12 || !header.startsWith("RIFF") || header.mid(8) != "sfbk") {
        return std::nullopt;
    }
    // The preset data must be the file's last chunk: then everything before it stays as it is.
    qint64 at = 12, presetsAt = -1;
    while (at + 12 <= fileSize) {
        soundFont.seek(at);
        const QByteArray head = soundFont.read(12);
        if (head.size() != 12) {
            return std::nullopt;
        }
        const quint32 size = qFromLittleEndian<quint32>(head.constData() + 4);
        if (head.startsWith("LIST") && head.mid(8) == "pdta") {
            presetsAt = at;
            if (at + 8 + size != fileSize) {
                return std::nullopt;
            }
        }
        // RIFF chunks start at even offsets: a chunk at 12 with 5 bytes of content is followed by
        // one at 12 + 8 + 5 + 1 = 26.
        at += 8 + static_cast<qint64>(size) + (size & 1);
    }
    if (presetsAt < 0) {
        return std::nullopt;
    }
    soundFont.seek(presetsAt + 12);
    const auto in = parsePresetData(soundFont.read(fileSize - presetsAt - 12));
    if (!in) {
        return std::nullopt;
    }
    Builder builder(*in);
    // Stops before the terminal header. A wanted program the soundfont lacks is simply not added,
    // while a damaged preset among the wanted ones rejects the view.
    for (int preset = 0; preset + 1 < in->phdr.count(); ++preset) {
        const Program program{in->phdr.field(preset, 22), in->phdr.field(preset, 20)};
        if (programs.count(program) && !builder.addPreset(preset)) {
            return std::nullopt;
        }
    }
    const PresetData out = builder.finish();
    QByteArray list("pdta");
    for (const auto& [id, records] :
         {std::pair{"phdr", &out.phdr}, std::pair{"pbag", &out.pbag}, std::pair{"pmod", &out.pmod},
          std::pair{"pgen", &out.pgen}, std::pair{"inst", &out.inst}, std::pair{"ibag", &out.ibag},
          std::pair{"imod", &out.imod}, std::pair{"igen", &out.igen},
          std::pair{"shdr", &out.shdr}}) {
        list += chunk(id, records->bytes);
    }
    SoundFontView view;
    view.head = header;
    view.keptLength = presetsAt;
    view.rest = chunk("LIST", list);
    // The RIFF length counts what follows its first eight bytes and has to match the shortened
    // file. This is why the view carries its own copy of the header.
    qToLittleEndian<quint32>(static_cast<quint32>(view.size() - 8), view.head.data() + 4);
    return view;
}

namespace {

// The file the synthesizer reads through a view, and the view: the loader's callbacks get no
// context of their own. One sound system plays at a time.
struct Shown {
    std::mutex lock;
    QString path;
    std::shared_ptr<const SoundFontView> view;
} shown;

struct OpenFile {
    QFile file;
    std::shared_ptr<const SoundFontView> view;  // none: the file as it is
    qint64 position = 0;
    qint64 size() const { return view ? view->size() : file.size(); }
};

void* openFile(const char* name) {
    auto open = std::make_unique<OpenFile>();
    open->file.setFileName(QFile::decodeName(name));
    if (!open->file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    const std::lock_guard guard(shown.lock);
    // The names are compared as text, so the synthesizer must be given the path spelled as it was
    // in showSoundFontThrough. The shared pointer keeps the view alive for this file even if
    // another one is shown meanwhile.
    if (open->file.fileName() == shown.path) {
        open->view = shown.view;
    }
    return open.release();
}

// Reads `count` bytes from the file at the position in `open`, through its view.
bool readPart(OpenFile& open, char* out, qint64 count) {
    const SoundFontView* view = open.view.get();
    // Each round serves one source: the changed header, the file up to keptLength, then the
    // rebuilt preset data. With keptLength at 1000, 100 bytes from 950 come as 50 from the file
    // and 50 from `rest`.
    while (count > 0) {
        const qint64 at = open.position;
        qint64 step = 0;
        if (view != nullptr && at < view->head.size()) {
            step = std::min(count, view->head.size() - at);
            std::memcpy(out, view->head.constData() + at, static_cast<std::size_t>(step));
        } else if (view == nullptr || at < view->keptLength) {
            const qint64 end = view != nullptr ? view->keptLength : open.file.size();
            step = std::min(count, end - at);
            // The file's own position is not kept in step with `position`, as reads from memory
            // and seekFile leave it alone, so it is set before each read.
            if (step <= 0 || !open.file.seek(at) || open.file.read(out, step) != step) {
                return false;
            }
        } else {
            const qint64 inRest = at - view->keptLength;
            step = std::min(count, view->rest.size() - inRest);
            if (step <= 0) {
                return false;
            }
            std::memcpy(out, view->rest.constData() + inRest, static_cast<std::size_t>(step));
        }
        open.position += step;
        out += step;
        count -= step;
    }
    return true;
}

int readFile(void* buffer, fluid_long_long_t count, void* handle) {
    return readPart(*static_cast<OpenFile*>(handle), static_cast<char*>(buffer), count)
               ? FLUID_OK
               : FLUID_FAILED;
}

int seekFile(void* handle, fluid_long_long_t offset, int origin) {
    OpenFile& open = *static_cast<OpenFile*>(handle);
    const qint64 base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? open.position : open.size();
    const qint64 to = base + offset;
    // The end itself is a valid position, though nothing can be read there. A refused seek leaves
    // the position unchanged.
    if (to < 0 || to > open.size()) {
        return FLUID_FAILED;
    }
    open.position = to;
    return FLUID_OK;
}

fluid_long_long_t tellFile(void* handle) {
    return static_cast<OpenFile*>(handle)->position;
}

// Frees what openFile released to the synthesizer, and with it this file's share of the view.
int closeFile(void* handle) {
    delete static_cast<OpenFile*>(handle);
    return FLUID_OK;
}

}  // namespace

void readSoundFontsThroughViews(fluid_synth_t* synth, fluid_settings_t* settings) {
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    fluid_sfloader_set_callbacks(loader, openFile, readFile, seekFile, tellFile, closeFile);
    // The synthesizer owns the loader from here on and frees it.
    fluid_synth_add_sfloader(synth, loader);
}

// Affects files opened afterwards; one already open keeps the view it took. A null view makes the
// path read as it is on disk.
void showSoundFontThrough(const QString& path, std::shared_ptr<const SoundFontView> view) {
    const std::lock_guard guard(shown.lock);
    shown.path = QFile(path).fileName();
    shown.view = std::move(view);
}

}  // namespace game
