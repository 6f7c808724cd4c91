#pragma once
#include <cstdint>

namespace qel::ut {

// One character of the Shift_JIS code table. One-byte codes are stored as their byte value,
// two-byte codes as lead byte * 256 + trail byte.
struct CodePair {
    uint16_t shiftJis;
    uint16_t utf16;
};
static_assert(sizeof(CodePair) == 4);

inline constexpr uint32_t kShiftJisTableSize = 7039;

// The table ordered by UTF-16 code (for encoding). Generated data, see tools/sjis_table.
extern const CodePair kShiftJisTableByUtf16[kShiftJisTableSize];

// The same table ordered by Shift_JIS code (for decoding). 0xA5 has two entries; the half-width
// middle dot comes first, so decoding finds it.
extern const CodePair kShiftJisTableByShiftJis[kShiftJisTableSize];

[[nodiscard]] const CodePair* GetShiftJisTableByShiftJis();

[[nodiscard]] uint32_t GetCodeConversionTableSize();

// Lookups by binary search; false when the code is not in the table.
[[nodiscard]] bool FindUtf16ForShiftJis(uint16_t shiftJis, uint16_t* utf16);
[[nodiscard]] bool FindShiftJisForUtf16(uint16_t utf16, uint16_t* shiftJis);

}  // namespace qel::ut
