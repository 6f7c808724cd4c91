#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Gumo::GameMode {

// The host's rule settings as the online rule exchange carries them (22 bytes, little-endian).
// Each mode writes its own fields into `fields` at fixed places.
struct RuleExchangeRecord {
    static constexpr uint8_t kType = 17;

    uint8_t type;
    uint8_t sequence;
    uint8_t fields[20];

    // Bytes of the record by offset (2..21 are the mode's fields); out-of-range reads give 0
    // and writes are ignored.
    [[nodiscard]] uint8_t GetU8(size_t offset) const { return offset < sizeof(*this) ? Bytes()[offset] : 0; }
    [[nodiscard]] uint16_t GetU16(size_t offset) const {
        return offset + 1 < sizeof(*this) ? static_cast<uint16_t>(Bytes()[offset] | (Bytes()[offset + 1] << 8)) : 0;
    }
    void SetU8(size_t offset, uint8_t value) {
        if (offset < sizeof(*this)) MutableBytes()[offset] = value;
    }
    void SetU16(size_t offset, uint16_t value) {
        if (offset + 1 >= sizeof(*this)) return;
        MutableBytes()[offset] = static_cast<uint8_t>(value & 0xFF);
        MutableBytes()[offset + 1] = static_cast<uint8_t>(value >> 8);
    }

private:
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
    uint8_t* MutableBytes() { return reinterpret_cast<uint8_t*>(this); }
};
static_assert(sizeof(RuleExchangeRecord) == 22);
static_assert(offsetof(RuleExchangeRecord, fields) == 2);

}  // namespace Gumo::GameMode
