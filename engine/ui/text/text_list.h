#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace rk::ui {

// A literal text as a text object shows it: one page of UTF-16, without a terminating zero.
[[nodiscard]] std::u16string MakeTextListUtf8(const char* text);
// `encoding` 2 reads Shift_JIS, anything else UTF-8.
[[nodiscard]] std::u16string MakeTextListEncoded(const char* text, int32_t encoding);
[[nodiscard]] std::u16string MakeTextListUtf16(const char16_t* text, size_t length);

}  // namespace rk::ui
