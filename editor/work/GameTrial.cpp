#include "editor/work/GameTrial.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "board/core/Items.h"

namespace editor {

namespace {

constexpr int kClosingMs = 3000;

bool isGameAt(const QString& program, const QString& dataFolder) {
    return QFileInfo(program).isExecutable() && QFileInfo(dataFolder).isDir();
}

// The runtime folder is the user's alone and is emptied at logout; without one, the
// temporary folder. The trial's own folder is made readable by the user alone either way.
QString trialsFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return runtime;
    }
    const QString temporary = QDir::tempPath();
    return temporary.isEmpty() ? QStringLiteral("/tmp") : temporary;
}

}  // namespace

std::optional<GameInstallation> findGameBeside(const QString& editorFolder) {
    const QDir here(editorFolder);
    const GameInstallation candidates[] = {
        {here.filePath(QStringLiteral("glutto")),
         QDir::cleanPath(here.filePath(QStringLiteral(GLUTTO_INSTALLED_DATA)))},
        {QDir::cleanPath(here.filePath(QStringLiteral(GLUTTO_BUILT_GAME))),
         QDir::cleanPath(here.filePath(QStringLiteral(GLUTTO_BUILT_DATA)))},
    };
    for (const GameInstallation& candidate : candidates) {
        if (isGameAt(candidate.program, candidate.dataFolder)) {
            return candidate;
        }
    }
    return std::nullopt;
}

ProcessTrial::ProcessTrial(board::Runtime& runtime, QString editorFolder, QString playerFolder,
                           std::function<void()> ended)
    : runtime_(runtime),
      editorFolder_(std::move(editorFolder)),
      playerFolder_(std::move(playerFolder)),
      ended_(std::move(ended)) {}

// A game still running is asked to close, as its close box would, and is stopped if it does
// not within a few seconds; its folder goes with it.
ProcessTrial::~ProcessTrial() {
    if (process_ == nullptr) {
        return;
    }
    process_->disconnect();
    close();
    process_->closeWriteChannel();
    if (!process_->waitForFinished(kClosingMs)) {
        process_->kill();
        process_->waitForFinished(kClosingMs);
    }
}

void ProcessTrial::start(const std::string& map, const QString& name) {
    if (running()) {
        return;
    }
    const std::optional<GameInstallation> game = findGameBeside(editorFolder_);
    if (!game) {
        runtime_.messageBox(
            QStringLiteral("Карту не во что сыграть: игры нет рядом с редактором, в папке «%1».")
                .arg(QDir::toNativeSeparators(editorFolder_)));
        return;
    }
    QString mapPath;
    if (!prepareFolder(map, name, mapPath)) {
        folder_.reset();
        return;
    }
    copyConfig(*game);
    process_ = std::make_unique<QProcess>();
    process_->setProgram(game->program);
    process_->setArguments({QStringLiteral("--trial"), mapPath});
    process_->setWorkingDirectory(game->dataFolder);
    // What the game says goes where the editor's own messages go.
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(
        process_.get(), &QProcess::finished, [this](int exitCode, QProcess::ExitStatus status) {
            lastExitCode_ = status == QProcess::NormalExit ? std::optional(exitCode) : std::nullopt;
            forgetGame();
            if (ended_) {
                ended_();
            }
        });
    QObject::connect(
        process_.get(), &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart) {
                return;
            }
            const QString why = process_->errorString();
            const QString program = QDir::toNativeSeparators(process_->program());
            forgetGame();
            runtime_.messageBox(QStringLiteral("Игра «%1» не запускается: %2").arg(program, why));
        });
    process_->start();
}

bool ProcessTrial::prepareFolder(const std::string& map, const QString& name, QString& mapPath) {
    const QString trials = trialsFolder();
    folder_ = std::make_unique<QTemporaryDir>(trials + QStringLiteral("/glutto-trial-XXXXXX"));
    if (!folder_->isValid()) {
        runtime_.messageBox(
            QStringLiteral("Карта не передана игре: в папке «%1» не создать временную папку (%2).")
                .arg(QDir::toNativeSeparators(trials), folder_->errorString()));
        return false;
    }
    mapPath = folder_->filePath(name);
    return board::reportFileError(runtime_, QStringLiteral("Карта не передана игре."),
                                  [&] { board::writeWholeFile(mapPath, map); });
}

// The player's speed and grade, from the config in the player's folder, or the shipped one
// when the player has none yet.
void ProcessTrial::copyConfig(const GameInstallation& game) {
    const QString name = QStringLiteral("config.qxc");
    const QString target = folder_->filePath(name);
    for (const QString& folder : {playerFolder_, game.dataFolder}) {
        if (QFile::copy(QDir(folder).filePath(name), target)) {
            // A copy keeps the permissions of a read-only installation's file; the game
            // writes its config back at its end.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
            return;
        }
    }
}

void ProcessTrial::bringToFront() {
    tell("raise");
}

// An order given while the game is still being started waits in the process's buffer, and
// then in the pipe until the game reads its orders.
void ProcessTrial::tell(const QByteArray& order) {
    if (process_ != nullptr && process_->state() != QProcess::NotRunning) {
        process_->write(order + '\n');
    }
}

// The game has ended, or never started: its folder goes. The process is deleted once the
// signal that told of it is done.
void ProcessTrial::forgetGame() {
    if (process_ != nullptr) {
        process_.release()->deleteLater();
    }
    folder_.reset();
}

}  // namespace editor
