#pragma once

#include "engine/ui/orvanite/draw_interface.h"
#include "platform/gpu/gpu_object.h"

namespace rk::ui {

// Where a blurred copy of the screen comes from (the screen blur of the UI layer).
class OrvaniteBlurSource {
public:
    virtual ~OrvaniteBlurSource() = default;
    // Null while there is no blurred copy.
    [[nodiscard]] virtual platform::gpu::ShaderResourceView* GetBlurTexture() const = 0;
    [[nodiscard]] virtual bool IsBlurEnabled() const = 0;
};

// Hung in a cast's effect slot, it makes the cast a window onto the blurred screen behind it:
// the renderer draws the cast's quads from the blurred copy, each pixel from the place it
// covers on the screen, at full alpha. Without a copy (or with the blur off) the cast is not
// drawn at all.
class OrvaniteBlurHook final : public Orvanite::CastExtension {
public:
    // The source must outlive the hook.
    explicit OrvaniteBlurHook(const OrvaniteBlurSource* source) : source_(source) {}
    [[nodiscard]] platform::gpu::ShaderResourceView* GetTexture() const {
        return source_ != nullptr && source_->IsBlurEnabled() ? source_->GetBlurTexture() : nullptr;
    }

private:
    const OrvaniteBlurSource* source_;
};

}  // namespace rk::ui
