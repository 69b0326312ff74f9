#include "board/core/Items.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QScopeGuard>
#include <cerrno>
#include <cstring>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "board/core/Errors.h"
#include "board/core/Numbers.h"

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

// Whether the path is a symbolic link that leads, link by link, back to itself.
bool linkLoop(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == -1 && errno == ELOOP;
}

// A save writes a temporary file in the target's folder first, and renames it over the target
// once it is whole and on the disk. Its name begins with a dot, so no file list shows it, and
// holds no map's name or extension, so no filter takes it for a map.
constexpr char kTemporaryPrefix[] = ".glutto-save-";

// A temporary older than this is left from a save that was cut short (the program killed, the
// machine down): no save takes that long.
constexpr qint64 kStaleTemporarySeconds = 60;

void removeStaleTemporaries(const QString& folder) {
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-kStaleTemporarySeconds);
    QDirIterator entries(folder, {QString::fromLatin1(kTemporaryPrefix) + QLatin1Char('*')},
                         QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (!entry.isSymLink() && entry.lastModified().toUTC() < stale) {
            QFile::remove(entry.filePath());
        }
    }
}

// The file a save replaces: the target of a symbolic link, link by link, so that the link is
// kept; the path itself otherwise.
QString fileToReplace(const QString& path) {
    QString file = path;
    for (int depth = 0; depth < 40 && QFileInfo(file).isSymLink(); ++depth) {
        file = QFileInfo(file).symLinkTarget();
    }
    return file;
}

// The system's reason for the last failure, and the temporary file removed.
[[noreturn]] void failWriting(const QString& path, int code, const QByteArray& temporary) {
    if (!temporary.isEmpty()) {
        ::unlink(temporary.constData());
    }
    const std::string reason = code == EACCES ? "нет прав на запись в папку" : systemReason(code);
    throw FileError(path, "Не удаётся записать " + displayPath(path) + ": " + reason);
}

// A new temporary file in `folder`, open for writing, with the permissions a new file gets
// (or those of the file it replaces, given as `mode`).
int createTemporary(const QString& folder, mode_t mode, QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = QFile::encodeName(folder + QLatin1Char('/') + QString::fromLatin1(kTemporaryPrefix) +
                                 QString::number(QRandomGenerator::global()->generate64(), 36));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// The folder's entry of a renamed file reaches the disk only when the folder itself is synced:
// without it a power loss could keep neither the new file nor the old.
void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes `bytes` into a temporary file beside the file `path` names, syncs it, renames it over
// that file and syncs the folder: the old file stays whole until the new one is.
void writeReplacing(const QString& path, const std::string& bytes) {
    const QString target = fileToReplace(path);
    const QString folder = QFileInfo(target).absolutePath();
    removeStaleTemporaries(folder);
    struct stat old {};
    const bool replaces = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    QByteArray temporary;
    const int fd = createTemporary(folder, replaces ? (old.st_mode & 07777) : 0666, temporary);
    if (fd < 0) {
        failWriting(path, errno, {});
    }
    // The old file's permissions, whatever the umask would give the new one.
    if (replaces) {
        ::fchmod(fd, old.st_mode & 07777);
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            const int code = step < 0 ? errno : ENOSPC;
            ::close(fd);
            failWriting(path, code, temporary);
        }
        written += static_cast<std::size_t>(step);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        failWriting(path, errno, temporary);
    }
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        failWriting(path, errno, temporary);
    }
    syncFolder(folder);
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
    writeReplacing(path, bytes);
}

}  // namespace board
