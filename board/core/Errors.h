#pragma once

#include <QString>
#include <stdexcept>
#include <string>

namespace board {

// A file that cannot be read or written: missing, broken, too large, in a folder that cannot
// be written. The text names the file and what is wrong. The handlers that read or write a
// file the user picked catch it and tell the user; at start-up, the game's own files that
// fail take the fatal path.
class FileError : public std::runtime_error {
  public:
    FileError(QString file, const std::string& message)
        : std::runtime_error(message), file_(std::move(file)) {}
    const QString& file() const { return file_; }

  private:
    QString file_;
};

// A fault of the program itself, such as a cell index off the board: never shown as a bad
// file, it takes the runtime's fatal path.
class RuntimeError : public std::runtime_error {
  public:
    explicit RuntimeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace board
