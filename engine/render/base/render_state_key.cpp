#include "engine/render/base/render_state_key.h"

namespace rk::vadrel {
namespace {

// Bits that may take the bit above them when a marker is extended over its field.
constexpr uint64_t kExtend0 = 0x555556BBDEDEF6FFull;
constexpr uint64_t kExtend1 = 0x777777777FBFDFFFull;

uint64_t ExtendMarkers(uint64_t markers, uint64_t extend, int steps) {
    uint64_t mask = markers;
    uint64_t run = markers;
    for (int i = 0; i < steps; ++i) {
        run = (run >> 1) & extend;
        mask |= run;
    }
    return mask;
}

uint64_t FieldBits(RenderStateKey::Field field) {
    return ((1ull << field.width) - 1) << field.shift;
}

uint64_t MarkerBit(RenderStateKey::Field field) { return 1ull << (field.shift + field.width); }

}  // namespace

uint64_t RenderStateKey::FieldMask0(uint64_t word0) { return ExtendMarkers(word0 & kMarkers0, kExtend0, 4); }

uint64_t RenderStateKey::FieldMask1(uint64_t word1) { return ExtendMarkers(word1 & kMarkers1, kExtend1, 8); }

bool RenderStateKey::Set(Field field, uint32_t value, uint32_t index) {
    const uint64_t before = word[index];
    word[index] = (before & ~FieldBits(field)) | ((static_cast<uint64_t>(value) << field.shift) & FieldBits(field)) |
                  MarkerBit(field);
    return word[index] != before;
}

void RenderStateKey::SetBlend(uint32_t source, uint32_t dest, uint32_t op) {
    constexpr uint64_t kBlendValues = ((1ull << 35) - (1ull << 9)) | (1ull << 39);
    uint64_t w = word[0] & ~kBlendValues;
    const uint64_t s = source & 15;
    const uint64_t d = dest & 15;
    const uint64_t o = op & 3;
    w |= (o << kAlphaOp.shift) | (d << kAlphaDest.shift) | (s << kAlphaSource.shift) | (o << kColorOp.shift) |
         (d << kColorDest.shift) | (s << kColorSource.shift);
    w |= MarkerBit(kAlphaOp) | MarkerBit(kAlphaDest) | MarkerBit(kAlphaSource) | MarkerBit(kColorOp) |
         MarkerBit(kColorDest) | MarkerBit(kColorSource) | MarkerBit(kSeparateAlpha);
    word[0] = w & FieldMask0(w);
}

void RenderStateKey::SetBlendEnable(bool enabled, uint32_t source, uint32_t dest, uint32_t op) {
    SetBlend(source, dest, op);
    Set(kBlendEnable, enabled ? 1 : 0);
}

void RenderStateKey::SetBlendSeparate(bool enabled, uint32_t colorSource, uint32_t colorDest, uint32_t colorOp,
                                      uint32_t alphaSource, uint32_t alphaDest, uint32_t alphaOp) {
    Set(kColorSource, colorSource & 15);
    Set(kColorDest, colorDest & 15);
    Set(kColorOp, colorOp & 3);
    Set(kAlphaSource, alphaSource & 15);
    Set(kAlphaDest, alphaDest & 15);
    Set(kAlphaOp, alphaOp & 3);
    Set(kBlendEnable, enabled ? 1 : 0);
    Set(kSeparateAlpha, 1);
}

RenderStateKey RenderStateKey::Overlay(const RenderStateKey& base, const RenderStateKey& over) {
    RenderStateKey result;
    const uint64_t over0 = FieldMask0(over.word[0]);
    const uint64_t base0 = FieldMask0(base.word[0]);
    result.word[0] = (over.word[0] & over0) | (base.word[0] & base0 & ~over0);
    if ((base.word[0] & (1ull << kStencilWordsMarker)) != 0) {
        const uint64_t over1 = FieldMask1(over.word[1]);
        const uint64_t base1 = FieldMask1(base.word[1]);
        result.word[1] = (over.word[1] & over1) | (base.word[1] & base1 & ~over1);
    } else {
        result.word[1] = over.word[1];
    }
    return result;
}

}  // namespace rk::vadrel
