#include <QStyleOptionSlider>
#include <QTest>

#include "GameFixture.h"
#include "OpenWindows.h"

namespace {

using game_testing::GameTest;

TEST_F(GameTest, TheConfigSetsTheBarTheGradeAndBothIntervals) {
    const struct {
        const char* config;
        int bar, marker, player, monsters;
    } cases[] = {
        {" 10 \r\n 70 \r\n 1 \r\n", 70, 8, 70, 370},
        {" 10 \r\n 200 \r\n 3 \r\n", 200, 88, 200, 220},
        {" 10 \r\n 70 \r\n 0 \r\n", 70, 48, 70, 150},
        {" 10 \r\n 70 \r\n 2 \r\n", 70, 48, 70, 150},
        {" 10 \r\n 300 \r\n 7 \r\n", 300, 48, 300, 380},
        {" 10 \r\n 300 \r\n 4 \r\n", 300, 48, 300, 380},
        {" 10 \r\n 70.5 \r\n 2 \r\n", 70, 48, 70, 150},
        {" 10 \r\n 1 \r\n 3 \r\n", 1, 88, 1, 21},
        {" 10 \r\n 1000 \r\n 1 \r\n", 1000, 8, 1000, 1300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.config);
        writeConfig(c.config);
        startGame();
        ASSERT_FALSE(h.runtime.ended()) << c.config;
        game::Form3& options = form->form3();
        EXPECT_EQ(options.sped->barValue(), c.bar) << c.config;
        EXPECT_EQ(options.marker->y(), c.marker) << c.config;
        EXPECT_EQ(form->Timer2->interval(), c.player) << c.config;
        EXPECT_EQ(form->Timer3->interval(), c.monsters) << c.config;
        EXPECT_EQ(state().lastLevel, 10);
        // Each case needs a window that has loaded its own config, so this one is dropped before
        // the next is written.
        form.reset();
    }
}

// Numbers may be parted by line ends or by spaces alone; writing puts each on its own line with a
// space on both sides. The speed keeps its fraction, 70.5, although the bar can show only 70.
TEST_F(GameTest, TheConfigIsWrittenBackAsItWasRead) {
    const struct {
        const char* read;
        const char* written;
    } cases[] = {
        {" 10 \r\n 70 \r\n 1 \r\n", " 10 \r\n 70 \r\n 1 \r\n"},
        {"10\r\n70.5\r\n2", " 10 \r\n 70.5 \r\n 2 \r\n"},
        {" 10  70  0 ", " 10 \r\n 70 \r\n 0 \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.read);
        writeConfig(c.read);
        // A separate harness for each case, so that closing this window acts on its own runtime
        // and not on the fixture's.
        testing_support::Harness local;
        game_testing::RecordingSound recording;
        testing_support::GameWindow window(local.runtime, recording);
        local.runtime.load([&] { window.Form_Load(); });
        // Grade 1 is chosen before closing, yet the second case must still write 2 and the third
        // 0: the file keeps what was read, not what was chosen.
        window.form3().chooseGrade(1);
        window.show();
        window.close();
        EXPECT_EQ(folder.read("config.qxc"), c.written) << c.read;
    }
}

TEST_F(GameTest, GradeButtonsAndTheBarSetTheIntervalsAtOnce) {
    startGame();
    game::Form3& options = form->form3();
    EXPECT_EQ(options.windowTitle(), QStringLiteral("опции"));
    EXPECT_EQ(options.size(), QSize(339, 128));
    EXPECT_EQ(options.sped->geometry(), QRect(160, 8, 145, 17));
    EXPECT_EQ(options.Command1->text(), QStringLiteral("назад"));
    EXPECT_EQ(options.Label1->text(), QStringLiteral("скорость"));
    EXPECT_EQ(options.Label3->text(), QStringLiteral("V 1.04"));
    options.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    // «назад» is drawn in the window's cream, not the desktop's grey: its face, beside its
    // caption, is yellowish.
    const QColor face = options.Command1->grab().toImage().pixelColor(5, 16);
    EXPECT_GT(face.red() - face.blue(), 16) << face.name().toStdString();
    EXPECT_GT(face.green() - face.blue(), 16) << face.name().toStdString();
    // At the config's 70 ms a step, each grade button marks its grade and sets the monsters'.
    const struct {
        const char* grade;
        QWidget* button;
        int marker, monsters;
    } grades[] = {{"1", options.Command2, 8, 370},
                  {"2", options.Command3, 48, 150},
                  {"3", options.Command4, 88, 90}};
    for (const auto& g : grades) {
        SCOPED_TRACE(g.grade);
        QTest::mouseClick(g.button, Qt::LeftButton);
        EXPECT_EQ(options.marker->y(), g.marker);
        EXPECT_EQ(form->Timer2->interval(), 70);
        EXPECT_EQ(form->Timer3->interval(), g.monsters);
    }
    options.sped->setBarValue(50);  // as the user drags the thumb, at grade 3
    EXPECT_EQ(form->Timer2->interval(), 50);
    EXPECT_EQ(form->Timer3->interval(), 70);
    QTest::mouseClick(options.Command2, Qt::LeftButton);
    EXPECT_EQ(options.marker->y(), 8);
    EXPECT_EQ(form->Timer3->interval(), 350);
}

// Where a part of the speed bar lies on the screen, as its style draws it.
QRect barPart(const QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    // This fills in only what any widget has, such as its rectangle and state; the range, value
    // and steps that place the thumb are copied below.
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    // Without this the style would lay the thumb out from the wrong end, since the high values lie
    // at the left.
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// The bar's left end is 1000 ms a step, the slowest, and its right end 1: a click moves the
// value by one toward the side clicked, and the thumb goes that way too.
TEST_F(GameTest, TheSpeedBarMovesTowardTheSideClicked) {
    startGame();
    game::Form3& options = form->form3();
    options.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    auto* bar = options.sped;
    const struct {
        const char* what;
        // A function rather than a point, because the earlier clicks move the thumb and with it
        // the track on either side.
        std::function<QPoint()> where;
        int change;  // of the value; the thumb moves the other way
    } clicks[] = {
        {"right arrow", [&] { return barPart(bar, QStyle::SC_ScrollBarAddLine).center(); }, -1},
        {"left arrow", [&] { return barPart(bar, QStyle::SC_ScrollBarSubLine).center(); }, +1},
        {"track right of the thumb",
         [&] { return barPart(bar, QStyle::SC_ScrollBarAddPage).center(); }, -1},
        {"track left of the thumb",
         [&] { return barPart(bar, QStyle::SC_ScrollBarSubPage).center(); }, +1},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.what);
        const int before = bar->barValue();
        const int thumbBefore = barPart(bar, QStyle::SC_ScrollBarSlider).x();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, c.where());
        EXPECT_EQ(bar->barValue(), before + c.change);
        EXPECT_EQ(form->Timer2->interval(), before + c.change);
        const int thumbAfter = barPart(bar, QStyle::SC_ScrollBarSlider).x();
        // One value is far less than a pixel on a bar 145 pixels wide with 1000 values, so the
        // thumb may stay where it is; it just must not go the wrong way.
        if (c.change < 0) {
            EXPECT_GE(thumbAfter, thumbBefore);
        } else {
            EXPECT_LE(thumbAfter, thumbBefore);
        }
    }
    // The ends: the slowest at the left, the fastest at the right.
    bar->setBarValue(1000);
    // QRect's right() is the last pixel inside, so a thumb touching the arrow starts at right() +
    // 1.
    EXPECT_LE(barPart(bar, QStyle::SC_ScrollBarSlider).left(),
              barPart(bar, QStyle::SC_ScrollBarSubLine).right() + 1);
    bar->setBarValue(1);
    EXPECT_GE(barPart(bar, QStyle::SC_ScrollBarSlider).right() + 1,
              barPart(bar, QStyle::SC_ScrollBarAddLine).left());
    // A thumb moved by many values shows where it is.
    bar->setBarValue(500);
    const int middle = barPart(bar, QStyle::SC_ScrollBarSlider).x();
    bar->setBarValue(100);
    // A fall from 500 to 100 spans many pixels, so here the thumb must really move, to the right.
    EXPECT_GT(barPart(bar, QStyle::SC_ScrollBarSlider).x(), middle);
}

TEST_F(GameTest, TheOptionsCloseBoxDiscardsTheWindowButKeepsTheIntervals) {
    startGame();
    h.runtime.dispatch([&] { form->Command2_Click(); });
    form->form3().chooseGrade(3);
    form->form3().sped->setBarValue(200);
    form->form3().close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->form3Exists());
    // Deferred deletion waits for the event loop, which does not run here; this carries it out
    // before the next window is built.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Asking for the window after it was discarded builds another. It opens at 70 and grade 2, not
    // at the 200 and grade 3 chosen before, and building it leaves both timers alone, at 200 and
    // 200 + 20.
    game::Form3& fresh = form->form3();
    EXPECT_EQ(fresh.sped->barValue(), 70);
    EXPECT_EQ(fresh.marker->y(), 48);
    EXPECT_EQ(form->Timer2->interval(), 200);
    EXPECT_EQ(form->Timer3->interval(), 220);
}

}  // namespace
