#include "engine/render/vadrel/frame/render_state_key_merge.h"

namespace rk::vadrel {
namespace {

// Marker bits of every field, and the masks that stop a marker spreading past its field.
constexpr uint64_t kMarkers0 = 0xaaaaa94421210900ull;
constexpr uint64_t kSpread0 = 0x555556bbdedef6ffull;
constexpr uint64_t kMarkers1 = 0x8888888880402000ull;
constexpr uint64_t kSpread1 = 0x777777777fbfdfffull;
constexpr uint64_t kStencilGate = uint64_t{1} << 8;

}  // namespace

uint64_t SpreadFieldMarkers0(uint64_t word) {
    uint64_t m = word & kMarkers0;
    m |= m >> 1;
    for (int i = 0; i < 3; ++i) m |= (m >> 1) & kSpread0;
    return m;
}

uint64_t SpreadFieldMarkers1(uint64_t word) {
    uint64_t m = word & kMarkers1;
    for (int i = 0; i < 3; ++i) m |= m >> 1;
    for (int i = 0; i < 5; ++i) m |= (m >> 1) & kSpread1;
    return m;
}

void MergeRenderStateKeys(RenderStateKey& out, const RenderStateKey& base, const RenderStateKey& override) {
    const uint64_t base0 = SpreadFieldMarkers0(base.word[0]) & base.word[0];
    const uint64_t over0 = SpreadFieldMarkers0(override.word[0]);
    uint64_t word1 = override.word[1];
    if ((base0 & kStencilGate) != 0) {
        const uint64_t base1 = SpreadFieldMarkers1(base.word[1]) & base.word[1];
        const uint64_t over1 = SpreadFieldMarkers1(override.word[1]);
        word1 = (base1 & ~over1) | (override.word[1] & over1);
    }
    out.word[0] = (base0 & ~over0) | (override.word[0] & over0);
    out.word[1] = word1;
}

}  // namespace rk::vadrel
