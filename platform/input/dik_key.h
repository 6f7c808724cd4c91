#pragma once
#include <cstdint>

// Key numbers of the keyboard state: the scan code of the key, plus 0x80 for keys sent
// with the extended prefix. Saved key settings store these numbers.
namespace platform::input::dik {

inline constexpr uint8_t kEscape = 1;
inline constexpr uint8_t k1 = 2;
inline constexpr uint8_t k0 = 11;
inline constexpr uint8_t kMinus = 12;
inline constexpr uint8_t kEquals = 13;
inline constexpr uint8_t kBack = 14;
inline constexpr uint8_t kTab = 15;
inline constexpr uint8_t kQ = 16;
inline constexpr uint8_t kW = 17;
inline constexpr uint8_t kE = 18;
inline constexpr uint8_t kR = 19;
inline constexpr uint8_t kP = 25;
inline constexpr uint8_t kLeftBracket = 26;
inline constexpr uint8_t kRightBracket = 27;
inline constexpr uint8_t kReturn = 28;
inline constexpr uint8_t kLeftControl = 29;
inline constexpr uint8_t kA = 30;
inline constexpr uint8_t kS = 31;
inline constexpr uint8_t kD = 32;
inline constexpr uint8_t kF = 33;
inline constexpr uint8_t kG = 34;
inline constexpr uint8_t kH = 35;
inline constexpr uint8_t kK = 37;
inline constexpr uint8_t kL = 38;
inline constexpr uint8_t kApostrophe = 40;
inline constexpr uint8_t kGrave = 41;
inline constexpr uint8_t kLeftShift = 42;
inline constexpr uint8_t kBackslash = 43;
inline constexpr uint8_t kZ = 44;
inline constexpr uint8_t kX = 45;
inline constexpr uint8_t kC = 46;
inline constexpr uint8_t kV = 47;
inline constexpr uint8_t kN = 49;
inline constexpr uint8_t kRightShift = 54;
inline constexpr uint8_t kNumpadMultiply = 55;
inline constexpr uint8_t kLeftAlt = 56;
inline constexpr uint8_t kSpace = 57;
inline constexpr uint8_t kF1 = 59;
inline constexpr uint8_t kF2 = 60;
inline constexpr uint8_t kF3 = 61;
inline constexpr uint8_t kF4 = 62;
inline constexpr uint8_t kF6 = 64;
inline constexpr uint8_t kF8 = 66;
inline constexpr uint8_t kF9 = 67;
inline constexpr uint8_t kF10 = 68;
inline constexpr uint8_t kNumpad7 = 71;
inline constexpr uint8_t kNumpad8 = 72;
inline constexpr uint8_t kNumpad9 = 73;
inline constexpr uint8_t kNumpadMinus = 74;
inline constexpr uint8_t kNumpad4 = 75;
inline constexpr uint8_t kNumpad5 = 76;
inline constexpr uint8_t kNumpad6 = 77;
inline constexpr uint8_t kNumpadPlus = 78;
inline constexpr uint8_t kNumpad1 = 79;
inline constexpr uint8_t kNumpad2 = 80;
inline constexpr uint8_t kNumpad3 = 81;
inline constexpr uint8_t kNumpad0 = 82;
inline constexpr uint8_t kNumpadDecimal = 83;
inline constexpr uint8_t kF11 = 87;
inline constexpr uint8_t kYen = 125;
inline constexpr uint8_t kNumpadEnter = 156;
inline constexpr uint8_t kRightControl = 157;
inline constexpr uint8_t kNumpadDivide = 181;
inline constexpr uint8_t kRightAlt = 184;
inline constexpr uint8_t kUp = 200;
inline constexpr uint8_t kLeft = 203;
inline constexpr uint8_t kRight = 205;
inline constexpr uint8_t kDown = 208;

}  // namespace platform::input::dik
