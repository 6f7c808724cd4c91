#pragma once
#include <cstdint>

#include "engine/render/gfnd/renderable.h"

namespace rk::eff {

class EffectRuntime;

// One effect draw pass in its render list: the renderer's pass hands it the view, and it
// has the runtime draw the pass's particles.
class EffectPassRenderable final : public gfnd::Renderable {
public:
    EffectPassRenderable(EffectRuntime* runtime, uint32_t pass) : runtime_(runtime), pass_(pass) {}
    void Render(int32_t viewIndex, void* drawState) override;

    [[nodiscard]] uint32_t GetPass() const { return pass_; }

private:
    EffectRuntime* runtime_;
    uint32_t pass_;
};

}  // namespace rk::eff
