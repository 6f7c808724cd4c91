#pragma once
#include <cstdint>

#include "engine/core/config/config_read_stream.h"

namespace rk::fnd {

// A read-only stream over bytes that someone else keeps alive (a configuration file built
// into the program).
class MemoryReadStream final : public ConfigReadStream {
public:
    MemoryReadStream(const void* data, uint64_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

    using ConfigReadStream::Read;
    uint64_t Read(void* buffer, int64_t offset, uint64_t size) override;
    [[nodiscard]] bool IsOpen() const override { return data_ != nullptr; }
    void Close() override { data_ = nullptr; }
    [[nodiscard]] uint64_t GetSize() const override { return data_ != nullptr ? size_ : 0; }
    [[nodiscard]] uint64_t GetPosition() const override { return position_; }

private:
    const uint8_t* data_;
    uint64_t size_;
    uint64_t position_ = 0;
};

}  // namespace rk::fnd
