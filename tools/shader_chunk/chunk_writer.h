#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tools::chunk {

// Writes the renderer's chunked container: chunks of an 8-character tag, a big-endian
// size counted from the size field, a NUL-terminated name padded to 4 bytes, and a payload.
// Chunks nest: each Begin is closed by an End, which fills in the size.
class ChunkWriter {
public:
    void BeginChunk(const char (&tag)[9], const std::string& name);
    void EndChunk();
    void WriteU32(uint32_t value);
    void WriteString(const std::string& text);
    // A block whose first word gives its end, counted from that word; EndBlock fills it in.
    void BeginBlock();
    void EndBlock();
    // A block that counts its own 4-byte length, then the bytes, unpadded.
    void WriteInnerBlock(const void* bytes, uint32_t size);
    [[nodiscard]] const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    std::vector<size_t> openSizes_;
    std::vector<size_t> openBlocks_;
};

// One flag of a shader: its name and whether it is on by default.
struct ShaderFlag {
    std::string name;
    bool onByDefault = false;
};

// What one block of compiled code reads: a named texture, sampler, constant buffer or
// constant-buffer member with its register (and, for members, byte offset and size).
// Groups: 0 textures, 1 samplers, 2 constant buffers, 3 and 5 float members, 6 integer
// and boolean members, 7 further resources. `set` is the member's constant-buffer register,
// 0xFF for entries that are not members.
struct ShaderReflectionEntry {
    uint32_t group = 0;
    uint32_t kind = 0;
    uint32_t set = 0xFF;
    uint32_t reg = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
    std::string name;
};
using ShaderReflection = std::vector<ShaderReflectionEntry>;

// A shader container ("RKVADREL" named `name` holding "RVSHV001") with one block per
// combination of flags, combination j using block j (bit k of j is flag k).
[[nodiscard]] std::vector<uint8_t> WriteShaderContainer(const std::string& name, const std::vector<ShaderFlag>& flags,
                                                        const std::vector<std::string>& blocks,
                                                        const std::vector<ShaderReflection>* reflections = nullptr);
// The same with a table ("RVSHV002"): `variants[j]` is the block of combination j.
[[nodiscard]] std::vector<uint8_t> WriteShaderContainerWithTable(const std::string& name,
                                                                 const std::vector<ShaderFlag>& flags,
                                                                 const std::vector<uint32_t>& variants,
                                                                 const std::vector<std::string>& blocks,
                                                                 const std::vector<ShaderReflection>* reflections = nullptr);
// With reflections (one per block) the container ends its chunk with a reflection section:
// per block a u32 entry count, then per entry u32 (group | kind << 8 | set << 16), u32
// register, u32 offset, u32 size and the padded name.

}  // namespace tools::chunk
