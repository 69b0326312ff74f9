#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

#include "board/core/Runtime.h"
#include "editor/work/Work.h"

namespace editor {

// The game the editor starts, and the folder of the pictures, cues, music, levels and config
// it ships with.
struct GameInstallation {
    QString program;
    QString dataFolder;
};

// The game beside the editor: installed in the same folder, its data in the installation's
// data folder, or in the build tree, where the game and the data are folders next to the
// editor's. Nothing when neither is there.
std::optional<GameInstallation> findGameBeside(const QString& editorFolder);

// A board tried in the game, as its own process. The map goes to the game in a private folder
// made for it in the user's runtime folder ($XDG_RUNTIME_DIR, or the temporary folder
// without one), with a copy of the player's config, so the game plays with the player's speed
// and grade and keeps its save and config there: the player's own stay as they were. The
// game runs in the installation's data folder, with its pictures, cues and music. The folder
// is removed when the game ends, however it ends; a trial still running when the editor
// closes is closed with it.
class ProcessTrial : public TrialGame {
  public:
    // `playerFolder` holds the player's config; `ended` is told when a started game has ended.
    ProcessTrial(board::Runtime& runtime, QString editorFolder, QString playerFolder,
                 std::function<void()> ended);
    ~ProcessTrial() override;
    Q_DISABLE_COPY(ProcessTrial)

    bool running() const override { return process_ != nullptr; }
    void start(const std::string& map, const QString& name) override;
    void bringToFront() override;
    // Asks the running game to close, as its close box does; it ends by itself.
    void close() { tell("close"); }
    // The exit status of the last game that ended by itself; nothing when none has ended yet
    // or the last was killed.
    std::optional<int> lastExitCode() const { return lastExitCode_; }
    // The running trial's private folder, and its game's process id: empty and 0 when none
    // runs, and 0 while it is still being started.
    QString folder() const { return folder_ ? folder_->path() : QString(); }
    qint64 processId() const { return process_ ? process_->processId() : 0; }

  private:
    bool prepareFolder(const std::string& map, const QString& name, QString& mapPath);
    void copyConfig(const GameInstallation& game);
    void tell(const QByteArray& order);
    void forgetGame();

    board::Runtime& runtime_;
    const QString editorFolder_;
    const QString playerFolder_;
    std::function<void()> ended_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<QProcess> process_;
    std::optional<int> lastExitCode_;
};

}  // namespace editor
