#include "engine/hid/keyboard_win32.h"

#include <cstring>

#include "platform/input/input_backend.h"

namespace rk::hid {
namespace {

constexpr uint8_t kDown = 0x80;
// The down bit of eight raw states at once.
constexpr uint64_t kDownInEveryByte = 0x8080808080808080ull;
constexpr uint32_t kRawPerWord = sizeof(uint64_t);
static_assert(kKeyIndexCount % kRawPerWord == 0 && platform::input::kKeyCount >= kKeyIndexCount);

// Classic key numbers and the usage of the same key, with the keys of a Japanese keyboard
// placed as that keyboard has them. Digits take their names from the layout's scan-code
// names, the rest from the keyboard's own key names; here both come from the platform.
struct KeyNumberEntry {
    uint8_t keyNumber;
    uint8_t usage;
};
constexpr KeyNumberEntry kKeyNumbers[] = {
    {1, 0x29},   {2, 0x1E},   {3, 0x1F},   {4, 0x20},   {5, 0x21},   {6, 0x22},   {7, 0x23},   {8, 0x24},
    {9, 0x25},   {10, 0x26},  {11, 0x27},  {12, 0x2D},  {13, 0x65},  {14, 0x2A},  {15, 0x2B},  {16, 0x14},
    {17, 0x1A},  {18, 0x08},  {19, 0x15},  {20, 0x17},  {21, 0x1C},  {22, 0x18},  {23, 0x0C},  {24, 0x12},
    {25, 0x13},  {26, 0x30},  {27, 0x32},  {28, 0x28},  {29, 0xE0},  {30, 0x04},  {31, 0x16},  {32, 0x07},
    {33, 0x09},  {34, 0x0A},  {35, 0x0B},  {36, 0x0D},  {37, 0x0E},  {38, 0x0F},  {39, 0x33},  {40, 0x66},
    {41, 0x64},  {42, 0xE1},  {43, 0x31},  {44, 0x1D},  {45, 0x1B},  {46, 0x06},  {47, 0x19},  {48, 0x05},
    {49, 0x11},  {50, 0x10},  {51, 0x36},  {52, 0x37},  {53, 0x38},  {54, 0xE5},  {55, 0x55},  {56, 0xE2},
    {57, 0x2C},  {58, 0x39},  {59, 0x3A},  {60, 0x3B},  {61, 0x3C},  {62, 0x3D},  {63, 0x3E},  {64, 0x3F},
    {65, 0x40},  {66, 0x41},  {67, 0x42},  {68, 0x43},  {69, 0x53},  {70, 0x47},  {71, 0x5F},  {72, 0x60},
    {73, 0x61},  {74, 0x56},  {75, 0x5C},  {76, 0x5D},  {77, 0x5E},  {78, 0x57},  {79, 0x59},  {80, 0x5A},
    {81, 0x5B},  {82, 0x62},  {83, 0x63},  {87, 0x44},  {88, 0x45},  {112, 0x88}, {121, 0x8A}, {123, 0x8B},
    {125, 0x31}, {144, 0x2E}, {145, 0x2F}, {146, 0x34}, {148, 0x35}, {156, 0x58}, {157, 0xE4}, {181, 0x54},
    {183, 0x46}, {184, 0xE6}, {197, 0x48}, {199, 0x4A}, {200, 0x52}, {201, 0x4B}, {203, 0x50}, {205, 0x4F},
    {207, 0x4D}, {208, 0x51}, {209, 0x4E}, {210, 0x49}, {211, 0x4C}, {219, 0xE3}, {220, 0xE7},
};
static_assert(sizeof(kKeyNumbers) / sizeof(kKeyNumbers[0]) == 111);

}  // namespace


int32_t KeyboardWin32::KeyIndexOfKeyNumber(uint32_t keyNumber) {
    for (const KeyNumberEntry& entry : kKeyNumbers) {
        if (entry.keyNumber == keyNumber) return entry.usage;
    }
    return -1;
}

KeyboardWin32::KeyboardWin32(qel::fnd::IAllocator* allocator) : Keyboard(allocator) {
    for (int32_t& offset : nameOffsets_) offset = -1;
    for (int32_t& key : keyOfKeyNumber_) key = -1;
}

bool KeyboardWin32::ReadKeys(uint8_t (&states)[kKeyIndexCount]) {
    if (!bound_ || !GameWindowHasFocus()) return false;
    uint8_t raw[platform::input::kKeyCount];
    platform::input::InputBackend& backend = platform::input::GetBackend();
    if (!backend.ReadKeyboard(raw) && !backend.ReadKeyboard(raw)) return false;
    for (uint32_t first = 0; first < kKeyIndexCount; first += kRawPerWord) {
        uint64_t word;
        std::memcpy(&word, raw + first, sizeof(word));
        if ((word & kDownInEveryByte) == 0) continue;
        for (uint32_t keyNumber = first; keyNumber < first + kRawPerWord; ++keyNumber) {
            if ((raw[keyNumber] & kDown) != 0 && keyOfKeyNumber_[keyNumber] >= 0) states[keyOfKeyNumber_[keyNumber]] = 1;
        }
    }
    return true;
}

std::string_view KeyboardWin32::GetKeyName(uint32_t code) const {
    if (code < kKeyboardCodeBase || code >= kKeyboardCodeBase + kKeyIndexCount || !bound_) return {};
    const int32_t offset = nameOffsets_[code - kKeyboardCodeBase];
    return offset < 0 ? std::string_view{} : std::string_view(names_.c_str() + offset);
}

void KeyboardWin32::SetDevice(bool bound) {
    bound_ = bound;
    BuildKeyNames();
}

void KeyboardWin32::ReloadKeyNames() {
    if (bound_) BuildKeyNames();
}

void KeyboardWin32::BuildKeyNames() {
    for (int32_t& offset : nameOffsets_) offset = -1;
    names_.clear();
    platform::input::InputBackend& backend = platform::input::GetBackend();
    for (const KeyNumberEntry& entry : kKeyNumbers) {
        if (nameOffsets_[entry.usage] >= 0) continue;
        char name[kMaxNameBytes];
        if (!backend.GetKeyName(entry.keyNumber, name, sizeof(name)) || name[0] == '\0') continue;
        nameOffsets_[entry.usage] = static_cast<int32_t>(names_.size());
        names_.append(name);
        names_.push_back('\0');
    }
    for (int32_t& key : keyOfKeyNumber_) key = -1;
    for (const KeyNumberEntry& entry : kKeyNumbers) keyOfKeyNumber_[entry.keyNumber] = entry.usage;
}

}  // namespace rk::hid
