#include "engine/framework/window/key_code.h"

#include "platform/window/virtual_key.h"
#include "platform/window/window.h"

namespace rk::fw {
namespace {

namespace vk = platform::window::vk;

struct KeyPair {
    uint32_t virtualKey;
    uint16_t usage;
};

// Searched in order. The punctuation keys are those of a Japanese-layout keyboard, taken by
// their position.
constexpr KeyPair kKeyTable[] = {
    {vk::kReturn, 40},     {vk::kEscape, 41},     {vk::kBack, 42},       {vk::kTab, 43},
    {vk::kSpace, 44},      {vk::kF1, 58},         {vk::kF1 + 1, 59},     {vk::kF1 + 2, 60},
    {vk::kF1 + 3, 61},     {vk::kF1 + 4, 62},     {vk::kF1 + 5, 63},     {vk::kF1 + 6, 64},
    {vk::kF1 + 7, 65},     {vk::kF1 + 8, 66},     {vk::kF1 + 9, 67},     {vk::kF1 + 10, 68},
    {vk::kF12, 69},        {vk::kInsert, 73},     {vk::kHome, 74},       {vk::kPrior, 75},
    {vk::kDelete, 76},     {vk::kEnd, 77},        {vk::kNext, 78},       {vk::kRight, 79},
    {vk::kLeft, 80},       {vk::kDown, 81},       {vk::kUp, 82},         {vk::kCapital, 57},
    {vk::kNumLock, 83},    {vk::kScroll, 71},     {vk::kPause, 72},      {vk::kDivide, 84},
    {vk::kMultiply, 85},   {vk::kSubtract, 86},   {vk::kAdd, 87},        {vk::kNumpad0 + 1, 89},
    {vk::kNumpad0 + 2, 90}, {vk::kNumpad0 + 3, 91}, {vk::kNumpad0 + 4, 92}, {vk::kNumpad0 + 5, 93},
    {vk::kNumpad0 + 6, 94}, {vk::kNumpad0 + 7, 95}, {vk::kNumpad0 + 8, 96}, {vk::kNumpad0 + 9, 97},
    {vk::kNumpad0, 98},    {vk::kDecimal, 99},    {vk::kOemMinus, 45},   {vk::kOem7, 46},
    {vk::kOem3, 47},       {vk::kOem4, 48},       {vk::kOem5, 49},       {vk::kOem6, 50},
    {vk::kOemPlus, 51},    {vk::kOem1, 52},       {vk::kOemComma, 54},   {vk::kOemPeriod, 55},
    {vk::kOem2, 56},       {vk::kKanji, 53},      {vk::kKana, 136},      {vk::kConvert, 138},
    {vk::kNonConvert, 139},
};
static_assert(sizeof(kKeyTable) / sizeof(kKeyTable[0]) == 61);

enum class HeldFlag : uint8_t { kShift, kControl, kAlt, kEnter, kWindows };

struct HeldKey {
    HeldFlag flag;
    uint32_t virtualKey;
};

constexpr HeldKey kHeldKeys[] = {
    {HeldFlag::kShift, vk::kLeftShift},     {HeldFlag::kShift, vk::kRightShift},
    {HeldFlag::kControl, vk::kLeftControl}, {HeldFlag::kControl, vk::kRightControl},
    {HeldFlag::kAlt, vk::kLeftMenu},        {HeldFlag::kAlt, vk::kRightMenu},
    {HeldFlag::kEnter, vk::kReturn},        {HeldFlag::kWindows, vk::kLeftWindows},
    {HeldFlag::kWindows, vk::kRightWindows},
};
static_assert(sizeof(kHeldKeys) / sizeof(kHeldKeys[0]) == 9);

}  // namespace

uint16_t TranslateVirtualKey(uint32_t virtualKey) {
    if (virtualKey >= '1' && virtualKey <= '9') {
        return static_cast<uint16_t>(30 + (virtualKey - '1'));
    }
    if (virtualKey == '0') {
        return 39;
    }
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return static_cast<uint16_t>(4 + (virtualKey - 'A'));
    }
    for (const KeyPair& pair : kKeyTable) {
        if (pair.virtualKey == virtualKey) {
            return pair.usage;
        }
    }
    return 0;
}

KeyEvent MakeKeyEvent(uint32_t virtualKey) {
    KeyEvent event;
    event.code = TranslateVirtualKey(virtualKey);
    for (const HeldKey& held : kHeldKeys) {
        if (platform::window::GetKeyState(held.virtualKey) >= 0) {
            continue;
        }
        switch (held.flag) {
            case HeldFlag::kShift: event.shift = 1; break;
            case HeldFlag::kControl: event.control = 1; break;
            case HeldFlag::kAlt: event.alt = 1; break;
            case HeldFlag::kEnter: event.enter = 1; break;
            case HeldFlag::kWindows: event.windows = 1; break;
        }
    }
    return event;
}

}  // namespace rk::fw
