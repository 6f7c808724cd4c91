#pragma once
#include <cstdint>

#include "engine/render/gfnd/renderable.h"

namespace rk::eff {

class EffectRuntime;

// The effects of one render list: the renderer's pass hands it the view, and it has the
// runtime draw the list's particles.
class EffectPassRenderable final : public gfnd::Renderable {
public:
    EffectPassRenderable(EffectRuntime* runtime, uint32_t list) : runtime_(runtime), list_(list) {}
    void Render(int32_t viewIndex, void* drawState) override;

    [[nodiscard]] uint32_t GetList() const { return list_; }

private:
    EffectRuntime* runtime_;
    uint32_t list_;
};

}  // namespace rk::eff
