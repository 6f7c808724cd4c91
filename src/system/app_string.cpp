#include "src/system/app_string.h"

#include <cstdio>
#include <cstring>

#include "engine/core/string/text_conversion.h"

namespace {

template <class Char>
uint64_t Length(const Char* text) {
    uint64_t n = 0;
    if (text != nullptr) {
        while (text[n] != 0) ++n;
    }
    return n;
}

template <class Char>
void CopyN(Char* dest, uint64_t destSize, const Char* src, uint64_t n) {
    if (dest == nullptr || destSize == 0) return;
    uint64_t count = 0;
    if (src != nullptr) {
        while (count < n && count + 1 < destSize && src[count] != 0) {
            dest[count] = src[count];
            ++count;
        }
    }
    dest[count] = 0;
}

template <class Char>
bool Append(Char* dest, uint64_t destSize, const Char* src) {
    if (dest == nullptr || destSize == 0) return false;
    const uint64_t have = Length(dest);
    const uint64_t add = Length(src);
    if (have >= destSize || add >= destSize - have) {
        dest[0] = 0;
        return false;
    }
    for (uint64_t i = 0; i < add; ++i) dest[have + i] = src[i];
    dest[have + add] = 0;
    return true;
}

}  // namespace

void CopyString(char* dest, uint64_t destSize, const char* src) {
    CopyN(dest, destSize, src, UINT64_MAX);
}
void StrCopyN(char* dest, uint64_t destSize, const char* src, uint64_t n) { CopyN(dest, destSize, src, n); }
void WStrCopy(char16_t* dest, uint64_t destSize, const char16_t* src) {
    CopyN(dest, destSize, src, UINT64_MAX);
}
void WStrCopyN(char16_t* dest, uint64_t destSize, const char16_t* src, uint64_t n) {
    CopyN(dest, destSize, src, n);
}

bool AppendString(char* dest, uint64_t destSize, const char* src) { return Append(dest, destSize, src); }
bool WStrAppend(char16_t* dest, uint64_t destSize, const char16_t* src) {
    return Append(dest, destSize, src);
}

bool WideToMultiByteN(char* dest, uint64_t destSize, const char16_t* src, uint64_t n) {
    if (dest == nullptr || destSize == 0) return false;
    uint64_t out = 0;
    auto put = [&](uint32_t byte) {
        if (out + 1 >= destSize) return false;
        dest[out++] = static_cast<char>(byte);
        return true;
    };
    for (uint64_t i = 0; src != nullptr && i < n && src[i] != 0; ++i) {
        uint32_t c = src[i];
        if (c >= 0xD800 && c < 0xDC00) {
            // A pair cut by the count, or a lone high half, ends the text.
            if (i + 1 >= n || src[i + 1] < 0xDC00 || src[i + 1] >= 0xE000) break;
            c = 0x10000u + ((c - 0xD800u) << 10) + (src[++i] - 0xDC00u);
        }
        bool ok = true;
        if (c < 0x80) {
            ok = put(c);
        } else if (c < 0x800) {
            ok = out + 2 < destSize && put(0xC0 | c >> 6) && put(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            ok = out + 3 < destSize && put(0xE0 | c >> 12) && put(0x80 | ((c >> 6) & 0x3F)) &&
                 put(0x80 | (c & 0x3F));
        } else {
            ok = out + 4 < destSize && put(0xF0 | c >> 18) && put(0x80 | ((c >> 12) & 0x3F)) &&
                 put(0x80 | ((c >> 6) & 0x3F)) && put(0x80 | (c & 0x3F));
        }
        if (!ok) {
            dest[0] = '\0';
            return false;
        }
    }
    dest[out] = '\0';
    return true;
}

bool WideToMultiByte(char* dest, uint64_t destSize, const char16_t* src) {
    return WideToMultiByteN(dest, destSize, src, UINT64_MAX);
}

bool NarrowToWide(char16_t* dest, uint64_t destSize, const char* src) {
    if (dest == nullptr || destSize == 0) return false;
    if (src == nullptr) {
        dest[0] = 0;
        return true;
    }
    const uint64_t neededBytes = qel::ut::ConvertUtf8ToUtf16(nullptr, src, 0);
    if (neededBytes > destSize * sizeof(char16_t)) {
        dest[0] = 0;
        return false;
    }
    qel::ut::ConvertUtf8ToUtf16(dest, src, destSize * sizeof(char16_t));
    return true;
}

int32_t FormatStringV(char* buffer, uint64_t size, const char* format, va_list args) {
    if (buffer == nullptr || size == 0 || format == nullptr) return -1;
    const int written = std::vsnprintf(buffer, size, format, args);
    if (written < 0) {
        buffer[0] = '\0';
        return -1;
    }
    return static_cast<uint64_t>(written) >= size ? -1 : written;
}

int32_t FormatString(char* buffer, uint64_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t result = FormatStringV(buffer, size, format, args);
    va_end(args);
    return result;
}

int32_t FormatStringW(char16_t* buffer, uint64_t size, const char16_t* format, ...) {
    if (buffer == nullptr || size == 0 || format == nullptr) return -1;
    char narrowFormat[1024];
    char narrow[2048];
    if (!WideToMultiByte(narrowFormat, sizeof(narrowFormat), format)) {
        buffer[0] = 0;
        return -1;
    }
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(narrow, sizeof(narrow), narrowFormat, args);
    va_end(args);
    if (written < 0 || static_cast<uint64_t>(written) >= sizeof(narrow)) {
        buffer[0] = 0;
        return -1;
    }
    const uint64_t bytes = qel::ut::ConvertUtf8ToUtf16(buffer, narrow, size * sizeof(char16_t));
    const uint64_t needed = qel::ut::ConvertUtf8ToUtf16(nullptr, narrow, 0);
    buffer[size - 1] = 0;
    if (bytes < needed) return -1;
    return static_cast<int32_t>(WStrLen(buffer));
}

int32_t FormatUnsigned(char* buffer, uint64_t size, uint32_t value) {
    return FormatString(buffer, size, "%u", value);
}

uint64_t WStrLen(const char16_t* text) { return Length(text); }

bool WStrCopyEllipsis(const char16_t* src, uint64_t size, char16_t* dest) {
    if (dest == nullptr || size == 0) return false;
    dest[0] = 0;
    if (src == nullptr || src[0] == 0) return false;
    if (size < 2) return true;  // no room even for the ellipsis
    const uint64_t room = size - 2;
    const uint64_t length = Length(src);
    const uint64_t kept = length < room ? length : room;
    for (uint64_t i = 0; i < kept; ++i) dest[i] = src[i];
    if (length > room) {
        dest[kept] = u'\u2026';
        dest[kept + 1] = 0;
        return true;
    }
    dest[kept] = 0;
    return false;
}
