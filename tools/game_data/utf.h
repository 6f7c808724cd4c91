#pragma once
#include <string>

namespace game_data {

// UTF-8 source text as code points and as UTF-16 units; bytes that are not UTF-8 become
// U+FFFD so that a bad byte shows up in the text instead of cutting it short.
[[nodiscard]] std::u32string DecodeUtf8(const std::string& text);
[[nodiscard]] std::u16string ToUtf16(const std::string& text);

}  // namespace game_data
