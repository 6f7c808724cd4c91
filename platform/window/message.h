#pragma once
#include <cstdint>

// The window messages the engine's window procedure handles, with their parameters packed
// the way that procedure reads them: two 16-bit halves of a word, a signed high half for the
// wheel, and so on. The layer turns the display system's events into these messages.
namespace platform::window {

struct WindowObject;
struct IconObject;
using WindowHandle = WindowObject*;

enum class MessageId : uint32_t {
    kNull = 0,
    kCreate,          // lParam: const CreateParams*
    kDestroy,
    kMove,            // lParam: client origin, x low, y high (signed 16 bits each)
    kSize,            // wParam: kSize*; lParam: client width low, height high
    kActivate,        // wParam: kActivate*
    kSetFocus,
    kKillFocus,
    kSetText,
    kClose,
    kQuit,            // wParam: the exit code given to PostQuitMessage
    kSetCursor,       // lParam: hit-test code low, mouse message id high
    kGetMinMaxInfo,   // lParam: MinMaxInfo* to fill in
    kKeyDown,         // wParam: virtual key; lParam: key scan code in bits 16 to 31
    kKeyUp,
    kChar,            // wParam: the character byte
    kSysKeyDown,      // a key pressed while Alt is held, Alt itself, or F10
    kSysKeyUp,
    kSysCommand,      // wParam: kSysCommand*
    kTimer,           // wParam: timer id
    kMouseMove,       // lParam: client x low, y high (signed 16 bits each) for all mouse messages
    kLButtonDown,
    kLButtonUp,
    kLButtonDoubleClick,
    kRButtonDown,
    kRButtonUp,
    kMButtonDown,
    kMButtonUp,
    kMouseWheel,      // wParam: wheel delta as the signed high half
    kXButtonDown,     // wParam: extra button number 1 to 5 in the high half
    kXButtonUp,
    kEnterSizeMove,
    kExitSizeMove,
    kPowerBroadcast,  // wParam: kPower*
    kDeviceChange,    // wParam: kDevice*; lParam: non-zero when a device record comes with it
};

struct Message {
    WindowHandle window = nullptr;
    MessageId id = MessageId::kNull;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

// kSize
inline constexpr uint64_t kSizeRestored = 0;
inline constexpr uint64_t kSizeMinimized = 1;
inline constexpr uint64_t kSizeMaximized = 2;
// kActivate
inline constexpr uint64_t kActivateInactive = 0;
inline constexpr uint64_t kActivateActive = 1;
// kSetCursor hit-test codes
inline constexpr uint32_t kHitClient = 1;
// kSysCommand
inline constexpr uint64_t kSysCommandSize = 0xF000;
inline constexpr uint64_t kSysCommandMove = 0xF010;
inline constexpr uint64_t kSysCommandMinimize = 0xF020;
inline constexpr uint64_t kSysCommandMaximize = 0xF030;
inline constexpr uint64_t kSysCommandClose = 0xF060;
inline constexpr uint64_t kSysCommandKeyMenu = 0xF100;  // opens the system menu
// kPowerBroadcast
inline constexpr uint64_t kPowerQuerySuspend = 0;
inline constexpr uint64_t kPowerResumeSuspend = 7;
// kDeviceChange
inline constexpr uint64_t kDeviceArrival = 0x8000;
inline constexpr uint64_t kDeviceRemoveComplete = 0x8004;
// One notch of the mouse wheel.
inline constexpr int32_t kWheelDelta = 120;

// What the window procedure answers to kGetMinMaxInfo: the smallest outer size the user
// may drag the window to.
struct MinMaxInfo {
    int32_t minTrackWidth = 0;
    int32_t minTrackHeight = 0;
};

inline constexpr int64_t MakeLParam(int32_t low, int32_t high) {
    return static_cast<int64_t>((static_cast<uint32_t>(low) & 0xFFFFu) |
                                ((static_cast<uint32_t>(high) & 0xFFFFu) << 16));
}
inline constexpr uint32_t LowWord(uint64_t value) { return static_cast<uint32_t>(value & 0xFFFFu); }
inline constexpr uint32_t HighWord(uint64_t value) {
    return static_cast<uint32_t>((value >> 16) & 0xFFFFu);
}
// The halves of a position or wheel word as signed values.
inline constexpr int16_t SignedLowWord(uint64_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(LowWord(value)));
}
inline constexpr int16_t SignedHighWord(uint64_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(HighWord(value)));
}

}  // namespace platform::window
