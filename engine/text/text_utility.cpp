#include "engine/text/text_utility.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/string/text_conversion.h"

namespace rk::font {
namespace {

constexpr std::array<char16_t, 5> kExtraWordCharacters = {0x2011, 0x2014, 0x2026, 0x201E, 0x20AC};

// The tables keep their repeated entries: lookups scan them whole.
constexpr std::array<char16_t, 87> kNoLineStart = {
    u'!', u'%', u')', u'/', u',', u'.', u':', u';', u'?', u']', u'}', 0xFFE0, u',', 0x00B0, u',',
    0x2019, 0x201D, 0x2030, 0x2032, 0x2033, 0x2103, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B,
    0x300D, 0x300F, 0x3011, 0x3015, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083,
    0x3085, 0x3087, 0x308E, 0x309B, 0x309C, 0x309D, 0x309E, 0x30A1, 0x30A3, 0x30A5, 0x30A7,
    0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FB, 0x30FC, 0x30FD,
    0x30FE, 0xFF01, 0xFF05, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D,
    0xFF61, 0xFF63, 0xFF64, 0xFF65, 0xFF67, 0xFF68, 0xFF69, 0xFF6A, 0xFF6B, 0xFF6C, 0xFF6D,
    0xFF6E, 0xFF6F, 0xFF70, 0xFF9E, 0xFF9F, 0xFFE0};

constexpr std::array<char16_t, 22> kNoLineEnd = {
    u'$', u'(', u'[', u'\\', u'{', 0x2018, 0x201C, 0x3008, 0x300A, 0x300C, 0x300E,
    0x3010, 0x3014, 0xFF04, 0xFF08, 0xFF3B, 0xFF5B, 0xFF62, 0xFFE1, 0xFFE5, 0x0027, 0x0022};

template <size_t N>
bool Contains(const std::array<char16_t, N>& table, char16_t c) {
    return std::find(table.begin(), table.end(), c) != table.end();
}

bool InRange(char16_t c, char16_t first, char16_t last) { return c >= first && c <= last; }

// Unit j of a text of n units; the terminator (and anything past it) reads as 0.
char16_t At(const char16_t* t, int32_t n, int32_t j) { return j < n ? t[j] : u'\0'; }

// The latest position at or before j0 where a line may start without breaking a rule.
bool KinsokuSearch(const char16_t* t, int32_t n, int32_t j0, int32_t* p);

bool KinsokuSearch(const char16_t* t, int32_t n, int32_t j0, int32_t* p) {
    if (j0 < 1) {
        return false;
    }
    int32_t candidate = -1;
    for (int32_t j = j0; j >= 1; --j) {
        if (IsSpace(At(t, n, j)) || IsNoLineStart(At(t, n, j)) || IsNoLineEnd(At(t, n, j - 1))) {
            continue;
        }
        candidate = j;
        break;
    }
    if (candidate < 0) {
        return false;
    }
    if (candidate != j0 && FindLineBreak(t, n, candidate, p)) {
        return true;
    }
    *p = candidate;
    return true;
}

}  // namespace

bool DecodeText(const char* bytes, Utf16Text* out) {
    return DecodeTextAs(bytes, static_cast<uint32_t>(qel::ut::DetectTextEncoding(bytes)), out);
}

bool DecodeTextAs(const char* bytes, uint32_t encoding, Utf16Text* out) {
    if (bytes == nullptr || out == nullptr) {
        return false;
    }
    uint64_t needed = 0;
    if (encoding == kEncodingUtf8) {
        needed = qel::ut::ConvertUtf8ToUtf16(nullptr, bytes, 0);
    } else if (encoding == kEncodingShiftJis) {
        needed = qel::ut::ConvertShiftJisToUtf16(nullptr, bytes);
    } else {
        return false;
    }
    const uint64_t units = needed / sizeof(char16_t);
    if (units < 1) {
        return false;
    }
    out->assign(units, u'\0');
    const uint64_t written = encoding == kEncodingUtf8
                                 ? qel::ut::ConvertUtf8ToUtf16(out->data(), bytes, units * sizeof(char16_t))
                                 : qel::ut::ConvertShiftJisToUtf16(out->data(), bytes);
    return written != 0;
}

void CopyUtf16ToArray(const char16_t* text, Utf16Text* out) {
    out->clear();
    if (text != nullptr) {
        for (const char16_t* c = text; *c != 0; ++c) {
            out->push_back(*c);
        }
    }
    out->push_back(u'\0');
}

bool IsSpace(char16_t c) { return c == 0x0020 || c == 0x3000; }

bool IsNoLineStart(char16_t c) { return Contains(kNoLineStart, c); }

bool IsNoLineEnd(char16_t c) { return Contains(kNoLineEnd, c); }

bool IsWordCharacter(char16_t c) {
    if (c == 0x0020 || c == 0x3000 || c == 0x002D) {
        return false;
    }
    if (InRange(c, 0x0021, 0x007E) || InRange(c, 0x00A0, 0x00FF)) {
        return true;
    }
    if (InRange(c, 0x3040, 0x309F) || InRange(c, 0x30A0, 0x30FF) || InRange(c, 0x4E00, 0x9FFF) ||
        InRange(c, 0x1100, 0x11FF) || InRange(c, 0xAC00, 0xD7A3)) {
        return false;
    }
    if (InRange(c, 0x0100, 0x024F) || InRange(c, 0x2C60, 0x2C7F) || InRange(c, 0xA720, 0xA7FF) ||
        InRange(c, 0xAB30, 0xAB6F) || InRange(c, 0x1E00, 0x1EFF) || InRange(c, 0x0400, 0x04FF) ||
        InRange(c, 0x2DE0, 0x2DFF) || InRange(c, 0xA640, 0xA69F) || InRange(c, 0x1C80, 0x1C8F)) {
        return true;
    }
    return Contains(kExtraWordCharacters, c);
}

bool FindLineBreak(const char16_t* t, int32_t n, int32_t i, int32_t* p) {
    if (t == nullptr || p == nullptr || i < 0 || i > n) {
        return false;
    }
    // Index n is the terminator: a break there ends the text.
    const char16_t c = At(t, n, i);
    if (IsWordCharacter(c)) {
        if (i < 1) {
            return false;
        }
        int32_t b = i - 1;
        while (b >= 0 && IsWordCharacter(t[b])) {
            --b;
        }
        if (b < 0) {
            return false;
        }
        const int32_t wordStart = b + 1;
        if (!KinsokuSearch(t, n, wordStart, p)) {
            *p = wordStart;
        }
        return true;
    }
    if (IsSpace(c)) {
        int32_t k = i;
        while (k < n && IsSpace(t[k])) {
            ++k;
        }
        if (k >= n) {
            *p = n;
            return true;
        }
        if (IsNoLineStart(t[k])) {
            if (i == 0 || !FindLineBreak(t, n, i - 1, p)) {
                *p = k;
            }
            return true;
        }
        *p = k;
        return true;
    }
    if (c == 0x002D && i > 0 && IsWordCharacter(t[i - 1])) {
        if (!FindLineBreak(t, n, i - 1, p)) {
            *p = i;
        }
        return true;
    }
    return KinsokuSearch(t, n, i, p);
}

bool FindLineBreakInRuns(const std::vector<const char16_t*>& runs, int32_t run, int32_t offset,
                         int32_t* outRun, int32_t* outOffset) {
    if (run < 0 || static_cast<size_t>(run) >= runs.size()) {
        return false;
    }
    std::u16string whole;
    std::vector<int32_t> starts;
    std::vector<int32_t> lengths;
    for (const char16_t* text : runs) {
        starts.push_back(static_cast<int32_t>(whole.size()));
        const std::u16string part = text != nullptr ? std::u16string(text) : std::u16string();
        lengths.push_back(static_cast<int32_t>(part.size()));
        whole += part;
    }
    const int32_t n = static_cast<int32_t>(whole.size()) + 1;  // the terminator counts
    int32_t p = 0;
    if (!FindLineBreak(whole.c_str(), n, starts[static_cast<size_t>(run)] + offset, &p)) {
        return false;
    }
    for (size_t r = 0; r < runs.size(); ++r) {
        if (p >= starts[r] && p < starts[r] + lengths[r]) {
            *outRun = static_cast<int32_t>(r);
            *outOffset = p - starts[r];
            return true;
        }
    }
    return false;
}

}  // namespace rk::font
