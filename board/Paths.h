#pragma once

#include <QString>

namespace board {

// A data path: the data directory followed by the rest as the caller spells it, separator
// included ("/graphix/wall.jpg", "\\save.qxs"). "/" and "\" both separate and name the same
// file; a doubled separator (a data directory at a root) names the same file as a single one.
QString dataPath(const QString& dataDirectory, const QString& rest);

// Both separators as "/", runs of separators as one.
QString normalizeSeparators(const QString& path);

}  // namespace board
