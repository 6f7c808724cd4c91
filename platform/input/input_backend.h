#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// Pads, joysticks, keyboard and mouse as the engine's input devices read them. Pads are
// served as numbered slots with one fixed button layout; controllers the slots do not serve
// are read raw as joysticks (axes, hat and numbered buttons) and mapped by the engine. The
// keyboard is read by key number in the classic scan-code numbering that saved key settings
// store. Nothing here keeps more than the state of the current frame.
namespace platform::input {

inline constexpr uint32_t kPadSlotCount = 4;
inline constexpr uint32_t kKeyCount = 256;
inline constexpr uint32_t kJoystickButtonCount = 128;
inline constexpr int32_t kJoystickAxisRange = 1000;

// Button bits of a pad slot.
enum PadButton : uint16_t {
    kPadDpadUp = 0x0001,
    kPadDpadDown = 0x0002,
    kPadDpadLeft = 0x0004,
    kPadDpadRight = 0x0008,
    kPadStart = 0x0010,
    kPadBack = 0x0020,
    kPadLeftThumb = 0x0040,
    kPadRightThumb = 0x0080,
    kPadLeftShoulder = 0x0100,
    kPadRightShoulder = 0x0200,
    kPadA = 0x1000,
    kPadB = 0x2000,
    kPadX = 0x4000,
    kPadY = 0x8000,
};

// One pad slot's state: sticks -32768 to 32767 with up positive, triggers 0 to 255.
struct PadState {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};

enum class PadResult : uint8_t { kOk, kNotConnected, kError };

// A controller the slots do not serve. Ids are the USB vendor and product ids (0 when the
// system does not know them).
struct JoystickInfo {
    uint64_t instanceId = 0;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    char name[64] = {};
};

// A joystick's raw state: eight axes (x, y, z, rx, ry, rz, two sliders) from -1000 to
// 1000, four hats in hundredths of a degree clockwise from up (0xFFFFFFFF centred), and
// buttons with bit 0x80 set while down.
struct JoystickState {
    int32_t axes[8] = {};
    uint32_t hats[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    uint8_t buttons[kJoystickButtonCount] = {};
};

// Mouse buttons: bit k while button k is down (0 left, 1 right, 2 middle, 3 and 4 the
// side buttons, 5 to 7 further buttons).
struct MouseState {
    uint32_t buttons = 0;
    int32_t moveX = 0;  // relative motion since the last read
    int32_t moveY = 0;
};

struct CursorPoint {
    int32_t x = 0;
    int32_t y = 0;
};

class InputBackend {
public:
    virtual ~InputBackend() = default;

    // Once a frame, before the devices are read.
    virtual void Update() {}
    // True once after a controller arrived or left.
    virtual bool ConsumeDeviceChange() { return false; }

    virtual PadResult GetPadState(uint32_t slot, PadState* state) = 0;
    // Motor speeds 0 to 65535; both 0 stops the motors.
    virtual void SetPadRumble(uint32_t slot, uint16_t lowFrequency, uint16_t highFrequency) = 0;
    // Vendor and product ids of the controllers the slots serve, as
    // (product id << 16) | vendor id; answers how many were written.
    virtual uint32_t EnumeratePadIds(uint32_t* ids, uint32_t capacity) = 0;

    // Every attached controller, slot-served ones included.
    virtual uint32_t EnumerateJoysticks(JoystickInfo* infos, uint32_t capacity) = 0;
    virtual bool ReadJoystick(uint64_t instanceId, JoystickState* state) = 0;
    // Whether a joystick the slots do not serve can push back (rumble or a constant force).
    [[nodiscard]] virtual bool HasJoystickForceFeedback(uint64_t /*instanceId*/) { return false; }
    // Its force as two motor speeds 0 to 65535; both 0 releases it.
    virtual void SetJoystickForce(uint64_t /*instanceId*/, uint16_t /*lowFrequency*/, uint16_t /*highFrequency*/) {}

    // Bit 0x80 of states[key] while the key is down. False when the keyboard cannot be read.
    virtual bool ReadKeyboard(uint8_t states[kKeyCount]) = 0;
    // UTF-8 name of a key in the current layout; false when it has none.
    virtual bool GetKeyName(uint32_t key, char* name, size_t size) = 0;
    // The keyboard layout's language identifier (primary language in the low byte).
    [[nodiscard]] virtual uint16_t GetKeyboardLanguageId() = 0;
    // The layout's name: the language identifier as eight upper-case hex digits and a
    // terminator. The device manager asks it every frame, so it is written without a formatter.
    virtual void GetKeyboardLayoutName(char name[9]);

    virtual bool ReadMouse(MouseState* state) = 0;
    // The buttons as they are now, without touching the motion ReadMouse reports.
    [[nodiscard]] virtual uint32_t GetMouseButtons() = 0;
    // Screen position of the cursor.
    virtual bool GetCursorPos(CursorPoint* point) = 0;
    virtual void SetCursorPos(int32_t x, int32_t y) = 0;
};

// The process-wide backend. Without one installed it is a virtual backend with nothing
// attached, so a headless program never touches a real device.
[[nodiscard]] InputBackend& GetBackend();
// Installs a backend the caller keeps alive; null returns to the built-in virtual one.
void SetBackend(InputBackend* backend);
// Installs the display system's devices when a display is present (the window system is
// not headless); answers whether it did. ShutdownDeviceBackend undoes it.
bool StartDeviceBackend();
void ShutdownDeviceBackend();

// The display system's backend; null when its controller part does not start.
std::unique_ptr<InputBackend> CreateSdlInputBackend();

}  // namespace platform::input
