#pragma once

#include <QString>

namespace board {

// A data path: the data directory followed by the rest as the caller spells it, separator
// included ("/graphix/wall.jpg", "\\save.qxs"). "/" and "\" both separate and name the same
// file; a doubled separator (a data directory at a root) names the same file as a single one.
QString dataPath(const QString& dataDirectory, const QString& rest);

// Both separators as "/", runs of separators as one.
QString normalizeSeparators(const QString& path);

// A program's data directory: where every data path starts. It follows the file chooser's
// folder list, and reading it needs no window.
class DataDirectory {
  public:
    explicit DataDirectory(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }
    void follow(const QString& path) { path_ = path; }
    // The data directory followed by `rest`, as dataPath spells it.
    QString file(const QString& rest) const { return dataPath(path_, rest); }

  private:
    QString path_;
};

}  // namespace board
