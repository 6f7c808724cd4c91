#include "engine/ui/render/orvanite_blur_pass.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/ui/render/gpu_release.h"
#include "platform/gpu/gpu_device.h"

namespace rk::ui {

namespace gpu = platform::gpu;

namespace {

struct BlurVertex {
    float x;
    float y;
    float u;
    float v;
};
static_assert(sizeof(BlurVertex) == 16 && offsetof(BlurVertex, u) == 8);

const gpu::InputElementDesc kBlurElements[] = {
    {"POSITION", 0, gpu::kFormatR32G32Float, 0, offsetof(BlurVertex, x), false, 0},
    {"TEXCOORD", 0, gpu::kFormatR32G32Float, 0, offsetof(BlurVertex, u), false, 0},
};

// The whole target: top-left, top-right, bottom-left, bottom-right.
constexpr BlurVertex kWholeTarget[4] = {
    {-1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}, {-1.0f, -1.0f, 0.0f, 1.0f}, {1.0f, -1.0f, 1.0f, 1.0f}};

constexpr char kBlurVertexSource[] = R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) in vec2 POSITION;
layout(location = 1) in vec2 TEXCOORD;
layout(location = 0) out vec2 vTexcoord;
void main() {
    gl_Position = vec4(POSITION, 0.5, 1.0);
    vTexcoord = TEXCOORD;
}
)";

// A Gaussian over taps on each side along the step, its deviation half the tap count.
constexpr char kBlurPixelSource[] = R"(#version 450
layout(binding = 14, std140) uniform cbBlurPs {
    vec4 s_step;
};
layout(binding = 16) uniform sampler2D s_srcTexture;
layout(location = 0) in vec2 vTexcoord;
layout(location = 0) out vec4 SV_TARGET;
void main() {
    int taps = int(s_step.z);
    float sigma = max(float(taps) * 0.5, 0.5);
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -taps; i <= taps; ++i) {
        float w = exp(-float(i * i) / (2.0 * sigma * sigma));
        sum += w * texture(s_srcTexture, vTexcoord + float(i) * s_step.xy);
        total += w;
    }
    SV_TARGET = vec4((sum / total).rgb, 1.0);
}
)";

}  // namespace

OrvaniteBlurPass::~OrvaniteBlurPass() { Release(); }

bool OrvaniteBlurPass::Create(gpu::Device* device) {
    Release();
    if (device == nullptr) return false;
    device_ = device;
    (void)device->CreateInputLayout(kBlurElements, 2, &layout_);
    (void)device->CreateShader(gpu::ShaderStage::kVertex, kBlurVertexSource, sizeof(kBlurVertexSource) - 1, &vertex_);
    (void)device->CreateShader(gpu::ShaderStage::kPixel, kBlurPixelSource, sizeof(kBlurPixelSource) - 1, &pixel_);
    gpu::BufferDesc quad;
    quad.byteWidth = sizeof(kWholeTarget);
    quad.usage = gpu::Usage::kImmutable;
    quad.bindFlags = gpu::kBindVertexBuffer;
    const gpu::SubresourceData quadData{kWholeTarget, 0, 0};
    (void)device->CreateBuffer(quad, &quadData, &vertices_);
    gpu::BufferDesc constants;
    constants.byteWidth = sizeof(Constants);
    constants.usage = gpu::Usage::kDynamic;
    constants.bindFlags = gpu::kBindConstantBuffer;
    constants.cpuAccessFlags = gpu::kCpuAccessWrite;
    (void)device->CreateBuffer(constants, nullptr, &constants_);
    (void)device->CreateBlendState(gpu::BlendDesc{}, &blend_);
    (void)device->CreateSamplerState(gpu::SamplerDesc{}, &sampler_);
    gpu::RasterizerDesc rasterizer;
    rasterizer.cullMode = gpu::CullMode::kNone;
    rasterizer.depthClipEnable = false;
    (void)device->CreateRasterizerState(rasterizer, &rasterizer_);
    ready_ = layout_ != nullptr && vertex_ != nullptr && pixel_ != nullptr && vertices_ != nullptr &&
             constants_ != nullptr && blend_ != nullptr && sampler_ != nullptr && rasterizer_ != nullptr;
    return ready_;
}

void OrvaniteBlurPass::Release() {
    ready_ = false;
    for (DecoImage& copy : copies_) copy.Release();
    ReleaseHeld(sourceView_);
    sourceResource_ = nullptr;
    ReleaseHeld(layout_);
    ReleaseHeld(vertex_);
    ReleaseHeld(pixel_);
    ReleaseHeld(vertices_);
    ReleaseHeld(constants_);
    ReleaseHeld(blend_);
    ReleaseHeld(sampler_);
    ReleaseHeld(rasterizer_);
}

bool OrvaniteBlurPass::EnsureTargets(uint32_t width, uint32_t height) {
    for (DecoImage& copy : copies_) {
        if (copy.texture != nullptr && copy.surface.width == width && copy.surface.height == height) continue;
        if (!copy.Create(device_, width, height)) return false;
    }
    return true;
}

gpu::ShaderResourceView* OrvaniteBlurPass::SourceView(gpu::RenderTargetView* target) {
    gpu::Resource* resource = target->GetResource();
    if (resource != sourceResource_) {
        ReleaseHeld(sourceView_);
        sourceResource_ = resource;
        if (resource != nullptr) (void)device_->CreateShaderResourceView(resource, nullptr, &sourceView_);
    }
    return sourceView_;
}

void OrvaniteBlurPass::DrawPass(gpu::DeviceContext* context, gpu::ShaderResourceView* source,
                                const DecoSurface& destination, float stepX, float stepY, uint32_t taps) {
    gpu::ShaderResourceView* none[1] = {};
    context->SetShaderResources(gpu::ShaderStage::kPixel, 0, 1, none);
    gpu::RenderTargetView* targets[1] = {destination.target};
    context->SetRenderTargets(1, targets, nullptr);
    gpu::Viewport viewport;
    viewport.width = static_cast<float>(destination.width);
    viewport.height = static_cast<float>(destination.height);
    context->SetViewports(1, &viewport);
    const Constants constants{{stepX, stepY, static_cast<float>(taps), 0.0f}};
    gpu::MappedSubresource mapped;
    if (gpu::IsOk(context->Map(constants_, 0, gpu::MapMode::kWriteDiscard, 0, &mapped))) {
        std::memcpy(mapped.data, &constants, sizeof(constants));
        context->Unmap(constants_, 0);
    }
    gpu::ShaderResourceView* views[1] = {source};
    context->SetShaderResources(gpu::ShaderStage::kPixel, 0, 1, views);
    context->Draw(4, 0);
}

gpu::ShaderResourceView* OrvaniteBlurPass::Blur(gpu::DeviceContext* context, gpu::RenderTargetView* target,
                                                uint32_t width, uint32_t height, uint32_t variant) {
    if (!ready_ || context == nullptr || target == nullptr || width == 0 || height == 0) return nullptr;
    gpu::ShaderResourceView* source = SourceView(target);
    if (source == nullptr || !EnsureTargets(width, height)) return nullptr;
    context->SetInputLayout(layout_);
    const uint32_t stride = sizeof(BlurVertex);
    const uint32_t offset = 0;
    context->SetVertexBuffers(0, 1, &vertices_, &stride, &offset);
    context->SetPrimitiveTopology(gpu::PrimitiveTopology::kTriangleStrip);
    context->SetRasterizerState(rasterizer_);
    context->SetDepthStencilState(nullptr, 0);
    context->SetBlendState(blend_, nullptr, 0xFFFFFFFFu);
    context->SetShader(gpu::ShaderStage::kVertex, vertex_);
    context->SetShader(gpu::ShaderStage::kPixel, pixel_);
    context->SetConstantBuffers(gpu::ShaderStage::kPixel, 0, 1, &constants_);
    context->SetSamplers(gpu::ShaderStage::kPixel, 0, 1, &sampler_);
    // Steps are of the copy's texels: the screen is shrunk and blurred across in one pass.
    const uint32_t taps = std::min(variant, kVariants - 1) + 1;
    DrawPass(context, source, copies_[0].surface, 1.0f / static_cast<float>(width), 0.0f, taps);
    DrawPass(context, copies_[0].surface.view, copies_[1].surface, 0.0f, 1.0f / static_cast<float>(height), taps);
    gpu::ShaderResourceView* none[1] = {};
    context->SetShaderResources(gpu::ShaderStage::kPixel, 0, 1, none);
    return copies_[1].surface.view;
}

}  // namespace rk::ui
