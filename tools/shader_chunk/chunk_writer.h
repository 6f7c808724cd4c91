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

// A shader container ("RKVADREL" named `name` holding "RVSHV001") with one block per
// combination of flags, combination j using block j (bit k of j is flag k).
[[nodiscard]] std::vector<uint8_t> WriteShaderContainer(const std::string& name, const std::vector<ShaderFlag>& flags,
                                                        const std::vector<std::string>& blocks);
// The same with a table ("RVSHV002"): `variants[j]` is the block of combination j.
[[nodiscard]] std::vector<uint8_t> WriteShaderContainerWithTable(const std::string& name,
                                                                 const std::vector<ShaderFlag>& flags,
                                                                 const std::vector<uint32_t>& variants,
                                                                 const std::vector<std::string>& blocks);

}  // namespace tools::chunk
