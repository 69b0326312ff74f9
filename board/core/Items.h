#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace board {

// Every file of ours is small: a map is about 2 kB, a config or a save a few bytes. A file
// larger than this is refused before it is read.
constexpr qint64 kLargestItemFile = 64 * 1024;

// Lays out the lines of every text file of both programs. A number line is a space (or the
// minus sign), the digits, one space and CR LF; a text line is the text as it stands and CR LF.
class ItemWriter {
  public:
    void number(int value);
    void number(float value);
    void text(std::string_view text);

    const std::string& bytes() const { return bytes_; }

  private:
    void numberLine(bool negative, std::string_view digits);
    std::string bytes_;
};

// Takes items one after another: leading spaces are skipped, an item ends at a space, a comma
// or a line end, and the spaces after it with one comma or one line end are consumed. Line
// breaks therefore carry no meaning of their own. Every error names the file and the item.
class ItemReader {
  public:
    ItemReader(std::string bytes, QString path);

    // Reads the whole file; a missing, unreadable or folder path, and a file larger than
    // `largest` bytes, raise a FileError.
    static ItemReader open(const QString& path, qint64 largest = kLargestItemFile);

    std::string nextText();
    // Numbers are decimal; an integer target rounds half to even. An empty item, an item that
    // is not a number and a number that does not fit its type are errors.
    std::int16_t nextInt16();
    float nextSingle();

    int itemsRead() const { return itemsRead_; }

  private:
    [[noreturn]] void itemError(std::string_view item, std::string_view problem) const;
    void skipSpaces();
    std::string bytes_;
    QString path_;
    std::size_t position_ = 0;
    int itemsRead_ = 0;
};

// The whole file, or a FileError naming it and why it cannot be read; a file larger than
// `largest` bytes is refused unread.
std::string readWholeFile(const QString& path, qint64 largest = kLargestItemFile);

// Replaces the file whole or leaves it as it was: the bytes go to a temporary file in the same
// folder, which is renamed over the old one. A failure raises a FileError naming the file.
void writeWholeFile(const QString& path, const std::string& bytes);

// A path as users know it, for messages.
std::string displayPath(const QString& path);

}  // namespace board
