#include "CoreSupport.h"

#include "board/core/MapFile.h"

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <stdexcept>

namespace testing_support {

// Lowers the soft limit for the whole process while the object lives. The hard limit is kept as
// read, so the destructor may raise the soft one again. Nested objects must end in reverse order,
// as each restores the value it found.
FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    previousSoft_ = limit.rlim_cur;
    // What a write past the limit does, the signal ending the process or an error, is the
    // start-up's to set, as the programs' start-up sets it.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = previousSoft_;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// The first row is y 0, and a character's index in its row is x. Cells beyond a short row or below
// the last one stay as a new Board has them.
board::Board boardFrom(std::initializer_list<const char*> rows) {
    if (rows.size() > 20) {
        throw std::invalid_argument("a board fixture has at most 20 rows");
    }
    board::Board result;
    int y = 0;
    for (const char* row : rows) {
        const std::string line(row);
        if (line.size() > 20) {
            throw std::invalid_argument("a board fixture row has at most 20 characters: " + line);
        }
        for (std::size_t x = 0; x < line.size(); ++x) {
            const char c = line[x];
            std::int16_t code = 0;
            // Glyphs are tried before digits, which stand for raw codes: '5' gives 5 unless it is
            // itself a glyph.
            if (const auto drawn = board::cellForGlyph(c)) {
                code = *drawn;
            } else if (c >= '0' && c <= '7') {
                code = static_cast<std::int16_t>(c - '0');
            } else {
                throw std::invalid_argument(std::string("unknown fixture cell ") + c);
            }
            result(static_cast<int>(x), y) = code;
        }
        ++y;
    }
    return result;
}

// A null count is taken from the cells. Other text is written as given, so a map can state a count
// its board contradicts.
void writeLevelMap(const QString& path, std::initializer_list<const char*> rows,
                   const char* monsterCount, const char* foodCount) {
    const board::Board cells = boardFrom(rows);
    int monsters = 0, food = 0;
    for (int x = 0; x < board::Board::Playfield; ++x) {
        for (int y = 0; y < board::Board::Playfield; ++y) {
            monsters += cells(x, y) == board::monster;
            food += cells(x, y) == board::food;
        }
    }
    board::writeMap(path, cells,
                    monsterCount ? std::string(monsterCount) : std::to_string(monsters),
                    foodCount ? std::string(foodCount) : std::to_string(food));
}

TempFolder::TempFolder() {
    if (!dir_.isValid()) {
        throw std::runtime_error("cannot make a temporary folder");
    }
}

std::string wavFile(int rate, int channels, int bits, const std::string& samples) {
    std::string wav = "RIFF";
    const auto u32 = [&](std::uint32_t v) {
        for (int b = 0; b < 4; ++b) {
            wav += static_cast<char>((v >> (8 * b)) & 0xFF);
        }
    };
    const auto u16 = [&](std::uint32_t v) {
        wav += static_cast<char>(v & 0xFF);
        wav += static_cast<char>((v >> 8) & 0xFF);
    };
    // One sample for each channel: 2 channels of 16 bits make 4 bytes, so rate 44100 gives 176400
    // bytes a second.
    const auto frameBytes = static_cast<std::uint32_t>(channels * bits / 8);
    // The 36 bytes are WAVE (4), the fmt chunk (24) and the data chunk's header (8).
    u32(36 + static_cast<std::uint32_t>(samples.size()));
    wav += "WAVEfmt ";
    u32(16), u16(1), u16(static_cast<std::uint32_t>(channels)),
        u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * frameBytes), u16(frameBytes),
        u16(static_cast<std::uint32_t>(bits));
    wav += "data";
    u32(static_cast<std::uint32_t>(samples.size()));
    return wav + samples;
}

// Stores the low byte first, as WAV expects: -2 becomes 0xFFFE and is appended as FE, FF.
void appendSample16(std::string& samples, int sample) {
    const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(sample));
    samples += static_cast<char>(bits & 0xFF);
    samples += static_cast<char>(bits >> 8);
}

QString TempFolder::write(const QString& name, const std::string& bytes) const {
    const QString path = clear(name);  // a FIFO left there would hold up the write
    // Lets the name contain subfolders that do not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size())) {
        throw std::runtime_error("cannot write fixture " + path.toStdString());
    }
    return path;
}

QString TempFolder::clear(const QString& name) const {
    const QString path = file(name);
    // This call takes away a folder; the next takes away a file or a FIFO.
    QDir(path).removeRecursively();
    QFile::remove(path);
    return path;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string TempFolder::read(const QString& name) const {
    QFile in(file(name));
    if (!in.open(QIODevice::ReadOnly)) {
        return {};
    }
    return in.readAll().toStdString();
}

}  // namespace testing_support
