// Turns the song files in tools/music into General MIDI files:
//   make_music <output folder> <song>...
//
// A song file, one statement a line ('#' at a line's start or after a space starts a comment):
//   tempo 144                          quarter notes a minute
//   voice <name> <channel 1-16> <General MIDI program 1-128> <volume 0-127>
//   gain <dB>                          the channels' volume, so that the songs come out equally
//                                      loud (a General MIDI volume v is 40 log10(v/127) dB)
//   pattern <name>                     the lines up to "end" give each voice's notes:
//     <voice>: <notes>
//   end
//   song <pattern>[*repeats] ...       the patterns in order, each voice from the pattern start
//
// Notes: c4:4 (C4, a quarter), f#5:8. (a dotted eighth), bb3:2, r:4 (a rest),
// c4+e4+g4:1 (a chord), (c3:8 g3:8)*4 (a group played four times). On channel 10 the drum
// names stand for notes: k kick, s snare, h closed hat, o open hat, c crash, t tom, p clap,
// w woodblock, b shaker.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kTicksPerQuarter = 480;

struct Voice {
    int channel = 0;  // 0-based
    int program = 0;  // 0-based
    int volume = 100;
};

struct Event {
    long time;
    int order;  // at the same time: note offs before note ons
    QByteArray bytes;
};

struct Song {
    int tempo = 120;
    double gainDb = 0;
    std::map<QString, Voice> voices;
    std::map<QString, std::map<QString, QString>> patterns;  // pattern -> voice -> notes
    QStringList order;
};

[[noreturn]] void fail(const QString& where, const QString& what) {
    throw std::runtime_error((where + ": " + what).toStdString());
}

int drumNote(QChar name) {
    switch (name.toLatin1()) {
        case 'k':
            return 36;
        case 's':
            return 38;
        case 'h':
            return 42;
        case 'o':
            return 46;
        case 'c':
            return 49;
        case 't':
            return 45;
        case 'p':
            return 39;
        case 'w':
            return 76;
        case 'b':
            return 70;
        default:
            return -1;
    }
}

int pitchOf(const QString& name, const QString& where) {
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (name.isEmpty() || name[0] < u'a' || name[0] > u'g') {
        fail(where, "not a note: " + name);
    }
    int semitone = steps[name[0].toLatin1() - 'a'];
    int i = 1;
    if (i < name.size() && name[i] == u'#') {
        ++semitone, ++i;
    } else if (i < name.size() && name[i] == u'b' && i + 1 < name.size()) {
        --semitone, ++i;
    }
    bool ok = false;
    const int octave = name.mid(i).toInt(&ok);
    if (!ok) {
        fail(where, "no octave in " + name);
    }
    return 12 * (octave + 1) + semitone;
}

long ticksOf(QString length, const QString& where) {
    const bool dotted = length.endsWith(u'.');
    if (dotted) {
        length.chop(1);
    }
    bool ok = false;
    const int division = length.toInt(&ok);
    if (!ok || division <= 0 || (4 * kTicksPerQuarter) % division != 0) {
        fail(where, "not a length: " + length);
    }
    const long ticks = 4L * kTicksPerQuarter / division;
    return dotted ? ticks * 3 / 2 : ticks;
}

// Expands groups: "(a b)*2 c" becomes "a b a b c".
QStringList expand(const QString& notes, const QString& where) {
    QList<QStringList> groups{{}};
    const QStringList tokens =
        QString(notes).replace('(', " ( ").replace(')', " ) ").split(' ', Qt::SkipEmptyParts);
    for (int i = 0; i < tokens.size(); ++i) {
        const QString& token = tokens[i];
        if (token == u"(") {
            groups.append(QStringList());
        } else if (token.startsWith(u')')) {
            if (groups.size() < 2) {
                fail(where, "a ')' without its '('");
            }
            int repeats = 1;
            if (i + 1 < tokens.size() && tokens[i + 1].startsWith(u'*')) {
                repeats = tokens[++i].mid(1).toInt();
            }
            const QStringList group = groups.takeLast();
            for (int r = 0; r < repeats; ++r) {
                groups.last() += group;
            }
        } else {
            groups.last().append(token);
        }
    }
    if (groups.size() != 1) {
        fail(where, "a '(' without its ')'");
    }
    return groups.first();
}

// Appends the events of one voice's notes from `start`; returns the time after them.
long play(std::vector<Event>& events, const Voice& voice, const QString& notes, long start,
          const QString& where) {
    long time = start;
    for (const QString& token : expand(notes, where)) {
        if (token == u"|") {
            continue;  // a bar line, for the reader
        }
        const qsizetype colon = token.lastIndexOf(u':');
        if (colon < 0) {
            fail(where, "no length in " + token);
        }
        const long length = ticksOf(token.mid(colon + 1), where);
        const QString pitches = token.left(colon);
        if (pitches != u"r") {
            for (const QString& name : pitches.split(u'+')) {
                int pitch = voice.channel == 9 && name.size() == 1 ? drumNote(name[0]) : -1;
                if (pitch < 0) {
                    pitch = pitchOf(name, where);
                }
                const char status = static_cast<char>(voice.channel);
                const long held = voice.channel == 9 ? std::min(length, 60L) : length * 9 / 10;
                events.push_back({time, 1,
                                  QByteArray(1, static_cast<char>(0x90 | status)) +
                                      static_cast<char>(pitch) + static_cast<char>(voice.volume)});
                events.push_back({time + held, 0,
                                  QByteArray(1, static_cast<char>(0x80 | status)) +
                                      static_cast<char>(pitch) + static_cast<char>(0)});
            }
        }
        time += length;
    }
    return time;
}

Song parse(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(path, "cannot read");
    }
    Song song;
    QString pattern;
    int lineNumber = 0;
    for (QString line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        ++lineNumber;
        const QString where = QFileInfo(path).fileName() + ":" + QString::number(lineNumber);
        // A comment starts with '#' at the start of a line or after a space; f#4 is a note.
        if (line.trimmed().startsWith(u'#')) {
            line.clear();
        } else if (const qsizetype comment = line.indexOf(QStringLiteral(" #")); comment >= 0) {
            line.truncate(comment);
        }
        line = line.trimmed();
        if (line.isEmpty()) {
            continue;
        }
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (!pattern.isEmpty()) {
            if (line == u"end") {
                pattern.clear();
            } else {
                const qsizetype colon = line.indexOf(u':');
                const QString voice = line.left(colon).trimmed();
                if (colon < 0 || !song.voices.count(voice)) {
                    fail(where, "no such voice: " + voice);
                }
                song.patterns[pattern][voice] += " " + line.mid(colon + 1);
            }
        } else if (words[0] == u"tempo" && words.size() == 2) {
            song.tempo = words[1].toInt();
        } else if (words[0] == u"gain" && words.size() == 2) {
            song.gainDb = words[1].toDouble();
        } else if (words[0] == u"voice" && words.size() == 5) {
            song.voices[words[1]] = {words[2].toInt() - 1, words[3].toInt() - 1, words[4].toInt()};
        } else if (words[0] == u"pattern" && words.size() == 2) {
            pattern = words[1];
            song.patterns[pattern];
        } else if (words[0] == u"song") {
            for (const QString& entry : words.mid(1)) {
                const QString name = entry.section(u'*', 0, 0);
                const int repeats = entry.contains(u'*') ? entry.section(u'*', 1).toInt() : 1;
                if (!song.patterns.count(name)) {
                    fail(where, "no such pattern: " + name);
                }
                for (int r = 0; r < repeats; ++r) {
                    song.order << name;
                }
            }
        } else if (words[0] != u"title") {
            fail(where, "cannot read: " + line);
        }
    }
    return song;
}

void appendVariable(QByteArray& out, long value) {
    QByteArray bytes;
    bytes.prepend(static_cast<char>(value & 0x7F));
    while ((value >>= 7) > 0) {
        bytes.prepend(static_cast<char>(0x80 | (value & 0x7F)));
    }
    out += bytes;
}

QByteArray midiBytes(const Song& song, double& seconds) {
    std::vector<Event> events;
    const long microsecondsPerQuarter = 60'000'000L / song.tempo;
    events.push_back({0, 0,
                      QByteArray("\xFF\x51\x03", 3) +
                          static_cast<char>(microsecondsPerQuarter >> 16) +
                          static_cast<char>((microsecondsPerQuarter >> 8) & 0xFF) +
                          static_cast<char>(microsecondsPerQuarter & 0xFF)});
    for (const auto& [name, voice] : song.voices) {
        if (voice.channel != 9) {
            events.push_back({0, 0,
                              QByteArray(1, static_cast<char>(0xC0 | voice.channel)) +
                                  static_cast<char>(voice.program)});
        }
        // The channel volume carries the song's gain: velocities shape the voices' dynamics.
        const int channelVolume = std::clamp(
            static_cast<int>(std::lround(100 * std::pow(10.0, song.gainDb / 40))), 1, 127);
        events.push_back({0, 0,
                          QByteArray(1, static_cast<char>(0xB0 | voice.channel)) + '\x07' +
                              static_cast<char>(channelVolume)});
    }
    long time = 0;
    for (const QString& name : song.order) {
        long patternEnd = time;
        for (const auto& [voice, notes] : song.patterns.at(name)) {
            patternEnd =
                std::max(patternEnd, play(events, song.voices.at(voice), notes, time, name));
        }
        time = patternEnd;
    }
    // Let the last notes ring out before the track ends, so the next track follows cleanly.
    const long end = time + 2 * kTicksPerQuarter;
    seconds = static_cast<double>(end) / kTicksPerQuarter * microsecondsPerQuarter / 1e6;
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.time != b.time ? a.time < b.time : a.order < b.order;
    });
    QByteArray track;
    long previous = 0;
    for (const Event& e : events) {
        appendVariable(track, e.time - previous);
        track += e.bytes;
        previous = e.time;
    }
    appendVariable(track, end - previous);
    track += QByteArray("\xFF\x2F\x00", 3);
    QByteArray file("MThd\0\0\0\x06\0\0\0\x01", 12);
    file += static_cast<char>(kTicksPerQuarter >> 8);
    file += static_cast<char>(kTicksPerQuarter & 0xFF);
    file += "MTrk";
    const auto size = static_cast<quint32>(track.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        file += static_cast<char>((size >> shift) & 0xFF);
    }
    return file + track;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_music <output folder> <song>...\n");
        return 2;
    }
    try {
        for (int i = 2; i < argc; ++i) {
            const QString path = QString::fromLocal8Bit(argv[i]);
            double seconds = 0;
            const QByteArray bytes = midiBytes(parse(path), seconds);
            const QString target =
                QString::fromLocal8Bit(argv[1]) + "/" + QFileInfo(path).completeBaseName() + ".mid";
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
                fail(target, "cannot write");
            }
            std::printf("%s: %.0f s\n", qPrintable(QFileInfo(target).fileName()), seconds);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_music: %s\n", error.what());
        return 1;
    }
    return 0;
}
