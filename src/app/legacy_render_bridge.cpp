#include "src/app/legacy_render_bridge.h"

#include <cstddef>
#include <cstring>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfnd/renderable.h"
#include "engine/render/gfx/engine/renderable_group_source.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/pipeline/main_rendering_pipeline.h"
#include "engine/render/fx/vadrel_fx_parameter.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/render/resource/primitive_renderer.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/graphic.h"
#include "src/graphic/render_legacy_frame.h"
#include "src/graphic/res_tex.h"

namespace app {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kCullNone = 0;
// The legacy layer keeps the screen step's value 2 in every renderable's priority word.
constexpr uint16_t kLegacyValue = 2;
// Renderables given back by draw objects that went, kept for the next ones made: effects make
// and drop draw objects all through play.
constexpr size_t kMostSpareRenderables = 64;

// Row vectors: x 0..1,920 to -1..1, y 0..-1,080 to 1..-1, z +1,000..-1,000 to depth 0..1.
qel::math::Matrix44 VirtualScreenProjection() {
    const float terms[16] = {2.0f / Graphic::kVirtualWidth, 0, 0, 0,
                             0, 2.0f / Graphic::kVirtualHeight, 0, 0,
                             0, 0, -1.0f / 2000.0f, 0,
                             -1.0f, 1.0f, 0.5f, 1.0f};
    qel::math::Matrix44 projection{};
    std::memcpy(&projection, terms, sizeof(terms));
    return projection;
}

rk::vadrel::SamplerDescription SamplerOf(const Tarvenol::SamplerRecord& record) {
    rk::vadrel::SamplerDescription sampler;
    sampler.mipFilter = record.filter[0];
    sampler.magFilter = record.filter[1];
    sampler.minFilter = record.filter[2];
    sampler.addressU = record.address[0];
    sampler.addressV = record.address[1];
    sampler.addressW = record.address[2];
    sampler.mipBias = record.bias;
    return sampler;
}

void ApplyStates(rk::vadrel::ImplGpu::RenderingContextGpu* context, const Tarvenol::BatchStates& states) {
    const Tarvenol::BlendState& blend = states.blend;
    context->SetBlendSeparate(blend.enable != 0, blend.colourSource, blend.colourDestination, blend.colourOperation,
                              blend.alphaSource, blend.alphaDestination, blend.alphaOperation);
    context->SetColorWriteMask(blend.colourWrite != 0, blend.alphaWrite != 0);
    const Tarvenol::DepthStencilState& depth = states.depthStencil;
    context->SetDepthTestEnable(depth.depthTest != 0);
    context->SetDepthWriteEnable(depth.depthWrite != 0);
    context->SetDepthFunction(depth.depthComparison);
    context->SetStencil(depth.stencil != 0, depth.stencilComparison, depth.stencilReference, depth.stencilReadMask,
                        depth.stencilFail, depth.stencilDepthFail, depth.stencilPass, depth.stencilWriteMask);
    // A quad list's second triangle turns the other way.
    context->SetCullMode(kCullNone);
}

}  // namespace

// A renderable of the HUD group that calls its legacy owner.
class LegacyRenderBridge::LegacyRenderable final : public rk::gfnd::Renderable {
public:
    static constexpr size_t kNotUnplaced = ~size_t{0};

    LegacyRenderable(qel::fnd::IAllocator* allocator, LegacyRenderBridge* bridge, void* owner,
                     Tarvenol::RenderCallback render)
        : rk::gfnd::Renderable(allocator), bridge_(bridge), owner_(owner), render_(render) {}

    void Render(int32_t viewIndex, void* drawState) override {
        (void)viewIndex;
        const auto* info = static_cast<const rk::gfx::RenderableDrawInfo*>(drawState);
        if (render_ != nullptr) render_(owner_, info != nullptr ? info->context : nullptr);
        bridge_->OnRendered(this);
    }
    // Serves another owner (none while it is kept spare).
    void Rebind(void* owner, Tarvenol::RenderCallback render) {
        owner_ = owner;
        render_ = render;
        flushAfter = true;
    }

    bool flushAfter = true;
    // Where the renderable is in the bridge's unplaced list, or kNotUnplaced.
    size_t unplacedAt = kNotUnplaced;

private:
    LegacyRenderBridge* bridge_;
    void* owner_;
    Tarvenol::RenderCallback render_;
};

LegacyRenderBridge::LegacyRenderBridge(rk::gfx::Graphics* graphics, qel::fnd::IAllocator* allocator)
    : graphics_(graphics), allocator_(allocator) {
    spare_.reserve(kMostSpareRenderables);
    TakePrimitivePrograms();
    auto screen = [](void*, void* context) { app::game::RenderLegacyFrame(false, context); };
    auto frameEnd = [](void*, void*) {
        if (Graphic* graphic = Graphic::GetInstance()) graphic->Flush();
        DrawList::ClearLists();
        VramAllocator::ResetFrame();
    };
    // The frame end goes in first, so that it stays behind everything of its order.
    for (auto [callback, order] : {std::pair{+frameEnd, kFrameEndOrder}, std::pair{+screen, kScreenOrder}}) {
        auto* renderable = static_cast<LegacyRenderable*>(CreateRenderable(this, callback, order));
        if (renderable != nullptr) fixed_.push_back(renderable);
    }
}

LegacyRenderBridge::~LegacyRenderBridge() {
    for (LegacyRenderable* renderable : fixed_) ReleaseRenderable(renderable);
    for (LegacyRenderable* renderable : spare_) renderable->Release();
    for (PendingTexture& pending : pending_) pending.texture->Release();
    HoldFilterTexture(nullptr);
}

void LegacyRenderBridge::HoldFilterTexture(void* texture) {
    if (texture != nullptr) static_cast<rk::vadrel::IRenderResource*>(texture)->AddRef();
    if (filterTexture_ != nullptr) static_cast<rk::vadrel::IRenderResource*>(filterTexture_)->Release();
    filterTexture_ = texture;
}

void LegacyRenderBridge::Add(LegacyRenderable* renderable) {
    renderable->SetListIndex(DrawList::kHudRenderableGroup);
    renderable->SetValue(kLegacyValue);
    rk::gfnd::GraphicsContext* context = rk::gfnd::GraphicsContext::GetInstance();
    // Before the device the renderer has no lists yet: the renderable joins them with it.
    if (context == nullptr || !context->AddRenderable(renderable)) {
        renderable->unplacedAt = unplaced_.size();
        unplaced_.push_back(renderable);
    }
    ++layoutVersion_;
}

void LegacyRenderBridge::ForgetUnplaced(LegacyRenderable* renderable) {
    const size_t at = renderable->unplacedAt;
    if (at == LegacyRenderable::kNotUnplaced) return;
    renderable->unplacedAt = LegacyRenderable::kNotUnplaced;
    unplaced_[at] = nullptr;
    ++unplacedHoles_;
    if (unplacedHoles_ * 2 > unplaced_.size()) CompactUnplaced();
}

void LegacyRenderBridge::CompactUnplaced() {
    size_t kept = 0;
    for (LegacyRenderable* renderable : unplaced_) {
        if (renderable == nullptr) continue;
        renderable->unplacedAt = kept;
        unplaced_[kept++] = renderable;
    }
    unplaced_.resize(kept);
    unplacedHoles_ = 0;
}

void* LegacyRenderBridge::CreateRenderable(void* owner, Tarvenol::RenderCallback render, uint8_t order) {
    LegacyRenderable* renderable = nullptr;
    if (!spare_.empty()) {
        renderable = spare_.back();
        spare_.pop_back();
        renderable->Rebind(owner, render);
    } else {
        renderable = new (allocator_) LegacyRenderable(allocator_, this, owner, render);
        if (renderable == nullptr) return nullptr;
        renderable->AddRef();
    }
    renderable->SetSortKey(order);
    Add(renderable);
    return renderable;
}

void LegacyRenderBridge::SetRenderableOrder(void* renderable, uint8_t order) {
    auto* held = static_cast<LegacyRenderable*>(renderable);
    ForgetUnplaced(held);
    held->Detach();
    held->SetSortKey(order);
    Add(held);
}

void LegacyRenderBridge::ReleaseRenderable(void* renderable) {
    auto* held = static_cast<LegacyRenderable*>(renderable);
    ForgetUnplaced(held);
    held->Detach();
    if (held->GetReferenceCount() == 1 && spare_.size() < kMostSpareRenderables) {
        held->Rebind(nullptr, nullptr);
        spare_.push_back(held);
    } else {
        held->Release();
    }
    ++layoutVersion_;
}

void LegacyRenderBridge::RefreshFlushPoints() {
    rk::gfnd::GraphicsContext* context = rk::gfnd::GraphicsContext::GetInstance();
    rk::gfnd::RenderableGroup* group =
        context != nullptr ? context->GetRenderList(DrawList::kHudRenderableGroup) : nullptr;
    if (group == nullptr) return;
    // Another renderable of the group changes its count; ours change the version.
    if (flushPointsVersion_ == layoutVersion_ && flushPointsCount_ == group->GetCount()) return;
    LegacyRenderable* previous = nullptr;
    group->ForEach([&](rk::gfnd::Renderable* renderable) {
        auto* legacy = dynamic_cast<LegacyRenderable*>(renderable);
        if (previous != nullptr) previous->flushAfter = legacy == nullptr;
        previous = legacy;
    });
    if (previous != nullptr) previous->flushAfter = true;
    flushPointsVersion_ = layoutVersion_;
    flushPointsCount_ = group->GetCount();
}

void LegacyRenderBridge::OnRendered(LegacyRenderable* renderable) {
    RefreshFlushPoints();
    if (!renderable->flushAfter) return;
    if (Graphic* graphic = Graphic::GetInstance()) graphic->Flush();
}

bool LegacyRenderBridge::Draw(void* context, const Tarvenol::DrawBatch& batch) {
    auto* gpu = static_cast<rk::vadrel::ImplGpu::RenderingContextGpu*>(context);
    if (gpu == nullptr || batch.states == nullptr || batch.vertexCount == 0) return false;
    draw_.Begin(gpu, qel::math::IdentityMatrix(), VirtualScreenProjection());
    ApplyStates(gpu, *batch.states);
    draw_.SetAddColor(batch.states->addColour);
    draw_.SetAlphaThreshold(batch.states->alphaTest != 0, batch.states->alphaThreshold);
    draw_.SetSamplerState(SamplerOf(batch.states->sampler));
    const qel::math::Matrix44 identity = qel::math::IdentityMatrix();
    bool drawn = false;
    auto* texture = static_cast<rk::vadrel::IRenderResource*>(batch.texture);
    if (batch.textured && texture != nullptr) {
        drawn = draw_.DrawIndexedTextured(rk::vadrel::kTopologyTriangleList, identity, batch.indexCount,
                                          batch.vertexCount, batch.indices,
                                          static_cast<const rk::vadrel::TexturedPrimitiveVertex*>(batch.vertices),
                                          texture, kWhite, true);
    } else if (!batch.textured) {
        drawn = draw_.DrawIndexed(rk::vadrel::kTopologyTriangleList, identity, batch.indexCount, batch.vertexCount,
                                  batch.indices, static_cast<const rk::vadrel::PrimitiveVertex*>(batch.vertices), kWhite);
    }
    draw_.End();
    if (drawn) ++drawCount_;
    return drawn;
}

void* LegacyRenderBridge::CreateTexture(const uint8_t* data, uint32_t size, uint32_t* width, uint32_t* height) {
    rk::vadrel::ImplGpu::RenderingDeviceGpu* device = graphics_ != nullptr ? graphics_->GetRenderingDevice() : nullptr;
    if (data == nullptr || size == 0) return nullptr;
    if (device == nullptr) {
        const bool deviceComesLater = graphics_ != nullptr && !graphics_->IsDeviceAttempted();
        return deviceComesLater ? Postpone(data, size, width, height) : nullptr;
    }
    rk::vadrel::TextureDesc desc;
    desc.dimension = rk::vadrel::kDimensionTexture2D;
    desc.arraySize = 1;
    desc.fileData = data;
    desc.fileSize = size;
    desc.debugName = "legacy texture";
    rk::vadrel::ImplGpu::TextureViewGpu* texture = device->CreateTexture(desc);
    if (texture == nullptr) return nullptr;
    texture->AddRef();
    *width = texture->Info().width;
    *height = texture->Info().height;
    return static_cast<rk::vadrel::IRenderResource*>(texture);
}

void* LegacyRenderBridge::Postpone(const uint8_t* data, uint32_t size, uint32_t* width, uint32_t* height) {
    if (!rk::gfnd::ReadTextureFileSize(data, size, width, height)) return nullptr;
    rk::vadrel::IRenderResource* texture = rk::gfnd::MakeEmptyTexture(*width, *height);
    if (texture == nullptr) return nullptr;
    texture->AddRef();  // the caller's
    texture->AddRef();  // the list's
    pending_.push_back({texture, std::vector<uint8_t>(data, data + size)});
    return texture;
}

void LegacyRenderBridge::TakePrimitivePrograms() {
    rk::gfx::RenderingEngine* engine = graphics_ != nullptr ? graphics_->GetRenderingEngine() : nullptr;
    rk::gfx::MainRenderingPipeline* pipeline = engine != nullptr ? engine->GetMainPipeline() : nullptr;
    draw_.Initialize(nullptr, pipeline != nullptr ? pipeline->GetPrimitivePrograms() : nullptr);
}

void LegacyRenderBridge::OnDeviceMade() {
    TakePrimitivePrograms();
    std::vector<LegacyRenderable*> waiting;
    waiting.swap(unplaced_);
    unplacedHoles_ = 0;
    for (LegacyRenderable* renderable : waiting) {
        if (renderable == nullptr) continue;
        renderable->unplacedAt = LegacyRenderable::kNotUnplaced;
        Add(renderable);
    }
    for (PendingTexture& pending : pending_) {
        // Only those somebody still holds.
        if (pending.texture->GetRefCount() > 1) {
            uint32_t width = 0;
            uint32_t height = 0;
            auto* made = static_cast<rk::vadrel::IRenderResource*>(
                CreateTexture(pending.file.data(), static_cast<uint32_t>(pending.file.size()), &width, &height));
            if (made != nullptr) {
                (void)rk::gfnd::FillTexture(pending.texture, made);
                made->Release();
            }
        }
        pending.texture->Release();
    }
    pending_.clear();
    if (filterSet_) SetColorAccessibilityFilter(filterBlock_, filterTexture_);
}

void LegacyRenderBridge::ReleaseTexture(void* texture) {
    if (texture != nullptr) static_cast<rk::vadrel::IRenderResource*>(texture)->Release();
}

void LegacyRenderBridge::SetScreenColor(const float colour[4]) {
    if (graphics_ != nullptr) graphics_->ExchangeScreenColor(colour, nullptr);
}

void LegacyRenderBridge::GetMainViewSize(uint32_t* width, uint32_t* height) {
    *width = 0;
    *height = 0;
    if (graphics_ != nullptr) graphics_->GetMainViewSize(width, height);
}

void LegacyRenderBridge::SetRenderSize(uint32_t width, uint32_t height) {
    if (graphics_ != nullptr) graphics_->SetRenderSize(width, height);
}

void LegacyRenderBridge::SetColorAccessibilityFilter(const Tarvenol::ColorAccessibilityBlock& block, void* texture) {
    static_assert(sizeof(Tarvenol::ColorAccessibilityBlock) == sizeof(rk::vadrel::FxColorAccessibilityFilterParameter));
    filterSet_ = true;
    filterBlock_ = block;
    HoldFilterTexture(texture);
    rk::gfx::RenderingEngine* engine = graphics_ != nullptr ? graphics_->GetRenderingEngine() : nullptr;
    if (engine == nullptr) return;
    rk::vadrel::VadrelFxParameter parameters;
    engine->GetFxParameterSnapshot(&parameters);
    std::memcpy(static_cast<void*>(&parameters.colorAccessibility), &block, sizeof(block));
    engine->SetFxParameter(parameters, 0);
    engine->SetColorAccessibilityMask(static_cast<rk::vadrel::IRenderResource*>(texture));
}

}  // namespace app
