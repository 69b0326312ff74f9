#pragma once

// The test helpers that need no window system: folders of files, boards drawn as text, a
// full disk, and readable output of the toolkit's strings.
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "board/core/Board.h"
#include "board/core/Random.h"
#include "board/core/Runtime.h"

// Readable test output for the toolkit's strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace testing_support {

// Records every message and answers OK at once; `whileOpen` runs as if the user took time.
class RecordingMessageBox : public board::MessageBoxService {
  public:
    void show(const QString& text) override {
        texts << text;
        if (whileOpen) {
            whileOpen();
        }
    }
    // Answers the questions in turn from `answers`, recording each in `questions` with its
    // choices, and the choice Enter takes in `enterChoices`; with no answer left it takes the
    // last choice, the safe one.
    int ask(const QString& text, const QStringList& choices, int enterChoice) override {
        questions << text + " [" + choices.join(QStringLiteral("|")) + "]";
        enterChoices << enterChoice;
        if (answers.empty()) {
            return static_cast<int>(choices.size()) - 1;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QStringList texts;
    QStringList questions;
    QList<int> enterChoices;
    std::deque<int> answers;
    std::function<void()> whileOpen;
};

// Hands out the given draws in turn, then repeats the last one.
class ScriptedRandom : public board::RandomSource {
  public:
    explicit ScriptedRandom(std::vector<float> draws) : draws_(std::move(draws)) {}
    float next() override {
        const float value = draws_.at(std::min(next_, draws_.size() - 1));
        ++next_;
        return value;
    }
    void reseedFromClock() override { ++reseeds; }
    std::size_t drawn() const { return next_; }
    int reseeds = 0;

  private:
    std::vector<float> draws_;
    std::size_t next_ = 0;
};

// A board from up to 20 rows of up to 20 characters, row 0 first, the rest of the board
// non: '0'..'7' stand for their codes, and also '.' non, '#' wall, ',' floor, 'o' food, 'S' start,
// 'M' monster, 'R' respaun, 'B' bonus.
board::Board boardFrom(std::initializer_list<const char*> rows);

// Writes the board drawn by `rows` as a map file at `path`; the counts default to the numbers
// of monster and food cells on it.
void writeLevelMap(const QString& path, std::initializer_list<const char*> rows,
                   const char* monsterCount = nullptr, const char* foodCount = nullptr);

// While it lives, no file of the process can grow beyond `bytes`: a write past the limit fails
// as on a full disk (for root as well, unlike a read-only folder).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    std::uint64_t previousSoft_;
};

// A folder that lives as long as the test, with helpers to put files in it.
// A PCM WAV file: the header for `channels` channels of `bits`-bit samples at `rate` Hz, then
// `samples` as they are.
std::string wavFile(int rate, int channels, int bits, const std::string& samples);

// Two bytes of a 16-bit sample, low byte first, appended to `samples`.
void appendSample16(std::string& samples, int sample);

class TempFolder {
  public:
    TempFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    QString write(const QString& name, const std::string& bytes) const;
    // Whatever a test put at `name`, a file, a folder or a FIFO, goes; returns its path.
    QString clear(const QString& name) const;
    std::string read(const QString& name) const;

  private:
    QTemporaryDir dir_;
};

}  // namespace testing_support
