#pragma once
#include <cstdint>

#include "engine/render/fx/fx_lighting_parameters.h"
#include "engine/render/vadrel/frame/render_target_table.h"

namespace rk::vadrel {

// The occlusion pass's constant block: the reference size, the factors of the occlusion
// kind and the horizon search's ray directions.
struct SsaoConstants {
    static constexpr uint32_t kMaxDirections = 32;
    static constexpr uint32_t kPlainBytes = 96;  // what the plain occlusion program declares

    float screenInfo[2][4] = {};
    float factor[4][4] = {};
    float sampleDirections[kMaxDirections][4] = {};
};
static_assert(sizeof(SsaoConstants) == 608);
static_assert(offsetof(SsaoConstants, factor) == 32);
static_assert(offsetof(SsaoConstants, sampleDirections) == SsaoConstants::kPlainBytes);

// Which pass an occlusion kind draws with and its switches; `drawn` is false for a kind
// outside the four.
struct SsaoPassChoice {
    bool drawn = false;
    bool horizonPass = false;  // the horizon and contact-shadow pass, else the plain one
    bool hbao = false;
    bool sss = false;
    bool giMask = false;
    bool sssGiMask = false;
};
[[nodiscard]] SsaoPassChoice ChooseSsaoPass(const FxSSAOParameter& ssao);

// The horizon search's ray count as drawn: the record's count kept to 0..32, the room the
// direction table has.
[[nodiscard]] uint32_t SsaoRayCount(const FxHBAO_Parameter& hbao);

// The block for a target of `occlusionSize` (colour 31) and a view of `viewSize`.
[[nodiscard]] SsaoConstants ComputeSsaoConstants(const FxSSAOParameter& ssao, TargetSize occlusionSize,
                                                 TargetSize viewSize);

}  // namespace rk::vadrel
