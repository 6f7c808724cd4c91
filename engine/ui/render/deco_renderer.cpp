#include "engine/ui/render/deco_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/ui/render/gpu_release.h"
#include "platform/gpu/gpu_device.h"

namespace rk::ui {

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t kDecoWhite = 0xFFFFFFFFu;  // R, G, B, A bytes
constexpr float kDecoClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};

struct DecoVertex {
    float x;
    float y;
    uint32_t color;
    float uv[4];
};
static_assert(sizeof(DecoVertex) == 28 && offsetof(DecoVertex, color) == 8 && offsetof(DecoVertex, uv) == 12);

const gpu::InputElementDesc kDecoElements[] = {
    {"POSITION", 0, gpu::kFormatR32G32Float, 0, offsetof(DecoVertex, x), false, 0},
    {"COLOR", 0, gpu::kFormatR8G8B8A8Unorm, 0, offsetof(DecoVertex, color), false, 0},
    {"TEXCOORD", 0, gpu::kFormatR32G32B32A32Float, 0, offsetof(DecoVertex, uv), false, 0},
};

constexpr char kVertexSource[] = R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) in vec2 POSITION;
layout(location = 1) in vec4 COLOR;
layout(location = 2) in vec4 TEXCOORD;
layout(location = 0) out vec4 vColor;
layout(location = 1) out vec4 vTexcoord;
void main() {
    gl_Position = vec4(POSITION, 0.5, 1.0);
    vColor = COLOR;
    vTexcoord = TEXCOORD;
}
)";

constexpr char kDecoPixelPrologue[] = R"(#version 450
layout(binding = 14, std140) uniform cbPrimitivePs {
    vec4 s_srcTextureSize;
    vec4 s_rimParam;
    vec4 s_rimColor;
    vec4 s_blurParam;
    vec4 s_fontColor;
    vec4 s_gradBounce;
    vec4 s_gradSrcColor;
    vec4 s_gradDstColor;
};
layout(binding = 16) uniform sampler2D s_srcTexture;
layout(binding = 17) uniform sampler2D s_srcTexture1;
layout(location = 0) in vec4 vColor;
layout(location = 1) in vec4 vTexcoord;
layout(location = 0) out vec4 SV_TARGET;
vec2 Texel() { return 1.0 / s_srcTextureSize.xy; }
// The gradient's colour at uv: before its start the start colour, past its end the end
// colour, between them a blend by the distance along its direction.
vec4 Gradient(vec2 uv, bool clampAlong) {
    vec2 s = s_gradBounce.xy / s_srcTextureSize.xy;
    vec2 e = s_gradBounce.zw / s_srcTextureSize.xy;
    vec2 d = e - s;
    if (clampAlong) {
        float dd = dot(d, d);
        float f = dd <= 0.0 ? 0.5 : clamp(dot(uv - s, d) / dd, 0.0, 1.0);
        return mix(s_gradSrcColor, s_gradDstColor, f);
    }
    if (s == e) return vec4(0.0);
    if (dot(uv - s, d) < 0.0) return s_gradSrcColor;
    if (dot(uv - e, -d) < 0.0) return s_gradDstColor;
    float f = (dot(uv - s, d) / length(d)) / length(d);
    return s_gradSrcColor * (1.0 - f) + s_gradDstColor * f;
}
)";

// The six programs' main functions, by their place in the set.
constexpr const char* kPixelBodies[DecoRenderer::kProgramCount] = {
    R"(void main() {
    vec4 S = texture(s_srcTexture, vTexcoord.xy);
    vec4 g = Gradient(vTexcoord.xy, true);
    SV_TARGET = vec4(s_fontColor.rgb * (1.0 - g.a) + g.rgb * g.a, max(s_fontColor.a, g.a) * S.a);
})",
    R"(void main() {
    int r = int(s_blurParam.x);
    vec2 texel = Texel();
    vec4 sum = vec4(0.0);
    if (r == 2) {
        // A Gaussian of variance 5 over 5 x 5, normalised over the window.
        const float w[25] = float[25](0.026086, 0.035212, 0.038915, 0.035212, 0.026086,
                                      0.035212, 0.047531, 0.05253, 0.047531, 0.035212,
                                      0.038915, 0.05253, 0.058055, 0.05253, 0.038915,
                                      0.035212, 0.047531, 0.05253, 0.047531, 0.035212,
                                      0.026086, 0.035212, 0.038915, 0.035212, 0.026086);
        for (int j = -2; j <= 2; ++j)
            for (int i = -2; i <= 2; ++i)
                sum += w[(j + 2) * 5 + (i + 2)] * texture(s_srcTexture, vTexcoord.xy + vec2(i, j) * texel);
    } else if (r == 1) {
        const float w[9] = float[9](0.103712, 0.114619, 0.103712, 0.114619, 0.126674, 0.114619,
                                    0.103712, 0.114619, 0.103712);
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i)
                sum += w[(j + 1) * 3 + (i + 1)] * texture(s_srcTexture, vTexcoord.xy + vec2(i, j) * texel);
    }
    SV_TARGET = clamp(sum, 0.0, 1.0);
})",
    R"(void main() {
    vec4 S = texture(s_srcTexture, vTexcoord.xy);
    vec4 c = Gradient(vTexcoord.xy, false);
    SV_TARGET = vec4(c.rgb, c.a * S.a);
})",
    R"(void main() {
    vec4 a = texture(s_srcTexture, vTexcoord.xy);
    vec4 b = texture(s_srcTexture1, vTexcoord.zw);
    SV_TARGET = a.a >= b.a ? a : b;
})",
    R"(void main() {
    vec2 texel = Texel();
    int t = int(s_rimParam.x);
    vec2 p = vTexcoord.xy - s_rimParam.yz * texel;
    float alpha = 0.0;
    if (t <= 1) {
        float sum = 0.0;
        for (int j = -t; j <= t; ++j)
            for (int i = -t; i <= t; ++i)
                if (i * i + j * j <= t * t)
                    sum += clamp(1.0 - sqrt(float(i * i + j * j)) / float(t + 1), 0.0, 1.0) *
                           texture(s_srcTexture, p + vec2(i, j) * texel).a;
        alpha = clamp(sum, 0.0, 1.0) * s_rimColor.a;
    } else if (texture(s_srcTexture, p).a > 0.0) {
        alpha = s_rimColor.a;
    } else {
        float sum = 0.0;
        for (int k = 0; k < 20; ++k) {
            float angle = 6.28318530718 * float(k) / 20.0;
            sum += texture(s_srcTexture, p + float(t - 1) * vec2(cos(angle), sin(angle)) * texel).a;
        }
        alpha = clamp(0.5 * sum, 0.0, 1.0) * s_rimColor.a;
    }
    SV_TARGET = vec4(s_rimColor.rgb, alpha);
})",
    R"(void main() { SV_TARGET = texture(s_srcTexture, vTexcoord.xy) * vColor; })",
};

// A preset colour 0xRRGGBBAA as a shader colour.
void ToColor(uint32_t rgba, float out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<float>((rgba >> (24 - 8 * i)) & 0xFF) / 255.0f;
}

// The same colour as the vertex's bytes R, G, B, A in memory.
uint32_t ToVertexColor(uint32_t rgba) {
    return ((rgba >> 24) & 0xFF) | (((rgba >> 16) & 0xFF) << 8) | (((rgba >> 8) & 0xFF) << 16) | ((rgba & 0xFF) << 24);
}

// Decorated texts then draw plainly: say which program the device would not make.
void ReportRefused(std::string_view program) {
    std::fprintf(stderr, "text decoration program %.*s refused: decorated texts draw undecorated\n",
                 static_cast<int>(program.size()), program.data());
}

DecoRect Union(const DecoRect& a, const DecoRect& b) {
    const int32_t left = std::min(a.x, b.x);
    const int32_t top = std::min(a.y, b.y);
    const int32_t right = std::max(a.x + a.width, b.x + b.width);
    const int32_t bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// The gradient's start and end in the working rectangle's pixels.
void GradientBounce(const DecoGradationParam& gradient, const DecoRect& rect, float out[4]) {
    float sx = 0.0f;
    float sy = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    const float src[2] = {gradient.srcPosX * 0.01f, gradient.srcPosY * 0.01f};
    const float dst[2] = {gradient.dstPosX * 0.01f, gradient.dstPosY * 0.01f};
    switch (gradient.orientation) {
        case 1:
            sx = src[0], sy = 0.5f, dx = dst[0] - src[0];
            break;
        case 2:
            sx = 0.5f, sy = src[1], dy = dst[1] - src[1];
            break;
        case 3:
            sx = src[0], sy = src[1], dx = dst[0] - src[0], dy = dst[1] - src[1];
            break;
        default:
            break;
    }
    const auto w = static_cast<float>(rect.width);
    const auto h = static_cast<float>(rect.height);
    out[0] = sx * w + static_cast<float>(rect.x);
    out[1] = sy * h + static_cast<float>(rect.y);
    out[2] = (sx + dx) * w + static_cast<float>(rect.x);
    out[3] = (sy + dy) * h + static_cast<float>(rect.y);
}

}  // namespace

// One quad per call from a rectangle of a source image into a destination image.
class DecoRenderer::Drawer {
public:
    Drawer(DecoRenderer& owner, gpu::DeviceContext* context) : owner_(owner), context_(context) {
        context_->SetInputLayout(owner_.layout_);
        const uint32_t stride = sizeof(DecoVertex);
        const uint32_t offset = 0;
        context_->SetVertexBuffers(0, 1, &owner_.vertices_, &stride, &offset);
        context_->SetPrimitiveTopology(gpu::PrimitiveTopology::kTriangleStrip);
        context_->SetRasterizerState(owner_.rasterizer_);
        context_->SetDepthStencilState(nullptr, 0);
        context_->SetShader(gpu::ShaderStage::kVertex, owner_.vertex_);
        context_->SetConstantBuffers(gpu::ShaderStage::kPixel, 0, 1, &owner_.constants_);
        gpu::SamplerState* samplers[2] = {owner_.sampler_, owner_.sampler_};
        context_->SetSamplers(gpu::ShaderStage::kPixel, 0, 2, samplers);
    }

    ~Drawer() {
        gpu::ShaderResourceView* none[2] = {};
        context_->SetShaderResources(gpu::ShaderStage::kPixel, 0, 2, none);
        context_->SetBlendState(nullptr, nullptr, 0xFFFFFFFFu);
    }
    Drawer(const Drawer&) = delete;
    Drawer& operator=(const Drawer&) = delete;

    Constants constants{};

    void Clear(const DecoSurface& surface) { context_->ClearRenderTargetView(surface.target, kDecoClear); }

    // `rect` of `source` (and the same place of `second`) to `rect` moved by (dx, dy) in
    // `destination`.
    void Draw(uint32_t program, const DecoSurface& source, const DecoSurface* second, const DecoRect& rect,
              const DecoSurface& destination, int32_t dx, int32_t dy, uint32_t blend, uint32_t color = kDecoWhite) {
        gpu::ShaderResourceView* none[2] = {};
        context_->SetShaderResources(gpu::ShaderStage::kPixel, 0, 2, none);
        gpu::RenderTargetView* targets[1] = {destination.target};
        context_->SetRenderTargets(1, targets, nullptr);
        gpu::Viewport viewport;
        viewport.width = static_cast<float>(destination.width);
        viewport.height = static_cast<float>(destination.height);
        context_->SetViewports(1, &viewport);
        context_->SetBlendState(owner_.blends_[blend], nullptr, 0xFFFFFFFFu);
        context_->SetShader(gpu::ShaderStage::kPixel, owner_.pixel_[program]);
        constants.srcTextureSize[0] = static_cast<float>(source.width);
        constants.srcTextureSize[1] = static_cast<float>(source.height);
        Upload(&constants, sizeof(constants), owner_.constants_);
        DecoVertex quad[4];
        Corners(rect, source, destination, dx, dy, color, quad);
        Upload(quad, sizeof(quad), owner_.vertices_);
        gpu::ShaderResourceView* views[2] = {source.view, second != nullptr ? second->view : nullptr};
        context_->SetShaderResources(gpu::ShaderStage::kPixel, 0, 2, views);
        context_->Draw(4, 0);
    }

private:
    void Upload(const void* data, size_t size, gpu::Buffer* buffer) {
        gpu::MappedSubresource mapped;
        if (!gpu::IsOk(context_->Map(buffer, 0, gpu::MapMode::kWriteDiscard, 0, &mapped))) return;
        std::memcpy(mapped.data, data, size);
        context_->Unmap(buffer, 0);
    }

    // Device coordinates of the destination rectangle (the target's size halved by integer
    // division) and texture coordinates of the source rectangle; top-left, top-right,
    // bottom-left, bottom-right.
    static void Corners(const DecoRect& rect, const DecoSurface& source, const DecoSurface& destination, int32_t dx,
                        int32_t dy, uint32_t color, DecoVertex* quad) {
        const auto halfW = static_cast<float>(std::max(destination.width / 2, 1u));
        const auto halfH = static_cast<float>(std::max(destination.height / 2, 1u));
        const auto sw = static_cast<float>(std::max(source.width, 1u));
        const auto sh = static_cast<float>(std::max(source.height, 1u));
        for (int corner = 0; corner < 4; ++corner) {
            const int32_t px = rect.x + ((corner & 1) != 0 ? rect.width : 0);
            const int32_t py = rect.y + ((corner & 2) != 0 ? rect.height : 0);
            const float u = static_cast<float>(px) / sw;
            const float v = static_cast<float>(py) / sh;
            quad[corner] = {static_cast<float>(px + dx) / halfW - 1.0f, 1.0f - static_cast<float>(py + dy) / halfH,
                            color, {u, v, u, v}};
        }
    }

    DecoRenderer& owner_;
    gpu::DeviceContext* context_;
};

DecoRenderer::~DecoRenderer() { Release(); }

bool DecoRenderer::Create(gpu::Device* device) {
    Release();
    if (device == nullptr) return false;
    device_ = device;
    (void)device->CreateInputLayout(kDecoElements, 3, &layout_);
    (void)device->CreateShader(gpu::ShaderStage::kVertex, kVertexSource, sizeof(kVertexSource) - 1, &vertex_);
    if (vertex_ == nullptr) ReportRefused(kVertexProgramName);
    bool complete = layout_ != nullptr && vertex_ != nullptr;
    for (uint32_t program = 0; program < kProgramCount; ++program) {
        const std::string source = std::string(kDecoPixelPrologue) + kPixelBodies[program] + "\n";
        (void)device->CreateShader(gpu::ShaderStage::kPixel, source.data(), source.size(), &pixel_[program]);
        if (pixel_[program] == nullptr) ReportRefused(kProgramNames[program]);
        complete = complete && pixel_[program] != nullptr;
    }
    auto dynamicBuffer = [device](uint32_t bytes, uint32_t bind, gpu::Buffer** out) {
        gpu::BufferDesc desc;
        desc.byteWidth = bytes;
        desc.usage = gpu::Usage::kDynamic;
        desc.bindFlags = bind;
        desc.cpuAccessFlags = gpu::kCpuAccessWrite;
        (void)device->CreateBuffer(desc, nullptr, out);
    };
    dynamicBuffer(4 * sizeof(DecoVertex), gpu::kBindVertexBuffer, &vertices_);
    dynamicBuffer(sizeof(Constants), gpu::kBindConstantBuffer, &constants_);
    gpu::BlendDesc replace;
    (void)device->CreateBlendState(replace, &blends_[kBlendReplace]);
    gpu::BlendDesc over;
    gpu::RenderTargetBlendDesc& o = over.renderTarget[0];
    o.blendEnable = true;
    o.srcBlend = gpu::Blend::kSrcAlpha;
    o.destBlend = gpu::Blend::kInvSrcAlpha;
    o.srcBlendAlpha = gpu::Blend::kOne;
    o.destBlendAlpha = gpu::Blend::kOne;
    o.blendOpAlpha = gpu::BlendOp::kMax;
    (void)device->CreateBlendState(over, &blends_[kBlendOver]);
    gpu::BlendDesc cut = over;
    cut.renderTarget[0].blendOpAlpha = gpu::BlendOp::kRevSubtract;
    (void)device->CreateBlendState(cut, &blends_[kBlendCutAlpha]);
    (void)device->CreateSamplerState(gpu::SamplerDesc{}, &sampler_);
    gpu::RasterizerDesc rasterizer;
    rasterizer.cullMode = gpu::CullMode::kNone;
    rasterizer.depthClipEnable = false;
    (void)device->CreateRasterizerState(rasterizer, &rasterizer_);
    complete = complete && vertices_ != nullptr && constants_ != nullptr && sampler_ != nullptr &&
               rasterizer_ != nullptr && std::all_of(blends_.begin(), blends_.end(), [](auto* b) { return b != nullptr; });
    ready_ = complete;
    return ready_;
}

void DecoRenderer::Release() {
    ready_ = false;
    for (DecoImage& image : work_) image.Release();
    for (gpu::BlendState*& blend : blends_) ReleaseHeld(blend);
    for (gpu::Shader*& shader : pixel_) ReleaseHeld(shader);
    ReleaseHeld(vertex_);
    ReleaseHeld(layout_);
    ReleaseHeld(vertices_);
    ReleaseHeld(constants_);
    ReleaseHeld(sampler_);
    ReleaseHeld(rasterizer_);
}

bool DecoImage::Create(gpu::Device* device, uint32_t width, uint32_t height) {
    Release();
    gpu::TextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = gpu::kFormatR8G8B8A8Unorm;
    desc.bindFlags = gpu::kBindRenderTarget | gpu::kBindShaderResource;
    if (device == nullptr || !gpu::IsOk(device->CreateTexture(desc, nullptr, &texture)) ||
        !gpu::IsOk(device->CreateShaderResourceView(texture, nullptr, &surface.view)) ||
        !gpu::IsOk(device->CreateRenderTargetView(texture, nullptr, &surface.target))) {
        Release();
        return false;
    }
    surface.width = width;
    surface.height = height;
    return true;
}

void DecoImage::Release() {
    ReleaseHeld(surface.view);
    ReleaseHeld(surface.target);
    ReleaseHeld(texture);
    surface = {};
}

bool DecoRenderer::EnsureWorkImages(uint32_t width, uint32_t height) {
    for (DecoImage& image : work_) {
        if (image.texture != nullptr && image.surface.width >= width && image.surface.height >= height) continue;
        if (!image.Create(device_, std::max(width, image.surface.width), std::max(height, image.surface.height))) {
            return false;
        }
    }
    return true;
}

void DecoRenderer::RunPass(Drawer& drawer, const DecoPassParam& pass, const DecoSurface& source,
                           const DecoRect& rect, const DecoSurface& destination, int32_t dx, int32_t dy,
                           DecoRect* covered) {
    const DecoSurface& a = work_[0].surface;
    const DecoSurface& b = work_[1].surface;
    if (pass.rim.thickness < 1) {
        drawer.Draw(kProgramSimple, source, nullptr, rect, destination, dx, dy, kBlendReplace);
        *covered = rect;
        return;
    }
    drawer.Clear(a);
    drawer.Clear(b);
    DecoTechParam one{};
    one.numPasses = 1;
    one.passParams[0] = pass;
    const DecoRect extent = DecoManager::GetDecoratedRect(one, rect);
    drawer.constants.rimParam[0] = static_cast<float>(pass.rim.thickness);
    drawer.constants.rimParam[1] = static_cast<float>(pass.rim.offsetX);
    drawer.constants.rimParam[2] = static_cast<float>(pass.rim.offsetY);
    ToColor(pass.rim.color, drawer.constants.rimColor);
    if (pass.avoidEdgeArtifact != 0) {
        drawer.Draw(kProgramRim, source, nullptr, extent, a, 0, 0, kBlendReplace);
        drawer.Draw(kProgramGreaterAlpha, source, &a, extent, b, 0, 0, kBlendReplace);
    } else {
        drawer.Draw(kProgramRim, source, nullptr, extent, b, 0, 0, kBlendReplace);
    }
    if (pass.blurRadius < 1) {
        drawer.Draw(kProgramSimple, b, nullptr, extent, a, 0, 0, kBlendReplace);
    } else {
        drawer.constants.blurParam[0] = static_cast<float>(pass.blurRadius);
        drawer.Draw(kProgramBlur, b, nullptr, extent, a, 0, 0, kBlendReplace);
    }
    if (pass.gradation.orientation == 0) {
        drawer.Draw(kProgramSimple, a, nullptr, extent, destination, dx, dy, kBlendReplace);
    } else {
        GradientBounce(pass.gradation, extent, drawer.constants.gradBounce);
        ToColor(pass.gradation.srcColor, drawer.constants.gradSrcColor);
        ToColor(pass.gradation.dstColor, drawer.constants.gradDstColor);
        drawer.Draw(kProgramGradient, a, nullptr, extent, destination, dx, dy, kBlendReplace);
    }
    *covered = extent;
}

void DecoRenderer::DrawFontLayer(Drawer& drawer, const DecoTechParam& record, const DecoSurface& source,
                                 const DecoRect& rect, const DecoSurface& destination, int32_t dx, int32_t dy,
                                 uint32_t layerMode) {
    if (layerMode != 1 && record.fontGradParam.orientation != 0) {
        ToColor(record.fontColor, drawer.constants.fontColor);
        GradientBounce(record.fontGradParam, rect, drawer.constants.gradBounce);
        ToColor(record.fontGradParam.srcColor, drawer.constants.gradSrcColor);
        ToColor(record.fontGradParam.dstColor, drawer.constants.gradDstColor);
        drawer.Draw(kProgramFontGradient, source, nullptr, rect, destination, dx, dy, kBlendOver);
        return;
    }
    drawer.Draw(kProgramSimple, source, nullptr, rect, destination, dx, dy, layerMode == 1 ? kBlendCutAlpha : kBlendOver,
                ToVertexColor(record.fontColor));
}

bool DecoRenderer::Apply(gpu::DeviceContext* context, const DecoSurface& source, const DecoRect& rect,
                         const DecoSurface& target, int32_t x, int32_t y, const DecoTechParam& record) {
    if (!ready_ || context == nullptr || source.view == nullptr || target.target == nullptr) return false;
    if (!EnsureWorkImages(std::max(source.width, target.width), std::max(source.height, target.height))) return false;
    Drawer drawer(*this, context);
    const int32_t passes = std::clamp(record.numPasses, 0, static_cast<int32_t>(DecoTechParam::kMaxPasses));
    const DecoRect whole = DecoManager::GetDecoratedRect(record, rect);
    // Everything is drawn in the source's pixels; the target takes it moved so that the
    // covered rectangle lands at (x, y).
    const int32_t dx = x - whole.x;
    const int32_t dy = y - whole.y;
    if (passes == 0) {
        DrawFontLayer(drawer, record, source, rect, target, dx, dy, record.layerBlendOp);
        return true;
    }
    DecoRect covered{};
    if (passes == 1) {
        RunPass(drawer, record.passParams[0], source, rect, target, dx, dy, &covered);
        DrawFontLayer(drawer, record, source, rect, target, dx, dy, record.layerBlendOp);
        return true;
    }
    const DecoSurface* turns[2] = {&work_[2].surface, &work_[3].surface};
    drawer.Clear(*turns[0]);
    drawer.Clear(*turns[1]);
    RunPass(drawer, record.passParams[0], source, rect, *turns[0], 0, 0, &covered);
    DrawFontLayer(drawer, record, source, rect, *turns[0], 0, 0, 0);
    const DecoSurface* previous = turns[0];
    for (int32_t i = 1; i < passes; ++i) {
        const bool last = i == passes - 1;
        const DecoSurface& next = last ? target : *turns[i % 2];
        const int32_t ox = last ? dx : 0;
        const int32_t oy = last ? dy : 0;
        if (!last) drawer.Clear(next);
        DecoRect grown{};
        RunPass(drawer, record.passParams[i], *previous, covered, next, ox, oy, &grown);
        drawer.Draw(kProgramSimple, *previous, nullptr, covered, next, ox, oy, kBlendOver);
        covered = Union(covered, grown);
        previous = &next;
    }
    if (record.layerBlendOp == 1) {
        drawer.Draw(kProgramSimple, source, nullptr, rect, target, dx, dy, kBlendCutAlpha,
                    ToVertexColor(record.fontColor));
    }
    return true;
}

}  // namespace rk::ui
