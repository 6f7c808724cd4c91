#include "engine/render/vadrel/frame/post_effect_draw_pass.h"

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/vadrel/frame/render_target_table.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kCullNone = 0;
constexpr uint32_t kFullScreenVertices = 3;

template <class T>
void Hold(T*& slot, T* object) {
    if (object != nullptr) object->AddRef();
    if (slot != nullptr) slot->Release();
    slot = object;
}

}  // namespace

PostEffectDrawPass::~PostEffectDrawPass() {
    Hold<ImplGpu::BufferObjectGpu>(constants_, nullptr);
    Hold<ImplGpu::ShaderObjectGpu>(pixelShader_, nullptr);
    Hold<ImplGpu::ShaderObjectGpu>(vertexShader_, nullptr);
}

bool PostEffectDrawPass::Setup(ImplGpu::RenderingDeviceGpu* device, ImplGpu::ShaderObjectGpu* vertexShader,
                               ImplGpu::ShaderObjectGpu* pixelShader) {
    Hold(vertexShader_, vertexShader);
    Hold(pixelShader_, pixelShader);
    if (device == nullptr) return false;
    BufferDesc desc;
    desc.size = PostEffectBindings::kMaxConstantBytes;
    desc.bindFlags = kEngineBindConstantBuffer;
    Hold(constants_, device->CreateConstantBuffer(desc));
    return IsSetUp() && constants_ != nullptr;
}

bool PostEffectDrawPass::Draw(ImplGpu::RenderingContextGpu* context, const PostEffectBindings& bindings,
                              bool depthTest) {
    if (context == nullptr || !IsSetUp() || bindings.constantBytes > PostEffectBindings::kMaxConstantBytes ||
        bindings.textureCount > PostEffectBindings::kMaxTextures) {
        return false;
    }
    const ImplGpu::ProgramShadersBinding program{vertexShader_->GetShader(0), pixelShader_->GetShader(0), nullptr};
    context->BindProgramShaders(&program);
    if (bindings.constantBytes != 0 && constants_ != nullptr) {
        const platform::gpu::Box range{0, 0, 0, bindings.constantBytes, 1, 1};
        context->UpdateSubresource(constants_, 0, &range, bindings.constants, 0, 0);
        context->SetConstantBuffer(ImplGpu::kStagePixel, 0, constants_, true);
        if (bindings.vertexConstants) context->SetConstantBuffer(ImplGpu::kStageVertex, 0, constants_, true);
    }
    for (uint32_t i = 0; i < PostEffectBindings::kMaxExtraConstantBuffers; ++i) {
        if (bindings.extraConstantBuffers[i] == nullptr) continue;
        context->SetConstantBuffer(ImplGpu::kStagePixel, i + 1, bindings.extraConstantBuffers[i], true);
    }
    for (uint32_t i = 0; i < bindings.textureCount; ++i) {
        context->SetShaderResource(ImplGpu::kStagePixel, i, bindings.textures[i], true);
        if (bindings.samplers[i] != nullptr) context->SetSampler(ImplGpu::kStagePixel, i, bindings.samplers[i], true);
    }
    context->SetDepthTestEnable(depthTest);
    context->SetPrimitiveTopology(kTopology);
    context->SetCullMode(kCullNone);
    context->Draw(kFullScreenVertices, 0);
    context->UnbindAll();
    return true;
}

ViewRect ComputeScaledViewport(const RenderTargetTable& table, uint32_t width, uint32_t height, uint32_t viewWidth,
                               uint32_t viewHeight) {
    const TargetSize render = table.GetRenderSize();
    if (render.width == 0 || render.height == 0) return {};
    return {0, 0,
            static_cast<int32_t>(static_cast<float>(viewWidth) / static_cast<float>(render.width) *
                                 static_cast<float>(width)),
            static_cast<int32_t>(static_cast<float>(viewHeight) / static_cast<float>(render.height) *
                                 static_cast<float>(height))};
}

ViewRect ComputeTargetViewport(const RenderTargetTable& table, const RenderTargetHandle& target, uint32_t viewWidth,
                               uint32_t viewHeight) {
    const TargetSize size = table.GetSize(target);
    return ComputeScaledViewport(table, size.width, size.height, viewWidth, viewHeight);
}

void GetScaleToRenderSize(const RenderTargetTable& table, uint32_t viewWidth, uint32_t viewHeight, float* x,
                          float* y) {
    const TargetSize render = table.GetRenderSize();
    *x = render.width == 0 ? 0.0f : static_cast<float>(viewWidth) / static_cast<float>(render.width);
    *y = render.height == 0 ? 0.0f : static_cast<float>(viewHeight) / static_cast<float>(render.height);
}

}  // namespace rk::vadrel
