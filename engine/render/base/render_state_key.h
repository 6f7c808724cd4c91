#pragma once
#include <cstdint>

namespace rk::vadrel {

class IRenderResource;

// All fixed-function state of a draw in two words of packed fields. Every field has a
// "specified" marker bit directly above its value bits, so keys can be layered: a field
// overrides what lies below only where its marker is set.
struct RenderStateKey {
    uint64_t word[2] = {0, 0};

    // Field positions in word 0: the lowest value bit and the number of value bits; the
    // marker sits at shift + width.
    struct Field {
        uint8_t shift;
        uint8_t width;
    };
    static constexpr Field kAlphaOp{9, 2};
    static constexpr Field kAlphaDest{12, 4};
    static constexpr Field kAlphaSource{17, 4};
    static constexpr Field kColorOp{22, 2};
    static constexpr Field kColorDest{25, 4};
    static constexpr Field kColorSource{30, 4};
    static constexpr Field kDepthFunc{35, 3};
    static constexpr Field kSeparateAlpha{39, 1};
    static constexpr Field kCull{41, 2};
    static constexpr Field kFill{44, 1};
    static constexpr Field kAlphaWrite{46, 1};
    static constexpr Field kBlendEnable{48, 1};
    static constexpr Field kColorWrite{50, 1};
    static constexpr Field kTwoSidedStencil{52, 1};
    static constexpr Field kStencilEnable{54, 1};
    static constexpr Field kDepthWrite{56, 1};
    static constexpr Field kDepthTest{58, 1};
    static constexpr Field kScissor{60, 1};
    static constexpr Field kMultisample{62, 1};
    static constexpr uint32_t kStencilWordsMarker = 8;
    // Fields of word 1 (stencil).
    static constexpr Field kStencilRef{5, 8};
    static constexpr Field kStencilWriteMask{14, 8};
    static constexpr Field kStencilReadMask{23, 8};
    static constexpr Field kBackFunc{32, 3};
    static constexpr Field kBackPass{36, 3};
    static constexpr Field kBackDepthFail{40, 3};
    static constexpr Field kBackFail{44, 3};
    static constexpr Field kFrontFunc{48, 3};
    static constexpr Field kFrontPass{52, 3};
    static constexpr Field kFrontDepthFail{56, 3};
    static constexpr Field kFrontFail{60, 3};

    static constexpr uint64_t kDefaultWord0 = 0xC0AEF95CA9254800ull;
    static constexpr uint64_t kMarkers0 = 0xAAAAA94421210900ull;
    static constexpr uint64_t kMarkers1 = 0x8888888880402000ull;

    void SetDefault() {
        word[0] = kDefaultWord0;
        word[1] = 0;
    }
    void SetWord(uint32_t index, uint64_t value) { word[index & 1] = value; }

    // Every bit of every field the word specifies.
    [[nodiscard]] static uint64_t FieldMask0(uint64_t word0);
    [[nodiscard]] static uint64_t FieldMask1(uint64_t word1);

    [[nodiscard]] uint32_t Get(Field field, uint32_t index = 0) const {
        return static_cast<uint32_t>((word[index] >> field.shift) & ((1ull << field.width) - 1));
    }
    [[nodiscard]] bool IsSpecified(Field field, uint32_t index = 0) const {
        return ((word[index] >> (field.shift + field.width)) & 1) != 0;
    }
    // Writes the value bits and sets the marker; returns whether the word changed.
    bool Set(Field field, uint32_t value, uint32_t index = 0);

    void SetBlend(uint32_t source, uint32_t dest, uint32_t op);
    void SetBlendEnable(bool enabled, uint32_t source, uint32_t dest, uint32_t op);
    void SetBlendSeparate(bool enabled, uint32_t colorSource, uint32_t colorDest, uint32_t colorOp,
                          uint32_t alphaSource, uint32_t alphaDest, uint32_t alphaOp);

    // Fields specified in `over` come from it, the others from `base` where specified there.
    [[nodiscard]] static RenderStateKey Overlay(const RenderStateKey& base, const RenderStateKey& over);

    friend bool operator==(const RenderStateKey& a, const RenderStateKey& b) {
        return a.word[0] == b.word[0] && a.word[1] == b.word[1];
    }
};

// The render targets of a pass: a depth target and up to 8 colour targets. A count of
// kTargetsUpToNull takes the targets in order up to the first null.
struct RenderTargetSetDesc {
    static constexpr uint32_t kMaxTargets = 8;
    static constexpr uint32_t kTargetsUpToNull = 0xFFFFFFFFu;
    IRenderResource* depthStencil = nullptr;
    IRenderResource* colorTargets[kMaxTargets] = {};
    uint32_t colorTargetCount = kTargetsUpToNull;

    void Set(IRenderResource* colorTarget, IRenderResource* depthTarget) {
        Clear();
        colorTargets[0] = colorTarget;
        depthStencil = depthTarget;
    }
    void Clear() { *this = RenderTargetSetDesc{}; }
};

struct Viewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minDepth = 0.0f;
    float maxDepth = 1.0f;

    Viewport() = default;
    Viewport(uint32_t w, uint32_t h) : width(w), height(h) {}
};

}  // namespace rk::vadrel
