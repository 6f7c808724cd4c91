#pragma once
#include <cstdint>
#include <string>

// Binary records stored as lobby data travel as base64 text (standard alphabet, '=' fill).
namespace app::net {

[[nodiscard]] std::string EncodeBase64(const void* bytes, uint32_t size);
// Decodes text into exactly `size` bytes. False, with `out` untouched, when the text is not
// well-formed base64 or does not decode to exactly that many bytes.
[[nodiscard]] bool DecodeBase64Exact(const std::string& text, void* out, uint32_t size);

}  // namespace app::net
