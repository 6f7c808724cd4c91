#pragma once
#include <cstdint>

#include "engine/resource/file/file_reader.h"

namespace rk::fnd {

// A reader over bytes already in memory, which someone else keeps alive for the reader's
// lifetime. It is open while its position is before the end.
class MemoryFileReader final : public FileReader {
public:
    MemoryFileReader(const void* data, uint64_t size, qel::fnd::IAllocator* allocator = nullptr)
        : FileReader(allocator), data_(static_cast<const uint8_t*>(data)), size_(data != nullptr ? size : 0) {}

    using FileReader::Read;
    // A non-negative offset moves the position there first (at most to the end).
    uint64_t Read(void* buffer, int64_t offset, uint64_t size) override;
    [[nodiscard]] bool IsOpen() const override { return position_ < size_; }
    void Close() override {}
    [[nodiscard]] uint64_t GetSize() const override { return size_; }
    [[nodiscard]] uint64_t GetPosition() const override { return position_; }

private:
    const uint8_t* data_;
    uint64_t size_;
    uint64_t position_ = 0;
};

}  // namespace rk::fnd
