#include "game/Gamepads.h"

#include <SDL.h>

#include <QDir>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace game {

namespace {

constexpr int kReadMs = 16;
// After the folder of input devices changed, the new device's rights are set a moment later:
// it is looked for a few times, a quarter of a second apart.
constexpr int kDetectMs = 250;
constexpr int kDetects = 8;
// The stick counts as pushed past this much of its travel, and as back in the middle below
// the lower figure: a stick resting near the edge of the dead zone does not flicker.
constexpr int kStickOn = 20000;
constexpr int kStickOff = 12000;

bool isControllerEvent(Uint32 type) {
    return type >= SDL_JOYAXISMOTION && type <= SDL_CONTROLLERSENSORUPDATE;
}

}  // namespace

struct Gamepads::Controllers {
    struct Stick {
        int x = 0;
        int y = 0;
        int direction = -1;  // a PadInput of the stick, or -1 in the middle
    };
    std::map<SDL_JoystickID, SDL_GameController*> open;
    std::map<SDL_JoystickID, Stick> sticks;

    // A controller plugged in, opened; one pulled out, closed (true when it was open).
    void add(int deviceIndex);
    bool remove(SDL_JoystickID id);
    std::optional<PadInput> moveStick(const SDL_ControllerAxisEvent& axis);

    // The direction the stick points to now, or -1 in the middle.
    static int stickDirection(const Stick& stick) {
        const int ax = std::abs(stick.x), ay = std::abs(stick.y);
        const int reach = std::max(ax, ay);
        const int threshold = stick.direction < 0 ? kStickOn : kStickOff;
        if (reach < threshold) {
            return -1;
        }
        if (ax >= ay) {
            return static_cast<int>(stick.x < 0 ? PadInput::stickLeft : PadInput::stickRight);
        }
        return static_cast<int>(stick.y < 0 ? PadInput::stickUp : PadInput::stickDown);
    }
};

namespace {

// SDL's events come from whichever thread makes them: a controller event wakes the reading on
// the GUI thread.
int watchEvents(void* userData, SDL_Event* event) {
    if (isControllerEvent(event->type)) {
        (*static_cast<std::function<void()>*>(userData))();
    }
    return 0;
}

}  // namespace

Gamepads::Gamepads(board::Runtime& runtime, QString inputDevices)
    : runtime_(runtime),
      controllers_(std::make_unique<Controllers>()),
      inputDevices_(std::move(inputDevices)) {
    readTimer_ = std::make_unique<board::Timer>(runtime_, kReadMs, [this] { read(); });
    detectTimer_ = std::make_unique<board::Timer>(runtime_, kDetectMs, [this] {
        if (--detectsLeft_ <= 0) {
            detectTimer_->setEnabled(false);
        }
        read();
    });
}

Gamepads::~Gamepads() {
    if (!started_) {
        return;
    }
    SDL_DelEventWatch(watchEvents, &wake_);
    for (const auto& [id, controller] : controllers_->open) {
        SDL_GameControllerClose(controller);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::start() {
    if (started_) {
        return true;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return false;
    }
    started_ = true;
    wake_ = [this] { readSoon(); };
    SDL_AddEventWatch(watchEvents, &wake_);
    followDevices();
    // The controllers there already come as events of their own.
    read();
    return true;
}

int Gamepads::attached() const {
    return static_cast<int>(controllers_->open.size());
}

// A device node made or taken away: the controllers are looked for again.
void Gamepads::followDevices() {
    if (!QDir(inputDevices_).exists()) {
        return;
    }
    devices_.addPath(inputDevices_);
    QObject::connect(&devices_, &QFileSystemWatcher::directoryChanged, &receiver_, [this] {
        runtime_.dispatch([this] {
            detectsLeft_ = kDetects;
            detectTimer_->setEnabled(true);
            read();
        });
    });
}

void Gamepads::readSoon() {
    if (reading_) {
        return;  // the reading under way takes it
    }
    QMetaObject::invokeMethod(
        &receiver_, [this] { runtime_.dispatch([this] { read(); }); }, Qt::QueuedConnection);
}

namespace {

// The controller's buttons the game answers, and what each stands for.
std::optional<PadInput> inputOfButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadInput::dpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadInput::dpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadInput::dpadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadInput::dpadDown;
        case SDL_CONTROLLER_BUTTON_A:
            return PadInput::south;
        case SDL_CONTROLLER_BUTTON_B:
            return PadInput::east;
        case SDL_CONTROLLER_BUTTON_START:
            return PadInput::start;
        default:
            return std::nullopt;
    }
}

}  // namespace

void Gamepads::Controllers::add(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (!open.emplace(id, controller).second) {
        SDL_GameControllerClose(controller);  // opened already
    }
}

bool Gamepads::Controllers::remove(SDL_JoystickID id) {
    const auto it = open.find(id);
    if (it == open.end()) {
        return false;
    }
    SDL_GameControllerClose(it->second);
    open.erase(it);
    sticks.erase(id);
    return true;
}

// The stick's direction when it changes to one past the dead zone, nothing otherwise.
std::optional<PadInput> Gamepads::Controllers::moveStick(const SDL_ControllerAxisEvent& axis) {
    if (axis.axis != SDL_CONTROLLER_AXIS_LEFTX && axis.axis != SDL_CONTROLLER_AXIS_LEFTY) {
        return std::nullopt;
    }
    Stick& stick = sticks[axis.which];
    (axis.axis == SDL_CONTROLLER_AXIS_LEFTX ? stick.x : stick.y) = axis.value;
    const int direction = stickDirection(stick);
    if (direction == stick.direction) {
        return std::nullopt;
    }
    stick.direction = direction;
    return direction >= 0 ? std::optional(static_cast<PadInput>(direction)) : std::nullopt;
}

void Gamepads::read() {
    reading_ = true;
    SDL_GameControllerUpdate();
    SDL_Event event;
    std::vector<PadInput> inputs;
    bool unplugged = false;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE) >
           0) {
        std::optional<PadInput> input;
        if (event.type == SDL_CONTROLLERDEVICEADDED) {
            controllers_->add(event.cdevice.which);
        } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
            unplugged = controllers_->remove(event.cdevice.which) || unplugged;
        } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
            input = inputOfButton(event.cbutton.button);
        } else if (event.type == SDL_CONTROLLERAXISMOTION) {
            input = controllers_->moveStick(event.caxis);
        }
        if (input) {
            inputs.push_back(*input);
        }
    }
    reading_ = false;
    // Read on while a controller is open; with none, nothing is read until one comes.
    readTimer_->setEnabled(!controllers_->open.empty());
    for (const PadInput input : inputs) {
        if (onInput) {
            onInput(input);
        }
    }
    if (unplugged && onUnplugged) {
        onUnplugged();
    }
}

}  // namespace game
