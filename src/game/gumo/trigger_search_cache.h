#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Gumo::ChainSimulate {

// The best triggers of the boards a player's trigger searches saw lately. A computer player
// searches the fields its placements leave, and different placements often leave the same
// field (a pair of one colour turned over, two pieces dropped in either order). A board's
// best trigger, its chain and what it clears depend on the cells alone; its attack depends
// on the score's state as well, so an answer keeps the groups the trigger's chain erased,
// step by step, for the score to count again.
//
// A fixed table, direct-mapped by a hash of the cells, each entry holding a full copy of its
// cells (as the simulator's bytes): sized once with the field, it allocates nothing while
// searching.
class TriggerSearchCache {
public:
    static constexpr uint32_t kEntries = 256;
    static constexpr size_t kMaxBytes = 2048;
    static constexpr uint32_t kErases = 32;

    // A group the trigger's chain erased after the trigger's own; the last of a step ends it.
    struct Erase {
        uint8_t kind;
        uint8_t endsStep;
        uint16_t size;
    };

    struct Answer {
        uint16_t groupSize = 0;
        uint16_t startIndex = 0;
        uint8_t chain = 0;  // 0: no trigger at all
        uint8_t empty = 0;
        uint8_t endsWithReset = 0;  // the chain ended on a step that erased nothing
        uint8_t eraseCount = 0;
        Erase erases[kErases]{};
    };
    // Copies an answer (`from` and `to` an answer or its bytes) as far as it is read: its fields
    // and the erases its count names, in blocks of a fixed size, so that no copy of a length
    // known only here is made. What lies past the count in `to` stays as it was.
    static void CopyCounted(const void* from, void* to) {
        constexpr size_t kHead = offsetof(Answer, erases);
        constexpr uint32_t kBlockErases = 8;
        constexpr size_t kBlock = kBlockErases * sizeof(Erase);
        static_assert(kErases % kBlockErases == 0 && kHead + kErases * sizeof(Erase) == sizeof(Answer));
        const auto* source = static_cast<const unsigned char*>(from);
        auto* target = static_cast<unsigned char*>(to);
        uint8_t count = 0;
        std::memcpy(&count, source + offsetof(Answer, eraseCount), sizeof count);
        std::memcpy(target, source, kHead + kBlock);
        for (uint32_t done = kBlockErases; done < count && done < kErases; done += kBlockErases) {
            const size_t at = kHead + done * sizeof(Erase);
            std::memcpy(target + at, source + at, kBlock);
        }
    }

    // Sizes the table for fields whose cells take `byteCount` bytes and forgets every answer;
    // fields of more than kMaxBytes are never kept.
    void Resize(size_t byteCount);
    [[nodiscard]] bool IsReady() const { return byteCount_ != 0; }
    [[nodiscard]] size_t ByteCount() const { return byteCount_; }
    // The entry the cells map to.
    [[nodiscard]] uint32_t Slot(const void* cells, int32_t depth, int32_t minGroup) const;
    // The entry of cells a caller has already summed up in a fingerprint of its own, equal for
    // equal cells (it need not differ for different ones: Find compares the cells).
    [[nodiscard]] static uint32_t SlotOf(uint64_t fingerprint, int32_t depth, int32_t minGroup);
    [[nodiscard]] const Answer* Find(uint32_t slot, const void* cells, int32_t depth, int32_t minGroup) const;
    void Keep(uint32_t slot, const void* cells, int32_t depth, int32_t minGroup, const Answer& answer);

private:
    struct Entry {
        uint8_t used = 0;
        int32_t depth = 0;
        int32_t minGroup = 0;
        Answer answer;
    };

    std::vector<Entry> entries_;
    // kEntries copies of a field's cells. Only a used entry's cells are read, and Keep writes
    // them first, so sizing the table leaves them uncleared.
    std::unique_ptr<unsigned char[]> cells_;
    size_t byteCount_ = 0;
};

}  // namespace Gumo::ChainSimulate
