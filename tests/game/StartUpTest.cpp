#include <QTest>

#include "GameFixture.h"
#include "OpenWindows.h"
#include "game/rules/Tuning.h"

namespace {

using game_testing::GameTest;

TEST_F(GameTest, StartsInTheMenuWithEveryControlInPlace) {
    startGame();
    // A start-up that fails ends the runtime after a message, so the joined message texts tell why
    // this stops here.
    ASSERT_FALSE(h.runtime.ended()) << h.messages.texts.join("|").toStdString();
    testing_support::GameWindow& f = *form;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("GLUTTO"));
    EXPECT_EQ(f.size(), QSize(657, 500));
    EXPECT_EQ(f.pos(), QPoint(117, 98));
    // The rectangles are not all in window coordinates: Picture2 starts at y 240, yet Command3 is
    // expected at 0, 0. Picture2 would reach y 521, past the window's 500, so the lower panel is
    // partly cut off.
    testing_support::expectPlacements({
        {"Picture1", f.Picture1, {0, 0, 657, 241}},
        {"Command1", f.Command1, {192, 184, 257, 57}},
        {"Command7", f.Command7, {592, 0, 65, 33}},
        {"Text1", f.Text1, {504, 0, 73, 53}},
        {"Picture2", f.Picture2, {0, 240, 657, 281}},
        {"Command3", f.Command3, {0, 0, 257, 57}},
        {"number", f.number, {256, 0, 145, 57}},
        {"Command5", f.Command5, {400, 0, 257, 57}},
        {"Command6", f.Command6, {0, 56, 193, 57}},
        {"Command4", f.Command4, {192, 56, 257, 57}},
        {"Command2", f.Command2, {448, 56, 209, 57}},
        {"Picture3", f.Picture3, {0, 0, 500, 500}},
        {"Picture4", f.Picture4, {120, 48, 25, 25}},
        {"Label2", f.Label2, {504, 48, 81, 41}},
        {"Label1", f.Label1, {688, 112, 33, 49}},
    });
    EXPECT_EQ(f.Command7->text(), QStringLiteral("меню"));
    EXPECT_EQ(f.Label2->text(), QStringLiteral("жрачка"));
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Б"));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("0"));
    EXPECT_TRUE(f.number->text().isEmpty());
    EXPECT_EQ(f.Text1->palette().color(QPalette::Text), QColor(255, 128, 0));
    EXPECT_EQ(f.number->palette().color(QPalette::Window), QColor(128, 0, 0));
    EXPECT_EQ(f.Picture3->canvas().backColour(), board::rgb(0, 128, 0));
    // The panels cover the board and the strip on its right.
    EXPECT_TRUE(f.Picture1->geometry().united(f.Picture2->geometry()).contains(f.rect()));
    // Loading must leave all five timers stopped; the intervals below are only what they will run
    // at once enabled.
    for (board::Timer* t :
         {f.Timer1.get(), f.Timer2.get(), f.Timer3.get(), f.Timer4.get(), f.Timer5.get()}) {
        EXPECT_FALSE(t->enabled());
    }
    EXPECT_EQ(f.Timer1->interval(), 1);
    EXPECT_EQ(f.Timer4->interval(), game::rules::kBonusMs);
    EXPECT_EQ(f.Timer5->interval(), 1);
    EXPECT_EQ(state().board, board::Board{});
    EXPECT_EQ(state().level, 1);
    EXPECT_EQ(state().panelDirection, -1.0f);
    EXPECT_EQ(state().mapSelecting, game::kFalse);
    EXPECT_EQ(state().lastLevel, 3);
    // The options window is made when first opened, showing the config's options then.
    EXPECT_FALSE(f.form3Exists());
}

// The strip's texts stand in their own large faces, not the window's small one, once the first
// frame is on the screen: at the designed size, or the largest that fits the control.
TEST_F(GameTest, TheStripsTextsTakeTheirFacesOnceTheWindowIsShown) {
    // The size is checked as a range because the font may be shrunk to fit its control: Command7
    // passes anywhere above 12 and up to 15.75 points, while a control left in a small window font
    // fails the lower bound.
    startGame();
    testing_support::GameWindow& f = *form;
    const struct {
        const char* name;
        QWidget* control;
        double designedPoints;
        bool bold;
    } faces[] = {{"Label1", f.Label1, 36, false},
                 {"Label2", f.Label2, 18, true},
                 {"Text1", f.Text1, 27.75, true},
                 {"Command7", f.Command7, 15.75, true}};
    for (const auto& face : faces) {
        SCOPED_TRACE(face.name);
        const QFont font = face.control->font();
        EXPECT_EQ(font.bold(), face.bold);
        EXPECT_LE(font.pointSizeF(), face.designedPoints);
        EXPECT_GT(font.pointSizeF(), 12) << font.family().toStdString();
    }
}

// The food counter's frame: a line right of it and one below it, both drawn over the caption
// label they cross, as the user sees them once the panels are away.
// A window manager that forces another size than the window's fixed one (fluxbox's
// Maximize, icewm's resize) gets the game at its size, centred, with nothing beyond it: the
// hidden bonus mark and the slid-away panels stay out of sight.
// A window of another size shows the whole stage, scaled to the largest size that fits,
// centred on the board's green, and nothing stray around it; the designed size shows the stage
// itself again.
TEST_F(GameTest, AWindowOfAnySizeShowsTheWholeGameScaledToFit) {
    startGame();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QImage designed = form->grab().toImage();
    const QColor green(0, 128, 0);
    for (const QSize size : {QSize(1001, 800), QSize(400, 500), QSize(1314, 1000)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        form->resize(size);
        const qreal scale = std::min(size.width() / 657.0, size.height() / 500.0);
        const QImage shown = form->grab().toImage();
        ASSERT_EQ(shown.size(), size);
        const QRect stage(QPoint((size.width() - qRound(657 * scale)) / 2,
                                 (size.height() - qRound(500 * scale)) / 2),
                          QSize(qRound(657 * scale), qRound(500 * scale)));
        for (int y = 0; y < size.height(); y += 7) {
            for (int x = 0; x < size.width(); x += 7) {
                if (!stage.adjusted(-1, -1, 1, 1).contains(x, y)) {
                    ASSERT_EQ(shown.pixelColor(x, y), green) << x << "," << y;
                }
            }
        }
        // The stage's corners show what the designed window shows there: the top panel's
        // picture and the bottom panel's.
        for (const QPoint corner : {QPoint(3, 3), QPoint(650, 493)}) {
            const QPoint at = stage.topLeft() + QPointF(corner * scale).toPoint();
            EXPECT_EQ(shown.pixelColor(at), designed.pixelColor(corner));
        }
    }
    form->resize(657, 500);
    EXPECT_EQ(form->grab().toImage(), designed);
}

TEST_F(GameTest, TheFoodCountersFrameLinesShowOverItsCaption) {
    startGame();
    startLevel();
    const QImage window = form->grab().toImage();
    const QColor black(0, 0, 0);
    // Label2 spans x 504 to 584 and y 48 to 88 (504 + 81 - 1 and 48 + 41 - 1), so both lines run
    // along its last column and last row. The samples at y 0 and 30 lie above the label, those
    // from 50 on cross it.
    for (int y : {0, 30, 50, 70, 88}) {
        EXPECT_EQ(window.pixelColor(584, y), black) << "right line at y " << y;
    }
    for (int x : {504, 530, 560, 584}) {
        EXPECT_EQ(window.pixelColor(x, 88), black) << "lower line at x " << x;
    }
    EXPECT_NE(window.pixelColor(585, 60), black);  // one pixel wide
    EXPECT_NE(window.pixelColor(540, 89), black);
}

TEST_F(GameTest, PicturesComeFromTheGraphicsFolder) {
    startGame();
    // A pixel is compared here, so a picture that loaded but has other contents fails too.
    EXPECT_EQ(form->Picture1->picture().toImage().pixelColor(5, 5).red(), 200);
    EXPECT_FALSE(form->Command1->picture().isNull());
    EXPECT_FALSE(form->form2().up->picture().isNull());
    EXPECT_FALSE(form->form2().normal->picture().isNull());
    // Until the first move the sprite shows its own built-in image.
    EXPECT_FALSE(form->Picture4->picture().isNull());
    // The sprite's image must differ from the one form2 holds under the same control name, which
    // tells the built-in image from a loaded one.
    EXPECT_NE(form->Picture4->picture().toImage(), form->form2().Picture4->picture().toImage());
}

// The rows fit a track of int(draw * 4) + 1: 0.4 gives int(1.6) + 1 = 2, and 0.999 gives
// int(3.996) + 1 = 4, so track 5 is never a first track.
TEST_F(GameTest, TheFirstTrackIsOneToFourAndTheCueChannelsOpenInOrder) {
    const struct {
        float draw;
        const char* file;
    } cases[] = {{0.0f, "music/1.mid"}, {0.4f, "music/2.mid"}, {0.999f, "music/4.mid"}};
    for (const auto& c : cases) {
        // The row number is pointer arithmetic on the table, which works because c is a reference;
        // a copy would have an unrelated address.
        SCOPED_TRACE(testing::Message() << "row " << (&c - &*std::begin(cases)));
        testing_support::ScriptedRandom random({c.draw});
        testing_support::RecordingMessageBox messages;
        testing_support::RecordingEnd end;
        board::Runtime runtime({h.clock, messages, random, end});
        game_testing::RecordingSound recording;
        testing_support::GameWindow window(runtime, recording);
        runtime.load([&] { window.Form_Load(); });
        EXPECT_EQ(random.reseeds, 1);
        EXPECT_EQ(recording.log.mid(0, 3),
                  (QStringList{QStringLiteral("MMControl1: file ") + c.file, "MMControl1: open",
                               "MMControl1: play"}));
        QStringList opened;
        // Keeping just the file lines checks the order in which the cues are assigned; the open
        // commands between them are dropped.
        for (const QString& line : recording.log.mid(3)) {
            if (line.contains(u": file ")) {
                opened << line;
            }
        }
        EXPECT_EQ(opened, (QStringList{"save: file sound/save.wav", "load: file sound/load.wav",
                                       "start: file sound/start.wav", "eat: file sound/dead.wav",
                                       "win: file sound/win.wav", "gop: file sound/gop.wav",
                                       "gameover: file sound/gamover.wav",
                                       "bonus1: file sound/bonus.wav"}));
        EXPECT_TRUE(recording.played().isEmpty());
    }
}

// Each message is the expected beginning, not the whole text: the broken picture's stops after the
// colon, where a reason may follow. The breakIt functions run later, inside the loop, so building
// the table damages nothing.
TEST_F(GameTest, ABrokenInstallationEndsTheGameWithOneMessage) {
    const struct {
        const char* what;
        std::function<void()> breakIt;
        std::string message;
    } cases[] = {
        {"missing picture", [&] { QFile::remove(dataPath("graphix/walld.jpg")); },
         "Не удаётся открыть " + dataPath("graphix/walld.jpg").toStdString() +
             ": такого файла нет"},
        {"broken picture", [&] { folder.write("graphix/exit.jpg", "no jpeg"); },
         "Не удаётся показать " + dataPath("graphix/exit.jpg").toStdString() + ": "},
        {"missing config", [&] { QFile::remove(dataPath("config.qxc")); },
         "Не удаётся открыть " + dataPath("config.qxc").toStdString() + ": такого файла нет"},
        {"text in config", [&] { writeConfig(" 3 \r\n fast \r\n 2 \r\n"); },
         dataPath("config.qxc").toStdString() + ": элемент 2 «fast» — не число"},
        {"short config", [&] { writeConfig(" 3 \r\n 70 \r\n"); },
         dataPath("config.qxc").toStdString() + ": файл кончается раньше элемента 3"},
        {"speed off the bar", [&] { writeConfig(" 3 \r\n 2000 \r\n 2 \r\n"); },
         dataPath("config.qxc").toStdString() + ": скорость 2000 вне пределов от 1 до 1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what);
        // The folder is written afresh before each row's damage; otherwise the picture removed by
        // the first row would still be missing and could decide the message of the rows after it.
        writeDataDirectory();
        c.breakIt();
        testing_support::Harness local;
        game_testing::RecordingSound recording;
        testing_support::GameWindow window(local.runtime, recording);
        local.runtime.load([&] { window.Form_Load(); });
        EXPECT_TRUE(local.runtime.ended()) << c.what;
        // This has to be an ASSERT, because the next check reads texts[0], which an empty list
        // does not have.
        ASSERT_EQ(local.messages.texts.size(), 1) << c.what;
        EXPECT_TRUE(local.messages.texts[0].toStdString().starts_with(c.message))
            << c.what << ": " << local.messages.texts[0].toStdString();
        // Exactly one exit code is expected, and it is 1: the program is ended once, as a failure.
        EXPECT_EQ(local.programEnd.codes, std::vector<int>{1}) << c.what;
        EXPECT_TRUE(window.isHidden());
    }
}

}  // namespace
