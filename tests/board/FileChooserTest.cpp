#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QTest>

#include "StandIns.h"
#include "board/core/Paths.h"
#include "board/gui/FileChooser.h"
#include "board/gui/Form.h"

namespace {

using board::FileChooser;
using testing_support::Harness;
using testing_support::TempFolder;

// Starts each test in a folder of its own, as the programs start in their data directory.
struct ChooserTest : ::testing::Test {
    TempFolder folder;
    QString previous = QDir::currentPath();
    Harness h;
    ChooserTest() {
        for (const char* name : {"a.txt", "5.qxm", "5.qxm1", "10.qxm", "7.QXM", "notes"}) {
            folder.write(QString::fromLatin1(name), "x");
        }
        folder.write(QStringLiteral("maps/lev"), "x");
        folder.write(QStringLiteral("maps/2.qxm"), "x");
        QDir::setCurrent(folder.path());
    }
    ~ChooserTest() override { QDir::setCurrent(previous); }
    QString here() const { return QDir(folder.path()).canonicalPath(); }
};

TEST_F(ChooserTest, StartsInTheWorkingDirectoryListingEveryFile) {
    FileChooser chooser(h.runtime);
    EXPECT_EQ(chooser.dataDirectory(), here());
    EXPECT_TRUE(chooser.Option1->isChecked());
    EXPECT_EQ(chooser.File1->names(),
              (QStringList{"5.qxm", "5.qxm1", "7.QXM", "10.qxm", "a.txt", "notes"}));
}

// Names in the order people count: runs of digits by their value, letters without regard to
// case, Latin names before Cyrillic ones, whatever the system's locale.
TEST(FileList, NamesComeInNaturalOrder) {
    const struct {
        const char* name;
        QStringList names;
        QStringList order;
    } cases[] = {
        {"numbers by their value",
         {"10.qxm", "2.qxm", "1.qxm", "007.qxm", "7.qxm", "7a.qxm", "level10", "level9"},
         {"1.qxm", "2.qxm", "007.qxm", "7.qxm", "7a.qxm", "10.qxm", "level9", "level10"}},
        {"letters without regard to case",
         {"b.qxm", "A.qxm", "a2.qxm"},
         {"A.qxm", "a2.qxm", "b.qxm"}},
        {"names alike but for their case, in a fixed order",
         {"map.qxm", "MAP.qxm", "Map.qxm"},
         {"MAP.qxm", "Map.qxm", "map.qxm"}},
        {"Cyrillic names, by their value and without regard to case",
         {"карта10.qxm", "карта2.qxm", "Болото.qxm", "арена.qxm", "zoo.qxm"},
         {"zoo.qxm", "арена.qxm", "Болото.qxm", "карта2.qxm", "карта10.qxm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder folder;
        for (const QString& name : c.names) {
            folder.write(name, "x");
        }
        board::FileList list(nullptr);
        list.setDirectory(folder.path());
        EXPECT_EQ(list.names(), c.order);
    }
}

TEST_F(ChooserTest, TheMapFilterListsNamesHoldingDotQxm) {
    FileChooser chooser(h.runtime);
    chooser.Option2->click();
    EXPECT_EQ(chooser.File1->names(), (QStringList{"5.qxm", "5.qxm1", "7.QXM", "10.qxm"}));
    chooser.Option1->click();
    EXPECT_EQ(chooser.File1->names().size(), 6);
    const struct {
        const char* name;
        bool listed;
    } cases[] = {{"5.qxm", true},  {"5.qxm1", true}, {"a.qxm.bak", true},
                 {"a.txt", false}, {"qxm", false},   {"5.qx", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        EXPECT_EQ(board::matchesFilePattern(QString::fromLatin1(c.name), QStringLiteral("*.qxm*")),
                  c.listed)
            << c.name;
        EXPECT_TRUE(board::matchesFilePattern(QString::fromLatin1(c.name), QStringLiteral("*.*")));
    }
}

TEST_F(ChooserTest, OpeningAFolderMovesTheDataDirectoryAndTheFileList) {
    FileChooser chooser(h.runtime);
    // The folder list: the root, each folder down to the current one a step further in, and
    // the current folder's subfolders one step further still.
    const int depth = static_cast<int>(here().split(u'/', Qt::SkipEmptyParts).size());
    const auto indentOf = [&](int row) {
        const QString text = chooser.Dir1->item(row)->text();
        return static_cast<int>(text.size() - text.trimmed().size());
    };
    EXPECT_EQ(chooser.Dir1->item(0)->text(), QStringLiteral("/"));
    EXPECT_EQ(indentOf(chooser.Dir1->currentRow()), 2 * depth);
    ASSERT_GT(chooser.Dir1->count(), chooser.Dir1->currentRow() + 1);
    for (int row = chooser.Dir1->currentRow() + 1; row < chooser.Dir1->count(); ++row) {
        EXPECT_EQ(indentOf(row), 2 * depth + 2) << chooser.Dir1->item(row)->text().toStdString();
    }
    chooser.Option2->click();
    QListWidgetItem* maps = nullptr;
    for (int i = 0; i < chooser.Dir1->count(); ++i) {
        if (chooser.Dir1->item(i)->text().trimmed() == u"maps") {
            maps = chooser.Dir1->item(i);
        }
    }
    ASSERT_NE(maps, nullptr);
    emit chooser.Dir1->itemActivated(maps);
    EXPECT_EQ(chooser.dataDirectory(), here() + "/maps");
    EXPECT_EQ(chooser.File1->names(), QStringList{"2.qxm"});  // the filter is kept
    EXPECT_EQ(board::dataPath(chooser.dataDirectory(), QStringLiteral("\\save.qxs")),
              here() + "/maps/save.qxs");
    // Up again through the ancestor entry.
    emit chooser.Dir1->itemActivated(chooser.Dir1->item(chooser.Dir1->currentRow() - 1));
    EXPECT_EQ(chooser.dataDirectory(), here());
}

// While it lives, this thread reads and enters only what its user may: root's right to pass
// over the permissions of files and folders is set aside, and given back at the end.
class AsAnOrdinaryUser {
  public:
    AsAnOrdinaryUser() {
        capget(&header_, kept_);
        __user_cap_data_struct bare[2] = {kept_[0], kept_[1]};
        bare[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        capset(bare);
    }
    ~AsAnOrdinaryUser() { capset(kept_); }
    AsAnOrdinaryUser(const AsAnOrdinaryUser&) = delete;
    AsAnOrdinaryUser& operator=(const AsAnOrdinaryUser&) = delete;

  private:
    void capget(__user_cap_header_struct* header, __user_cap_data_struct* data) {
        syscall(SYS_capget, header, data);
    }
    void capset(__user_cap_data_struct* data) { syscall(SYS_capset, &header_, data); }
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct kept_[2]{};
};

// A folder the user may not read shows no files and says why, naming it; a readable one says
// nothing.
TEST_F(ChooserTest, AFolderTheUserMayNotReadSaysSo) {
    const QString locked =
        folder.write(QStringLiteral("locked/secret.qxm"), "x").section(u'/', 0, -2);
    ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0), 0);
    FileChooser chooser(h.runtime);
    const AsAnOrdinaryUser ordinary;
    const auto open = [&](const QString& name) {
        for (int i = 0; i < chooser.Dir1->count(); ++i) {
            if (chooser.Dir1->item(i)->text().trimmed() == name) {
                emit chooser.Dir1->itemActivated(chooser.Dir1->item(i));
                return;
            }
        }
        ADD_FAILURE() << "no folder " << name.toStdString();
    };
    open(QStringLiteral("maps"));
    EXPECT_TRUE(h.messages.texts.isEmpty());
    emit chooser.Dir1->itemActivated(chooser.Dir1->item(chooser.Dir1->currentRow() - 1));
    open(QStringLiteral("locked"));
    EXPECT_EQ(chooser.File1->names(), QStringList{});
    EXPECT_EQ(h.messages.texts,
              QStringList{"Не удаётся открыть папку " + here() + "/locked: нет прав на чтение"});
    chmod(QFile::encodeName(locked).constData(), 0700);
}

TEST_F(ChooserTest, DrivesMoveToTheirLastFolderAndAVanishedFolderFallsBack) {
    FileChooser chooser(h.runtime);
    // As the user picks a drive from the list: it becomes the current one, and the list
    // reports it activated.
    const auto pickDrive = [&](int index) {
        chooser.Drive1->setCurrentIndex(index);
        emit chooser.Drive1->activated(index);
    };
    ASSERT_GE(chooser.Drive1->count(), 1);
    EXPECT_EQ(chooser.Drive1->itemText(0), QStringLiteral("/"));
    // Another drive moves the folder list there, and the root drive back to the folder in
    // use on it.
    ASSERT_GE(chooser.Drive1->count(), 2);
    pickDrive(1);
    EXPECT_EQ(chooser.dataDirectory(), QDir::homePath());
    EXPECT_EQ(chooser.File1->directory(), QDir::homePath());
    pickDrive(0);
    EXPECT_EQ(chooser.dataDirectory(), here());
    // Opening a folder of the other drive in the folder list selects that drive.
    emit chooser.Dir1->itemActivated(chooser.Dir1->item(0));  // the root
    ASSERT_EQ(chooser.Drive1->currentIndex(), 0);
    chooser.Dir1->onOpen(QDir::homePath());
    EXPECT_EQ(chooser.Drive1->currentIndex(), 1);
    EXPECT_EQ(chooser.File1->directory(), QDir::homePath());
    pickDrive(0);
    EXPECT_EQ(chooser.dataDirectory(), QStringLiteral("/"));  // the root drive's last folder
    chooser.Dir1->setPath(here() + "/no/such/folder");
    EXPECT_EQ(chooser.Dir1->path(), here());
}

// The drive list offers the volumes a desktop mounts for removable media and the disks mounted
// under /mnt, and no other mount point.
TEST(DriveList, OffersRemovableVolumesAndDisksUnderMnt) {
    const struct {
        const char* root;
        bool offered;
    } cases[] = {{"/media/anna/STICK", true},
                 {"/run/media/anna/CARD", true},
                 {"/mnt/backup", true},
                 {"/", false},
                 {"/home", false},
                 {"/boot/efi", false},
                 {"/mediadisk", false},
                 {"/run/user/1000", false},
                 {"/srv/mnt/disk", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(board::DriveList::offersVolumeAt(QString::fromUtf8(c.root)), c.offered) << c.root;
    }
}

// The list read again selects nothing and says nothing; the user's own moves through it, by
// the keys or the mouse, each say which name is chosen, before a refresh and after it.
TEST_F(ChooserTest, EveryMoveOfTheUsersThroughTheFileListIsToldAndNoRefreshIs) {
    QWidget window;
    auto* list = new board::FileList(&window);
    QStringList told;
    list->onClick = [&] { told << list->fileName(); };
    list->setDirectory(here());
    window.show();
    list->setFocus();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        told.clear();
        list->refresh();
        EXPECT_TRUE(told.isEmpty());
        EXPECT_TRUE(list->fileName().isEmpty());
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(told, (QStringList{"5.qxm", "5.qxm1"}));
    }
}

TEST_F(ChooserTest, ClosingDiscardsTheWindowAndItsNextUseStartsAfresh) {
    board::FormSlot<FileChooser> slot([&] { return new FileChooser(h.runtime); });
    FileChooser& first = slot.get();
    EXPECT_TRUE(first.isHidden());  // created hidden at its first use
    first.Text1->setText(QStringLiteral("5.qxm"));
    first.Dir1->setPath(here() + "/maps");
    first.hide();
    EXPECT_EQ(&slot.get(), &first);  // hiding keeps it
    EXPECT_EQ(slot.get().chosenName(), QStringLiteral("5.qxm"));
    first.show();
    first.close();
    EXPECT_FALSE(slot.exists());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FileChooser& second = slot.get();
    EXPECT_TRUE(second.chosenName().isEmpty());  // its initial text, not the name typed
    EXPECT_EQ(second.dataDirectory(), here());
}

}  // namespace
