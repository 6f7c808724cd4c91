#pragma once
#include <cstdarg>
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}

namespace qel::ut {

// Bounded copy: copies at most size - 1 bytes and always terminates when size >= 1.
// Returns the length of source, so a result >= size means the copy was cut.
uint64_t StrLCopy(char* destination, const char* source, uint64_t size);

// Bounded append: returns the length the whole text would have. When destination holds no
// terminator within size nothing is written and size + length of source is returned.
uint64_t StrLCat(char* destination, const char* source, uint64_t size);

// Copies text into a block of length + 1 bytes from the allocator; null when that fails.
[[nodiscard]] char* StrDup(const char* text, fnd::IAllocator* allocator);
// The same for at most n bytes of text.
[[nodiscard]] char* StrNDup(const char* text, uint64_t n, fnd::IAllocator* allocator);

[[nodiscard]] bool StartsWith(const char* text, const char* prefix);
[[nodiscard]] bool EndsWith(const char* text, const char* suffix);

// First occurrence of pattern in text, comparing ASCII letters without case. Null when
// either is null or the pattern does not occur; text itself for an empty pattern.
[[nodiscard]] const char* StrStrNoCase(const char* text, const char* pattern);

// Formats like snprintf, then inserts ',' between every three characters counted from the
// right ("1234567" -> "1,234,567"). Meant for non-negative integers: it looks only at
// character positions. Returns the grouped length, or -1 when formatting fails or the
// grouped text and its terminator do not fit in size bytes.
int32_t FormatGroupedNumber(char* buffer, uint64_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int32_t FormatGroupedNumberV(char* buffer, uint64_t size, const char* format,
                             va_list arguments);

}  // namespace qel::ut
