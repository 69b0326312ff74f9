#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <vector>

#include "board/core/Runtime.h"
#include "board/gui/Form.h"

namespace board {

// Whether a file name is listed under a filter: "*.*" lists every file; otherwise "*" stands
// for any run of characters and "?" for one, compared without regard to case.
bool matchesFilePattern(const QString& name, const QString& pattern);

// The drives of the machine. Linux has one file system root, so the list offers the root, the
// home folder and the mounted removable volumes; each remembers the last folder used on it.
class DriveList : public QComboBox {
  public:
    explicit DriveList(QWidget* parent);
    // The folder to show when the user picks the current entry.
    QString currentDirectory() const;
    // Whether a volume mounted at `root` is one the list offers: a removable volume, mounted
    // under /media or /run/media as the desktop mounts them, or a disk mounted under /mnt.
    static bool offersVolumeAt(const QString& root);
    // Selects the drive holding `path` and remembers `path` as its current folder.
    void follow(const QString& path);

  protected:
    // Removable volumes come and go: they are looked up each time the list opens.
    void showPopup() override;

  private:
    void addVolumes();
    struct Drive {
        QString label;
        QString root;
        QString current;
    };
    int driveHolding(const QString& path) const;
    std::vector<Drive> drives_;
};

// The folder list: the current folder's ancestors from the root down, then its subfolders.
// Opening an entry (double click or Enter) asks to move there.
class DirList : public QListWidget {
  public:
    explicit DirList(QWidget* parent);
    const QString& path() const { return path_; }
    // Moves to `path`, or to its nearest existing ancestor. A folder that cannot be read shows
    // no subfolders.
    void setPath(const QString& path);
    // The folder setPath(wanted) moves to.
    static QString folderFor(const QString& wanted);

    std::function<void(const QString& path)> onOpen;
    // The path changed: its chooser tells the program.
    std::function<void(const QString& path)> onPathChanged;

  private:
    void addEntry(const QString& name, const QString& path, int depth, bool open);
    QString path_;
};

// The file list: the files of a folder whose names match the filter, in natural order.
class FileList : public QListWidget {
  public:
    explicit FileList(QWidget* parent);
    void setDirectory(const QString& directory);
    void setPattern(const QString& pattern);
    const QString& directory() const { return directory_; }
    const QString& pattern() const { return pattern_; }
    // The name of the selected entry, empty when none is selected.
    QString fileName() const;
    QStringList names() const;
    void refresh();

    // A mouse press, before the press moves the selection.
    std::function<void()> onMouseDown;
    // The selection moved (by the mouse or the keyboard), not by a refresh.
    std::function<void()> onClick;

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QString directory_;
    QString pattern_ = QStringLiteral("*.*");
    bool refreshing_ = false;
};

// What the file chooser `Form2` of both programs shares: drive, folder and file lists kept in
// step, the file name box, the two filters and two buttons whose actions belong to the
// program, which also lays the window out. The folder list's path is the program's data
// directory: every data path is built from it.
class FileChooser : public Form {
    Q_OBJECT

  public:
    explicit FileChooser(Runtime& runtime, QWidget* parent = nullptr);
    ~FileChooser() override;

    QString dataDirectory() const { return Dir1->path(); }
    QString chosenName() const { return Text1->text(); }
    // Shows `folder`, or its nearest existing ancestor, as if the user had opened it.
    void openAt(const QString& folder);
    // A file was written in the folder: the list shows it at once.
    void refreshList();
    // The folder the chooser shows, told to `follow` now and whenever the user moves, for as
    // long as `owner` lives: the program's data directory is the chooser's.
    void tellFolder(QObject* owner, const std::function<void(const QString&)>& follow);

  signals:
    // The folder list moved to `folder`: the program's data directory follows it.
    void folderChanged(const QString& folder);

  public:
    DriveList* Drive1;      // the drives
    DirList* Dir1;          // the folders: the data directory
    FileList* File1;        // the files of the folder under the filter
    QRadioButton* Option1;  // the filter «все файлы»
    QRadioButton* Option2;  // the filter of maps, "*.qxm*"
    QLineEdit* Text1;       // the file name
    QPushButton* Command1;  // the program's first button (show, or save)
    QPushButton* Command2;  // its second (play, or load)

  protected:
    // The handlers: the window's own controls call them.
    void Drive1_Change();
    void Dir1_Change();
    void Option1_Click();
    void Option2_Click();
    virtual void Command1_Click() {}
    virtual void Command2_Click() {}
    // The file list is read again each time the window is shown, so a file saved meanwhile
    // shows at once; Esc closes the window as its close box does.
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void connectHandlers();
    void moveTo(const QString& path);
};

}  // namespace board
