/*
 * Swaps a good input file for a broken one, so that one reader can be run against many kinds of
 * damage. The table lists the cases with readable names, and breakFile makes one of them. It
 * clears the path first, so cases can follow one another at the same path.
 */
#pragma once

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <string>
#include <vector>

namespace testing_support {

// The ways a file a program reads can be broken.
enum class Breakage {
    missing,
    empty,
    truncated,
    numberTooBig,
    textForNumber,
    garbage,
    folder,
    fifo
};

struct BreakageCase {
    Breakage breakage;
    const char* name;
};

// Built on the first call and shared afterwards. A new enumerator needs a row here and a case in
// breakFile.
inline const std::vector<BreakageCase>& allBreakages() {
    static const std::vector<BreakageCase> cases = {
        {Breakage::missing, "missing"},
        {Breakage::empty, "empty"},
        {Breakage::truncated, "truncated"},
        {Breakage::numberTooBig, "a number that does not fit"},
        {Breakage::textForNumber, "text where a number belongs"},
        {Breakage::garbage, "binary garbage"},
        {Breakage::folder, "a folder in place of the file"},
        {Breakage::fifo, "a FIFO in place of the file, with no writer"},
    };
    return cases;
}

// Replaces the file at `path`, whose good content is `good`, by a broken one.
inline void breakFile(const QString& path, const std::string& good, Breakage breakage) {
    QFile::remove(path);
    // QFile::remove leaves a folder standing, so one from an earlier case goes here.
    QDir(path).removeRecursively();
    std::string bytes;
    switch (breakage) {
        case Breakage::missing:
            return;
        case Breakage::folder:
            QDir().mkpath(path);
            return;
        case Breakage::fifo:
            mkfifo(QFile::encodeName(path).constData(), 0644);
            return;
        case Breakage::empty:
            break;
        case Breakage::truncated:
            // Half rounded down: 7 good bytes leave 3, and a single byte leaves none.
            bytes = good.substr(0, good.size() / 2);
            break;
        case Breakage::numberTooBig:
            bytes = " 99999 \r\n" + good;
            break;
        case Breakage::textForNumber:
            bytes = "wall\r\n" + good;
            break;
        case Breakage::garbage:
            // Fixed arithmetic, so each run gets the same bytes, beginning 13, 252.
            for (int i = 0; i < 600; ++i) {
                bytes += static_cast<char>((i * 7919 + 13) % 256);
            }
            break;
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

}  // namespace testing_support
