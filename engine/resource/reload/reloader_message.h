#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rk::fnd {

// One message of the developer link's "Reloader" channel: a kind and values written and
// read in order (bool as one byte, u32 most significant byte first, text NUL-terminated).
// Messages come from another machine: every read checks what is left and fails instead of
// reading past the end.
class ReloaderMessage {
public:
    ReloaderMessage() = default;
    explicit ReloaderMessage(uint32_t kind) : kind_(kind) {}

    [[nodiscard]] uint32_t GetKind() const { return kind_; }
    [[nodiscard]] const std::vector<uint8_t>& GetBytes() const { return bytes_; }
    void SetBytes(std::vector<uint8_t> bytes) {
        bytes_ = std::move(bytes);
        position_ = 0;
    }

    void WriteBool(bool value) { bytes_.push_back(value ? 1 : 0); }
    void WriteU32(uint32_t value);
    void WriteText(const std::string& text);

    bool ReadBool(bool* value);
    bool ReadU32(uint32_t* value);
    // Fails on a text without its terminator.
    bool ReadText(std::string* text);
    [[nodiscard]] bool AtEnd() const { return position_ >= bytes_.size(); }
    [[nodiscard]] uint64_t GetRemaining() const { return bytes_.size() - position_; }

private:
    uint32_t kind_ = 0;
    std::vector<uint8_t> bytes_;
    uint64_t position_ = 0;
};

}  // namespace rk::fnd
