#include "board/Items.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QScopeGuard>
#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "board/Errors.h"
#include "board/Numbers.h"

namespace board {

namespace {

// Item texts quoted in messages: short, and without control characters.
std::string quoted(std::string_view item) {
    QString text = QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
    if (text.size() > 24) {
        text = text.left(24) + QStringLiteral("…");
    }
    for (QChar& c : text) {
        if (!c.isPrint()) {
            c = QChar(u'?');
        }
    }
    return "«" + text.toStdString() + "»";
}

// The system's own wording of a failure is English; it is kept after a Russian lead-in, for
// whoever has to look the problem up.
std::string systemReason(const QString& systemText) {
    return "ошибка системы (" + systemText.toStdString() + ")";
}

}  // namespace

std::string displayPath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

void ItemWriter::numberLine(bool negative, std::string_view digits) {
    bytes_ += negative ? '-' : ' ';
    bytes_ += digits;
    bytes_ += " \r\n";
}

void ItemWriter::number(int value) {
    const std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    numberLine(value < 0, digits);
}

void ItemWriter::number(float value) {
    const bool negative = std::signbit(value) && value != 0.0f;
    numberLine(negative, shortestText(std::fabs(value)));
}

void ItemWriter::text(std::string_view text) {
    bytes_ += text;
    bytes_ += "\r\n";
}

ItemReader::ItemReader(std::string bytes, QString path)
    : bytes_(std::move(bytes)), path_(std::move(path)) {}

ItemReader ItemReader::open(const QString& path, qint64 largest) {
    return ItemReader(readWholeFile(path, largest), path);
}

std::string ItemReader::nextText() {
    skipSpaces();
    if (position_ == bytes_.size()) {
        throw FileError(path_, displayPath(path_) + ": файл кончается раньше элемента " +
                                   std::to_string(itemsRead_ + 1));
    }
    const std::size_t begin = position_;
    position_ = std::min(bytes_.find_first_of(" ,\r\n", position_), bytes_.size());
    std::string item = bytes_.substr(begin, position_ - begin);
    skipSpaces();
    // One separator ends the item: a comma or a line end, "\r\n" counting as one.
    const std::string_view rest = std::string_view(bytes_).substr(position_);
    for (const std::string_view separator : {",", "\r\n", "\r", "\n"}) {
        if (rest.starts_with(separator)) {
            position_ += separator.size();
            break;
        }
    }
    ++itemsRead_;
    return item;
}

void ItemReader::skipSpaces() {
    position_ = std::min(bytes_.find_first_not_of(' ', position_), bytes_.size());
}

void ItemReader::itemError(std::string_view item, std::string_view problem) const {
    std::string message = displayPath(path_) + ": элемент " + std::to_string(itemsRead_);
    if (!item.empty()) {
        message += " " + quoted(item);
    }
    throw FileError(path_, message + " " + std::string(problem));
}

std::int16_t ItemReader::nextInt16() {
    const std::string item = nextText();
    if (item.empty()) {
        itemError(item, "пуст, а нужно число");
    }
    const auto value = parseDecimal(item);
    if (!value) {
        itemError(item, "— не число");
    }
    const auto fitted = fitInt16(*value);
    if (!fitted) {
        itemError(item, "не умещается в 16 бит (от -32768 до 32767)");
    }
    return *fitted;
}

float ItemReader::nextSingle() {
    const std::string item = nextText();
    if (item.empty()) {
        itemError(item, "пуст, а нужно число");
    }
    bool overflow = false;
    const auto value = parseSingle(item, overflow);
    if (overflow) {
        itemError(item, "слишком велико для числа одинарной точности");
    }
    if (!value) {
        itemError(item, "— не число");
    }
    return *value;
}

std::string readWholeFile(const QString& path, qint64 largest) {
    const QFileInfo info(path);
    const std::string shown = displayPath(path);
    if (!info.exists()) {
        throw FileError(path, "Не удаётся открыть " + shown + ": такого файла нет");
    }
    if (info.isDir()) {
        throw FileError(path, "Не удаётся открыть " + shown + ": это папка, а не файл");
    }
    // A FIFO, a device or a socket in a file's place would block the read, or never end it.
    const std::string notAFile =
        "Не удаётся открыть " + shown + ": это не обычный файл (канал, устройство или сокет)";
    if (!info.isFile()) {
        throw FileError(path, notAFile);
    }
    // Refused before it is read: a file far larger than its format is no file of ours, and
    // reading it whole could take all the memory there is.
    const auto tooLarge = [&](const std::string& size) {
        return FileError(path, "Не удаётся открыть " + shown + ": файл слишком велик" + size +
                                   ", а файл этого вида не больше " + std::to_string(largest) +
                                   " байт");
    };
    if (info.size() > largest) {
        throw tooLarge(" (" + std::to_string(info.size()) + " байт)");
    }
    // Opened without blocking, and looked at once more: what was a file a moment ago may now
    // be a FIFO, which an ordinary open would wait on for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const std::string reason = errno == EACCES
                                       ? "нет прав на чтение"
                                       : systemReason(QString::fromLocal8Bit(std::strerror(errno)));
        throw FileError(path, "Не удаётся открыть " + shown + ": " + reason);
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        throw FileError(path, notAFile);
    }
    // A file that grew after the size was looked at is cut at the limit, one byte over it, so
    // that the limit still holds.
    std::string content(static_cast<std::size_t>(largest + 1), '\0');
    std::size_t got = 0;
    while (got < content.size()) {
        const ssize_t step = ::read(fd, content.data() + got, content.size() - got);
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step < 0) {
            throw FileError(path, "Не удаётся прочитать " + shown + ": " +
                                      systemReason(QString::fromLocal8Bit(std::strerror(errno))));
        }
        if (step == 0) {
            break;
        }
        got += static_cast<std::size_t>(step);
    }
    if (got > static_cast<std::size_t>(largest)) {
        throw tooLarge("");
    }
    content.resize(got);
    return content;
}

void writeWholeFile(const QString& path, const std::string& bytes) {
    const std::string shown = displayPath(path);
    const QFileInfo info(path);
    if (info.isDir()) {
        throw FileError(path, "Не удаётся записать " + shown + ": это папка, а не файл");
    }
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir()) {
        throw FileError(path, "Не удаётся записать " + shown + ": папки " +
                                  displayPath(folder.filePath()) + " нет");
    }
    QSaveFile file(path);
    // Unbuffered, so that each write reports what reached the file: a buffered write that the
    // disk takes only in part would otherwise pass as whole, and the rename would put a cut
    // file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const std::string reason =
            !folder.isWritable() ? "нет прав на запись в папку" : systemReason(file.errorString());
        throw FileError(path, "Не удаётся записать " + shown + ": " + reason);
    }
    const auto size = static_cast<qint64>(bytes.size());
    qint64 written = 0;
    while (written < size) {
        const qint64 step = file.write(bytes.data() + written, size - written);
        if (step <= 0) {
            break;
        }
        written += step;
    }
    if (written != size) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(path, "Не удаётся записать " + shown + ": " + systemReason(reason));
    }
    if (!file.commit()) {
        throw FileError(path,
                        "Не удаётся записать " + shown + ": " + systemReason(file.errorString()));
    }
}

}  // namespace board
