#include "engine/core/string/shift_jis_table.h"

#include <algorithm>
#include <iterator>

namespace qel::ut {

const CodePair* GetShiftJisTableByShiftJis() { return kShiftJisTableByShiftJis; }

uint32_t GetCodeConversionTableSize() { return kShiftJisTableSize; }

bool FindUtf16ForShiftJis(uint16_t shiftJis, uint16_t* utf16) {
    const CodePair* begin = std::begin(kShiftJisTableByShiftJis);
    const CodePair* end = std::end(kShiftJisTableByShiftJis);
    const CodePair* found = std::lower_bound(
        begin, end, shiftJis, [](const CodePair& pair, uint16_t code) { return pair.shiftJis < code; });
    if (found == end || found->shiftJis != shiftJis) {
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
