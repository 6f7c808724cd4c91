#include "engine/core/string/shift_jis_table.h"

#include <algorithm>
#include <array>

namespace qel::ut {
namespace {

using Table = std::array<CodePair, kShiftJisTableSize>;

Table MakeTableByShiftJis() {
    Table table;
    std::copy(std::begin(kShiftJisTableByUtf16), std::end(kShiftJisTableByUtf16), table.begin());
    // 0xA5 has two entries: in Shift_JIS text it is the half-width middle dot (U+FF65); the
    // yen-sign pair exists only so that U+00A5 can be encoded. Put the middle dot first so
    // that decoding finds it.
    std::sort(table.begin(), table.end(), [](const CodePair& a, const CodePair& b) {
        return a.shiftJis != b.shiftJis ? a.shiftJis < b.shiftJis : a.utf16 > b.utf16;
    });
    return table;
}

const Table& TableByShiftJis() {
    static const Table table = MakeTableByShiftJis();
    return table;
}

// Builds the decoding table before main so that the first conversion costs no sort.
[[maybe_unused]] const CodePair* const kWarmUp = TableByShiftJis().data();

}  // namespace

const CodePair* GetShiftJisTableByShiftJis() { return TableByShiftJis().data(); }

uint32_t GetCodeConversionTableSize() { return kShiftJisTableSize; }

bool FindUtf16ForShiftJis(uint16_t shiftJis, uint16_t* utf16) {
    const Table& table = TableByShiftJis();
    const auto found = std::lower_bound(
        table.begin(), table.end(), shiftJis,
        [](const CodePair& pair, uint16_t code) { return pair.shiftJis < code; });
    if (found == table.end() || found->shiftJis != shiftJis) {
        return false;
    }
    *utf16 = found->utf16;
    return true;
}

bool FindShiftJisForUtf16(uint16_t utf16, uint16_t* shiftJis) {
    const CodePair* begin = std::begin(kShiftJisTableByUtf16);
    const CodePair* end = std::end(kShiftJisTableByUtf16);
    const CodePair* found = std::lower_bound(
        begin, end, utf16, [](const CodePair& pair, uint16_t code) { return pair.utf16 < code; });
    if (found == end || found->utf16 != utf16) {
        return false;
    }
    *shiftJis = found->shiftJis;
    return true;
}

}  // namespace qel::ut
