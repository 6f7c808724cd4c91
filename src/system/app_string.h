#pragma once
#include <cstdarg>
#include <cstdint>

// Bounded C-string functions of the legacy layer. Sizes are in characters (UTF-16 units for
// the W forms) and include the terminator; every result is terminated when the size is at
// least 1. The multibyte encoding is UTF-8.

// Copies at most destSize - 1 characters (or n, whichever is smaller).
void CopyString(char* dest, uint64_t destSize, const char* src);
void StrCopyN(char* dest, uint64_t destSize, const char* src, uint64_t n);
void WStrCopy(char16_t* dest, uint64_t destSize, const char16_t* src);
void WStrCopyN(char16_t* dest, uint64_t destSize, const char16_t* src, uint64_t n);

// Appends when the joined text fits; otherwise the caller erred: dest becomes empty and the
// answer is false.
bool AppendString(char* dest, uint64_t destSize, const char* src);
bool WStrAppend(char16_t* dest, uint64_t destSize, const char16_t* src);

// UTF-16 to UTF-8 of at most n units (or the whole text) and UTF-8 to UTF-16. A result that
// does not fit leaves dest empty and answers false.
bool WideToMultiByteN(char* dest, uint64_t destSize, const char16_t* src, uint64_t n);
bool WideToMultiByte(char* dest, uint64_t destSize, const char16_t* src);
bool NarrowToWide(char16_t* dest, uint64_t destSize, const char* src);

// Formats with truncation; the length written, or -1 when the output did not fit or the
// format failed.
int32_t FormatString(char* buffer, uint64_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int32_t FormatStringV(char* buffer, uint64_t size, const char* format, va_list args);
// The UTF-16 form. The format is converted to UTF-8 and formatted as FormatString does, so
// "%s" arguments are UTF-8 texts.
int32_t FormatStringW(char16_t* buffer, uint64_t size, const char16_t* format, ...);
int32_t FormatUnsigned(char* buffer, uint64_t size, uint32_t value);

[[nodiscard]] uint64_t WStrLen(const char16_t* text);
// Copies at most size - 2 units; a longer text is cut there and followed by U+2026 (true).
// An empty or null text empties dest (false).
bool WStrCopyEllipsis(const char16_t* src, uint64_t size, char16_t* dest);
