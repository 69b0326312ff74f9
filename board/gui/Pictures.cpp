#include "board/gui/Pictures.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <future>
#include <system_error>

#include "board/core/Errors.h"
#include "board/core/Items.h"

namespace board {

namespace {

// The device pixels per logical pixel of the densest screen, as a whole number 1 to 3: the
// pictures come drawn at those three scales.
int pictureScale() {
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    return std::clamp(static_cast<int>(std::lround(ratio)), 1, 3);
}

// "graphix/start.jpg" at scale 2 is "graphix/start@2x.jpg".
QString atScale(const QString& path, int scale) {
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype end = dot > slash ? dot : path.size();
    return path.left(end) + QStringLiteral("@%1x").arg(scale) + path.mid(end);
}

// A picture file larger than this is no picture of the game's.
constexpr qint64 kLargestPicture = 16 << 20;

// A JPEG file ends with its end-of-image marker: one cut short decodes in part, a grey block
// where the rest was, and its decoder only warns of it.
bool cutShort(const QByteArray& bytes) {
    if (!bytes.startsWith("\xFF\xD8")) {
        return false;  // no JPEG file
    }
    qsizetype end = bytes.size();
    while (end > 0 && bytes[end - 1] == '\0') {
        --end;  // padding after the marker
    }
    return end < 2 || bytes[end - 2] != '\xFF' || bytes[end - 1] != '\xD9';
}

// The decoder's failure in the user's words: its own text is English.
QString decoderReason(QImageReader::ImageReaderError error) {
    switch (error) {
        case QImageReader::UnsupportedFormatError:
            return QStringLiteral("такой вид картинок не читается");
        case QImageReader::InvalidDataError:
            return QStringLiteral("данные картинки испорчены");
        default:
            return QStringLiteral("картинку не удаётся разобрать");
    }
}

// A picture wider or higher than this is no picture of the game's: its largest, a panel drawn
// for three times the usual density, is under 2000 pixels wide. The decoder would refuse one
// far larger only as broken data.
constexpr int kLargestSide = 4096;

// The picture in the bytes `file` holds; one that cannot be decoded, or is too large, is
// reported naming the file.
QImage decodePicture(const QByteArray& bytes, const QString& file) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (const QSize size = reader.size();
        size.width() > kLargestSide || size.height() > kLargestSide) {
        throw FileError(
            file, "Не удаётся показать " + displayPath(file) + ": картинка слишком велика (" +
                      std::to_string(size.width()) + " × " + std::to_string(size.height()) +
                      " точек), а картинка игры не больше " + std::to_string(kLargestSide) + " × " +
                      std::to_string(kLargestSide) + " точек");
    }
    QString why;
    QImage image = reader.read();
    if (image.isNull()) {
        why = decoderReason(reader.error());
    } else if (cutShort(bytes)) {
        why = QStringLiteral("файл кончается раньше картинки");
    }
    if (!why.isEmpty()) {
        throw FileError(file, "Не удаётся показать " + displayPath(file) +
                                  ": это не картинка или она повреждена (" + why.toStdString() +
                                  ")");
    }
    return image;
}

// The picture of `path` at the densest of the scales up to `scale` that it comes drawn at;
// safe on any thread.
QImage readPicture(const QString& path, int scale) {
    if (QFileInfo(path).isDir()) {
        throw FileError(path,
                        "Не удаётся открыть " + displayPath(path) + ": это папка, а не картинка");
    }
    // On a dense screen the picture drawn for it, where there is one, so the art is shown at
    // the screen's own pixels; it keeps the logical size of the picture under its own name.
    for (; scale > 1; --scale) {
        const QString densePath = atScale(path, scale);
        if (!QFileInfo::exists(densePath)) {
            continue;
        }
        QImage image = decodePicture(
            QByteArray::fromStdString(readWholeFile(densePath, kLargestPicture)), densePath);
        image.setDevicePixelRatio(scale);
        return image;
    }
    // The reader names what is wrong with a file that cannot be read: missing, a loop of
    // links, no regular file, too large.
    return decodePicture(QByteArray::fromStdString(readWholeFile(path, kLargestPicture)), path);
}

// `work` on a thread of its own from now; on a machine with no thread to spare (short of
// memory), when its result is asked for.
template <typename Work>
auto soonOrWhenAsked(Work work) -> std::future<decltype(work())> {
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::move(work));
    }
}

}  // namespace

QPixmap loadPicture(const QString& path) {
    return loadPictures({path}).front();
}

std::vector<QPixmap> loadPictures(const QStringList& paths) {
    return PictureReads(paths).take();
}

std::vector<QPixmap> loadPictures(const QStringList& paths, int scale) {
    return PictureReads(paths, scale).take();
}

PictureReads::PictureReads(const QStringList& paths) : PictureReads(paths, pictureScale()) {}

PictureReads::PictureReads(const QStringList& paths, int scale) {
    scale = std::clamp(scale, 1, 3);
    for (const QString& path : paths) {
        decoding_.push_back(soonOrWhenAsked([path, scale] {
            QImage image = readPicture(path, scale);
            // Kept at three bytes a pixel, not four: the photographs have no transparency, and
            // the panels are many of the game's pixels.
            if (!image.hasAlphaChannel()) {
                image.convertTo(QImage::Format_RGB888);
            }
            return image;
        }));
    }
}

std::vector<QPixmap> PictureReads::take() {
    std::vector<QImage> images;
    for (auto& image : decoding_) {
        images.push_back(image.get());  // the first file in the list that fails is reported
    }
    decoding_.clear();
    std::vector<QPixmap> pictures;
    for (QImage& image : images) {
        pictures.push_back(QPixmap::fromImage(std::move(image), Qt::NoFormatConversion));
    }
    return pictures;
}

QPixmap drawnSquare(int side, const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        paint(painter);
    }
    return pixmap;
}

QIcon drawnIcon(const std::function<void(QPainter&, double side)>& paint) {
    return IconDrawing(paint).take();
}

IconDrawing::IconDrawing(std::function<void(QPainter&, double side)> paint)
    : sizes_(soonOrWhenAsked([paint = std::move(paint)] {
          std::vector<QImage> sizes;
          // Up to 128 pixels, the largest a taskbar or a window switcher takes from the window;
          // a desktop that shows more draws the launcher's own icon. The larger the icon, the
          // longer the window waits for it at start-up, sent to the window system.
          for (const int side : {16, 24, 32, 48, 64, 128}) {
              QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
              image.fill(Qt::transparent);
              QPainter painter(&image);
              paint(painter, side);
              painter.end();
              sizes.push_back(std::move(image));
          }
          return sizes;
      })) {}

QIcon IconDrawing::take() {
    QIcon icon;
    for (const QImage& size : sizes_.get()) {
        icon.addPixmap(QPixmap::fromImage(size));
    }
    return icon;
}

}  // namespace board
