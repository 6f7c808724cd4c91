#include "engine/core/string/string_util.h"

#include <cstdio>
#include <cstring>

#include "engine/core/memory/allocator.h"

namespace qel::ut {
namespace {

char ToLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

uint64_t StrLCopy(char* destination, const char* source, uint64_t size) {
    source = source != nullptr ? source : "";
    const uint64_t sourceLength = std::strlen(source);
    if (size != 0) {
        const uint64_t copied = sourceLength < size - 1 ? sourceLength : size - 1;
        std::memcpy(destination, source, copied);
        destination[copied] = '\0';
    }
    return sourceLength;
}

uint64_t StrLCat(char* destination, const char* source, uint64_t size) {
    source = source != nullptr ? source : "";
    const uint64_t sourceLength = std::strlen(source);
    const void* end = std::memchr(destination, '\0', size);
    if (end == nullptr) {
        return size + sourceLength;
    }
    const uint64_t destinationLength = static_cast<const char*>(end) - destination;
    const uint64_t room = size - destinationLength - 1;
    const uint64_t copied = sourceLength < room ? sourceLength : room;
    std::memcpy(destination + destinationLength, source, copied);
    destination[destinationLength + copied] = '\0';
    return destinationLength + sourceLength;
}

char* StrNDup(const char* text, uint64_t n, fnd::IAllocator* allocator) {
    if (text == nullptr || allocator == nullptr) {
        return nullptr;
    }
    const uint64_t length = strnlen(text, n);
    auto* copy = static_cast<char*>(allocator->Alloc(length + 1, 1));
    if (copy == nullptr) {
        return nullptr;
    }
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

char* StrDup(const char* text, fnd::IAllocator* allocator) {
    return StrNDup(text, UINT64_MAX, allocator);
}

bool StartsWith(const char* text, const char* prefix) {
    if (prefix == nullptr || prefix[0] == '\0') {
        return true;
    }
    if (text == nullptr) {
        return false;
    }
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool EndsWith(const char* text, const char* suffix) {
    const uint64_t textLength = text != nullptr ? std::strlen(text) : 0;
    const uint64_t suffixLength = suffix != nullptr ? std::strlen(suffix) : 0;
    if (suffixLength > textLength) {
        return false;
    }
    return suffixLength == 0 ||
           std::memcmp(text + textLength - suffixLength, suffix, suffixLength) == 0;
}

const char* StrStrNoCase(const char* text, const char* pattern) {
    if (text == nullptr || pattern == nullptr) {
        return nullptr;
    }
    if (pattern[0] == '\0') {
        return text;
    }
    for (const char* start = text; *start != '\0'; ++start) {
        const char* t = start;
        const char* p = pattern;
        while (*t != '\0' && *p != '\0' && ToLowerAscii(*t) == ToLowerAscii(*p)) {
            ++t;
            ++p;
        }
        if (*p == '\0') {
            return start;
        }
        if (*t == '\0') {
            return nullptr;  // the rest of the text is shorter than the pattern
        }
    }
    return nullptr;
}

int32_t FormatGroupedNumberV(char* buffer, uint64_t size, const char* format,
                             va_list arguments) {
    const int n = std::vsnprintf(size != 0 ? buffer : nullptr, buffer != nullptr ? size : 0,
                                 format, arguments);
    if (n < 0) {
        return -1;
    }
    const int64_t grouped = n == 0 ? 0 : static_cast<int64_t>(n) + (n - 1) / 3;
    if (buffer == nullptr || size < static_cast<uint64_t>(grouped) + 1 || grouped > INT32_MAX) {
        return -1;
    }
    // Move right to left so that the text can be spread out in place.
    buffer[grouped] = '\0';
    int64_t from = n - 1;
    int64_t to = grouped - 1;
    int run = 0;
    while (from >= 0) {
        if (run == 3) {
            buffer[to--] = ',';
            run = 0;
        }
        buffer[to--] = buffer[from--];
        ++run;
    }
    return static_cast<int32_t>(grouped);
}

int32_t FormatGroupedNumber(char* buffer, uint64_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int32_t result = FormatGroupedNumberV(buffer, size, format, arguments);
    va_end(arguments);
    return result;
}

}  // namespace qel::ut
