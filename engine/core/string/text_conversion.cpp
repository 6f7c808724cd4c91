#include "engine/core/string/text_conversion.h"

#include "engine/core/string/shift_jis_table.h"

namespace qel::ut {
namespace {

constexpr char16_t kFullwidthQuestionMark = 0xFF1F;

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsContinuation(uint8_t byte) { return byte >= 0x80 && byte <= 0xBF; }
bool IsShiftJisLead(uint8_t byte) {
    return (byte >= 0x80 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xEF);
}

// One character read from a UTF-16 text: its UTF-8 bytes, how many units it used.
struct Utf8Char {
    uint8_t bytes[4];
    uint32_t byteCount;  // 0: the text cannot go on (a high surrogate without its low half)
    uint32_t unitCount;
};

Utf8Char EncodeUtf8(const char16_t* source) {
    const uint32_t unit = source[0];
    if (unit < 0x80) {
        return {{static_cast<uint8_t>(unit)}, 1, 1};
    }
    if (unit < 0x800) {
        return {{static_cast<uint8_t>(0xC0 | (unit >> 6)), static_cast<uint8_t>(0x80 | (unit & 0x3F))},
                2, 1};
    }
    if (IsHighSurrogate(unit)) {
        const uint32_t low = source[1];
        if (!IsLowSurrogate(low)) {
            return {{}, 0, 0};
        }
        const uint32_t c = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        return {{static_cast<uint8_t>(0xF0 | (c >> 18)), static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F)),
                 static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)), static_cast<uint8_t>(0x80 | (c & 0x3F))},
                4, 2};
    }
    return {{static_cast<uint8_t>(0xE0 | (unit >> 12)), static_cast<uint8_t>(0x80 | ((unit >> 6) & 0x3F)),
             static_cast<uint8_t>(0x80 | (unit & 0x3F))},
            3, 1};
}

// One character read from a UTF-8 text: its UTF-16 units, how many bytes it used.
struct Utf16Char {
    char16_t units[2];
    uint32_t unitCount;  // 0: the text ends here (terminator, bad lead byte, cut sequence)
    uint32_t byteCount;
};

Utf16Char DecodeUtf8(const uint8_t* s) {
    const uint32_t b0 = s[0];
    uint32_t length;
    if (b0 == 0) {
        return {{}, 0, 0};
    } else if (b0 < 0x80) {
        return {{static_cast<char16_t>(b0)}, 1, 1};
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
    } else {
        return {{}, 0, 0};
    }
    // The continuation bytes are taken as they are, but never past the terminator.
    for (uint32_t i = 1; i < length; ++i) {
        if (s[i] == 0) {
            return {{}, 0, 0};
        }
    }
    if (length == 2) {
        return {{static_cast<char16_t>(((b0 & 0x1F) << 6) | (s[1] & 0x3F))}, 1, 2};
    }
    if (length == 3) {
        return {{static_cast<char16_t>(((b0 & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F))},
                1, 3};
    }
    const uint32_t c = ((b0 & 7) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
    return {{static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
             static_cast<char16_t>(0xDC00 + (c & 0x3FF))},
            2, 4};
}

// One character read from a Shift_JIS text: its code and how many bytes it used.
struct ShiftJisChar {
    uint16_t code;
    uint32_t byteCount;  // 0 at the terminator
};

ShiftJisChar ReadShiftJis(const uint8_t* s) {
    if (s[0] == 0) {
        return {0, 0};
    }
    if (!IsShiftJisLead(s[0])) {
        return {s[0], 1};
    }
    if (s[1] == 0) {
        // A lead byte cut short by the terminator: a character that is not in the table.
        return {0xFFFF, 1};
    }
    return {static_cast<uint16_t>(s[0] << 8 | s[1]), 2};
}

}  // namespace

uint64_t ConvertUtf16ToUtf8(char* destination, const char16_t* source, uint64_t destinationSize) {
    if (source == nullptr) {
        if (destination != nullptr && destinationSize != 0) {
            destination[0] = '\0';
        }
        return 0;
    }
    if (destination == nullptr) {
        uint64_t count = 0;
        for (uint64_t i = 0; source[i] != 0;) {
            const Utf8Char c = EncodeUtf8(source + i);
            if (c.byteCount == 0) {
                break;
            }
            count += c.byteCount;
            i += c.unitCount;
        }
        return count + 1;
    }
    if (destinationSize == 0) {
        return 0;
    }
    uint64_t written = 0;
    for (uint64_t i = 0; source[i] != 0;) {
        const Utf8Char c = EncodeUtf8(source + i);
        if (c.byteCount == 0 || c.byteCount > destinationSize - written) {
            if (written < destinationSize) {
                destination[written] = '\0';
            }
            return written;
        }
        for (uint32_t b = 0; b < c.byteCount; ++b) {
            destination[written++] = static_cast<char>(c.bytes[b]);
        }
        i += c.unitCount;
    }
    if (written < destinationSize) {
        destination[written++] = '\0';
    }
    return written;
}

uint64_t ConvertUtf8ToUtf16(char16_t* destination, const char* source, uint64_t destinationSize) {
    const auto* s = reinterpret_cast<const uint8_t*>(source != nullptr ? source : "");
    if (destination == nullptr) {
        uint64_t units = 0;
        for (uint64_t i = 0;;) {
            const Utf16Char c = DecodeUtf8(s + i);
            if (c.unitCount == 0) {
                break;
            }
            units += c.unitCount;
            i += c.byteCount;
        }
        return (units + 1) * 2;
    }
    if (destinationSize == 0) {
        return 0;
    }
    const uint64_t capacity = destinationSize / 2;  // whole units only
    uint64_t units = 0;
    for (uint64_t i = 0;;) {
        const Utf16Char c = DecodeUtf8(s + i);
        if (c.unitCount == 0) {
            break;
        }
        if (c.unitCount > capacity - units) {
            if (units < capacity) {
                destination[units] = 0;
            }
            return units * 2;
        }
        for (uint32_t u = 0; u < c.unitCount; ++u) {
            destination[units++] = c.units[u];
        }
        i += c.byteCount;
    }
    if (units < capacity) {
        destination[units++] = 0;
    }
    return units * 2;
}

uint64_t ConvertShiftJisToUtf16(char16_t* destination, const char* source) {
    const auto* s = reinterpret_cast<const uint8_t*>(source != nullptr ? source : "");
    uint64_t characters = 0;
    for (uint64_t i = 0;;) {
        const ShiftJisChar c = ReadShiftJis(s + i);
        if (c.byteCount == 0) {
            break;
        }
        if (destination != nullptr) {
            uint16_t unit;
            if (!FindUtf16ForShiftJis(c.code, &unit)) {
                unit = kFullwidthQuestionMark;
            }
            destination[characters] = unit;
        }
        ++characters;
        i += c.byteCount;
    }
    if (destination != nullptr) {
        destination[characters] = 0;
    }
    return (characters + 1) * 2;
}

uint64_t ConvertUtf16ToShiftJis(char* destination, const char16_t* source,
                                uint64_t destinationSize) {
    if (destination != nullptr && destinationSize == 0) {
        return 0;
    }
    if (source == nullptr) {
        source = u"";
    }
    uint64_t written = 0;
    for (uint64_t i = 0; source[i] != 0; ++i) {
        uint16_t code;
        if (!FindShiftJisForUtf16(source[i], &code)) {
            break;
        }
        const uint32_t byteCount = code > 0xFF ? 2 : 1;
        if (destination != nullptr) {
            if (byteCount + 1 > destinationSize - written) {
                destination[written] = '\0';
                return written + 1;
            }
            if (byteCount == 2) {
                destination[written++] = static_cast<char>(code >> 8);
            }
            destination[written++] = static_cast<char>(code & 0xFF);
        } else {
            written += byteCount;
        }
    }
    if (destination != nullptr && written < destinationSize) {
        destination[written] = '\0';
    }
    return written + 1;
}

int32_t DetectTextEncoding(const char* text) {
    if (text == nullptr) {
        return kTextEncodingUtf8;
    }
    // After a two-byte lead and its trail, the answer is the answer for the rest of the
    // text (the other reading, starting at the trail byte, always says Shift_JIS because a
    // trail byte cannot start a character). So the scan just goes on after the pair, in
    // constant stack space however long the text is.
    const auto* s = reinterpret_cast<const uint8_t*>(text);
    for (uint64_t i = 0;;) {
        const uint8_t b = s[i];
        if (b == 0) {
            return kTextEncodingUtf8;
        }
        if (b < 0x80 || b >= 0xFE) {
            i += 1;
        } else if (b >= 0xF0) {
            return kTextEncodingUtf8;
        } else if (b >= 0xE0) {
            if (!IsContinuation(s[i + 1]) || !IsContinuation(s[i + 2])) {
                return kTextEncodingShiftJis;
            }
            i += 3;
        } else if (b <= 0xC1) {
            return kTextEncodingShiftJis;
        } else {
            if (!IsContinuation(s[i + 1])) {
                return kTextEncodingShiftJis;
            }
            i += 2;
        }
    }
}

}  // namespace qel::ut
