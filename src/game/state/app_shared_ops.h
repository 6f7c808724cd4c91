#pragma once
#include <cstddef>
#include <cstdint>

namespace rk::fnd {
class RflTypeRecord;
}

// Small operations the whole application uses.

// Formats into `buffer`, never writing beyond `size` bytes (terminator included; a longer
// output is cut). Without a buffer or with size 0 answers the length the output would have.
// -1 on a format error or when the output was cut.
int32_t SafeFormat(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The character at position n, or the terminating zero when the text is shorter.
[[nodiscard]] char StrNLenChar(const char* text, size_t n);

// The record of the loaded parameter file of that name, or null: null for a null type, a
// file that is not loaded, or one whose bytes cannot hold a record of the type.
[[nodiscard]] const void* LoadParameterFile(const rk::fnd::RflTypeRecord* type, const void* unused,
                                            const char* name, uint32_t unusedFlag);
