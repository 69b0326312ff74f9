#include "game/Gamepads.h"

#include <SDL.h>

#include <QDir>
#include <algorithm>
#include <cstdlib>
#include <map>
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

void Gamepads::read() {
    reading_ = true;
    SDL_GameControllerUpdate();
    SDL_Event event;
    std::vector<PadInput> inputs;
    bool unplugged = false;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE) >
           0) {
        switch (event.type) {
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
                    const SDL_JoystickID id =
                        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                    if (!controllers_->open.emplace(id, controller).second) {
                        SDL_GameControllerClose(controller);  // opened already
                    }
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (const auto it = controllers_->open.find(event.cdevice.which);
                    it != controllers_->open.end()) {
                    SDL_GameControllerClose(it->second);
                    controllers_->open.erase(it);
                    controllers_->sticks.erase(event.cdevice.which);
                    unplugged = true;
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                switch (event.cbutton.button) {
                    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                        inputs.push_back(PadInput::dpadLeft);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_UP:
                        inputs.push_back(PadInput::dpadUp);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                        inputs.push_back(PadInput::dpadRight);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                        inputs.push_back(PadInput::dpadDown);
                        break;
                    case SDL_CONTROLLER_BUTTON_A:
                        inputs.push_back(PadInput::south);
                        break;
                    case SDL_CONTROLLER_BUTTON_B:
                        inputs.push_back(PadInput::east);
                        break;
                    case SDL_CONTROLLER_BUTTON_START:
                        inputs.push_back(PadInput::start);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_CONTROLLERAXISMOTION: {
                if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX &&
                    event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) {
                    break;
                }
                Controllers::Stick& stick = controllers_->sticks[event.caxis.which];
                (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? stick.x : stick.y) =
                    event.caxis.value;
                const int direction = Controllers::stickDirection(stick);
                if (direction != stick.direction) {
                    stick.direction = direction;
                    if (direction >= 0) {
                        inputs.push_back(static_cast<PadInput>(direction));
                    }
                }
                break;
            }
            default:
                break;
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
