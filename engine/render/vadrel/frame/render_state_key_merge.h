#pragma once
#include <cstdint>

#include "engine/render/base/render_state_key.h"

namespace rk::vadrel {

// Every specified field of a key word widened to a mask over the whole field.
[[nodiscard]] uint64_t SpreadFieldMarkers0(uint64_t word);
[[nodiscard]] uint64_t SpreadFieldMarkers1(uint64_t word);

// Each field the override specifies replaces the base's; word 1 is merged only when the
// base specifies the stencil gate field, else the override's word 1 is taken whole.
// `out` may be `base`.
void MergeRenderStateKeys(RenderStateKey& out, const RenderStateKey& base, const RenderStateKey& override);

}  // namespace rk::vadrel
