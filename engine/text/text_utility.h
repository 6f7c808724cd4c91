#pragma once
#include <cstdint>
#include <vector>

namespace rk::font {

// A decoded text: UTF-16 code units ending with a 0 unit, which the count includes.
using Utf16Text = std::vector<char16_t>;

inline constexpr uint32_t kEncodingUtf8 = 1;
inline constexpr uint32_t kEncodingShiftJis = 2;

// Detects UTF-8 (plain ASCII included) or Shift_JIS and decodes with DecodeTextAs.
bool DecodeText(const char* bytes, Utf16Text* out);
// Decodes as the given kind; any other kind, or a conversion that yields nothing, fails.
bool DecodeTextAs(const char* bytes, uint32_t encoding, Utf16Text* out);
// The text with its terminator; a null text gives the terminator alone.
void CopyUtf16ToArray(const char16_t* text, Utf16Text* out);

// Word characters stick together: a line never breaks between two of them.
[[nodiscard]] bool IsWordCharacter(char16_t c);
[[nodiscard]] bool IsSpace(char16_t c);
// Characters a line must not begin with (closing marks, small kana) or end with (opening marks).
[[nodiscard]] bool IsNoLineStart(char16_t c);
[[nodiscard]] bool IsNoLineEnd(char16_t c);

// The position at which the next line starts when the line must break at or before index i
// of a text of `length` units; false when no position honours the rules (the caller then
// breaks between characters).
bool FindLineBreak(const char16_t* text, int32_t length, int32_t index, int32_t* position);

// The same over consecutive runs: (run, offset) in, the run and offset of the break out.
// Null run texts count as empty.
bool FindLineBreakInRuns(const std::vector<const char16_t*>& runs, int32_t run, int32_t offset,
                         int32_t* outRun, int32_t* outOffset);

}  // namespace rk::font
