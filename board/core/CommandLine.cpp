#include "board/core/CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>

namespace board {

namespace {

// A file:// address as the file manager gives it, or a path as typed, made absolute.
QString localPathOf(const QString& argument) {
    if (argument.startsWith(u"file:", Qt::CaseInsensitive)) {
        const QUrl url(argument);
        if (url.isLocalFile()) {
            return QDir::cleanPath(url.toLocalFile());
        }
    }
    return QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
}

}  // namespace

CommandLine readCommandLine(const QStringList& arguments, bool takesTrial) {
    CommandLine line;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && argument == u"--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == u"--help" || argument == u"-h")) {
            line.help = true;
        } else if (!optionsEnded && argument == u"--version") {
            line.version = true;
        } else if (!optionsEnded && takesTrial && argument == u"--trial") {
            line.trial = true;
        } else if (!optionsEnded && argument.startsWith(u'-') && argument.size() > 1) {
            if (line.unknown.isEmpty()) {
                line.unknown = argument;
            }
        } else if (!argument.isEmpty()) {
            line.files << localPathOf(argument);
        }
    }
    return line;
}

QString usageText(const Usage& usage) {
    const QString trial = usage.takesTrial
                              ? QStringLiteral(
                                    "      --trial    сыграть КАРТУ на пробу, как её запускает "
                                    "редактор:\n"
                                    "                 сохранение и настройки — в папке КАРТЫ\n")
                              : QString();
    return QStringLiteral(
               "Использование: %1 [КАРТА.qxm]\n"
               "%2\n"
               "КАРТА — путь к файлу карты или адрес file://.\n"
               "\n"
               "  -h, --help     показать эту справку и выйти\n"
               "      --version  показать версию и выйти\n"
               "%3")
        .arg(QString::fromUtf8(usage.program), QString::fromUtf8(usage.withAMap), trial);
}

int answerHelpOrVersion(int argc, char** argv, const Usage& usage) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const CommandLine line = readCommandLine(arguments, usage.takesTrial);
    if (line.help) {
        std::fputs(usageText(usage).toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("%s %s\n", usage.program, GLUTTO_VERSION);
        return 0;
    }
    return -1;
}

int refuseUnknownOption(const CommandLine& line, const Usage& usage) {
    if (line.unknown.isEmpty()) {
        return -1;
    }
    std::fprintf(stderr, "%s: неизвестный параметр «%s»\n\n%s", usage.program,
                 line.unknown.toLocal8Bit().constData(),
                 usageText(usage).toLocal8Bit().constData());
    return 2;
}

QString filesNotOpened(const QStringList& files) {
    if (files.size() < 2) {
        return {};
    }
    QStringList rest;
    for (qsizetype i = 1; i < files.size(); ++i) {
        rest << QDir::toNativeSeparators(files[i]);
    }
    return QStringLiteral("Открывается только первый файл, %1. Не открыты: %2.")
        .arg(QDir::toNativeSeparators(files[0]), rest.join(QStringLiteral(", ")));
}

}  // namespace board
