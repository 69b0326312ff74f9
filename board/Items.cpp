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

// The system's failures that a user of these files may meet, in the user's own words.
struct KnownFailure {
    int code;
    const char* reason;
};
constexpr KnownFailure kKnownFailures[] = {
    {ENOENT, "такого файла нет"},
    {EACCES, "нет прав"},
    {EPERM, "нет прав"},
    {EROFS, "диск открыт только для чтения"},
    {ENOSPC, "на диске нет места"},
    {EDQUOT, "исчерпана дисковая квота"},
    {EFBIG, "файл больше, чем позволено"},
    {EIO, "ошибка чтения или записи на диске"},
    {ELOOP, "символические ссылки замкнуты в петлю"},
    {ENAMETOOLONG, "слишком длинное имя"},
    {ENOTDIR, "часть пути — не папка"},
    {EISDIR, "это папка, а не файл"},
    {EMFILE, "открыто слишком много файлов"},
    {ENFILE, "открыто слишком много файлов"},
    {ENOMEM, "не хватает памяти"},
    {EBUSY, "файл занят"},
    {ETXTBSY, "файл занят"},
    {EAGAIN, "файл временно недоступен"},
};

// The reason of a failure with the system's error code.
std::string systemReason(int code) {
    for (const KnownFailure& failure : kKnownFailures) {
        if (failure.code == code) {
            return failure.reason;
        }
    }
    return "сбой системы, код ошибки " + std::to_string(code);
}

// The reason of a failure the toolkit reported as the system's text of its error code: the
// same reason as for the code, never the system's English.
std::string systemReason(const QString& systemText) {
    for (const KnownFailure& failure : kKnownFailures) {
        if (systemText.contains(QString::fromLocal8Bit(std::strerror(failure.code)),
                                Qt::CaseInsensitive)) {
            return failure.reason;
        }
    }
    return "сбой системы";
}

// Whether the path is a symbolic link that leads, link by link, back to itself.
bool linkLoop(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == -1 && errno == ELOOP;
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
        throw FileError(path, "Не удаётся открыть " + shown + ": " +
                                  systemReason(linkLoop(path) ? ELOOP : ENOENT));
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
        const std::string reason = errno == EACCES ? "нет прав на чтение" : systemReason(errno);
        throw FileError(path, "Не удаётся открыть " + shown + ": " + reason);
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        throw FileError(path, notAFile);
    }
    // The buffer is the file's own size and one byte more, which shows whether it grew since
    // its size was looked at; one that grew is read on in larger buffers up to the limit and
    // one byte over it, so that the limit still holds.
    const auto limit = static_cast<std::size_t>(largest + 1);
    const auto ownSize = static_cast<std::size_t>(std::clamp<qint64>(status.st_size, 0, largest));
    std::string content(ownSize + 1, '\0');
    std::size_t got = 0;
    while (true) {
        if (got == content.size()) {
            if (content.size() == limit) {
                break;
            }
            content.resize(std::min(limit, 2 * content.size()));
        }
        const ssize_t step = ::read(fd, content.data() + got, content.size() - got);
        if (step < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError(path, "Не удаётся прочитать " + shown + ": " + systemReason(errno));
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
    if (linkLoop(path)) {
        throw FileError(path, "Не удаётся записать " + shown + ": " + systemReason(ELOOP));
    }
    // The file is written through a symbolic link into the link's target, and the link is
    // kept; a target that is no regular file (a device, a FIFO, a socket) is refused, as the
    // reader refuses it, rather than replaced by a file.
    if (info.exists() && !info.isFile()) {
        throw FileError(path, "Не удаётся записать " + shown +
                                  ": это не обычный файл (канал, устройство или сокет)");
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
    // A write the system takes only in part returns the part; the next one is refused and
    // gives the reason.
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
