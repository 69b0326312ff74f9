#include "Items.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

#include "Errors.h"
#include "Numbers.h"

namespace board {

namespace {

// A file bigger than this is no file of ours; its first part is read and the rest ignored,
// as items after the last one a reader takes are.
constexpr qint64 kLargestRead = 64 * 1024 * 1024;

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}
bool endsItem(char c) {
    return c == ' ' || c == ',' || isLineEnd(c);
}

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
    return "\"" + text.toStdString() + "\"";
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

ItemReader ItemReader::open(const QString& path) {
    return ItemReader(readWholeFile(path), path);
}

std::string ItemReader::nextText() {
    while (position_ < bytes_.size() && bytes_[position_] == ' ') {
        ++position_;
    }
    if (position_ >= bytes_.size()) {
        throw RuntimeError(displayPath(path_) + ": the file ends before item " +
                           std::to_string(itemsRead_ + 1));
    }
    const std::size_t begin = position_;
    while (position_ < bytes_.size() && !endsItem(bytes_[position_])) {
        ++position_;
    }
    std::string item = bytes_.substr(begin, position_ - begin);
    while (position_ < bytes_.size() && bytes_[position_] == ' ') {
        ++position_;
    }
    if (position_ < bytes_.size()) {
        if (bytes_[position_] == ',') {
            ++position_;
        } else if (bytes_[position_] == '\r') {
            ++position_;
            if (position_ < bytes_.size() && bytes_[position_] == '\n') {
                ++position_;
            }
        } else if (bytes_[position_] == '\n') {
            ++position_;
        }
    }
    ++itemsRead_;
    return item;
}

void ItemReader::itemError(std::string_view item, std::string_view problem) const {
    std::string message = displayPath(path_) + ": item " + std::to_string(itemsRead_);
    if (!item.empty()) {
        message += " " + quoted(item);
    }
    throw RuntimeError(message + " " + std::string(problem));
}

std::int16_t ItemReader::nextInt16() {
    const std::string item = nextText();
    if (item.empty()) {
        itemError(item, "is empty; a number was expected");
    }
    const auto value = parseDecimal(item);
    if (!value) {
        itemError(item, "is not a number");
    }
    const auto fitted = fitInt16(*value);
    if (!fitted) {
        itemError(item, "does not fit a 16-bit integer (-32768 to 32767)");
    }
    return *fitted;
}

float ItemReader::nextSingle() {
    const std::string item = nextText();
    if (item.empty()) {
        itemError(item, "is empty; a number was expected");
    }
    bool overflow = false;
    const auto value = parseSingle(item, overflow);
    if (overflow) {
        itemError(item, "is too large for a single-precision number");
    }
    if (!value) {
        itemError(item, "is not a number");
    }
    return *value;
}

std::string readWholeFile(const QString& path) {
    const QFileInfo info(path);
    const std::string shown = displayPath(path);
    if (!info.exists()) {
        throw RuntimeError("Cannot open " + shown + ": no such file");
    }
    if (info.isDir()) {
        throw RuntimeError("Cannot open " + shown + ": it is a folder, not a file");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const std::string reason = file.error() == QFileDevice::OpenError && !info.isReadable()
                                       ? "permission denied"
                                       : file.errorString().toStdString();
        throw RuntimeError("Cannot open " + shown + ": " + reason);
    }
    const QByteArray content = file.read(kLargestRead);
    if (content.isEmpty() && file.error() != QFileDevice::NoError) {
        throw RuntimeError("Cannot read " + shown + ": " + file.errorString().toStdString());
    }
    return content.toStdString();
}

void writeWholeFile(const QString& path, const std::string& bytes) {
    const std::string shown = displayPath(path);
    if (QFileInfo(path).isDir()) {
        throw RuntimeError("Cannot write " + shown + ": it is a folder, not a file");
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw RuntimeError("Cannot write " + shown + ": " + file.errorString().toStdString());
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size || !file.commit()) {
        throw RuntimeError("Cannot write " + shown + ": " + file.errorString().toStdString());
    }
}

}  // namespace board
