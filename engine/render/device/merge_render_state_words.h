#pragma once
#include <cstdint>

namespace rk::vadrel {

struct MergedStateWords {
    uint64_t word0;
    uint64_t word1;
};

// Merges a draw's render state words with a pass's. In word 0 every field the pass flags
// and the force mask selects takes the pass's value, except culling when the draw flags it
// with value 0; the draw's other flagged fields keep the draw's values. Word 1 (stencil) is
// merged the same way only when the draw's word 0 marks it present, else it is the pass's.
// Bits no field covers come out 0.
[[nodiscard]] MergedStateWords MergeRenderStateWords(uint64_t draw0, uint64_t draw1, uint64_t forceMask,
                                                     uint64_t pass0, uint64_t pass1);

}  // namespace rk::vadrel
