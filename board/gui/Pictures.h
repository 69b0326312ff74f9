#pragma once

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <functional>
#include <future>
#include <vector>

namespace board {

// Pictures being read and decoded, each file on a thread of its own, from the moment this is
// made: a window starts reading its pictures first and takes them when it shows them.
class PictureReads {
  public:
    // At the screens' density.
    explicit PictureReads(const QStringList& paths);
    // Drawn for `scale` device pixels a pixel (1 to 3), whatever the screens are.
    PictureReads(const QStringList& paths, int scale);
    // The pictures in the order of their paths, once all are read; when some failed, the
    // FileError of the first in the list. Once.
    std::vector<QPixmap> take();

  private:
    std::vector<std::future<QImage>> decoding_;
};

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

// The same icon drawn on a thread of its own from the moment this is made, while the program
// makes its window; take() gives it, on the GUI thread, once.
class IconDrawing {
  public:
    explicit IconDrawing(std::function<void(QPainter&, double side)> paint);
    QIcon take();

  private:
    std::future<std::vector<QImage>> sizes_;
};

}  // namespace board
