#pragma once

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <functional>
#include <vector>

namespace board {

// A picture file for a picture box or a button face. A missing or unreadable file raises a
// FileError naming it.
QPixmap loadPicture(const QString& path);
// The pictures of several files, read side by side; when some fail, the FileError is that of
// the first in the list.
std::vector<QPixmap> loadPictures(const QStringList& paths);
// The same drawn for `scale` device pixels a pixel (1 to 3), whatever the screens are.
std::vector<QPixmap> loadPictures(const QStringList& paths, int scale);

// A transparent square of `side` pixels with `paint` painted on it, the painting finished.
QPixmap drawnSquare(int side, const std::function<void(QPainter&)>& paint);

// A window icon drawn by `paint` at each size a desktop shows, so that none is scaled.
QIcon drawnIcon(const std::function<void(QPainter&, double side)>& paint);

}  // namespace board
