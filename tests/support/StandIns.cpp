/*
 * Compares rendered pictures with stored PNG files and controls with their expected rectangles.
 * Mismatches are recorded in the running GoogleTest test, not returned, so the caller carries on
 * after one. chooserWithoutLists checks nothing itself and only prepares a picture.
 */
#include <sys/resource.h>

#include <gtest/gtest.h>
#include <csignal>

#include <QPainter>
#include "StandIns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace testing_support {

void expectMatchesFixture(const QImage& picture, const QString& name) {
    const QString path = QStringLiteral(GLUTTO_FIXTURES "/") + name + QStringLiteral(".png");
    const QImage shown = picture.convertToFormat(QImage::Format_RGB32);
    // Writing does not end the check: the file just saved is read back below and compared too.
    if (qEnvironmentVariableIsSet("GLUTTO_WRITE_FIXTURES")) {
        ASSERT_TRUE(shown.save(path)) << path.toStdString();
    }
    const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
    // A missing or unreadable file loads as a null image of size 0x0, so it fails here, before any
    // pixel is read.
    ASSERT_EQ(expected.size(), shown.size()) << "no picture of that size at " << path.toStdString();
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y)) {
                ADD_FAILURE() << name.toStdString() << ": pixel (" << x << ", " << y << ") is "
                              << std::hex << shown.pixel(x, y) << ", not " << expected.pixel(x, y);
                return;
            }
        }
    }
}

QImage chooserWithoutLists(board::FileChooser& chooser) {
    QImage shown = chooser.grab().toImage();
    QPainter painter(&shown);
    for (const QWidget* list :
         {static_cast<const QWidget*>(chooser.Dir1), static_cast<const QWidget*>(chooser.File1),
          static_cast<const QWidget*>(chooser.Drive1)}) {
        painter.fillRect(list->geometry(), Qt::magenta);
    }
    return shown;
}

void expectPlacements(std::initializer_list<Placement> placements) {
    for (const Placement& p : placements) {
        // EXPECT, unlike ASSERT, lets the loop go on to the remaining controls after a mismatch.
        EXPECT_EQ(p.control->geometry(), p.rect) << p.name;
    }
}

}  // namespace testing_support
