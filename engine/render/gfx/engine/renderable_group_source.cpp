#include "engine/render/gfx/engine/renderable_group_source.h"

#include <cstring>

#include "engine/render/gfnd/renderable.h"
#include "engine/render/gfx/frame/graphics_frame_rules.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"

namespace rk::gfx {
namespace {

// Row-vector projection: depth scale in row 2, depth offset in row 3 of column 2.
constexpr uint32_t kDepthScale = 2 * 4 + 2;
constexpr uint32_t kDepthOffset = 3 * 4 + 2;

}  // namespace

RenderableGroupSource::RenderableGroupSource(gfnd::RenderableGroup* group) : group_(group) {
    if (group_ != nullptr) group_->AddRef();
}

RenderableGroupSource::~RenderableGroupSource() {
    if (group_ != nullptr) group_->Release();
}

uint32_t RenderableGroupSource::CollectNames(const RenderableDrawDesc& desc, const char** names) const {
    if (group_ == nullptr) return 0;
    uint32_t count = 0;
    group_->ForEach([&](gfnd::Renderable* renderable) {
        if (!renderable->IsDrawnInView(desc.viewIndex) || renderable->GetName() == nullptr) return;
        if (names != nullptr) names[count] = renderable->GetName();
        ++count;
    });
    return count;
}

RenderableDrawInfo RenderableGroupSource::MakeDrawInfo(const RenderableDrawDesc& desc) {
    RenderableDrawInfo info;
    info.viewIndex = desc.viewIndex;
    info.context = desc.context;
    info.words[0] = desc.words[0];
    info.words[1] = desc.words[1];
    if (desc.camera == nullptr) return info;
    std::memcpy(&info.view, desc.camera->view, sizeof(info.view));
    std::memcpy(&info.projection, desc.camera->projection, sizeof(info.projection));
    if (!vadrel::IsReverseDepth()) return info;
    float nearZ = 0.0f;
    float farZ = 0.0f;
    GraphicsFrameRules::NearFarFromProjection(info.projection, &nearZ, &farZ);
    const float span = nearZ - farZ;
    if (span == 0.0f) return info;  // an open division keeps the camera's own terms
    auto* terms = reinterpret_cast<float*>(&info.projection);
    terms[kDepthScale] = -(nearZ / span);
    terms[kDepthOffset] = -(nearZ * farZ / span);
    return info;
}

void RenderableGroupSource::Render(const RenderableDrawDesc& desc) const {
    if (group_ == nullptr) return;
    RenderableDrawInfo info = MakeDrawInfo(desc);
    group_->Render(desc.viewIndex, &info);
}

}  // namespace rk::gfx
