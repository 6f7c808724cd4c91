#pragma once
#include <cstddef>
#include <cstdint>

namespace Gumo::Think {

// One stored placement of the blob brain's search: its scores, what its chain sends and
// where the piece goes.
struct ThinkCandidate {
    static constexpr int32_t kEmptyScore = -100000000;
    static constexpr uint8_t kValid = 0x01;
    static constexpr uint8_t kUrgent = 0x02;   // no waiting before the drop
    static constexpr uint8_t kAllClear = 0x04;

    int32_t shapeScore = kEmptyScore;
    uint32_t attack = 0;
    uint8_t flags = 0;      // bits 3..7: rotation code (rotation + 1)
    uint16_t cell = 0;      // field cell of the axis part's landing cell; 0 = empty record
    uint8_t chains = 0;
    uint8_t potential = 0;  // potential chain length after the placement
    uint8_t spare = 0;

    [[nodiscard]] bool IsValid() const { return (flags & kValid) != 0; }
    [[nodiscard]] bool IsEmpty() const { return cell == 0; }
    [[nodiscard]] uint32_t RotationCode() const { return flags >> 3; }
    void SetRotationCode(uint32_t code) { flags = static_cast<uint8_t>((flags & 0x07) | (code << 3)); }
    void Clear() { *this = ThinkCandidate{}; }
};
static_assert(sizeof(ThinkCandidate) == 16);
static_assert(offsetof(ThinkCandidate, flags) == 8);
static_assert(offsetof(ThinkCandidate, cell) == 10);
static_assert(offsetof(ThinkCandidate, chains) == 12);

}  // namespace Gumo::Think
