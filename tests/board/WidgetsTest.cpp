#include <gtest/gtest.h>

#include <pthread.h>

#include <QApplication>
#include <QCloseEvent>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <thread>

#include "Keyboard.h"
#include "StandIns.h"
#include "board/core/Errors.h"
#include "board/core/Keys.h"
#include "board/gui/CanvasBox.h"
#include "board/gui/Controls.h"
#include "board/gui/Fonts.h"
#include "board/gui/Form.h"
#include "board/gui/Painter.h"
#include "board/gui/Pictures.h"
#include "board/gui/ScaledView.h"
#include "board/gui/StartUp.h"

namespace {

using testing_support::Harness;

TEST(Keys, ToolkitKeysBecomeTheHandlersCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, 27},  {Qt::Key_Left, Qt::NoModifier, 37},
        {Qt::Key_Up, Qt::NoModifier, 38},      {Qt::Key_Right, Qt::NoModifier, 39},
        {Qt::Key_Down, Qt::NoModifier, 40},    {Qt::Key_0, Qt::NoModifier, 48},
        {Qt::Key_7, Qt::NoModifier, 55},       {Qt::Key_9, Qt::ShiftModifier, 57},
        {Qt::Key_A, Qt::NoModifier, 65},       {Qt::Key_Q, Qt::ShiftModifier, 81},
        {Qt::Key_W, Qt::ControlModifier, 87},  {Qt::Key_Z, Qt::NoModifier, 90},
        {Qt::Key_0, Qt::KeypadModifier, 96},   {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_9, Qt::KeypadModifier, 105},  {Qt::Key_Left, Qt::KeypadModifier, 37},
        {Qt::Key_Space, Qt::NoModifier, 0},    {Qt::Key_Return, Qt::NoModifier, 0},
        {Qt::Key_Shift, Qt::ShiftModifier, 0}, {Qt::Key_Launch0, Qt::NoModifier, 0},
        {Qt::Key_F1, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board::keyCodeFor(c.key, c.modifiers), c.code) << c.key;
    }
}

// Under a Russian layout the letter keys give Cyrillic letters, and with Shift the digit keys
// give symbols; the codes still name the keys, found by their scan codes (X11 key codes).
TEST(KeyCodes, LettersAndDigitsNameThePhysicalKeyUnderAnyLayoutAndShift) {
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        int code;
    } cases[] = {
        {"Й, the Q key", 0x0419, Qt::NoModifier, 24, 81},
        {"Ц, the W key", 0x0426, Qt::NoModifier, 25, 87},
        {"Ф, the A key", 0x0424, Qt::NoModifier, 38, 65},
        {"Я, the Z key", 0x042F, Qt::NoModifier, 52, 90},
        {"Ь, the M key", 0x042C, Qt::NoModifier, 58, 77},
        {"Shift+1 gives !", Qt::Key_Exclam, Qt::ShiftModifier, 10, 49},
        {"Shift+3 gives #", Qt::Key_NumberSign, Qt::ShiftModifier, 12, 51},
        {"Shift+3 gives № in Russian", 0x2116, Qt::ShiftModifier, 12, 51},
        {"Shift+0 gives )", Qt::Key_ParenRight, Qt::ShiftModifier, 19, 48},
        {"Shift+Q is Q", Qt::Key_Q, Qt::ShiftModifier, 24, 81},
        {"a Latin letter keeps its own code", Qt::Key_A, Qt::NoModifier, 24, 65},
        {"so does Z on a German keyboard's Y key", Qt::Key_Z, Qt::NoModifier, 29, 90},
        {"and a digit where a layout moves it: 0 on the 1 key", Qt::Key_0, Qt::NoModifier, 10, 48},
        {"9 on the 0 key", Qt::Key_9, Qt::NoModifier, 19, 57},
        {"keypad 5", Qt::Key_5, Qt::KeypadModifier, 84, 101},
        {"right arrow", Qt::Key_Right, Qt::NoModifier, 114, 39},
        {"a symbol with no scan code", Qt::Key_NumberSign, Qt::ShiftModifier, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what);
        EXPECT_EQ(board::keyCodeFor(c.key, c.modifiers, c.scanCode), c.code) << c.what;
    }
}

struct KeyedCanvas : ::testing::Test {
    Harness h;
    board::CanvasBox box{h.runtime, nullptr};
    std::vector<std::string> events;
    KeyedCanvas() {
        box.onKeyDown = [this](int code) { events.push_back("down " + std::to_string(code)); };
        box.onKeyUp = [this](int code) { events.push_back("up " + std::to_string(code)); };
    }
    void send(QEvent::Type type, int key, bool autoRepeat,
              Qt::KeyboardModifiers held = Qt::NoModifier) {
        QKeyEvent event(type, key, held, QString(), autoRepeat);
        QApplication::sendEvent(&box, &event);
    }
};

TEST_F(KeyedCanvas, AHeldKeyGivesRepeatedPressesAndOneRelease) {
    send(QEvent::KeyPress, Qt::Key_Right, false);
    send(QEvent::KeyRelease, Qt::Key_Right, true);
    send(QEvent::KeyPress, Qt::Key_Right, true);
    send(QEvent::KeyRelease, Qt::Key_Right, true);
    send(QEvent::KeyPress, Qt::Key_Right, true);
    send(QEvent::KeyRelease, Qt::Key_Right, false);
    EXPECT_EQ(events, (std::vector<std::string>{"down 39", "down 39", "down 39", "up 39"}));
}

// Where the modifiers begin shortcuts (the editor's canvas), Ctrl, Alt, Meta, and Shift held
// with one of them, reach neither handler, pressed or released, and every other key reaches
// both; where they are keys like any other (the game's), every key reaches both.
TEST_F(KeyedCanvas, ShortcutModifiersReachTheHandlersOnlyWhereTheyAreKeys) {
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers held;
        bool beginsAShortcut;
    } keys[] = {
        {"Ctrl", Qt::Key_Control, Qt::ControlModifier, true},
        {"Alt", Qt::Key_Alt, Qt::AltModifier, true},
        {"Meta", Qt::Key_Meta, Qt::MetaModifier, true},
        {"Shift under Ctrl", Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier, true},
        {"Shift", Qt::Key_Shift, Qt::ShiftModifier, false},
        {"Right", Qt::Key_Right, Qt::NoModifier, false},
        {"A", Qt::Key_A, Qt::NoModifier, false},
    };
    for (const bool modifiersAreKeys : {true, false}) {
        box.modifierKeysAlone = modifiersAreKeys;
        for (const auto& k : keys) {
            SCOPED_TRACE(testing::Message() << k.what << (modifiersAreKeys ? ", a key" : ""));
            events.clear();
            send(QEvent::KeyPress, k.key, false, k.held);
            send(QEvent::KeyRelease, k.key, false, k.held);
            if (modifiersAreKeys || !k.beginsAShortcut) {
                ASSERT_EQ(events.size(), 2u);
                EXPECT_EQ(events[0].rfind("down ", 0), 0u);
                EXPECT_EQ(events[1].rfind("up ", 0), 0u);
            } else {
                EXPECT_TRUE(events.empty());
            }
        }
    }
}

TEST_F(KeyedCanvas, KeysReachTheHandlersThroughTheDispatchPoint) {
    box.onKeyDown = [](int) { throw board::RuntimeError("broken key"); };
    send(QEvent::KeyPress, Qt::Key_A, false);
    EXPECT_EQ(h.messages.texts, QStringList{QStringLiteral("broken key")});
    send(QEvent::KeyRelease, Qt::Key_A, false);
    EXPECT_TRUE(events.empty());  // nothing runs after the fatal path
}

// The overlay (the editor's picture under the pointer) shows the picture it was last given,
// where it was last given: a new picture at the same place replaces the old one, the same one
// again changes nothing, and the same one at another cell (the pointer moving on with one
// tool) leaves the first cell as the canvas has it.
TEST(CanvasOverlay, ANewPictureOrPlaceReplacesTheOld) {
    Harness h;
    board::CanvasBox box{h.runtime, nullptr};
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const auto square = [](Qt::GlobalColor colour) {
        QImage image(25, 25, QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    };
    const QPoint cell(75, 50);
    const auto shownAt = [&](QPoint at) {
        QApplication::processEvents();
        return box.grab().toImage().pixelColor(at + QPoint(12, 12));
    };
    const auto shown = [&] { return shownAt(cell); };
    const QColor canvasThere = shown();
    box.showOverlay(square(Qt::red), cell);
    const QColor overRed = shown();
    const QImage blue = square(Qt::blue);
    box.showOverlay(blue, cell);
    const QColor overBlue = shown();
    EXPECT_GT(overRed.red(), overRed.blue());
    EXPECT_GT(overBlue.blue(), overBlue.red());
    box.showOverlay(blue, cell);
    EXPECT_EQ(shown(), overBlue);
    const QPoint next = cell + QPoint(25, 0);
    box.showOverlay(blue, next);
    EXPECT_EQ(shownAt(next), overBlue);
    EXPECT_EQ(shown(), canvasThere);
}

TEST_F(KeyedCanvas, TakesTheFocusAndRepaintsOnlyWhatADrawingChanged) {
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(250, 250));  // a click takes the focus
    QApplication::processEvents();
    EXPECT_TRUE(box.hasFocus());
    box.takePaintedRegion();
    board::Board b;
    b(3, 2) = board::wall;
    // What the box repaints once the drawings are handed to the toolkit.
    const auto repainted = [&] {
        QRegion painted;
        for (int pass = 0; pass < 20 && painted.isEmpty(); ++pass) {
            QApplication::processEvents();
            painted = box.takePaintedRegion();
        }
        return painted;
    };
    board::paintCell(box.canvas(), b, 3, 2, board::PaintMode::overlay);
    board::paintCell(box.canvas(), b, 3, 2, board::PaintMode::overlay);
    EXPECT_EQ(repainted(), QRegion(75, 50, 25, 25));
    // Every cell of a row of drawings, the first column and the last included.
    box.canvas().line(0, 480, 500, 480, board::rgb(255, 255, 0));
    EXPECT_EQ(repainted(), QRegion(0, 475, 500, 25));
    // A drawing inside one cell of the last column, however far into it.
    box.canvas().line(478, 10, 484, 10, board::rgb(255, 255, 0));
    EXPECT_EQ(repainted(), QRegion(475, 0, 25, 25));
    const QImage shown = box.grab().toImage();
    EXPECT_EQ(shown.pixelColor(82, 53), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(0, 128, 0));
    EXPECT_EQ(box.pixelScale(), 1);
}

TEST(Pictures, JpegFilesLoadAndMissingOrBrokenOnesAreNamed) {
    testing_support::TempFolder folder;
    QImage image(257, 57, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QImageWriter writer(folder.file("start.jpg"), "jpeg");
    ASSERT_TRUE(writer.write(image));
    const QPixmap loaded = board::loadPicture(folder.file("start.jpg"));
    EXPECT_EQ(loaded.size(), QSize(257, 57));
    // Held at three bytes a pixel: a photograph has no transparency to keep.
    EXPECT_EQ(loaded.depth(), 24);

    const QString missing = folder.file("graphix/none.jpg");
    EXPECT_THROW(
        {
            try {
                board::loadPicture(missing);
            } catch (const board::FileError& e) {
                EXPECT_EQ(std::string(e.what()),
                          "Не удаётся открыть " + missing.toStdString() + ": такого файла нет");
                throw;
            }
        },
        board::FileError);
    const QString broken = folder.write("broken.jpg", "not a picture at all");
    try {
        board::loadPicture(broken);
        FAIL() << "a text file loaded as a picture";
    } catch (const board::FileError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("Не удаётся показать " +
                                                      broken.toStdString() + ": "));
    }
}

// A picture that cannot be what it claims is named with its own reason: a link to itself as
// the loop it is, as a map gets it, and a valid picture larger than any of the game's with its
// size and the limit, where the decoder would call it broken data. The largest allowed loads.
TEST(Pictures, ALoopOfLinksAndAPictureTooLargeAreNamedForWhatTheyAre) {
    testing_support::TempFolder folder;
    const QString loop = folder.file("loop.jpg");
    ASSERT_TRUE(QFile::link(loop, loop));
    const auto jpeg = [&](const char* name, int side) {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(QColor(20, 40, 200));
        const QString path = folder.file(QString::fromLatin1(name));
        EXPECT_TRUE(QImageWriter(path, "jpeg").write(image));
        return path;
    };
    const QString huge = jpeg("huge.jpg", 6000);
    const QString largest = jpeg("largest.jpg", 4096);
    const struct {
        QString path;
        std::string reason;
    } refused[] = {
        {loop,
         "Не удаётся открыть " + loop.toStdString() + ": символические ссылки замкнуты в петлю"},
        {huge, "Не удаётся показать " + huge.toStdString() +
                   ": картинка слишком велика (6000 × 6000 точек), а картинка игры не больше "
                   "4096 × 4096 точек"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.path.toStdString());
        try {
            board::loadPicture(r.path);
            ADD_FAILURE() << "loaded";
        } catch (const board::FileError& e) {
            EXPECT_EQ(std::string(e.what()), r.reason);
        }
    }
    EXPECT_EQ(board::loadPicture(largest).size(), QSize(4096, 4096));
}

// A JPEG file ends with its end marker, perhaps padded with zero bytes after it: one that ends
// before its marker is cut short and refused, whatever padding follows.
TEST(Pictures, AJpegFileCutShortIsRefusedAndOnePaddedAfterItsEndLoads) {
    testing_support::TempFolder folder;
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    const QString written = folder.file("whole.jpg");
    ASSERT_TRUE(QImageWriter(written, "jpeg").write(image));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    const struct {
        const char* what;
        QByteArray bytes;
        bool loads;
    } cases[] = {
        {"whole", whole, true},
        {"one zero byte after its end", whole + QByteArray(1, '\0'), true},
        {"two zero bytes after its end", whole + QByteArray(2, '\0'), true},
        {"its last byte cut", whole.left(whole.size() - 1), false},
        {"its last byte cut, zero bytes after", whole.left(whole.size() - 1) + QByteArray(2, '\0'),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.write("case.jpg", c.bytes.toStdString());
        bool loaded = true;
        try {
            board::loadPicture(path);
        } catch (const board::FileError&) {
            loaded = false;
        }
        EXPECT_EQ(loaded, c.loads);
    }
}

// Several pictures are read side by side, each in its place; of several bad files, the one
// named is the first in the list, as when they were read one after another.
TEST(Pictures, PicturesReadSideBySideKeepTheirOrderAndTheFirstFailureIsNamed) {
    testing_support::TempFolder folder;
    QStringList paths;
    for (int width : {10, 20, 30, 40}) {
        QImage image(width, 5, QImage::Format_RGB32);
        image.fill(QColor(width, 0, 0));
        paths << folder.file(QStringLiteral("%1.jpg").arg(width));
        ASSERT_TRUE(QImageWriter(paths.back(), "jpeg").write(image));
    }
    const std::vector<QPixmap> pictures = board::loadPictures(paths);
    ASSERT_EQ(pictures.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pictures[static_cast<std::size_t>(i)].width(), 10 * (i + 1));
    }
    const QString broken = folder.write("broken.jpg", "not a picture");
    const QString missing = folder.file("missing.jpg");
    const struct {
        QStringList paths;
        std::string named;
    } cases[] = {
        {{paths[0], broken, paths[1], missing}, "Не удаётся показать " + broken.toStdString()},
        {{missing, paths[0], broken}, "Не удаётся открыть " + missing.toStdString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.named);
        try {
            board::loadPictures(c.paths);
            ADD_FAILURE() << "no error for " << c.named;
        } catch (const board::FileError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.named)) << e.what();
        }
    }
}

// After the start-up every thread, the toolkit's and the libraries' as much as the programs'
// own, reserves a small stack, not one as large as the main thread's limit.
TEST(StartUp, AThreadStartedAfterItReservesASmallStack) {
    std::size_t reserved = 0;
    std::thread([&] {
        pthread_attr_t attributes;
        ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
        pthread_attr_getstacksize(&attributes, &reserved);
        pthread_attr_destroy(&attributes);
    }).join();
    EXPECT_EQ(reserved, board::kThreadStackBytes);
}

// Whether the toolkit has loaded one of its picture plug-ins (JPEG, GIF, SVG…) into the process.
bool picturePlugInLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("/imageformats/") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A menu bar is made without loading every picture plug-in for the icon of its overflow
// button, which shows only when the menu does not fit; once it shows, it has the style's icon.
TEST(StartUp, AMenuBarsOverflowIconIsMadeWhenItIsDrawn) {
    ASSERT_FALSE(picturePlugInLoaded());
    QWidget window;
    auto* menuBar = new QMenuBar(&window);
    for (const char* caption : {"file", "new", "spray"}) {
        menuBar->addAction(QString::fromLatin1(caption));
    }
    menuBar->setGeometry(0, 0, 676, menuBar->sizeHint().height());
    window.resize(676, 100);
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(picturePlugInLoaded());

    auto* overflow = menuBar->findChild<QToolButton*>();
    ASSERT_NE(overflow, nullptr);
    EXPECT_FALSE(overflow->isVisible());
    menuBar->setGeometry(0, 0, 60, menuBar->height());
    QApplication::processEvents();
    EXPECT_TRUE(overflow->isVisible());
    const QStyle* base = qobject_cast<const QProxyStyle*>(menuBar->style())->baseStyle();
    const QIcon expected =
        base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, menuBar);
    const QIcon shown = overflow->icon();
    // At every display scale a desktop offers, the same pixels at the same size and density.
    for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        const QPixmap want = expected.pixmap(QSize(16, 16), scale);
        const QPixmap got = shown.pixmap(QSize(16, 16), scale);
        ASSERT_FALSE(want.isNull());
        EXPECT_EQ(got.size(), want.size());
        EXPECT_EQ(got.devicePixelRatio(), want.devicePixelRatio());
        EXPECT_EQ(got.toImage(), want.toImage());
    }
    for (const QSize asked : {QSize(8, 8), QSize(16, 16), QSize(40, 40)}) {
        EXPECT_EQ(shown.actualSize(asked), expected.actualSize(asked));
    }
    EXPECT_EQ(shown.availableSizes(), expected.availableSizes());
}

// Work the first frame does not show waits until the window has painted it.
TEST(FirstFrame, TheWorkAfterTheFirstFrameRunsOnceAfterTheWindowPainted) {
    struct Window : QWidget {
        int paints = 0;
        void paintEvent(QPaintEvent*) override { ++paints; }
    } window;
    window.resize(50, 50);
    std::vector<int> paintsWhenRun;
    board::afterFirstFrame(&window, [&] { paintsWhenRun.push_back(window.paints); });
    QApplication::processEvents();
    EXPECT_TRUE(paintsWhenRun.empty());  // not shown, not painted
    window.show();
    for (int i = 0; i < 100 && paintsWhenRun.empty(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(paintsWhenRun.size(), 1u);
    EXPECT_GE(paintsWhenRun[0], 1);
    window.update();
    window.repaint();
    QApplication::processEvents();
    EXPECT_EQ(paintsWhenRun.size(), 1u);
}

// Counts the paint events a control gets.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget* control) { control->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int count = 0;
};

TEST(Pictures, ButtonsAndPictureBoxesShowTheirPicture) {
    Harness h;
    QPixmap face(40, 20);
    face.fill(QColor(10, 200, 10));
    board::PictureButton button(nullptr);
    button.setFixedSize(60, 30);
    button.setPicture(face);
    int clicks = 0;
    board::onClick(&button, h.runtime, [&] { ++clicks; });
    const QImage shown = button.grab().toImage();
    EXPECT_EQ(shown.pixelColor(30, 15), QColor(10, 200, 10));  // centred
    EXPECT_EQ(shown.pixelColor(5, 3).rgb(), button.palette().color(QPalette::Window).rgb());
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    board::PictureBox box(nullptr, QColor(255, 255, 192));
    box.resize(80, 40);
    box.setPicture(face);
    const QImage boxShown = box.grab().toImage();
    EXPECT_EQ(boxShown.pixelColor(5, 5), QColor(10, 200, 10));  // at the top-left corner
    EXPECT_EQ(boxShown.pixelColor(60, 30), QColor(255, 255, 192));

    // A new picture on a shown control is painted at once, not at the next repaint.
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const struct {
        QWidget* control;
        std::function<void(const QPixmap&)> show;
    } controls[] = {{&button, [&](const QPixmap& p) { button.setPicture(p); }},
                    {&box, [&](const QPixmap& p) { box.setPicture(p); }}};
    for (const auto& c : controls) {
        SCOPED_TRACE(c.control->metaObject()->className());
        QApplication::processEvents();  // the repaints already due
        PaintCounter paints(c.control);
        face.fill(Qt::red);
        c.show(face);
        QApplication::processEvents();
        EXPECT_GT(paints.count, 0) << c.control->metaObject()->className();
    }
}

// A click presses a picture button and leaves the keys, and the ring, where they were: the
// focus comes to the button by Tab alone.
TEST(Pictures, APictureButtonTakesTheFocusByTabNotByAClick) {
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("a"), &window);
    before->setGeometry(0, 0, 40, 20);
    auto* button = new board::PictureButton(&window);
    button->setGeometry(50, 0, 40, 20);
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(before->hasFocus());
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(button->hasFocus());
}

// A picture button's looks, pixel for pixel: pressed it sinks by a pixel and darkens, under
// the mouse it lightens, with the focus it shows a dotted frame.
TEST(Pictures, PictureButtonsLookPressedHoveredAndFocused) {
    QPixmap face(40, 20);
    face.fill(QColor(200, 40, 40));
    {
        QPainter painter(&face);
        painter.fillRect(1, 1, 38, 18, QColor(10, 200, 10));
    }
    const struct {
        const char* name;
        std::function<void(board::PictureButton&)> into;
    } cases[] = {
        {"button-normal", [](board::PictureButton&) {}},
        {"button-pressed", [](board::PictureButton& b) { b.setDown(true); }},
        {"button-hovered", [](board::PictureButton& b) { b.setAttribute(Qt::WA_UnderMouse); }},
        {"button-focused",
         [](board::PictureButton& b) {
             b.show();
             b.activateWindow();
             b.setFocus();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
             ASSERT_TRUE(b.hasFocus());
             b.setAttribute(Qt::WA_UnderMouse, false);  // wherever the pointer is
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board::PictureButton button(nullptr);
        button.setFixedSize(50, 30);
        button.setPicture(face);
        c.into(button);
        testing_support::expectMatchesFixture(button.grab().toImage(), QString::fromLatin1(c.name));
    }
}

// A desktop asks a window icon for the size it shows: each size it asks for is drawn at that
// size, its one-pixel frame sharp, not scaled from another size.
TEST(Icons, EachDesktopSizeIsDrawnAtThatSize) {
    const QIcon icon = board::drawnIcon([](QPainter& painter, double side) {
        painter.fillRect(QRectF(0, 0, side, side), Qt::blue);
        painter.fillRect(QRectF(1, 1, side - 2, side - 2), Qt::red);
    });
    for (const int side : {16, 24, 32, 48, 64, 128}) {
        SCOPED_TRACE(side);
        const QImage image = icon.pixmap(QSize(side, side)).toImage();
        ASSERT_EQ(image.size(), QSize(side, side));
        EXPECT_EQ(image.pixel(0, 0), QColor(Qt::blue).rgb());
        EXPECT_EQ(image.pixel(side - 1, side - 1), QColor(Qt::blue).rgb());
        EXPECT_EQ(image.pixel(1, side - 2), QColor(Qt::red).rgb());
    }
}

TEST(Fonts, TheNamedFacesAreReplacedByInstalledFacesWithCyrillic) {
    for (const char* family : {"Comic Sans MS", "Tahoma"}) {
        const QFont font = board::formFont(QString::fromLatin1(family), 18, true);
        const QFontInfo info(font);
        EXPECT_NE(info.family(), QString::fromLatin1(family));
        EXPECT_TRUE(QFontMetrics(font).inFont(QChar(u'ж'))) << family;
    }
}

// A caption too wide for its control takes the condensed face and the largest size on the
// quarter-point grid below the designed one at which it fits, as trying each size from the top
// finds it; never one smaller than the smallest caption size.
TEST(Fonts, ACaptionTakesTheLargestQuarterPointSizeThatFits) {
    const QString text = QStringLiteral("жрачка");
    const QFont designed = board::formFont(QStringLiteral("Comic Sans MS"), 18, true);
    const auto fromTheTop = [&](int room) {
        QFont font = designed;
        if (QFontMetrics(font).horizontalAdvance(text) <= room) {
            return font.pointSizeF();
        }
        font.setFamily(QStringLiteral("DejaVu Sans Condensed"));
        while (QFontMetrics(font).horizontalAdvance(text) > room &&
               font.pointSizeF() > board::kSmallestCaptionPoints) {
            font.setPointSizeF(std::max(board::kSmallestCaptionPoints, font.pointSizeF() - 0.25));
        }
        return font.pointSizeF();
    };
    QLabel label;
    for (int width = 20; width <= 140; width += 3) {
        SCOPED_TRACE(width);
        label.setFont(designed);
        label.resize(width, 40);
        board::fitFontToWidth(&label, text);  // a margin of 2 pixels
        EXPECT_DOUBLE_EQ(label.font().pointSizeF(), fromTheTop(width - 2));
        EXPECT_GE(label.font().pointSizeF(), board::kSmallestCaptionPoints);
    }
}

}  // namespace

namespace {

// A window with a stage of 100 by 50 on it, a button at (60, 10) of the stage with its clicks
// counted; the stage records its keys, and the window the double clicks that reach it.
struct Shown : QWidget {
    Shown() {
        stage = new Stage(this);
        stage->setGeometry(0, 0, 100, 50);
        button = new QPushButton(stage);
        button->setGeometry(60, 10, 30, 20);
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
    }
    struct Stage : QWidget {
        using QWidget::QWidget;
        void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
        QList<int> keys;
    };
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        doubleClicks << event->position().toPoint();
    }
    Stage* stage;
    QPushButton* button;
    int clicks = 0;
    QList<QPoint> doubleClicks;
};

}  // namespace

// The scale is the largest that fits, whole or not, the picture centred on a device pixel; a
// click lands on the control under it in the stage's own pixels, and what no control takes goes
// on to the window, as on the stage itself. The keys are the stage's: the view takes no focus.
TEST(ScaledView, ScalesToFitAndPassesClicksOnToTheStage) {
    Shown window;
    board::ScaledView view(&window, window.stage, Qt::green);
    const struct {
        QSize room;
        qreal scale;
        QPointF origin;
    } cases[] = {
        {{400, 200}, 4, {0, 0}},
        {{450, 230}, 4.5, {0, 2}},
        {{299, 500}, 2.99, {0, 175}},
        {{99, 49}, 0.98, {0, 0}},
        {{1920, 1200}, 19.2, {0, 120}},
        // A screen smaller than the stage: the picture made smaller to fit it.
        {{60, 30}, 0.6, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - &*std::begin(cases)));
        view.resize(c.room);
        EXPECT_DOUBLE_EQ(view.scale(), c.scale) << c.room.width() << "x" << c.room.height();
        EXPECT_EQ(view.origin(), c.origin) << c.room.width() << "x" << c.room.height();
    }
    view.resize(450, 200);  // 4 times, from (25, 0)
    view.show();
    const QPoint onButton(25 + 4 * 70, 4 * 15);
    // Beside the button first: a click there is the stage's, and the next one on the button
    // is the button's.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(25 + 4 * 20, 4 * 15));
    EXPECT_EQ(window.clicks, 0);
    QTest::mouseClick(&view, Qt::LeftButton, {}, onButton);
    EXPECT_EQ(window.clicks, 1);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(25 + 4 * 58, 4 * 15));
    EXPECT_EQ(window.clicks, 1);
    // A press on the button let go beside it is no click, as on the stage itself.
    QTest::mousePress(&view, Qt::LeftButton, {}, onButton);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(25 + 4 * 20, 4 * 15));
    EXPECT_EQ(window.clicks, 1);
    // Every screen pixel of the button's edge pixels is the button's, and none of the pixels
    // beside them: from (25, 0) its edges are at 4 × 60 and 4 × 89, 4 × 10 and 4 × 29.
    const auto clicked = [&](QPoint at) {
        const int before = window.clicks;
        QTest::mouseClick(&view, Qt::LeftButton, {}, at);
        return window.clicks > before;
    };
    for (int sub = 0; sub < 4; ++sub) {
        SCOPED_TRACE(sub);
        EXPECT_TRUE(clicked({25 + 4 * 60 + sub, 4 * 10 + sub}));
        EXPECT_TRUE(clicked({25 + 4 * 89 + sub, 4 * 29 + sub}));
        EXPECT_TRUE(clicked({25 + 4 * 89 + sub, 4 * 10 + sub}));
        EXPECT_FALSE(clicked({25 + 4 * 59 + sub, 4 * 20}));
        EXPECT_FALSE(clicked({25 + 4 * 90 + sub, 4 * 20}));
        EXPECT_FALSE(clicked({25 + 4 * 70, 4 * 30 + sub}));
    }
    // A double click on the stage's ground reaches the window, at the stage's point there.
    window.stage->move(7, 3);
    testing_support::doubleClick(&view, QPoint(25 + 4 * 20 + 1, 4 * 30 + 1));
    EXPECT_EQ(window.doubleClicks, QList<QPoint>{QPoint(27, 33)});
    // Two clicks a moment apart, as a real pointer gives them through a window shown full
    // screen, with no double click of the toolkit's: one double click all the same.
    const QPointF ground(25 + 4 * 20 + 1, 4 * 30 + 1);
    const auto send = [&](QEvent::Type type, quint64 time) {
        QMouseEvent event(type, ground, view.mapToGlobal(ground), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(&view, &event);
    };
    send(QEvent::MouseButtonPress, 100000);
    send(QEvent::MouseButtonRelease, 100040);
    send(QEvent::MouseButtonPress, 100120);
    send(QEvent::MouseButtonRelease, 100160);
    EXPECT_EQ(window.doubleClicks.size(), 2);
    // One the toolkit makes as well is one double click, not two; a click long after is a click.
    send(QEvent::MouseButtonPress, 200000);
    send(QEvent::MouseButtonRelease, 200040);
    send(QEvent::MouseButtonPress, 200120);
    send(QEvent::MouseButtonDblClick, 200120);
    send(QEvent::MouseButtonRelease, 200160);
    send(QEvent::MouseButtonPress, 201000);
    send(QEvent::MouseButtonRelease, 201040);
    EXPECT_EQ(window.doubleClicks, (QList<QPoint>{QPoint(27, 33), QPoint(27, 33), QPoint(27, 33)}));
    EXPECT_EQ(view.focusPolicy(), Qt::NoFocus);
}

// A main window's size and place are kept between runs: the next window of the same program
// opens at them, but at a place that lies on no screen now, and maximised if it was.
TEST(Form, AWindowOfAnySizeKeepsItsSizeAndPlaceForTheNextRun) {
    testing_support::TempFolder config;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    struct Window : board::Form {
        explicit Window(board::Runtime& runtime) : Form(runtime, nullptr) {
            setStageFrame(QStringLiteral("kept"), 300, 200);
            keepPlaceAndSize(QStringLiteral("kept-test"));
        }
    };
    testing_support::Harness h;
    {
        Window first(h.runtime);
        EXPECT_EQ(first.size(), QSize(300, 200));  // nothing kept yet: the designed size
        first.show();
        first.resize(420, 260);
        first.move(30, 40);
        QTest::qWait(600);
    }
    {
        Window second(h.runtime);
        EXPECT_EQ(second.size(), QSize(420, 260));
        EXPECT_EQ(second.pos(), QPoint(30, 40));
        second.show();
        QTest::qWait(400);
        second.move(60, 70);  // moved alone, not resized: the place is kept too
        QTest::qWait(600);
    }
    {
        Window moved(h.runtime);
        EXPECT_EQ(moved.pos(), QPoint(60, 70));
    }
    QSettings kept(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("glutto"),
                   QStringLiteral("kept-test"));
    kept.setValue(QStringLiteral("place"), QPoint(20000, 20000));
    kept.setValue(QStringLiteral("maximised"), true);
    kept.sync();
    Window third(h.runtime);
    EXPECT_NE(third.pos(), QPoint(20000, 20000));
    third.show();
    EXPECT_TRUE(third.isMaximized());
}

// At every scale a window pixel maps to the stage's pixel it shows, and back: the middle of each
// cell of a 25-pixel grid comes back to that cell, and a stage point to the same point.
TEST(ScaledView, MapsEveryScaleToTheStagesCellsAndBack) {
    QWidget window;
    auto* stage = new QWidget(&window);
    stage->setGeometry(0, 0, 657, 500);
    board::ScaledView view(&window, stage, Qt::green);
    for (const qreal scale : {0.8, 1.0, 1.25, 1.5, 1.95, 2.0, 2.4, 3.0}) {
        SCOPED_TRACE(scale);
        view.resize(QSize(657, 500) * scale + QSize(40, 0));  // room to spare beside it
        ASSERT_DOUBLE_EQ(view.scale(), scale);
        for (int x = 0; x < 20; x += 3) {
            for (int y = 0; y < 20; y += 4) {
                const QPointF middle(25 * x + 12.5, 25 * y + 12.5);
                const QPointF shown = view.viewPoint(middle);
                const QPointF back = view.sourcePoint(shown);
                EXPECT_NEAR(back.x(), middle.x(), 1e-9);
                EXPECT_NEAR(back.y(), middle.y(), 1e-9);
                const QPoint pixel(static_cast<int>(shown.x()), static_cast<int>(shown.y()));
                const QPointF onStage = view.sourcePoint(pixel);
                EXPECT_EQ(static_cast<int>(onStage.x()) / 25, x);
                EXPECT_EQ(static_cast<int>(onStage.y()) / 25, y);
            }
        }
    }
}

namespace {

// The desktop's message box is modal and holds the handler until the user answers: its text,
// the program's title, and OK or the chosen button.
TEST(DesktopMessageBox, ShowsTheTextModallyAndReturnsTheAnswer) {
    board::QtMessageBox boxes(QStringLiteral("GLUTTO"));
    QString seen, title;
    const auto answer = [&](const char* button) {
        QTimer::singleShot(0, [&, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = box->text();
            title = box->windowTitle();
            for (QAbstractButton* b : box->buttons()) {
                if (b->text().remove(u'&') == QString::fromUtf8(button)) {
                    b->click();
                }
            }
        });
    };
    answer("OK");
    boxes.show(QStringLiteral("сохранились"));
    EXPECT_EQ(seen, QStringLiteral("сохранились"));
    EXPECT_EQ(title, QStringLiteral("GLUTTO"));
    const QStringList choices = {QStringLiteral("Сохранить"), QStringLiteral("Не сохранять"),
                                 QStringLiteral("Отмена")};
    answer("Не сохранять");
    EXPECT_EQ(boxes.ask(QStringLiteral("Сохранить изменения?"), choices, 0), 1);
    EXPECT_EQ(seen, QStringLiteral("Сохранить изменения?"));
    // A box ended with no button pressed (by the desktop, not the user) takes the safe choice.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->done(QDialog::Rejected);
    });
    EXPECT_EQ(boxes.ask(QStringLiteral("Сохранить изменения?"), choices, 0), 2);
}

}  // namespace

namespace {

// In a Wayland session with XWayland the windows go through X11, unless the user chose a
// platform; a session of one kind is left to the toolkit.
TEST(WindowSystem, AWaylandSessionWithX11GoesThroughX11UnlessTheUserChose) {
    const struct {
        const char *display, *wayland, *chosen, *expected;
    } cases[] = {
        {":0", "wayland-0", nullptr, "xcb;wayland"},
        {":0", "wayland-0", "wayland", "wayland"},
        {nullptr, "wayland-0", nullptr, nullptr},
        {":0", nullptr, nullptr, nullptr},
    };
    const QByteArray saved[] = {qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"),
                                qgetenv("QT_QPA_PLATFORM")};
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
                     << (c.chosen ? c.chosen : "-"));
        const char* values[] = {c.display, c.wayland, c.chosen};
        for (int i = 0; i < 3; ++i) {
            if (values[i] != nullptr) {
                qputenv(names[i], values[i]);
            } else {
                qunsetenv(names[i]);
            }
        }
        board::chooseWindowSystem();
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.expected ? c.expected : ""));
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i].isNull()) {
            qunsetenv(names[i]);
        } else {
            qputenv(names[i], saved[i]);
        }
    }
}

}  // namespace
