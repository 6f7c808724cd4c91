#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/ref_count_object.h"

namespace rk::vadrel {

struct RenderView;

// Told as a view's scene constants are filled: once for the view's own set, then once for
// each (sub-view, pass) copy, after the copy's camera values are in it. A listener adds the
// values it owns (the shadow cascades, the deferred stage's light lists and alpha test).
class SceneParameterListener : public RefCountObject {
public:
    virtual void OnViewSceneParameters(ParameterValueSet& set, const RenderView& view) {
        (void)set;
        (void)view;
    }
    virtual void OnSubViewSceneParameters(const TransientParameterValueSet& copy, const RenderView& view,
                                          uint32_t subView, uint32_t pass) = 0;
};

// The frame's global parameter table of a view: one copy of the view's scene constants per
// (sub-view, pass), sub-view-major; the copies live in the frame's scratch memory.
struct SceneParameterTable {
    TransientParameterValueSet* entries = nullptr;
    uint32_t subViewCount = 0;
    uint32_t passCount = 0;

    [[nodiscard]] uint32_t GetCount() const { return entries != nullptr ? subViewCount * passCount : 0; }
    // Null outside the table or for a copy scratch memory could not hold.
    [[nodiscard]] ParameterValueSet* Find(uint32_t index) const {
        return index < GetCount() ? entries[index].set : nullptr;
    }
    [[nodiscard]] ParameterValueSet* Find(uint32_t subView, uint32_t pass) const {
        return subView < subViewCount && pass < passCount ? Find(subView * passCount + pass) : nullptr;
    }
};

// Fills a view's scene constants and its table before the view's jobs run. The render
// manager holds one; the post-effect layer, which knows the values, provides it.
class SceneConstantsBuilder {
public:
    virtual ~SceneConstantsBuilder() = default;
    // `viewSet` is the view's own set of the frame layout, kept from frame to frame; the
    // copies go into `scratch` and `table`, whose pass count the caller has set.
    virtual void BuildViewSceneConstants(SceneParameterTable& table, ScratchAllocator& scratch, const RenderView& view,
                                         ParameterValueSet& viewSet,
                                         const std::vector<SceneParameterListener*>& listeners) = 0;
};

}  // namespace rk::vadrel
