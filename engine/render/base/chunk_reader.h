#pragma once
#include <cstdint>

namespace rk::vadrel {

// A cursor over one memory block of the renderer's chunked container format. A chunk is
// an 8-character tag, a big-endian size counted from the size field, a NUL-terminated name
// padded to a multiple of 4 bytes, and a payload of data or further chunks. The reader
// never allocates or copies: names, strings and blobs point into the block. Every read
// checks that it stays inside the block and leaves the position alone when it fails.
class ChunkReader {
public:
    void Init(const void* data, uint64_t size) {
        data_ = static_cast<const uint8_t*>(data);
        size_ = size;
        position_ = 0;
    }

    [[nodiscard]] bool IsBefore(uint64_t end) const { return position_ < end; }
    [[nodiscard]] const uint8_t* GetCurrent() const { return data_ + position_; }
    [[nodiscard]] uint64_t GetPosition() const { return position_; }
    [[nodiscard]] uint64_t GetSize() const { return size_; }
    // Callers may move forward themselves, for example past a blob whose size they read.
    void SetPosition(uint64_t position) { position_ = position; }

    // Enters a chunk with this tag at the position: the position moves to its payload.
    [[nodiscard]] bool EnterChunk(const char (&tag)[9], uint64_t* chunkEnd, const char** name);
    [[nodiscard]] bool ReadU32(uint32_t* value);
    [[nodiscard]] bool ReadFloat(float* value);
    [[nodiscard]] bool ReadU64(uint64_t* value);
    [[nodiscard]] bool ReadTag(char (&tag)[9]);
    [[nodiscard]] bool ReadString(const char** text);
    [[nodiscard]] bool ReadBlob(uint32_t* length, const uint8_t** bytes);
    // A u32 that counts itself: the block ends at the field's position plus the value.
    [[nodiscard]] bool ReadBlockEnd(uint64_t* end);
    // A u32 that counts itself: the number of bytes that follow it.
    [[nodiscard]] bool ReadInnerSize(uint32_t* size);

private:
    [[nodiscard]] bool Remains(uint64_t bytes) const { return position_ <= size_ && size_ - position_ >= bytes; }
    [[nodiscard]] uint32_t PeekU32() const;
    // The padded string at the position; false when no NUL lies inside the block.
    [[nodiscard]] bool ReadPaddedString(const char** text);

    const uint8_t* data_ = nullptr;
    uint64_t position_ = 0;
    uint64_t size_ = 0;
};

}  // namespace rk::vadrel
