#pragma once
#include <string>

// Texts for the platform are UTF-8; the game's names are UTF-16. Only characters of the basic
// plane (one- to three-byte sequences) are carried; anything else becomes '?'.
namespace Platform {

[[nodiscard]] std::u16string Utf8StringToWide(const std::string& text);
[[nodiscard]] std::string WideStringToUtf8(const std::u16string& text);

}  // namespace Platform
