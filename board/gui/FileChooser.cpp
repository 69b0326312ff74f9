#include "board/gui/FileChooser.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>

#include "board/core/Paths.h"
#include "board/gui/Controls.h"

namespace board {

namespace {

bool isUnder(const QString& path, const QString& root) {
    if (root == u"/") {
        return path.startsWith(u'/');
    }
    return path == root || path.startsWith(root + u'/');
}

// Names in the order people count: runs of digits by their value (2.qxm before 10.qxm), the
// rest without regard to case, Latin letters before Cyrillic ones. The collator's locale is
// named: the system's may be C, whose collation knows no numbers. Names the collator takes
// for equal (007 and 7) keep a fixed order.
void sortNaturally(QStringList& names) {
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
}

}  // namespace

bool matchesFilePattern(const QString& name, const QString& pattern) {
    if (pattern == u"*.*") {
        return true;
    }
    const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(pattern),
                                      QRegularExpression::CaseInsensitiveOption);
    return wildcard.match(name).hasMatch();
}

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    drives_.push_back({QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("/")});
    const QString home = QDir::homePath();
    if (home != u"/") {
        drives_.push_back({QStringLiteral("~  ") + QDir(home).dirName(), home, home});
    }
    for (const Drive& drive : drives_) {
        addItem(drive.label);
    }
}

bool DriveList::offersVolumeAt(const QString& root) {
    return root.startsWith(u"/media/") || root.startsWith(u"/run/media/") ||
           root.startsWith(u"/mnt/");
}

void DriveList::showPopup() {
    addVolumes();
    QComboBox::showPopup();
}

void DriveList::addVolumes() {
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        const bool known = std::any_of(drives_.begin(), drives_.end(),
                                       [&](const Drive& d) { return d.root == root; });
        if (offersVolumeAt(root) && !known && volume.isValid() && volume.isReady()) {
            drives_.push_back({volume.displayName(), root, root});
            addItem(volume.displayName());
        }
    }
}

int DriveList::driveHolding(const QString& path) const {
    int best = 0;
    for (int i = 0; i < static_cast<int>(drives_.size()); ++i) {
        const auto& drive = drives_[static_cast<std::size_t>(i)];
        if (isUnder(path, drive.root) &&
            drive.root.size() > drives_[static_cast<std::size_t>(best)].root.size()) {
            best = i;
        }
    }
    return best;
}

QString DriveList::currentDirectory() const {
    const int index = std::max(0, currentIndex());
    return drives_[static_cast<std::size_t>(index)].current;
}

void DriveList::follow(const QString& path) {
    const int index = driveHolding(path);
    drives_[static_cast<std::size_t>(index)].current = path;
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
}

DirList::DirList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (onOpen) {
            onOpen(item->data(Qt::UserRole).toString());
        }
    });
}

void DirList::addEntry(const QString& name, const QString& path, int depth, bool open) {
    auto* item = new QListWidgetItem(
        style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon),
        QString(depth * 2, u' ') + name, this);
    item->setData(Qt::UserRole, path);
}

QString DirList::folderFor(const QString& wanted) {
    QString path = QDir::cleanPath(normalizeSeparators(wanted));
    while (!QFileInfo(path).isDir() && path != QDir::rootPath()) {
        path = QFileInfo(path).absolutePath();
    }
    return path;
}

void DirList::setPath(const QString& wanted) {
    const QString path = folderFor(wanted);
    path_ = path;
    clear();
    QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    addEntry(QStringLiteral("/"), QStringLiteral("/"), 0, true);
    QString walked;
    for (int i = 0; i < parts.size(); ++i) {
        walked += u'/' + parts[i];
        addEntry(parts[i], walked, i + 1, true);
    }
    setCurrentRow(count() - 1);
    const QStringList children =
        QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& child : children) {
        addEntry(child, dataPath(path, u'/' + child), static_cast<int>(parts.size()) + 1, false);
    }
    if (onPathChanged) {
        onPathChanged(path_);
    }
}

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    // The focus coming in by Tab makes the first entry current without choosing it: only a
    // move that selects an entry is a click.
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!refreshing_ && onClick && currentItem() != nullptr && currentItem()->isSelected()) {
            onClick();
        }
    });
    connect(this, &QListWidget::itemClicked, this, [this] {
        if (onClick) {
            onClick();
        }
    });
}

void FileList::setDirectory(const QString& directory) {
    directory_ = directory;
    refresh();
}

void FileList::setPattern(const QString& pattern) {
    pattern_ = pattern;
    refresh();
}

QString FileList::fileName() const {
    const QListWidgetItem* item = currentItem();
    return item != nullptr && item->isSelected() ? item->text() : QString();
}

QStringList FileList::names() const {
    QStringList result;
    for (int i = 0; i < count(); ++i) {
        result << item(i)->text();
    }
    return result;
}

void FileList::refresh() {
    refreshing_ = true;
    clear();
    QStringList files;
    for (const QString& name : QDir(directory_).entryList(QDir::Files)) {
        if (matchesFilePattern(name, pattern_)) {
            files << name;
        }
    }
    sortNaturally(files);
    addItems(files);
    setCurrentRow(-1);
    refreshing_ = false;
}

void FileList::mousePressEvent(QMouseEvent* event) {
    if (onMouseDown) {
        onMouseDown();
    }
    QListWidget::mousePressEvent(event);
}

FileChooser::FileChooser(Runtime& runtime, QWidget* parent)
    : Form(runtime, parent),
      Drive1(new DriveList(this)),
      Dir1(new DirList(this)),
      File1(new FileList(this)),
      Option1(new QRadioButton(this)),
      Option2(new QRadioButton(this)),
      Text1(new QLineEdit(this)),
      Command1(new QPushButton(this)),
      Command2(new QPushButton(this)) {
    Option1->setChecked(true);
    moveTo(QDir::currentPath());
    File1->setDirectory(Dir1->path());
    connectHandlers();
}

FileChooser::~FileChooser() = default;

void FileChooser::connectHandlers() {
    Dir1->onPathChanged = [this](const QString& path) { emit folderChanged(path); };
    connect(Drive1, &QComboBox::activated, this,
            [this] { runtime_.dispatch([this] { Drive1_Change(); }); });
    Dir1->onOpen = [this](const QString& path) {
        runtime_.dispatch([this, path] {
            moveTo(path);
            Dir1_Change();
        });
    };
    onClick(Option1, runtime_, [this] { Option1_Click(); });
    onClick(Option2, runtime_, [this] { Option2_Click(); });
    onClick(Command1, runtime_, [this] { Command1_Click(); });
    onClick(Command2, runtime_, [this] { Command2_Click(); });
}

void FileChooser::moveTo(const QString& path) {
    Dir1->setPath(path);
    Drive1->follow(Dir1->path());
}

void FileChooser::showEvent(QShowEvent* event) {
    File1->refresh();
    Form::showEvent(event);
}

void FileChooser::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    Form::keyPressEvent(event);
}

void FileChooser::Drive1_Change() {
    moveTo(Drive1->currentDirectory());
    Dir1_Change();
}

// The drive list followed the folder as it moved there. A folder the user may not read shows
// no files, and says why: an empty list alone would pass for an empty folder.
void FileChooser::Dir1_Change() {
    File1->setDirectory(Dir1->path());
    // Opening "folder/." needs both rights a listing takes: to enter the folder and to read it.
    const int fd = ::open(QFile::encodeName(Dir1->path() + QStringLiteral("/.")).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
    } else if (errno == EACCES) {
        runtime_.messageBox(QStringLiteral("Не удаётся открыть папку ") +
                            QDir::toNativeSeparators(Dir1->path()) +
                            QStringLiteral(": нет прав на чтение"));
    }
}

void FileChooser::Option1_Click() {
    File1->setPattern(QStringLiteral("*.*"));
}

void FileChooser::Option2_Click() {
    File1->setPattern(QStringLiteral("*.qxm*"));
}

void FileChooser::openAt(const QString& folder) {
    if (folder == Dir1->path()) {
        return;
    }
    moveTo(folder);
    File1->setDirectory(Dir1->path());
}

void FileChooser::tellFolder(QObject* owner, const std::function<void(const QString&)>& follow) {
    follow(dataDirectory());
    connect(this, &FileChooser::folderChanged, owner, follow);
}

void FileChooser::refreshList() {
    File1->refresh();
}

}  // namespace board
