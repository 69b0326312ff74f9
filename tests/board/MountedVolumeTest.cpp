// A volume mounted while the chooser is open, as a desktop mounts a memory stick, is offered by
// the drive list the next time it opens, and picking it shows its files. The test mounts: ctest
// runs it in a user and mount namespace of its own, with a private /mnt.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "StandIns.h"
#include "board/gui/FileChooser.h"

namespace {

TEST(MountedVolume, IsOfferedWhenTheDriveListOpensAndShowsItsFiles) {
    ASSERT_EQ(qEnvironmentVariable("GLUTTO_PRIVATE_MNT"), QStringLiteral("/mnt"))
        << "run through ctest, which gives the test a /mnt of its own";
    testing_support::Harness h;
    board::FileChooser chooser(h.runtime);
    chooser.show();
    const int drives = chooser.Drive1->count();

    const QString stick = QStringLiteral("/mnt/STICK");
    const QByteArray mountPoint = QFile::encodeName(stick);
    ASSERT_TRUE(QDir().mkpath(stick));
    ASSERT_EQ(mount("STICK", mountPoint.constData(), "tmpfs", 0, "size=1m"), 0)
        << std::strerror(errno);
    QFile map(stick + QStringLiteral("/7.qxm"));
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    map.close();

    // Opened from the keyboard, as the user opens it; opened again, it offers the stick once.
    for (int opening = 0; opening < 2; ++opening) {
        chooser.Drive1->setFocus();
        QTest::keyClick(chooser.Drive1, Qt::Key_F4);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        ASSERT_EQ(chooser.Drive1->count(), drives + 1);
    }
    EXPECT_EQ(chooser.Drive1->itemText(drives), stick);
    chooser.Drive1->setCurrentIndex(drives);
    emit chooser.Drive1->activated(drives);
    EXPECT_EQ(chooser.dataDirectory(), stick);
    EXPECT_EQ(chooser.File1->names(), QStringList{QStringLiteral("7.qxm")});
    umount2(mountPoint.constData(), MNT_DETACH);
}

}  // namespace
