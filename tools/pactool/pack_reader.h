#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/memory/allocator.h"
#include "tools/pactool/byte_sink.h"

namespace pactool {

// The C heap behind the engine's allocator interface, for the engine code the tool runs.
class HeapAllocator final : public qel::fnd::IAllocator {
public:
    void* Alloc(uint64_t size, int32_t alignment) override;
    void Free(void* block) override { std::free(block); }
};

// A 64-byte aligned block, as the engine's loaders hand out.
class AlignedBuffer {
public:
    explicit AlignedBuffer(uint64_t size);
    ~AlignedBuffer() { std::free(data_); }
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    [[nodiscard]] uint8_t* Data() const { return data_; }
    [[nodiscard]] uint64_t Size() const { return size_; }

private:
    uint8_t* data_;
    uint64_t size_;
};

struct ReadEntry {
    std::string type;
    std::string name;
    std::string extension;
    uint8_t flags = 0;
    std::string split;  // the split pack that held the data, when it was one
    Bytes data;         // the stored bytes, as the file holds them
};

struct ReadPack {
    int version = 0;
    bool bigEndian = false;
    bool hasHead = false;
    uint8_t compression = 0;
    uint32_t storedSize = 0;
    uint32_t size = 0;
    std::vector<std::string> splitNames;
    std::vector<ReadEntry> entries;
};

// Reads a pack file through the engine's readers: the head, the (decompressed) body, the
// trees and entries, and, for a root with split packs, every split pack from `directory`.
// A split name that would leave the folder is refused.
bool ReadPackBytes(const Bytes& file, const std::string& directory, ReadPack* out, std::string* error);
bool ReadPackFile(const std::string& path, ReadPack* out, std::string* error);

struct ReadBinaBlock {
    int32_t index = 0;
    Bytes data;  // the block's data as the file holds it (offsets unresolved)
};

struct ReadBina {
    int version = 0;
    bool bigEndian = false;
    std::vector<ReadBinaBlock> blocks;
};

bool ReadBinaBytes(const Bytes& file, ReadBina* out, std::string* error);

// Reads a regular file of at most 4 GiB; a folder, device or pipe is refused by its kind.
bool ReadWholeFile(const std::string& path, Bytes* out, std::string* error);
// Replaces the file as a whole: the bytes are written beside it and renamed over it once
// every write and the close have succeeded; on a failure the old file is left as it was.
bool WriteWholeFile(const std::string& path, const Bytes& bytes, std::string* error);

// Whether a split-pack name may be joined to its pack's folder: no "..", no absolute path,
// no scheme, no '%'.
[[nodiscard]] bool IsSafeSplitName(const std::string& name);

}  // namespace pactool
