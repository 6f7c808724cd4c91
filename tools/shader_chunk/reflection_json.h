#pragma once
#include <string>

#include "tools/shader_chunk/chunk_writer.h"

namespace tools::chunk {

// Turns the compiler's JSON reflection of one stage into reflection entries. GL binding
// points are moved back to registers by the stage's shifts (constant buffers by
// `bufferShift`, textures and samplers by `unitShift`). False with a message for text that
// is not the expected JSON.
[[nodiscard]] bool ReadReflectionJson(const std::string& text, uint32_t bufferShift, uint32_t unitShift,
                                      ShaderReflection* out, std::string* error);

}  // namespace tools::chunk
