#include "engine/render/vadrel/frame/gaussian_blur.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/sampler_description.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/vadrel/frame/post_effect_draw_pass.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kFloat4Bytes = 16;
constexpr uint32_t kSmallestKernel = 2;
// Linear filtering with clamp, and with border addressing.
constexpr SamplerDescription kClampSampler{1, 1, 1, 2, 2, 2, 0, 0.0f};
constexpr SamplerDescription kBorderSampler{1, 1, 1, 3, 3, 3, 0, 0.0f};

void DropPass(PostEffectDrawPass*& pass) {
    if (pass != nullptr) pass->Release();
    pass = nullptr;
}

}  // namespace

bool SetTransientConstantArray(TransientConstantSlot& slot, ScratchAllocator& scratch, const float* values,
                               uint32_t count) {
    slot = {};
    if (count == 0) return true;
    const uint64_t size = uint64_t{count} * kFloat4Bytes;
    NoteTransientScratchRequest(size);
    auto* copy = static_cast<float*>(scratch.Allocate(size));
    if (copy == nullptr) return false;
    std::memcpy(copy, values, size);
    slot = {copy, count};
    return true;
}

GaussianBlur::~GaussianBlur() { ReleasePasses(); }

void GaussianBlur::ReleasePasses() {
    for (uint32_t v = 0; v < kVariants; ++v) {
        DropPass(vertical_[v]);
        DropPass(horizontal_[v]);
    }
}

uint32_t GaussianBlur::VariantOfKernel(uint32_t size) {
    return size <= kSmallestKernel ? 0 : std::min(size - kSmallestKernel, kVariants - 1);
}

bool GaussianBlur::Initialize(ImplGpu::RenderingDeviceGpu* device, uint32_t sourceId, uint32_t outputId,
                              uint32_t tempId) {
    ReleasePasses();
    sourceId_ = sourceId;
    outputId_ = outputId;
    tempId_ = tempId;
    RenderManagerBase* manager = buffers_ != nullptr ? buffers_->GetOwner() : nullptr;
    if (manager == nullptr) return false;
    ShaderCache& cache = manager->GetShaderCache();
    const BuiltinContainer vs = manager->FindBuiltinContainer("simple_vs");
    RefPtr<ImplGpu::ShaderObjectGpu> vertexShader(cache.GetVertexShader(vs.data, vs.size));
    for (uint32_t v = 0; v < kVariants; ++v) {
        horizontal_[v] = new PostEffectDrawPass();
        vertical_[v] = new PostEffectDrawPass();
        if (horizontal_[v] != nullptr) horizontal_[v]->AddRef();
        if (vertical_[v] != nullptr) vertical_[v]->AddRef();
    }
    bool complete = vertexShader.Get() != nullptr;
    for (uint32_t v = 0; v < kVariants; ++v) {
        const uint32_t kernel = v + kSmallestKernel;
        const std::string name = "fast_gauss" + std::to_string(kernel) + "x" + std::to_string(kernel);
        const BuiltinContainer ps = manager->FindBuiltinContainer(name.c_str());
        RefPtr<ImplGpu::ShaderObjectGpu> pixelShader(cache.GetPixelShader(ps.data, ps.size));
        for (PostEffectDrawPass* pass : {vertical_[v], horizontal_[v]}) {
            complete = pass != nullptr && pass->Setup(device, vertexShader.Get(), pixelShader.Get()) && complete;
        }
    }
    return complete;
}

bool GaussianBlur::DrawPass(PostEffectDrawPass* pass, IRenderResource* source, const float factor[4]) {
    ScratchAllocator scratch(true);
    TransientConstantSlot slot;
    if (!SetTransientConstantArray(slot, scratch, factor, 1)) return false;
    PassConstants constants{};
    std::memcpy(constants.gaussFactor, slot.data, sizeof(constants.gaussFactor));
    constants.flags[0] = weightedAlpha_ ? 1 : 0;
    constants.flags[1] = clampSampler_ ? 1 : 0;
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    bindings.textures[0] = bindings.textures[1] = source;
    bindings.samplers[0] = &kClampSampler;
    bindings.samplers[1] = &kBorderSampler;
    bindings.textureCount = 2;
    return pass != nullptr && pass->Draw(buffers_->GetContext(), bindings, false);
}

bool GaussianBlur::BlurVariantIds(uint32_t variant, uint32_t sourceId, uint32_t outputId, uint32_t tempId) {
    if (buffers_ == nullptr || variant >= kVariants) return false;
    RenderTargetTable& table = buffers_->GetTable();
    const RenderTargetHandle source(sourceId);
    const RenderTargetHandle temp(tempId);
    const RenderTargetHandle output(outputId);
    const TargetSize sourceSize = table.GetSize(source);
    const TargetSize tempSize = table.GetSize(temp);
    if (sourceSize.width == 0 || tempSize.height == 0 || table.Get(output) == nullptr) return false;
    const float horizontal[4] = {1.0f / static_cast<float>(sourceSize.width), 0.0f, 0.0f, 0.0f};
    const float vertical[4] = {0.0f, 1.0f / static_cast<float>(tempSize.height), 0.0f, 0.0f};
    std::copy(horizontal, horizontal + 4, lastFactors_);
    std::copy(vertical, vertical + 4, lastFactors_ + 4);
    table.Bind(temp, true);
    bool drawn = DrawPass(horizontal_[variant], table.GetView(source), horizontal);
    table.Bind(output, true);
    drawn = DrawPass(vertical_[variant], table.GetView(temp), vertical) && drawn;
    return drawn;
}

bool GaussianBlur::BlurVariantWithTargets(uint32_t variant, uint32_t width, uint32_t height, IRenderResource* source,
                                          IRenderResource* output, IRenderResource* intermediate,
                                          IRenderResource* intermediateTarget) {
    ImplGpu::RenderingContextGpu* context = buffers_ != nullptr ? buffers_->GetContext() : nullptr;
    if (context == nullptr || variant >= kVariants || width == 0 || height == 0) return false;
    const float horizontal[4] = {1.0f / static_cast<float>(width), 0.0f, 0.0f, 0.0f};
    const float vertical[4] = {0.0f, 1.0f / static_cast<float>(height), 0.0f, 0.0f};
    std::copy(horizontal, horizontal + 4, lastFactors_);
    std::copy(vertical, vertical + 4, lastFactors_ + 4);
    RenderTargetSetDesc targets;
    targets.Set(intermediateTarget, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    bool drawn = DrawPass(horizontal_[variant], source, horizontal);
    targets.Set(output, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    drawn = DrawPass(vertical_[variant], intermediate, vertical) && drawn;
    return drawn;
}

}  // namespace rk::vadrel
