#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rk::fnd {

// A received message read front to back. Messages come from another process: every read
// checks what is left and fails, reading nothing, instead of running past the end.
class ByteStream {
public:
    ByteStream() = default;
    explicit ByteStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    void Assign(std::vector<uint8_t> bytes) {
        bytes_ = std::move(bytes);
        position_ = 0;
    }
    // Four bytes, most significant first.
    bool ReadU32(uint32_t* value);
    bool ReadF32(float* value);
    // A NUL-terminated text; fails when the terminator is missing.
    bool ReadCString(std::string* text);
    [[nodiscard]] uint64_t GetRemaining() const { return bytes_.size() - position_; }

    void WriteU32(uint32_t value);
    void WriteF32(float value);
    void WriteCString(const std::string& text);
    [[nodiscard]] const std::vector<uint8_t>& GetBytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    uint64_t position_ = 0;
};

}  // namespace rk::fnd
