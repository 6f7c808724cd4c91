#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/input/input_backend.h"
#include "platform/input/key_tap_latch.h"
#include "platform/sdl/sdl_library.h"

namespace platform::input {
namespace {

constexpr uint8_t kDown = 0x80;

// Scan-code key numbers of the display system's key positions.
struct ScancodeKey {
    SDL_Scancode scancode;
    uint8_t key;
};
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_ESCAPE, 1},        {SDL_SCANCODE_1, 2},           {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},             {SDL_SCANCODE_4, 5},           {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},             {SDL_SCANCODE_7, 8},           {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},            {SDL_SCANCODE_0, 11},          {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},       {SDL_SCANCODE_BACKSPACE, 14},  {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},            {SDL_SCANCODE_W, 17},          {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},            {SDL_SCANCODE_T, 20},          {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},            {SDL_SCANCODE_I, 23},          {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},            {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},       {SDL_SCANCODE_LCTRL, 29},      {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},            {SDL_SCANCODE_D, 32},          {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},            {SDL_SCANCODE_H, 35},          {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},            {SDL_SCANCODE_L, 38},          {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},   {SDL_SCANCODE_GRAVE, 41},      {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},    {SDL_SCANCODE_Z, 44},          {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},            {SDL_SCANCODE_V, 47},          {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},            {SDL_SCANCODE_M, 50},          {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},       {SDL_SCANCODE_SLASH, 53},      {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55},  {SDL_SCANCODE_LALT, 56},       {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},     {SDL_SCANCODE_F1, 59},         {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},           {SDL_SCANCODE_F4, 62},         {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},           {SDL_SCANCODE_F7, 65},         {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},           {SDL_SCANCODE_F10, 68},        {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},   {SDL_SCANCODE_KP_7, 71},       {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},         {SDL_SCANCODE_KP_MINUS, 74},   {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},         {SDL_SCANCODE_KP_6, 77},       {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},         {SDL_SCANCODE_KP_2, 80},       {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},         {SDL_SCANCODE_KP_PERIOD, 83},  {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F11, 87},          {SDL_SCANCODE_F12, 88},        {SDL_SCANCODE_INTERNATIONAL2, 112},
    {SDL_SCANCODE_INTERNATIONAL1, 115}, {SDL_SCANCODE_INTERNATIONAL4, 121},
    {SDL_SCANCODE_INTERNATIONAL5, 123}, {SDL_SCANCODE_INTERNATIONAL3, 125},
    {SDL_SCANCODE_KP_ENTER, 156},    {SDL_SCANCODE_RCTRL, 157},     {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_PRINTSCREEN, 183}, {SDL_SCANCODE_RALT, 184},      {SDL_SCANCODE_PAUSE, 197},
    {SDL_SCANCODE_HOME, 199},        {SDL_SCANCODE_UP, 200},        {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203},        {SDL_SCANCODE_RIGHT, 205},     {SDL_SCANCODE_END, 207},
    {SDL_SCANCODE_DOWN, 208},        {SDL_SCANCODE_PAGEDOWN, 209},  {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211},      {SDL_SCANCODE_LGUI, 219},      {SDL_SCANCODE_RGUI, 220},
    {SDL_SCANCODE_APPLICATION, 221},
};

// Primary language identifiers by the two-letter language of the locale.
struct LanguageId {
    const char* code;
    uint16_t id;
};
constexpr LanguageId kLanguages[] = {
    {"en", 0x0409}, {"fr", 0x040C}, {"it", 0x0410}, {"de", 0x0407}, {"es", 0x040A},
    {"ko", 0x0412}, {"ja", 0x0411}, {"zh_TW", 0x0404}, {"zh_HK", 0x0C04}, {"zh_MO", 0x1404},
    {"zh", 0x0804},
};

uint16_t LanguageFromLocale() {
    const char* locale = std::getenv("LC_ALL");
    if (locale == nullptr || locale[0] == '\0') locale = std::getenv("LANG");
    if (locale == nullptr) return 0x0409;
    for (const LanguageId& language : kLanguages) {
        if (std::strncmp(locale, language.code, std::strlen(language.code)) == 0) return language.id;
    }
    return 0x0400;  // a language without its own key names
}

int16_t ToStickY(int16_t sdlValue) {
    // The display system's Y axes grow downwards; ours grow upwards.
    return static_cast<int16_t>(sdlValue == -32768 ? 32767 : -sdlValue);
}

uint8_t ToTrigger(int16_t sdlValue) { return static_cast<uint8_t>(std::max<int16_t>(sdlValue, 0) >> 7); }

int32_t ToJoystickAxis(int16_t sdlValue) {
    return static_cast<int32_t>(sdlValue) * kJoystickAxisRange / 32768;
}

uint32_t HatToHundredths(uint8_t hat) {
    switch (hat) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return 0xFFFFFFFFu;
    }
}

class SdlInputBackend final : public InputBackend {
public:
    explicit SdlInputBackend(const sdl::SdlLibrary& sdl) : sdl_(sdl) { sdl_.AddEventWatch(&WatchKeyEvent, this); }
    ~SdlInputBackend() override {
        sdl_.DelEventWatch(&WatchKeyEvent, this);
        for (Controller& controller : controllers_) Close(&controller);
        sdl_.QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    void Update() override {
        taps_.StartFrame();
        Rescan();
    }

    bool ConsumeDeviceChange() override {
        const bool changed = changed_;
        changed_ = false;
        return changed;
    }

    PadResult GetPadState(uint32_t slot, PadState* state) override {
        SDL_GameController* pad = SlotController(slot);
        if (pad == nullptr) return PadResult::kNotConnected;
        if (sdl_.GameControllerGetAttached(pad) == SDL_FALSE) return PadResult::kNotConnected;
        *state = {};
        static constexpr struct {
            SDL_GameControllerButton button;
            uint16_t bit;
        } kButtons[] = {
            {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadDpadUp},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDpadDown},
            {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadDpadLeft},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadDpadRight},
            {SDL_CONTROLLER_BUTTON_START, kPadStart},          {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
            {SDL_CONTROLLER_BUTTON_LEFTSTICK, kPadLeftThumb},  {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kPadRightThumb},
            {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadLeftShoulder},
            {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadRightShoulder},
            {SDL_CONTROLLER_BUTTON_A, kPadA},                  {SDL_CONTROLLER_BUTTON_B, kPadB},
            {SDL_CONTROLLER_BUTTON_X, kPadX},                  {SDL_CONTROLLER_BUTTON_Y, kPadY},
        };
        for (const auto& entry : kButtons) {
            if (sdl_.GameControllerGetButton(pad, entry.button) != 0) state->buttons |= entry.bit;
        }
        state->thumbLX = sdl_.GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        state->thumbLY = ToStickY(sdl_.GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
        state->thumbRX = sdl_.GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
        state->thumbRY = ToStickY(sdl_.GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
        state->leftTrigger = ToTrigger(sdl_.GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        state->rightTrigger = ToTrigger(sdl_.GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        return PadResult::kOk;
    }

    void SetPadRumble(uint32_t slot, uint16_t lowFrequency, uint16_t highFrequency) override {
        constexpr uint32_t kLongEnoughMs = 10000;  // renewed every frame while it plays
        if (SDL_GameController* pad = SlotController(slot)) {
            sdl_.GameControllerRumble(pad, lowFrequency, highFrequency, kLongEnoughMs);
        }
    }

    uint32_t EnumeratePadIds(uint32_t* ids, uint32_t capacity) override {
        uint32_t count = 0;
        for (const Controller& controller : controllers_) {
            if (controller.pad == nullptr || count >= capacity) continue;
            ids[count++] = (static_cast<uint32_t>(controller.productId) << 16) | controller.vendorId;
        }
        return count;
    }

    uint32_t EnumerateJoysticks(JoystickInfo* infos, uint32_t capacity) override {
        uint32_t count = 0;
        for (const Controller& controller : controllers_) {
            if (count >= capacity) break;
            JoystickInfo& info = infos[count++];
            info = {};
            info.instanceId = static_cast<uint64_t>(controller.instanceId);
            info.vendorId = controller.vendorId;
            info.productId = controller.productId;
            const char* name = sdl_.JoystickName(controller.joystick);
            std::snprintf(info.name, sizeof(info.name), "%s", name != nullptr ? name : "");
        }
        return count;
    }

    bool HasJoystickForceFeedback(uint64_t instanceId) override {
        SDL_Joystick* stick = FindJoystick(instanceId);
        return stick != nullptr && sdl_.JoystickHasRumble(stick) == SDL_TRUE;
    }

    void SetJoystickForce(uint64_t instanceId, uint16_t lowFrequency, uint16_t highFrequency) override {
        constexpr uint32_t kLongEnoughMs = 10000;  // renewed every frame while it plays
        if (SDL_Joystick* stick = FindJoystick(instanceId)) {
            sdl_.JoystickRumble(stick, lowFrequency, highFrequency, kLongEnoughMs);
        }
    }

    bool ReadJoystick(uint64_t instanceId, JoystickState* state) override {
        for (const Controller& controller : controllers_) {
            if (static_cast<uint64_t>(controller.instanceId) != instanceId) continue;
            SDL_Joystick* stick = controller.joystick;
            if (sdl_.JoystickGetAttached(stick) == SDL_FALSE) return false;
            *state = {};
            const int axes = std::min(sdl_.JoystickNumAxes(stick), 8);
            for (int i = 0; i < axes; ++i) state->axes[i] = ToJoystickAxis(sdl_.JoystickGetAxis(stick, i));
            const int hats = std::min(sdl_.JoystickNumHats(stick), 4);
            for (int i = 0; i < hats; ++i) state->hats[i] = HatToHundredths(sdl_.JoystickGetHat(stick, i));
            const int buttons = std::min<int>(sdl_.JoystickNumButtons(stick), kJoystickButtonCount);
            for (int i = 0; i < buttons; ++i) state->buttons[i] = sdl_.JoystickGetButton(stick, i) != 0 ? kDown : 0;
            return true;
        }
        return false;
    }

    bool ReadKeyboard(uint8_t states[kKeyCount]) override {
        int count = 0;
        const Uint8* keys = sdl_.GetKeyboardState(&count);
        if (keys == nullptr) return false;
        std::memset(states, 0, kKeyCount);
        for (const ScancodeKey& entry : kScancodeKeys) {
            if (entry.scancode < count && keys[entry.scancode] != 0) states[entry.key] = kDown;
        }
        taps_.MarkPressedKeys(states);
        return true;
    }

    bool GetKeyName(uint32_t key, char* name, size_t size) override {
        if (size == 0) return false;
        for (const ScancodeKey& entry : kScancodeKeys) {
            if (entry.key != key) continue;
            const char* text = sdl_.GetKeyName(sdl_.GetKeyFromScancode(entry.scancode));
            if (text == nullptr || text[0] == '\0') text = sdl_.GetScancodeName(entry.scancode);
            if (text == nullptr || text[0] == '\0') return false;
            std::snprintf(name, size, "%s", text);
            return true;
        }
        return false;
    }

    uint16_t GetKeyboardLanguageId() override { return language_; }

    static uint32_t ToButtons(Uint32 sdlButtons) {
        uint32_t buttons = 0;
        if (sdlButtons & SDL_BUTTON_LMASK) buttons |= 0x1;
        if (sdlButtons & SDL_BUTTON_RMASK) buttons |= 0x2;
        if (sdlButtons & SDL_BUTTON_MMASK) buttons |= 0x4;
        if (sdlButtons & SDL_BUTTON_X1MASK) buttons |= 0x8;
        if (sdlButtons & SDL_BUTTON_X2MASK) buttons |= 0x10;
        // Buttons past the side buttons (SDL's 6 to 8) keep their places as our 5 to 7.
        constexpr uint32_t kFurtherButtons = SDL_BUTTON(6) | SDL_BUTTON(7) | SDL_BUTTON(8);
        buttons |= sdlButtons & kFurtherButtons;
        return buttons;
    }

    uint32_t GetMouseButtons() override { return ToButtons(sdl_.GetGlobalMouseState(nullptr, nullptr)); }

    bool ReadMouse(MouseState* state) override {
        int x = 0;
        int y = 0;
        state->buttons = ToButtons(sdl_.GetGlobalMouseState(&x, &y));
        state->moveX = haveLastMouse_ ? x - lastMouseX_ : 0;
        state->moveY = haveLastMouse_ ? y - lastMouseY_ : 0;
        lastMouseX_ = x;
        lastMouseY_ = y;
        haveLastMouse_ = true;
        return true;
    }

    bool GetCursorPos(CursorPoint* point) override {
        int x = 0;
        int y = 0;
        sdl_.GetGlobalMouseState(&x, &y);
        *point = {x, y};
        return true;
    }

    void SetCursorPos(int32_t x, int32_t y) override { sdl_.WarpMouseGlobal(x, y); }

private:
    // Every key press passes here as the window's events are taken (on the thread that takes
    // them, the main one), also one let go again before the frame reads the keyboard.
    static int WatchKeyEvent(void* self, SDL_Event* event) {
        if (event->type != SDL_KEYDOWN || event->key.repeat != 0) return 0;
        for (const ScancodeKey& entry : kScancodeKeys) {
            if (entry.scancode == event->key.keysym.scancode) {
                static_cast<SdlInputBackend*>(self)->taps_.NoteKeyDown(entry.key);
                break;
            }
        }
        return 0;
    }

    struct Controller {
        SDL_JoystickID instanceId = -1;
        SDL_GameController* pad = nullptr;  // null for controllers read raw
        SDL_Joystick* joystick = nullptr;
        uint16_t vendorId = 0;
        uint16_t productId = 0;
    };

    void Close(Controller* controller) {
        if (controller->pad != nullptr) sdl_.GameControllerClose(controller->pad);
        else if (controller->joystick != nullptr) sdl_.JoystickClose(controller->joystick);
        controller->pad = nullptr;
        controller->joystick = nullptr;
    }

    SDL_GameController* SlotController(uint32_t slot) {
        uint32_t index = 0;
        for (const Controller& controller : controllers_) {
            if (controller.pad == nullptr) continue;
            if (index++ == slot) return controller.pad;
        }
        return nullptr;
    }

    SDL_Joystick* FindJoystick(uint64_t instanceId) {
        for (const Controller& controller : controllers_) {
            if (static_cast<uint64_t>(controller.instanceId) == instanceId && controller.joystick != nullptr) {
                return sdl_.JoystickGetAttached(controller.joystick) == SDL_TRUE ? controller.joystick : nullptr;
            }
        }
        return nullptr;
    }

    void Rescan() {
        const int count = sdl_.NumJoysticks();
        std::vector<SDL_JoystickID> present;
        for (int i = 0; i < count; ++i) present.push_back(sdl_.JoystickGetDeviceInstanceID(i));
        const auto gone = std::remove_if(controllers_.begin(), controllers_.end(), [&](Controller& c) {
            if (std::find(present.begin(), present.end(), c.instanceId) != present.end()) return false;
            Close(&c);
            changed_ = true;
            return true;
        });
        controllers_.erase(gone, controllers_.end());
        for (int i = 0; i < count; ++i) {
            const SDL_JoystickID id = present[static_cast<size_t>(i)];
            const bool known = std::any_of(controllers_.begin(), controllers_.end(),
                                           [&](const Controller& c) { return c.instanceId == id; });
            if (!known) Open(i, id);
        }
    }

    void Open(int deviceIndex, SDL_JoystickID id) {
        Controller controller;
        controller.instanceId = id;
        if (sdl_.IsGameController(deviceIndex) == SDL_TRUE) {
            controller.pad = sdl_.GameControllerOpen(deviceIndex);
            if (controller.pad != nullptr) controller.joystick = sdl_.GameControllerGetJoystick(controller.pad);
        }
        if (controller.joystick == nullptr) controller.joystick = sdl_.JoystickOpen(deviceIndex);
        if (controller.joystick == nullptr) return;
        controller.vendorId = sdl_.JoystickGetVendor(controller.joystick);
        controller.productId = sdl_.JoystickGetProduct(controller.joystick);
        controllers_.push_back(controller);
        changed_ = true;
    }

    std::vector<Controller> controllers_;
    KeyTapLatch taps_;
    bool changed_ = false;
    const sdl::SdlLibrary& sdl_;
    uint16_t language_ = LanguageFromLocale();
    int lastMouseX_ = 0;
    int lastMouseY_ = 0;
    bool haveLastMouse_ = false;
};

}  // namespace

std::unique_ptr<InputBackend> CreateSdlInputBackend() {
    const sdl::SdlLibrary* sdl = sdl::LoadSdl();
    if (sdl == nullptr || sdl->InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    return std::make_unique<SdlInputBackend>(*sdl);
}

}  // namespace platform::input
