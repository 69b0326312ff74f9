// A game controller as a player uses one, through SDL's own virtual controller: plugged in
// while the game runs, its d-pad, stick and buttons, and pulled out.
#include <SDL.h>

#include <QTest>

#include "GameFixture.h"
#include "VirtualController.h"

namespace {

using game_testing::GameTest;
using testing_support::VirtualController;

struct GamepadTest : GameTest {
    GamepadTest() {
        startGame();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // As the start-up does once the sound has started.
        form->startGamepads();
    }
    // What SDL said of a controller plugged in or pulled out reaches the game.
    void settle() {
        QCoreApplication::processEvents();
        h.clock.advance(20);
        QCoreApplication::processEvents();
    }
    // A button pressed and let go, as a thumb does: each held past a read of the controllers.
    void press(VirtualController& pad, SDL_GameControllerButton button) {
        pad.button(button, true);
        h.clock.advance(40);
        pad.button(button, false);
        h.clock.advance(40);
    }
    // The window active once the window system has said so: the keys go where it says.
    static bool comesActive(QWidget& window) {
        const bool active = QTest::qWaitForWindowActive(&window);
        QCoreApplication::processEvents();
        return active && QApplication::activeWindow() == &window;
    }
    // Ticks of every timer over `ms` of the clock.
    int ticksOver(int ms) {
        int ticks = 0;
        h.runtime.setTickObserver([&](const board::Timer&) { ++ticks; });
        h.clock.advance(ms);
        h.runtime.setTickObserver({});
        return ticks;
    }
};

// With no controller nothing is read at all; one plugged in while the game runs is read every
// 16 ms until it is pulled out.
TEST_F(GamepadTest, AControllerPluggedInIsReadAndNoneCostsNothing) {
    EXPECT_EQ(form->gamepads().attached(), 0);
    EXPECT_EQ(ticksOver(10000), 0);  // the menu waits: no timer at all
    VirtualController pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    settle();
    EXPECT_EQ(form->gamepads().attached(), 1);
    EXPECT_NEAR(ticksOver(1600), 100, 2);
    pad.unplug();
    settle();
    EXPECT_EQ(form->gamepads().attached(), 0);
    EXPECT_EQ(ticksOver(10000), 0);
}

// A device node made in the folder of input devices, as when a controller is plugged in, has
// the controllers looked for a few times, a quarter of a second apart, while its rights are
// set; then nothing is read again.
TEST(GamepadsTest, ANewInputDeviceIsLookedForAFewTimes) {
    testing_support::TempFolder devices;
    testing_support::Harness h;
    game::Gamepads pads(h.runtime, devices.path());
    ASSERT_TRUE(pads.start());
    int reads = 0;
    h.runtime.setTickObserver([&](const board::Timer&) { ++reads; });
    h.clock.advance(5000);
    EXPECT_EQ(reads, 0);
    devices.write(QStringLiteral("event7"), "");
    for (int i = 0; i < 100 && reads == 0; ++i) {
        QTest::qWait(10);  // the folder's change comes from the system
        h.clock.advance(250);
    }
    h.clock.advance(5000);
    EXPECT_EQ(reads, 8);
    h.runtime.setTickObserver({});
}

// The d-pad rings the menu's buttons as Tab does and the south button presses the ringed one;
// in play the d-pad and the stick past its dead zone steer, the east button and Start pause
// and go on as Esc does, and pulling the controller out pauses play.
TEST_F(GamepadTest, TheControllerPlaysAsTheKeysDo) {
    VirtualController pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    settle();
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(QApplication::focusWidget(), form->Command1);  // «старт», as after Tab
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(QApplication::focusWidget(), form->Command3);
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_EQ(QApplication::focusWidget(), form->Command1);
    press(pad, SDL_CONTROLLER_BUTTON_A);
    finishSlide();
    ASSERT_FALSE(form->play().inMenu());
    ASSERT_EQ(QApplication::focusWidget(), form->Picture3);
    const struct {
        const char* what;
        std::function<void()> act;
        std::int16_t heading;
    } steers[] = {
        {"d-pad right", [&] { press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT); }, game::kRight},
        {"stick up",
         [&] {
             pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
             h.clock.advance(40);
         },
         game::kUp},
        {"stick a little left, within the dead zone",
         [&] {
             pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
             pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -9000);
             h.clock.advance(40);
         },
         game::kUp},
        {"stick left past the dead zone",
         [&] {
             pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -25000);
             h.clock.advance(40);
         },
         game::kLeft},
        {"d-pad down", [&] { press(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN); }, game::kDown},
    };
    for (const auto& s : steers) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(state().heading, s.heading);
    }
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    for (const SDL_GameControllerButton pause :
         {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START}) {
        press(pad, pause);
        EXPECT_TRUE(form->play().inMenu());
        EXPECT_FALSE(form->Timer2->enabled());
        finishSlide();
        press(pad, pause);  // again: play goes on
        finishSlide();
        EXPECT_FALSE(form->play().inMenu());
        EXPECT_TRUE(form->Timer2->enabled());
    }
    const std::int16_t level = state().level;
    pad.unplug();
    settle();
    EXPECT_TRUE(form->play().inMenu());
    EXPECT_FALSE(form->Timer2->enabled());
    EXPECT_EQ(state().level, level);
}

// In the options window the d-pad rings its controls as Tab does, the stick moves the speed
// bar, and the east button leaves as Esc does, the ring back on «опции».
TEST_F(GamepadTest, TheControllerInTheOptionsWindow) {
    VirtualController pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    settle();
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);  // Shift+Tab: the last button, «опции»
    ASSERT_EQ(QApplication::focusWidget(), form->Command2);
    press(pad, SDL_CONTROLLER_BUTTON_A);
    game::Form3& options = form->form3();
    ASSERT_TRUE(comesActive(options));
    for (int i = 0; i < 8 && QApplication::focusWidget() != options.sped; ++i) {
        press(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    }
    ASSERT_EQ(QApplication::focusWidget(), options.sped);
    const int bar = options.sped->barValue();
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    h.clock.advance(40);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    h.clock.advance(40);
    EXPECT_EQ(options.sped->barValue(), bar - 1);  // right: faster, as the right arrow
    press(pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(options.isHidden());
    ASSERT_TRUE(comesActive(*form));
    EXPECT_EQ(QApplication::focusWidget(), form->Command2);
}

}  // namespace
