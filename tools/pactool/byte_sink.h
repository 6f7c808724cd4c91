#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pactool {

using Bytes = std::vector<uint8_t>;

// A growing byte buffer that writes multi-byte fields in the byte order it was made for.
class ByteSink {
public:
    explicit ByteSink(bool bigEndian) : bigEndian_(bigEndian) {}

    [[nodiscard]] uint64_t Size() const { return bytes_.size(); }
    [[nodiscard]] Bytes& Data() { return bytes_; }
    [[nodiscard]] bool IsBigEndian() const { return bigEndian_; }

    void Align(uint64_t alignment);
    void Reserve(uint64_t size) { if (bytes_.size() < size) bytes_.resize(size, 0); }
    uint64_t Append(const void* data, uint64_t size);
    uint64_t AppendText(const std::string& text);  // with its terminator

    void Put8(uint64_t at, uint8_t value);
    void Put16(uint64_t at, uint16_t value);
    void Put32(uint64_t at, uint32_t value);
    void Put64(uint64_t at, uint64_t value);

private:
    bool bigEndian_;
    Bytes bytes_;
};

}  // namespace pactool
