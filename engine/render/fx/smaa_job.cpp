#include "engine/render/fx/smaa_job.h"

#include <vector>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/fx/smaa_lookup_tables.h"

namespace rk::vadrel {
namespace {

constexpr uint8_t kSmaaAreaFormat = 18;    // two 8-bit unsigned normalised channels
constexpr uint8_t kSmaaSearchFormat = 20;  // one 8-bit unsigned normalised channel

// What all three passes read: the combined image's (width, height, 1 / width, 1 / height), and
// the weight pass's switch to the speed preset.
struct SmaaConstants {
    float textureInfo[4];
    float switches[4];
};
static_assert(sizeof(SmaaConstants) == 32);

IRenderResource* MakeSmaaLookupTexture(ImplGpu::RenderingDeviceGpu* device, uint8_t format, uint32_t width,
                                       uint32_t height, uint32_t rowPitch, const std::vector<uint8_t>& texels) {
    TextureDesc desc;
    desc.surfaceFormat = format;
    desc.width = width;
    desc.height = height;
    desc.bindFlags = kEngineBindShaderResource;
    const SubresourceEntry initial{reinterpret_cast<uint64_t>(texels.data()), rowPitch, 0};
    desc.initialData = &initial;
    IRenderResource* texture = device->CreateTexture(desc);
    if (texture != nullptr) texture->AddRef();
    return texture;
}

void ReleaseSmaaTexture(IRenderResource*& texture) {
    if (texture != nullptr) texture->Release();
    texture = nullptr;
}

}  // namespace

SMAAJob::~SMAAJob() { SMAAJob::OnFinalize(); }

void SMAAJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    MakeLookupTextures();
    edge_ = MakePass(desc, "smaa_edge_ps", "smaa_edge_vs");
    weight_ = MakePass(desc, "smaa_weight_ps", "smaa_weight_vs");
    blend_ = MakePass(desc, "smaa_blend_ps", "smaa_blend_vs");
}

void SMAAJob::MakeLookupTextures() {
    if (setup_.device == nullptr) return;
    using Tables = SMAALookupTables;
    area_ = MakeSmaaLookupTexture(setup_.device, kSmaaAreaFormat, Tables::kAreaWidth, Tables::kAreaHeight,
                                  Tables::kAreaRowPitch, Tables::MakeAreaTable());
    search_ = MakeSmaaLookupTexture(setup_.device, kSmaaSearchFormat, Tables::kSearchWidth, Tables::kSearchHeight,
                                    Tables::kSearchWidth, Tables::MakeSearchTable());
}

void SMAAJob::OnFinalize() {
    ReleasePass(edge_);
    ReleasePass(weight_);
    ReleasePass(blend_);
    ReleaseSmaaTexture(area_);
    ReleaseSmaaTexture(search_);
}

bool SMAAJob::IsReady() const {
    return edge_ != nullptr && weight_ != nullptr && blend_ != nullptr && area_ != nullptr && search_ != nullptr;
}

void SMAAJob::BeginFrame(RenderView& view) {
    const bool on = Fx<FxAntiAliasing>(view).aaType == FxAntiAliasing::AATYPE_SMAA;
    SetEnabledForCurrentView(on, CurrentViewMask::ForView(view.viewIndex));
}

void SMAAJob::ExecuteImpl(RenderView& view) {
    ImplGpu::RenderingContextGpu* context = Context();
    if (context == nullptr || !IsReady()) return;
    const TargetSize source = SizeOf(kPostAntiAliasInputTarget);
    if (source.width == 0 || source.height == 0) return;
    context->SetMarker("SMAA");
    SetBlend(false, PostBlend::kOne, PostBlend::kOne);

    SmaaConstants constants{{static_cast<float>(source.width), static_cast<float>(source.height),
                             1.0f / static_cast<float>(source.width), 1.0f / static_cast<float>(source.height)},
                            {0.0f, 0.0f, 0.0f, 0.0f}};
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    bindings.vertexConstants = true;

    const TargetSize edgeScissor = ScaledToTarget(view, SizeOf(kEdgeTarget));
    SetScissor(edgeScissor.width, edgeScissor.height);
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Table()->ClearTarget(RenderTargetHandle(kEdgeTarget), clear);
    PostEffectBindings edges = bindings;
    AddTexture(edges, ViewOf(kPostAntiAliasInputTarget), &kPostPointClamp);
    (void)DrawInto(kEdgeTarget, edge_, edges);

    // The weight pass writes every pixel inside its scissor, so its target needs no clear.
    const TargetSize weightScissor = ScaledToTarget(view, SizeOf(kWeightTarget));
    SetScissor(weightScissor.width, weightScissor.height);
    const bool speed = Fx<FxSMAAParameter>(view).preset == FxSMAAParameter::PRESET_SPEED;
    constants.switches[0] = speed ? 1.0f : 0.0f;
    PostEffectBindings weights = bindings;
    AddTexture(weights, area_, &kPostLinearClamp);
    AddTexture(weights, ViewOf(kEdgeTarget), &kPostLinearClamp);
    AddTexture(weights, search_, &kPostPointClamp);
    (void)DrawInto(kWeightTarget, weight_, weights);

    const TargetSize blendScissor = ScaledToTarget(view, Table()->GetSize(GetTarget()));
    SetScissor(blendScissor.width, blendScissor.height);
    constants.switches[0] = 0.0f;
    PostEffectBindings blend = bindings;
    AddTexture(blend, ViewOf(kPostAntiAliasInputTarget), &kPostLinearClamp);
    AddTexture(blend, ViewOf(kWeightTarget), &kPostLinearClamp);
    (void)DrawInto(GetTarget(), blend_, blend);
    context->SetScissorEnable(false);
}

}  // namespace rk::vadrel
