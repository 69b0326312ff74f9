#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <set>

#include "GameFixture.h"
#include "Keyboard.h"
#include "board/gui/Palette.h"
#include "board/gui/ScaledView.h"
#include "game/Form2.h"
#include "game/Form3.h"
#include "game/play/Config.h"
#include "game/rules/Tuning.h"

namespace {

namespace rules = game::rules;
using game_testing::GameTest;

// The bonus right of the start, and the one food far away.
const std::initializer_list<const char*> kBonusBesideTheStart = {
    "SB", "", "", "", "", "", "", "", "", "",
    "",   "", "", "", "", "", "", "", "", "...................o"};

struct PanelsTest : GameTest {
    void press(int keyCode) {
        h.runtime.dispatch([&] { form->Picture3_KeyDown(keyCode); });
    }
    // Ticks the panel timer once and reports the state after it.
    void tick() { h.clock.advance(1); }
};

TEST_F(PanelsTest, SlidingAwayStartsPlayAndEndsAtTheDesignedTicks) {
    startGame();
    h.runtime.dispatch([&] { form->Command1_Click(); });
    for (int t = 1; t <= rules::kSlideTicks; ++t) {
        tick();
        ASSERT_EQ(form->Timer2->enabled(), t >= rules::kTicksUntilPlay) << "tick " << t;
        ASSERT_EQ(form->Timer3->enabled(), t >= rules::kTicksUntilPlay) << "tick " << t;
        ASSERT_EQ(form->Timer1->enabled(), t < rules::kSlideTicks) << "tick " << t;
        ASSERT_EQ(form->Picture1->y(), std::max(rules::kTopAtRest, -rules::kPanelStep * t))
            << "tick " << t;
        ASSERT_EQ(form->Picture2->y(), rules::kBottomShown + rules::kPanelStep * t) << "tick " << t;
    }
    EXPECT_EQ(form->Picture1->pos(), QPoint(0, rules::kTopAtRest));
    EXPECT_EQ(form->Picture2->pos(), QPoint(0, rules::kBottomAtRest));
}

TEST_F(PanelsTest, SlidingInTakesAsLongAndStopsPlay) {
    startGame();
    startLevel();
    h.runtime.dispatch([&] { form->Command7_Click(); });
    EXPECT_FALSE(form->Timer2->enabled());
    EXPECT_FALSE(form->Timer3->enabled());
    int ticks = 0;
    while (form->Timer1->enabled()) {
        tick();
        ++ticks;
        if (form->Picture1->y() == 0 && ticks < rules::kTicksUntilPlay) {
            FAIL() << "top panel home at tick " << ticks;
        }
    }
    EXPECT_EQ(ticks, rules::kSlideTicks);
    EXPECT_EQ(form->Picture1->pos(), QPoint(0, 0));
    EXPECT_EQ(form->Picture2->pos(), QPoint(0, 240));
}

TEST_F(PanelsTest, EscapeTwiceResumesWithTheSameHeading) {
    startGame();
    startLevel();
    press(39);  // right
    EXPECT_EQ(state().heading, game::kRight);
    press(27);
    EXPECT_EQ(state().panelDirection, -1.0f);
    EXPECT_FALSE(form->Timer2->enabled());
    finishSlide();
    press(27);
    EXPECT_EQ(finishSlide(), rules::kSlideTicks);
    EXPECT_TRUE(form->Timer2->enabled());
    EXPECT_EQ(state().heading, game::kRight);
}

// The arrow starts the player timer at once but finds it stopped, so the heading stays; the
// next arrow finds it running and turns the player.
TEST_F(PanelsTest, AnArrowDuringTheSlideAwayStartsThePlayerWithoutTurningIt) {
    startGame();
    h.runtime.dispatch([&] { form->Command1_Click(); });
    h.clock.advance(10);
    ASSERT_TRUE(form->Timer1->enabled());
    press(40);
    EXPECT_EQ(state().heading, game::kNoHeading);
    EXPECT_TRUE(form->Timer2->enabled());
    press(65);  // any other key only starts the player timer
    EXPECT_EQ(state().heading, game::kNoHeading);
    press(37);
    EXPECT_EQ(state().heading, game::kLeft);
}

TEST_F(PanelsTest, ArrowKeysFromTheKeyboardReachTheBoard) {
    startGame();
    startLevel();
    form->show();
    form->Picture3->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    QApplication::sendEvent(form->Picture3, &down);
    EXPECT_EQ(state().heading, game::kDown);
}

// Keys typed as a user types them: through the window, to whatever has the keyboard focus.
struct MenuKeysTest : PanelsTest {
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }
    void showWindow() {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Nothing has begun: no cue, no timer but the panels', the level and the board untouched.
    void expectNothingStarted(const char* after) {
        SCOPED_TRACE(after);
        h.clock.advance(3000);
        EXPECT_FALSE(form->Timer2->enabled());
        EXPECT_FALSE(form->Timer3->enabled());
        EXPECT_EQ(state().level, 1);
        EXPECT_EQ(sound.played(), QStringList());
        EXPECT_EQ(form->Text1->text(), QStringLiteral("0"));
        EXPECT_EQ(form->Picture1->y(), 0);
    }
};

TEST_F(MenuKeysTest, KeysInTheOpeningMenuStartNothing) {
    startGame();
    showWindow();
    EXPECT_NE(QApplication::focusWidget(), form->Picture3);
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return, Qt::Key_A}) {
        type(key);
    }
    expectNothingStarted("keys at start-up");
    type(Qt::Key_Tab);
    type(Qt::Key_Left);
    type(Qt::Key_Tab);
    type(Qt::Key_Up);
    expectNothingStarted("tab, then arrows");
}

TEST_F(MenuKeysTest, KeysAfterAFailedContinueStartNothing) {
    startGame();
    showWindow();
    h.runtime.dispatch([&] { form->Command3_Click(); });  // no save file
    ASSERT_EQ(h.messages.texts.size(), 1);
    EXPECT_NE(QApplication::focusWidget(), form->Picture3);
    sound.log.clear();
    type(Qt::Key_Right);
    type(Qt::Key_Down);
    expectNothingStarted("after a failed continue");
}

// Esc pauses; an arrow then must not send the figure on unseen under the panels.
TEST_F(MenuKeysTest, AnArrowUnderThePanelsLeavesThePlayerWhereItStands) {
    startGame();
    showWindow();
    startLevel();
    EXPECT_EQ(QApplication::focusWidget(), form->Picture3);  // the start gave the board the keys
    type(Qt::Key_Right);
    EXPECT_EQ(state().heading, game::kRight);
    type(Qt::Key_Escape);
    const QPoint player(state().playerX, state().playerY);
    for (int i = 0; i < 3; ++i) {
        type(Qt::Key_Down);  // while the panels slide in
        h.clock.advance(10);
    }
    finishSlide();
    type(Qt::Key_Left);  // and in the menu
    h.clock.advance(2000);
    EXPECT_FALSE(form->Timer2->enabled());
    EXPECT_EQ(QPoint(state().playerX, state().playerY), player);
    EXPECT_EQ(state().heading, game::kRight);
    type(Qt::Key_Escape);  // Esc still toggles, and play resumes as it was
    EXPECT_EQ(finishSlide(), rules::kSlideTicks);
    EXPECT_TRUE(form->Timer2->enabled());
    EXPECT_EQ(state().heading, game::kRight);
}

// The strip's controls, clicked with the mouse, leave the keys with the board: Esc after the
// menu button brings play back.
TEST_F(MenuKeysTest, TheStripsControlsClickedLeaveTheKeysWithTheBoard) {
    startGame();
    showWindow();
    startLevel();
    finishSlide();
    ASSERT_EQ(QApplication::focusWidget(), form->Picture3);
    QTest::mouseClick(form->Text1, Qt::LeftButton);  // the food counter takes no keys
    EXPECT_EQ(QApplication::focusWidget(), form->Picture3);
    QTest::mouseClick(form->Command7, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form->Picture3);
    finishSlide();
    EXPECT_FALSE(form->Timer2->enabled());
    type(Qt::Key_Escape);
    finishSlide();
    EXPECT_TRUE(form->Timer2->enabled());
}

// The menu from the keyboard alone, typed as a person types.
struct KeyboardMenuTest : MenuKeysTest {
    std::vector<QWidget*> menuButtons() {
        return {form->Command1, form->Command3, form->Command5,
                form->Command6, form->Command4, form->Command2};
    }
    bool aMenuButtonHasTheFocus() {
        const auto buttons = menuButtons();
        return std::find(buttons.begin(), buttons.end(), QApplication::focusWidget()) !=
               buttons.end();
    }
    // Whether the focus ring shows: its yellow two pixels in from the button's corner.
    static bool ringShows(QWidget* button) {
        return button->grab().toImage().pixelColor(2, 2) == QColor(255, 255, 0);
    }
    // The scaled picture of the game over its stage, when the window is full screen.
    board::ScaledView* fullScreen() {
        for (QObject* child : form->children()) {
            if (auto* view = dynamic_cast<board::ScaledView*>(child);
                view != nullptr && view->isVisible() && form->isFullScreen()) {
                return view;
            }
        }
        return nullptr;
    }
    // The colour the full-screen picture shows at a point of the window's stage.
    QColor shownAt(board::ScaledView* view, QPoint onStage) {
        return view->grab().toImage().pixelColor(
            view->viewPoint(QPointF(onStage) + QPointF(0.5, 0.5)).toPoint());
    }
    testing_support::Keyboard keyboard{[this] { return form->windowHandle(); },
                                       [this](int ms) { h.clock.advance(ms); }};
};

TEST_F(KeyboardMenuTest, TabGoesRoundTheMenuInReadingOrderWithAVisibleRing) {
    startGame();
    showWindow();
    EXPECT_FALSE(aMenuButtonHasTheFocus());  // a stray key presses nothing
    const auto buttons = menuButtons();
    for (std::size_t i = 0; i <= buttons.size(); ++i) {
        keyboard.type(Qt::Key_Tab);
        QWidget* expected = buttons[i % buttons.size()];
        EXPECT_EQ(QApplication::focusWidget(), expected) << i;
        EXPECT_TRUE(ringShows(expected)) << i;
    }
    EXPECT_FALSE(ringShows(form->Command3));
    keyboard.type(Qt::Key_Tab, {Qt::Key_Shift});
    EXPECT_EQ(QApplication::focusWidget(), form->Command2);  // back from «старт» to the last
    keyboard.type(Qt::Key_Tab, {Qt::Key_Shift});
    EXPECT_EQ(QApplication::focusWidget(), form->Command4);
    expectNothingStarted("moving the focus");
}

// A player starts, pauses, continues and quits from the keyboard alone; in play Tab leaves the
// keys with the board, and the menu comes back with no button focused.
TEST_F(KeyboardMenuTest, ReturnOrSpacePressesTheFocusedButton) {
    startGame();
    showWindow();
    keyboard.type(Qt::Key_Tab);  // «старт»
    keyboard.type(Qt::Key_Return);
    EXPECT_EQ(sound.played().value(0), QStringLiteral("start"));
    finishSlide();
    ASSERT_EQ(QApplication::focusWidget(), form->Picture3);
    keyboard.type(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->Picture3);
    const int x = state().playerX;
    keyboard.type(Qt::Key_Right, {}, 3 * form->Timer2->interval());
    EXPECT_GT(state().playerX, x);
    keyboard.type(Qt::Key_Escape);
    finishSlide();
    EXPECT_FALSE(aMenuButtonHasTheFocus());
    keyboard.type(Qt::Key_Tab);
    keyboard.type(Qt::Key_Tab);  // «продолжить»
    ASSERT_EQ(QApplication::focusWidget(), form->Command3);
    keyboard.type(Qt::Key_Space);
    EXPECT_EQ(sound.played().last(), QStringLiteral("load"));
    ASSERT_EQ(h.messages.texts.size(), 1);  // no save yet: the message says so
    finishSlide();
    EXPECT_FALSE(aMenuButtonHasTheFocus());
    for (int i = 0; i < 4; ++i) {
        keyboard.type(Qt::Key_Tab);  // «старт», «продолжить», «сохранить», «выход»
    }
    ASSERT_EQ(QApplication::focusWidget(), form->Command6);
    keyboard.type(Qt::Key_Enter);  // the keypad's Enter
    EXPECT_TRUE(h.runtime.ended());
}

TEST_F(KeyboardMenuTest, TheOptionsWindowFromTheKeyboard) {
    startGame();
    showWindow();
    keyboard.type(Qt::Key_Tab, {Qt::Key_Shift});  // the last button: the options
    keyboard.type(Qt::Key_Return);
    game::Form3& options = form->form3();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&options));
    EXPECT_TRUE(form->isHidden());
    const std::vector<QWidget*> controls = {options.Command2, options.Command3, options.Command4,
                                            options.sped, options.Command1};
    const auto focused = [&] {
        return std::find(controls.begin(), controls.end(), QApplication::focusWidget()) !=
               controls.end();
    };
    EXPECT_FALSE(focused());  // no button has the focus at first
    testing_support::Keyboard there([&] { return options.windowHandle(); },
                                    [this](int ms) { h.clock.advance(ms); });
    there.type(Qt::Key_Tab);
    EXPECT_TRUE(focused());
    EXPECT_TRUE(ringShows(QApplication::focusWidget()));
    // Space on the first grade button chooses it: the monsters' step is the slowest.
    ASSERT_EQ(QApplication::focusWidget(), options.Command2);
    there.type(Qt::Key_Space);
    EXPECT_EQ(options.marker->y(), 8);
    // Every control is reached by Tab, each with the ring: the speed bar moves by the keys.
    std::vector<QWidget*> reached;
    for (int i = 0; i < 8 && QApplication::focusWidget() != options.Command1; ++i) {
        there.type(Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
        EXPECT_TRUE(ringShows(QApplication::focusWidget())) << i;
    }
    EXPECT_NE(std::find(reached.begin(), reached.end(), options.sped), reached.end());
    ASSERT_EQ(QApplication::focusWidget(), options.Command1);  // «назад»
    there.type(Qt::Key_Return);
    EXPECT_TRUE(options.isHidden());
    EXPECT_FALSE(form->isHidden());
    // Back in the menu the ring is on «опции» again, and Tab goes on from there.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->Command2);
    EXPECT_TRUE(ringShows(form->Command2));
    keyboard.type(Qt::Key_Tab, {Qt::Key_Shift});
    EXPECT_EQ(QApplication::focusWidget(), form->Command4);
}

// The speed bar from the keyboard: the arrows by one, Page Up and Down by a tenth of the
// range, Home and End to the ends, and
// the step intervals follow; Esc is «назад».
TEST_F(KeyboardMenuTest, TheSpeedBarMovesByTheKeysAndEscLeavesTheOptions) {
    startGame();
    showWindow();
    h.runtime.dispatch([&] { form->Command2_Click(); });
    game::Form3& options = form->form3();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&options));
    options.sped->setFocus(Qt::TabFocusReason);
    testing_support::Keyboard there([&] { return options.windowHandle(); },
                                    [this](int ms) { h.clock.advance(ms); });
    const struct {
        const char* name;
        Qt::Key key;
        int bar;
    } moves[] = {{"right: faster", Qt::Key_Right, 69},
                 {"left: slower", Qt::Key_Left, 70},
                 {"page up: a tenth of the range right, as far as the end", Qt::Key_PageUp, 1},
                 {"page down: a tenth of the range left", Qt::Key_PageDown, 101},
                 {"page down again", Qt::Key_PageDown, 201},
                 {"page up", Qt::Key_PageUp, 101},
                 {"home: the left end, slowest", Qt::Key_Home, 1000},
                 {"end: the right end, fastest", Qt::Key_End, 1}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        there.type(move.key);
        EXPECT_EQ(options.sped->barValue(), move.bar);
        EXPECT_EQ(form->Timer2->interval(), move.bar);
    }
    there.type(Qt::Key_Escape);
    EXPECT_TRUE(options.isHidden());
    EXPECT_FALSE(form->isHidden());
}

TEST_F(KeyboardMenuTest, TheMapChooserFromTheKeyboard) {
    startGame();
    showWindow();
    for (int i = 0; i < 5; ++i) {
        keyboard.type(Qt::Key_Tab);  // to «выбор карты»
    }
    ASSERT_EQ(QApplication::focusWidget(), form->Command4);
    keyboard.type(Qt::Key_Return);
    game::Form2& chooser = form->form2();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
    EXPECT_EQ(state().mapSelecting, game::kTrue);
    // The buttons' faces are pictures: their tips say what they do.
    EXPECT_EQ(chooser.Command1->toolTip(), QStringLiteral("Показать выбранную карту на поле"));
    EXPECT_EQ(chooser.Command2->toolTip(), QStringLiteral("Играть на показанной карте"));
    testing_support::Keyboard there([&] { return chooser.windowHandle(); },
                                    [this](int ms) { h.clock.advance(ms); });
    // A name typed, then Tab into the file list: the name stays until an entry is chosen.
    chooser.Text1->setFocus(Qt::TabFocusReason);
    chooser.Text1->selectAll();
    QTest::keyClicks(chooser.Text1, QStringLiteral("mine.qxm"));
    for (int i = 0; i < 10 && QApplication::focusWidget() != chooser.File1; ++i) {
        there.type(Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), chooser.File1);
    EXPECT_EQ(chooser.Text1->text(), QStringLiteral("mine.qxm"));
    there.type(Qt::Key_Down);
    ASSERT_NE(chooser.File1->fileName(), QString());
    EXPECT_EQ(chooser.Text1->text(), chooser.File1->fileName());
    // Tab reaches the buttons and the drives' list, each with the yellow ring.
    std::set<QWidget*> ringed;
    for (int i = 0; i < 20 && ringed.size() < 3; ++i) {
        there.type(Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        if (focus == chooser.Command1 || focus == chooser.Command2 || focus == chooser.Drive1) {
            EXPECT_TRUE(ringShows(focus)) << focus->metaObject()->className();
            ringed.insert(focus);
        }
    }
    EXPECT_EQ(ringed.size(), 3u);
    for (int i = 0; i < 10 && QApplication::focusWidget() != chooser.Command2; ++i) {
        there.type(Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), chooser.Command2);  // «играть»
    there.type(Qt::Key_Return);
    EXPECT_TRUE(chooser.isHidden());
    EXPECT_EQ(state().mapSelecting, game::kFalse);  // «играть» was pressed
}

// Full screen from the keyboard and from the strip, and back, on the game's own window; in
// between the keys steer, and the window comes back at its size (its place is the window
// manager's to keep, checked under a real one).
TEST_F(KeyboardMenuTest, FullScreenByF11OrADoubleClickOnTheStripAndBack) {
    startGame();
    showWindow();
    const QRect windowed = form->geometry();
    keyboard.type(Qt::Key_F11);
    board::ScaledView* view = fullScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(QApplication::topLevelWidgets().count(form.get()), 1);
    EXPECT_EQ(view->geometry(), form->rect());
    keyboard.type(Qt::Key_F11);
    EXPECT_EQ(fullScreen(), nullptr);
    EXPECT_FALSE(form->isHidden());
    EXPECT_EQ(form->size(), windowed.size());
    // In play, a double click on the strip below the counter; the arrows steer there.
    startLevel();
    finishSlide();
    testing_support::doubleClick(form.get(), QPoint(620, 300));
    view = fullScreen();
    ASSERT_NE(view, nullptr);
    keyboard.type(Qt::Key_Down);
    EXPECT_EQ(state().heading, game::kDown);
    const QPoint strip = view->viewPoint(QPoint(620, 300)).toPoint();
    testing_support::doubleClick(view, strip);
    EXPECT_EQ(fullScreen(), nullptr);
    // This window system gives the size back only the first time; the game then asks for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->size() == windowed.size(); }, 5000));
}

// Full screen is a view of the same game: the top panel keeps the level's picture through F11
// and back; while the chooser waits for «играть», F11 leaves it in sight; only the strip's
// own ground takes a double click; the ring shows where the keys go.
TEST_F(KeyboardMenuTest, FullScreenShowsTheSameGameAndLeavesTheChooserInSight) {
    writeLevel(QStringLiteral("1.qxm"), {"So"});
    startGame();
    showWindow();
    const QImage title = form->Picture1->picture().toImage();
    startLevel();
    state().heading = game::kRight;
    step();  // the last food: the next level's picture is up
    finishSlide();
    const QImage nextLevel = form->Picture1->picture().toImage();
    ASSERT_NE(nextLevel, title);
    keyboard.type(Qt::Key_F11);
    board::ScaledView* view = fullScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(form->Picture1->picture().toImage().size(), nextLevel.size());
    EXPECT_EQ(form->Picture1->picture().toImage(), nextLevel);
    // Tab rings «старт» in the full-screen picture too.
    const QPoint ringOfStart = form->Command1->mapTo(form->Picture1->parentWidget(), QPoint(2, 2));
    EXPECT_NE(shownAt(view, ringOfStart), QColor(255, 255, 0));
    keyboard.type(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->Command1);
    EXPECT_EQ(shownAt(view, ringOfStart), QColor(255, 255, 0));
    keyboard.type(Qt::Key_F11);
    ASSERT_EQ(fullScreen(), nullptr);
    EXPECT_EQ(form->Picture1->picture().toImage(), nextLevel);

    // In the menu the panels cover the strip: a double click there is the panel's.
    testing_support::doubleClick(form.get(), QPoint(620, 300));
    EXPECT_EQ(fullScreen(), nullptr);

    h.runtime.dispatch([&] { form->Command4_Click(); });  // «выбор карты»
    ASSERT_TRUE(form->form2().isVisible());
    keyboard.type(Qt::Key_F11);
    EXPECT_EQ(fullScreen(), nullptr);
    EXPECT_TRUE(form->form2().isVisible());
    EXPECT_FALSE(form->isHidden());
}

// The options window, opened from full screen by the keyboard, opens centred over the game,
// which stays full screen beneath it; F11 meanwhile leaves both as they are; «назад» gives
// the keys back to the full-screen game's menu.
TEST_F(KeyboardMenuTest, TheOptionsWindowOpensOverTheFullScreenGameAndLeadsBackToIt) {
    startGame();
    showWindow();
    keyboard.type(Qt::Key_F11);
    board::ScaledView* view = fullScreen();
    ASSERT_NE(view, nullptr);
    keyboard.type(Qt::Key_Tab, {Qt::Key_Shift});  // «опции»
    keyboard.type(Qt::Key_Return);
    game::Form3& options = form->form3();
    ASSERT_TRUE(options.isVisible());
    EXPECT_EQ(fullScreen(), view);
    EXPECT_LE((options.geometry().center() - form->geometry().center()).manhattanLength(), 4);
    testing_support::Keyboard there([&] { return options.windowHandle(); },
                                    [this](int ms) { h.clock.advance(ms); });
    there.type(Qt::Key_F11);
    EXPECT_TRUE(options.isVisible());
    EXPECT_EQ(fullScreen(), view);
    QTest::mouseClick(options.Command1, Qt::LeftButton);  // «назад»
    EXPECT_TRUE(options.isHidden());
    EXPECT_EQ(fullScreen(), view);
    EXPECT_EQ(form->focusWidget(), form->Command2);
    keyboard.type(Qt::Key_Return);  // the ring's button: the options again
    EXPECT_TRUE(options.isVisible());
}

// A button of the panels pressed while they slide: the second click of a double click in the
// menu, or a click on a button still in sight as the panels slide in after Esc or away after
// «старт». Start, continue, map selection and options wait for the panels to rest, so the
// slide goes on as it was; save is taken at once and changes nothing of the slide. Whatever
// came, once the windows it opened are closed, «старт» and an arrow play.
TEST_F(MenuKeysTest, AButtonPressedDuringASlideLeavesTheGamePlayable) {
    const struct {
        const char* name;
        QWidget* (*button)(testing_support::GameWindow&);
        // Whether its first click slides the panels: only then does a double click's second
        // come during a slide. Save and options slide nothing (the options hide the game).
        bool slides;
        bool waitsForTheSlide;
    } buttons[] = {
        {"start", [](testing_support::GameWindow& w) -> QWidget* { return w.Command1; }, true,
         true},
        {"continue", [](testing_support::GameWindow& w) -> QWidget* { return w.Command3; }, true,
         true},
        {"save", [](testing_support::GameWindow& w) -> QWidget* { return w.Command5; }, false,
         false},
        {"map selection", [](testing_support::GameWindow& w) -> QWidget* { return w.Command4; },
         true, true},
        {"options", [](testing_support::GameWindow& w) -> QWidget* { return w.Command2; }, false,
         true},
    };
    enum class When { doubleClick, slidingIn, slidingAway };
    const std::pair<When, const char*> moments[] = {{When::doubleClick, "a double click"},
                                                    {When::slidingIn, "the slide in"},
                                                    {When::slidingAway, "the slide away"}};
    for (const auto& button : buttons) {
        for (const auto& [when, moment] : moments) {
            if (when == When::doubleClick && !button.slides) {
                continue;
            }
            SCOPED_TRACE(std::string(button.name) + " during " + moment);
            form.reset();
            h.messages.texts.clear();
            folder.write(QStringLiteral("save.qxs"), " 2 \r\n");
            startGame();
            showWindow();
            QWidget* const pressed = button.button(*form);
            if (when == When::doubleClick) {
                QTest::mouseClick(pressed, Qt::LeftButton);
            } else if (when == When::slidingIn) {
                startLevel();
                type(Qt::Key_Escape);
            } else {
                QTest::mouseClick(form->Command1, Qt::LeftButton);
            }
            // A double click's second click comes some 150 ms after the first, as the panels
            // have slid a few steps.
            h.clock.advance(9);
            ASSERT_TRUE(form->Timer1->enabled());
            const float direction = state().panelDirection;
            const QStringList cuesBefore = sound.played();
            folder.write(QStringLiteral("save.qxs"), "kept");
            QTest::mouseClick(pressed, Qt::LeftButton);
            EXPECT_EQ(state().panelDirection, direction);
            EXPECT_TRUE(form->Timer1->enabled());
            if (button.waitsForTheSlide) {
                EXPECT_EQ(sound.played(), cuesBefore);
                EXPECT_EQ(folder.read("save.qxs"), "kept");
                EXPECT_TRUE(form->isVisible());
            } else {
                EXPECT_EQ(folder.read("save.qxs"), " " + std::to_string(state().level) + " \r\n");
                EXPECT_EQ(h.messages.texts.last(), QStringLiteral("сохранились"));
            }
            if (form->form2Exists() && form->form2().isVisible()) {
                form->form2().close();
            }
            if (form->form3Exists() && form->form3().isVisible()) {
                h.runtime.dispatch([&] { form->form3().Command1->click(); });
            }
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The focus back on the game, as the window manager gives it when a window closes.
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            finishSlide();
            EXPECT_EQ(state().mapSelecting, game::kFalse);
            if (!form->play().inMenu()) {
                QTest::mouseClick(form->Command7, Qt::LeftButton);
                finishSlide();
            }
            ASSERT_EQ(form->Picture1->y(), 0);
            QTest::mouseClick(form->Command1, Qt::LeftButton);
            finishSlide();
            const int x = state().playerX;
            type(Qt::Key_Right);
            h.clock.advance(2 * form->Timer2->interval());
            EXPECT_GT(state().playerX, x);
        }
    }
}

TEST_F(PanelsTest, WhileAMapIsChosenTheSlideDoesNotStartPlay) {
    startGame();
    state().mapSelecting = game::kTrue;
    h.runtime.dispatch([&] { form->Command1_Click(); });
    EXPECT_EQ(finishSlide(), rules::kSlideTicks);
    EXPECT_FALSE(form->Timer2->enabled());
    EXPECT_FALSE(form->Timer3->enabled());
    EXPECT_EQ(form->Picture1->y(), rules::kTopAtRest);
}

// The window shows the bonus while it lasts: a green «Б» under the food counter, gone when the
// bonus ends. How long it lasts is the play's.
TEST_F(PanelsTest, TheBonusMarkShowsWhileTheBonusLasts) {
    writeLevel(QStringLiteral("1.qxm"), kBonusBesideTheStart);
    startGame();
    startLevel();
    state().heading = game::kRight;
    step();
    ASSERT_EQ(state().bonusActive, game::kTrue);
    state().heading = game::kNoHeading;
    const std::int64_t pickup = h.clock.nowMs();
    // The mark under the food counter: a green «Б».
    form->show();
    const QImage shown = form->grab().toImage();
    bool green = false;
    for (int y = 112; y < 161 && !green; ++y) {
        for (int x = 504; x < 537 && !green; ++x) {
            green = shown.pixelColor(x, y) == board::qColor(board::colours::bonusLetter);
        }
    }
    EXPECT_TRUE(green);
    h.clock.advance(pickup + rules::kBonusMs - h.clock.nowMs());
    EXPECT_EQ(state().bonusActive, game::kFalse);
    EXPECT_GE(form->Label1->x(), game::Form1::kClientWidth);
}

TEST_F(PanelsTest, TheExitButtonEndsWithoutWritingTheConfig) {
    startGame();
    writeConfig("untouched");
    h.runtime.dispatch([&] { form->Command6_Click(); });
    EXPECT_EQ(h.programEnd.codes, std::vector<int>{0});
    EXPECT_EQ(folder.read("config.qxc"), "untouched");
}

TEST_F(PanelsTest, ClosingTheWindowWritesTheConfigAndEnds) {
    writeConfig(" 10 \r\n 70.5 \r\n 1 \r\n");
    startGame();
    form->form3().chooseGrade(3);  // the options change only the intervals
    form->show();
    form->close();
    EXPECT_EQ(folder.read("config.qxc"), " 10 \r\n 70.5 \r\n 1 \r\n");
    EXPECT_EQ(h.programEnd.codes, std::vector<int>{0});
}

TEST_F(PanelsTest, TheOptionsButtonSwapsTheWindowsInPlace) {
    startGame();
    form->show();
    form->move(200, 150);
    h.runtime.dispatch([&] { form->Command2_Click(); });
    game::Form3& options = form->form3();
    EXPECT_TRUE(options.isVisible());
    EXPECT_TRUE(form->isHidden());
    EXPECT_EQ(options.pos(), form->pos());
    h.runtime.dispatch([&] { options.Command1->click(); });
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(options.isHidden());
}

}  // namespace
