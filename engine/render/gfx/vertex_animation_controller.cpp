#include "engine/render/gfx/vertex_animation_controller.h"

#include "engine/render/gfx/goc_visual_model.h"
#include "engine/render/gfx/resource/res_vertex_animation_texture.h"

namespace rk::gfx {

VertexAnimationController::VertexAnimationController(qel::fnd::IAllocator* allocator, GOCVisualModel* visual,
                                                     gfnd::ResVertexAnimationTexture* resource)
    : fnd::ReferencedObject(allocator), resource_(resource), visual_(visual) {
    if (resource_ != nullptr) resource_->AddRef();
}

VertexAnimationController::~VertexAnimationController() {
    if (resource_ != nullptr) resource_->Release();
}

void VertexAnimationController::Update(float dt) {
    state_.Update(dt);
    if (!state_.IsDirty()) return;
    state_.ClearDirty();
    enabled_ = 1;
    const float end = state_.GetEndTime();
    const float rate = state_.GetFrameRate();
    const float progress = state_.GetTime() / end;
    // The speed in lengths per second: speed × rate × (1 / (rate × end)).
    const float normalisedSpeed = state_.GetSpeed() * (rate * (1.0f / (rate * end)));
    (void)ApplyParameters(true, progress, normalisedSpeed);
}

bool VertexAnimationController::ApplyParameters(bool enabled, float progress, float normalisedSpeed) {
    const auto [first, last] = resource_ != nullptr ? resource_->GetFrameRange() : std::pair<float, float>{0.0f, 1.0f};
    parameter_[0] = progress;
    parameter_[1] = first;
    parameter_[2] = last;
    parameter_[3] = normalisedSpeed;
    const bool switched = visual_ != nullptr && visual_->SetParameterBool(kEnabledParameter, enabled ? 1 : 0);
    const bool vector = visual_ != nullptr && visual_->SetParameterVector(kParameter, parameter_);
    return switched && vector;
}

}  // namespace rk::gfx
