#pragma once
#include <cstdint>

// Virtual key numbers of the keyboard messages. Digits and letters are their ASCII codes
// ('0' to '9', 'A' to 'Z'). The punctuation keys are named by the position they have on a
// Japanese-layout keyboard, which is how the engine's key table reads them.
namespace platform::window::vk {

inline constexpr uint32_t kBack = 0x08;
inline constexpr uint32_t kTab = 0x09;
inline constexpr uint32_t kReturn = 0x0D;
inline constexpr uint32_t kShift = 0x10;
inline constexpr uint32_t kControl = 0x11;
inline constexpr uint32_t kMenu = 0x12;  // Alt
inline constexpr uint32_t kPause = 0x13;
inline constexpr uint32_t kCapital = 0x14;
inline constexpr uint32_t kKana = 0x15;
inline constexpr uint32_t kKanji = 0x19;
inline constexpr uint32_t kEscape = 0x1B;
inline constexpr uint32_t kConvert = 0x1C;
inline constexpr uint32_t kNonConvert = 0x1D;
inline constexpr uint32_t kSpace = 0x20;
inline constexpr uint32_t kPrior = 0x21;  // Page Up
inline constexpr uint32_t kNext = 0x22;   // Page Down
inline constexpr uint32_t kEnd = 0x23;
inline constexpr uint32_t kHome = 0x24;
inline constexpr uint32_t kLeft = 0x25;
inline constexpr uint32_t kUp = 0x26;
inline constexpr uint32_t kRight = 0x27;
inline constexpr uint32_t kDown = 0x28;
inline constexpr uint32_t kInsert = 0x2D;
inline constexpr uint32_t kDelete = 0x2E;
inline constexpr uint32_t kLeftWindows = 0x5B;
inline constexpr uint32_t kRightWindows = 0x5C;
inline constexpr uint32_t kNumpad0 = 0x60;  // keypad digits are kNumpad0 + n
inline constexpr uint32_t kMultiply = 0x6A;
inline constexpr uint32_t kAdd = 0x6B;
inline constexpr uint32_t kSubtract = 0x6D;
inline constexpr uint32_t kDecimal = 0x6E;
inline constexpr uint32_t kDivide = 0x6F;
inline constexpr uint32_t kF1 = 0x70;  // F1 to F12 are kF1 + n
inline constexpr uint32_t kF4 = 0x73;
inline constexpr uint32_t kF10 = 0x79;
inline constexpr uint32_t kF11 = 0x7A;
inline constexpr uint32_t kF12 = 0x7B;
inline constexpr uint32_t kNumLock = 0x90;
inline constexpr uint32_t kScroll = 0x91;
inline constexpr uint32_t kLeftShift = 0xA0;
inline constexpr uint32_t kRightShift = 0xA1;
inline constexpr uint32_t kLeftControl = 0xA2;
inline constexpr uint32_t kRightControl = 0xA3;
inline constexpr uint32_t kLeftMenu = 0xA4;
inline constexpr uint32_t kRightMenu = 0xA5;
inline constexpr uint32_t kOem1 = 0xBA;       // ':' key
inline constexpr uint32_t kOemPlus = 0xBB;    // ';' key
inline constexpr uint32_t kOemComma = 0xBC;
inline constexpr uint32_t kOemMinus = 0xBD;
inline constexpr uint32_t kOemPeriod = 0xBE;
inline constexpr uint32_t kOem2 = 0xBF;       // '/' key
inline constexpr uint32_t kOem3 = 0xC0;       // '@' key
inline constexpr uint32_t kOem4 = 0xDB;       // '[' key
inline constexpr uint32_t kOem5 = 0xDC;       // yen key
inline constexpr uint32_t kOem6 = 0xDD;       // ']' key
inline constexpr uint32_t kOem7 = 0xDE;       // '^' key

}  // namespace platform::window::vk
