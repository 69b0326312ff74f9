#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>

#include "StandIns.h"
#include "board/FileChooser.h"
#include "board/Form.h"
#include "board/Paths.h"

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

struct Placement {
    const char* name;
    QWidget* control;
    QRect rect;
};

TEST_F(ChooserTest, GameLayoutPlacesEveryControl) {
    FileChooser chooser(h.runtime, FileChooser::Layout::game);
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("save load"));
    EXPECT_EQ(chooser.size(), QSize(374, 306));
    EXPECT_FALSE(chooser.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(chooser.windowFlags() & Qt::WindowMaximizeButtonHint);
    const Placement placements[] = {
        {"Dir1", chooser.Dir1, {0, 0, 185, 174}},
        {"Drive1", chooser.Drive1, {0, 176, 185, 29}},
        {"File1", chooser.File1, {184, 0, 185, 216}},
        {"Option1", chooser.Option1, {0, 208, 97, 25}},
        {"Option2", chooser.Option2, {96, 208, 89, 25}},
        {"Text1", chooser.Text1, {184, 216, 185, 33}},
        {"Command1", chooser.Command1, {0, 256, 185, 41}},
        {"Command2", chooser.Command2, {184, 256, 185, 41}},
    };
    for (const Placement& p : placements) {
        EXPECT_EQ(p.control->geometry(), p.rect) << p.name;
    }
    const QColor cream(255, 255, 192);
    EXPECT_EQ(chooser.palette().color(QPalette::Window), cream);
    EXPECT_EQ(chooser.File1->palette().color(QPalette::Base), cream);
    EXPECT_EQ(chooser.Text1->palette().color(QPalette::Base), cream);
    EXPECT_EQ(chooser.Command2->palette().color(QPalette::Button), QColor(255, 224, 192));
    EXPECT_EQ(chooser.Option1->text(), QStringLiteral("все файлы"));
    EXPECT_EQ(chooser.Option2->text(), QStringLiteral("*.qxm*"));
    EXPECT_FALSE(chooser.Text1->hasFrame());
    EXPECT_TRUE(chooser.Text1->font().bold());
    EXPECT_EQ(chooser.chosenName(), QString(20, u'_'));
    EXPECT_TRUE(chooser.Command1->text().isEmpty());
    EXPECT_EQ(chooser.Timer1, nullptr);
}

TEST_F(ChooserTest, EditorLayoutPlacesEveryControl) {
    FileChooser chooser(h.runtime, FileChooser::Layout::editor);
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("save-load"));
    EXPECT_EQ(chooser.size(), QSize(371, 292));
    const Placement placements[] = {
        {"Dir1", chooser.Dir1, {0, 0, 185, 186}},
        {"Drive1", chooser.Drive1, {0, 184, 185, 21}},
        {"File1", chooser.File1, {184, 0, 185, 214}},
        {"Text1", chooser.Text1, {0, 208, 369, 33}},
        {"Option1", chooser.Option1, {8, 248, 17, 17}},
        {"Option2", chooser.Option2, {8, 272, 17, 17}},
        {"Command1", chooser.Command1, {104, 248, 57, 25}},
        {"Command2", chooser.Command2, {160, 248, 57, 25}},
    };
    for (const Placement& p : placements) {
        EXPECT_EQ(p.control->geometry(), p.rect) << p.name;
    }
    EXPECT_EQ(chooser.Label1->pos(), QPoint(32, 248));
    EXPECT_EQ(chooser.Label1->text(), QStringLiteral("все файлы"));
    EXPECT_EQ(chooser.Label2->pos(), QPoint(32, 272));
    EXPECT_EQ(chooser.Label2->text(), QStringLiteral("*.qxm* карты"));
    EXPECT_EQ(chooser.Command1->text(), QStringLiteral("save"));
    EXPECT_EQ(chooser.Command2->text(), QStringLiteral("load"));
    EXPECT_TRUE(chooser.Command2->font().bold());
    EXPECT_TRUE(chooser.chosenName().isEmpty());
    ASSERT_NE(chooser.Timer1, nullptr);
    EXPECT_EQ(chooser.Timer1->interval(), 1);
    EXPECT_FALSE(chooser.Timer1->enabled());
}

TEST_F(ChooserTest, StartsInTheWorkingDirectoryListingEveryFile) {
    FileChooser chooser(h.runtime, FileChooser::Layout::game);
    EXPECT_EQ(chooser.dataDirectory(), here());
    EXPECT_TRUE(chooser.Option1->isChecked());
    EXPECT_EQ(chooser.File1->names(),
              (QStringList{"5.qxm", "5.qxm1", "7.QXM", "10.qxm", "a.txt", "notes"}));
}

// Names in the order people count: runs of digits by their value, letters without regard to
// case.
TEST(FileList, NamesComeInNaturalOrder) {
    testing_support::TempFolder folder;
    const QStringList names = {"b.qxm",   "A.qxm", "10.qxm", "2.qxm",   "1.qxm",
                               "007.qxm", "7.qxm", "7a.qxm", "level10", "level9"};
    for (const QString& name : names) {
        folder.write(name, "x");
    }
    board::FileList list(nullptr);
    list.setDirectory(folder.path());
    EXPECT_EQ(list.names(), (QStringList{"1.qxm", "2.qxm", "007.qxm", "7.qxm", "7a.qxm", "10.qxm",
                                         "A.qxm", "b.qxm", "level9", "level10"}));
}

TEST_F(ChooserTest, TheMapFilterListsNamesHoldingDotQxm) {
    FileChooser chooser(h.runtime, FileChooser::Layout::editor);
    QTest::mouseClick(chooser.Option2, Qt::LeftButton);
    EXPECT_EQ(chooser.File1->names(), (QStringList{"5.qxm", "5.qxm1", "7.QXM", "10.qxm"}));
    QTest::mouseClick(chooser.Option1, Qt::LeftButton);
    EXPECT_EQ(chooser.File1->names().size(), 6);
    const struct {
        const char* name;
        bool listed;
    } cases[] = {{"5.qxm", true},  {"5.qxm1", true}, {"a.qxm.bak", true},
                 {"a.txt", false}, {"qxm", false},   {"5.qx", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(board::matchesFilePattern(QString::fromLatin1(c.name), QStringLiteral("*.qxm*")),
                  c.listed)
            << c.name;
        EXPECT_TRUE(board::matchesFilePattern(QString::fromLatin1(c.name), QStringLiteral("*.*")));
    }
}

TEST_F(ChooserTest, OpeningAFolderMovesTheDataDirectoryAndTheFileList) {
    FileChooser chooser(h.runtime, FileChooser::Layout::game);
    QTest::mouseClick(chooser.Option2, Qt::LeftButton);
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

TEST_F(ChooserTest, DrivesMoveToTheirLastFolderAndAVanishedFolderFallsBack) {
    FileChooser chooser(h.runtime, FileChooser::Layout::game);
    ASSERT_GE(chooser.Drive1->count(), 1);
    EXPECT_EQ(chooser.Drive1->itemText(0), QStringLiteral("/"));
    // Another drive moves the folder list there, and the root drive back to the folder in
    // use on it.
    ASSERT_GE(chooser.Drive1->count(), 2);
    chooser.Drive1->setCurrentIndex(1);
    h.runtime.dispatch([&] { chooser.Drive1_Change(); });
    EXPECT_EQ(chooser.dataDirectory(), QDir::homePath());
    EXPECT_EQ(chooser.File1->directory(), QDir::homePath());
    chooser.Drive1->setCurrentIndex(0);
    h.runtime.dispatch([&] { chooser.Drive1_Change(); });
    EXPECT_EQ(chooser.dataDirectory(), here());
    chooser.Dir1->setPath(here() + "/no/such/folder");
    EXPECT_EQ(chooser.Dir1->path(), here());
}

TEST_F(ChooserTest, GameFileClickCopiesTheName) {
    FileChooser chooser(h.runtime, FileChooser::Layout::game);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    QListWidgetItem* item = chooser.File1->item(3);  // 10.qxm
    QTest::mouseClick(chooser.File1->viewport(), Qt::LeftButton, {},
                      chooser.File1->visualItemRect(item).center());
    EXPECT_EQ(chooser.chosenName(), QStringLiteral("10.qxm"));
}

TEST_F(ChooserTest, EditorPressCopiesThePressedNameOnTheNextTick) {
    FileChooser chooser(h.runtime, FileChooser::Layout::editor);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    chooser.File1->setCurrentRow(0);
    QListWidgetItem* pressed = chooser.File1->item(4);  // a.txt
    QTest::mousePress(chooser.File1->viewport(), Qt::LeftButton, {},
                      chooser.File1->visualItemRect(pressed).center());
    EXPECT_TRUE(chooser.Timer1->enabled());
    EXPECT_TRUE(chooser.chosenName().isEmpty());
    h.clock.advance(1);
    EXPECT_EQ(chooser.chosenName(), QStringLiteral("a.txt"));
    EXPECT_FALSE(chooser.Timer1->enabled());
    QTest::mouseRelease(chooser.File1->viewport(), Qt::LeftButton, {},
                        chooser.File1->visualItemRect(pressed).center());
}

TEST_F(ChooserTest, ClosingDiscardsTheWindowAndItsNextUseStartsAfresh) {
    board::FormSlot<FileChooser> slot(
        [&] { return new FileChooser(h.runtime, FileChooser::Layout::game); });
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
    EXPECT_EQ(second.chosenName(), QString(20, u'_'));
    EXPECT_EQ(second.dataDirectory(), here());
}

}  // namespace
