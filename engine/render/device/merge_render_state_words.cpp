#include "engine/render/device/merge_render_state_words.h"

namespace rk::vadrel {
namespace {

constexpr uint64_t kFlags0 = 0xAAAAA94421210900ull;
constexpr uint64_t kValues0 = 0x555556BBDEDEF6FFull;
constexpr uint64_t kFlags1 = 0x8888888880402000ull;
constexpr uint64_t kCullFlag = 1ull << 43;
constexpr uint64_t kCullLowValueBit = 1ull << 41;
constexpr uint64_t kStencilWordsPresent = 1ull << 8;

// Extends each flag bit over up to `reach` bits below it, stopping at the next flag bit.
uint64_t Spread(uint64_t flags, uint64_t flagMask, int reach) {
    uint64_t current = flags & flagMask;
    uint64_t spread = current;
    for (int i = 0; i < reach; ++i) {
        current = (current >> 1) & ~flagMask;
        spread |= current;
    }
    return spread;
}

// The culling flag when the word flags culling with value 0: the add carries into the
// flag bit exactly when both value bits are clear.
uint64_t CullFlaggedZero(uint64_t word) { return ((~word & kValues0) + kCullLowValueBit) & word & kCullFlag; }

}  // namespace

MergedStateWords MergeRenderStateWords(uint64_t draw0, uint64_t draw1, uint64_t forceMask, uint64_t pass0,
                                       uint64_t pass1) {
    uint64_t taken = ((pass0 & kFlags0) & forceMask) | CullFlaggedZero(pass0);
    taken &= ~CullFlaggedZero(draw0);
    const uint64_t passFields = Spread(taken, kFlags0, 4);
    MergedStateWords merged;
    merged.word0 = (Spread(draw0, kFlags0, 4) & draw0 & ~passFields) | (passFields & pass0);
    if ((draw0 & kStencilWordsPresent) != 0) {
        const uint64_t passFields1 = Spread(pass1, kFlags1, 8);
        merged.word1 = (Spread(draw1, kFlags1, 8) & draw1 & ~passFields1) | (passFields1 & pass1);
    } else {
        merged.word1 = pass1;
    }
    return merged;
}

}  // namespace rk::vadrel
