#include "tools/shader_chunk/chunk_writer.h"

#include <cstring>

namespace tools::chunk {

void ChunkWriter::BeginChunk(const char (&tag)[9], const std::string& name) {
    bytes_.insert(bytes_.end(), tag, tag + 8);
    openSizes_.push_back(bytes_.size());
    WriteU32(0);
    WriteString(name);
}

void ChunkWriter::EndChunk() {
    const size_t at = openSizes_.back();
    openSizes_.pop_back();
    const auto size = static_cast<uint32_t>(bytes_.size() - at);
    bytes_[at] = static_cast<uint8_t>(size >> 24);
    bytes_[at + 1] = static_cast<uint8_t>(size >> 16);
    bytes_[at + 2] = static_cast<uint8_t>(size >> 8);
    bytes_[at + 3] = static_cast<uint8_t>(size);
}

void ChunkWriter::BeginBlock() {
    openBlocks_.push_back(bytes_.size());
    WriteU32(0);
}

void ChunkWriter::EndBlock() {
    const size_t at = openBlocks_.back();
    openBlocks_.pop_back();
    const auto end = static_cast<uint32_t>(bytes_.size() - at);
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(end >> (24 - 8 * i));
}

void ChunkWriter::WriteU32(uint32_t value) {
    const uint8_t big[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                            static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    bytes_.insert(bytes_.end(), big, big + 4);
}

void ChunkWriter::WriteString(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    // The NUL and zeros up to a multiple of 4: (length + 4) rounded down.
    const size_t field = (text.size() + 4) & ~size_t{3};
    bytes_.insert(bytes_.end(), field - text.size(), 0);
}

void ChunkWriter::WriteInnerBlock(const void* bytes, uint32_t size) {
    WriteU32(size + 4);
    const auto* begin = static_cast<const uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), begin, begin + size);
}

static std::vector<uint8_t> WriteContainer(const std::string& name, const std::vector<ShaderFlag>& flags,
                                           const std::vector<uint32_t>* variants,
                                           const std::vector<std::string>& blocks,
                                           const std::vector<ShaderReflection>* reflections) {
    ChunkWriter writer;
    writer.BeginChunk("RKVADREL", name);
    if (variants != nullptr) {
        writer.BeginChunk("RVSHV002", "");
    } else {
        writer.BeginChunk("RVSHV001", "");
    }
    writer.WriteU32(static_cast<uint32_t>(flags.size()));
    for (const ShaderFlag& flag : flags) {
        writer.WriteU32(flag.onByDefault ? 1 : 0);
        writer.WriteString(flag.name);
    }
    if (variants != nullptr) {
        for (uint32_t entry : *variants) writer.WriteU32(entry);
        writer.WriteU32(static_cast<uint32_t>(blocks.size()));
    }
    for (const std::string& block : blocks) writer.WriteInnerBlock(block.data(), static_cast<uint32_t>(block.size()));
    if (reflections != nullptr) {
        for (const ShaderReflection& reflection : *reflections) {
            writer.WriteU32(static_cast<uint32_t>(reflection.size()));
            for (const ShaderReflectionEntry& entry : reflection) {
                writer.WriteU32(entry.group | (entry.kind << 8) | (entry.set << 16));
                writer.WriteU32(entry.reg);
                writer.WriteU32(entry.offset);
                writer.WriteU32(entry.size);
                writer.WriteString(entry.name);
            }
        }
    }
    writer.EndChunk();
    writer.EndChunk();
    return writer.Bytes();
}

std::vector<uint8_t> WriteShaderContainer(const std::string& name, const std::vector<ShaderFlag>& flags,
                                          const std::vector<std::string>& blocks,
                                          const std::vector<ShaderReflection>* reflections) {
    return WriteContainer(name, flags, nullptr, blocks, reflections);
}

std::vector<uint8_t> WriteShaderContainerWithTable(const std::string& name, const std::vector<ShaderFlag>& flags,
                                                   const std::vector<uint32_t>& variants,
                                                   const std::vector<std::string>& blocks,
                                                   const std::vector<ShaderReflection>* reflections) {
    return WriteContainer(name, flags, &variants, blocks, reflections);
}

}  // namespace tools::chunk
