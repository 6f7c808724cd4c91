#include "engine/ui/render/orvanite_shader_set.h"

#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/gfnd/quad_batch.h"
#include "engine/ui/render/gpu_release.h"
#include "platform/gpu/gpu_device.h"

namespace rk::ui {

namespace gpu = platform::gpu;

namespace {

// Pixel positions (origin top left) to clip space through the screen size.
constexpr char kVertex2D[] = R"(
void main() {
    gl_Position = vec4(2.0 * POSITION.x / g_Screen_Size.x - 1.0, -(2.0 * POSITION.y / g_Screen_Size.y - 1.0),
                       POSITION.z, 1.0);
    Pass();
}
)";

// Row-vector matrices arrive transposed in GLSL's column order, so m * p is p x M. The
// clip depth is fixed at 0.5.
constexpr char kVertex3D[] = R"(
void main() {
    vec4 viewed = u_view_matrix * (u_world_matrix * vec4(POSITION, 1.0));
    vec4 q = u_proj_matrix * viewed;
    gl_Position = vec4(q.x, q.y, 0.5, q.w);
    Pass();
}
)";

constexpr char kVertexPrologue[] = R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
layout(binding = 0, std140) uniform cbOrvaniteVp {
    vec4 g_Screen_Size;
    mat4 u_world_matrix;
    mat4 u_view_matrix;
    mat4 u_proj_matrix;
};
layout(location = 0) in vec3 POSITION;
layout(location = 1) in vec4 COLOR0;
layout(location = 2) in vec4 COLOR1;
layout(location = 3) in vec2 TEXCOORD0;
layout(location = 4) in vec2 TEXCOORD1;
layout(location = 0) out vec4 vColor0;
layout(location = 1) out vec4 vColor1;
layout(location = 2) out vec4 vTexcoord;
// The second colour is added premultiplied and never changes alpha.
void Pass() {
    vColor0 = COLOR0;
    vColor1 = vec4(COLOR1.rgb * COLOR1.a, 0.0);
    vTexcoord = vec4(TEXCOORD0, TEXCOORD1);
}
)";

// The pixel stage's constant slot 0 and texture slots 0 to 2 as the GL device numbers them.
constexpr char kPixelPrologue[] = R"(
layout(binding = 14, std140) uniform cbOrvaniteFp {
    vec4 g_TexColorOffset;
    vec4 g_MaskCoeff;
    vec4 g_TexSizes;
    vec4 g_TexCoords[2];
    vec4 g_UserParams;
};
layout(binding = 16) uniform sampler2D g_crop0;
layout(binding = 17) uniform sampler2D g_crop1;
layout(binding = 18) uniform sampler2D g_mask;
layout(location = 0) in vec4 vColor0;
layout(location = 1) in vec4 vColor1;
layout(location = 2) in vec4 vTexcoord;
layout(location = 0) out vec4 SV_TARGET;
vec4 T0() { return texture(g_crop0, vTexcoord.xy); }
vec4 T1() { return texture(g_crop1, vTexcoord.zw); }
vec4 Shade(vec4 c0, vec4 c1);
void main() {
    vec4 c0 = vColor0;
#ifdef READ_MASK
    // The mask has the target's size: each pixel reads what was written at its position.
    float m = texelFetch(g_mask, ivec2(gl_FragCoord.xy), 0).r;
    if (c0.a * m < 0.001) discard;
    c0.a *= m;
#endif
    vec4 r = Shade(c0, vColor1);
#ifdef MULTIPLY
    r = vec4(r.rgb * r.a + (1.0 - r.a), r.a);
#endif
#ifdef WRITE_MASK
    r.r = r.r * g_MaskCoeff.x + g_MaskCoeff.y;
#endif
    SV_TARGET = r;
}
)";

// The sixteen pixel programs' arithmetic; 6 to 11 repeat 0 to 5 under MULTIPLY.
constexpr const char* kShadeBodies[6] = {
    R"(vec4 Shade(vec4 c0, vec4 c1) {
    vec4 t = T0();
#ifndef MULTIPLY
    t.a = clamp(t.a + g_TexColorOffset.w, 0.0, 1.0);
#endif
    return t * c0 + c1; })",
    "vec4 Shade(vec4 c0, vec4 c1) { return vec4(1.0, 1.0, 1.0, T1().r) * c0 + c1; }",
    R"(vec4 Shade(vec4 c0, vec4 c1) {
    vec4 t0 = T0();
    vec4 t1 = T1();
    return vec4(t1.rgb * t1.a + t0.rgb * (1.0 - t1.a), t0.a) * c0 + c1; })",
    "vec4 Shade(vec4 c0, vec4 c1) { return vec4(T0().rgb, T1().r) * c0 + c1; }",
    "vec4 Shade(vec4 c0, vec4 c1) { vec4 t0 = T0(); return vec4(t0.rgb, t0.a * T1().r) * c0 + c1; }",
    "vec4 Shade(vec4 c0, vec4 c1) { return c0 + c1; }",
};
constexpr const char* kTextBodies[4] = {
    "vec4 Shade(vec4 c0, vec4 c1) { float a = T0().r; return vec4(c0.rgb * ceil(a), c0.a * a); }",
    "vec4 Shade(vec4 c0, vec4 c1) { return vec4(c0.rgb, c0.a * T0().g); }",
    "vec4 Shade(vec4 c0, vec4 c1) { return vec4(c0.rgb, c0.a * T0().a); }",
    "vec4 Shade(vec4 c0, vec4 c1) { return T0() * c0 + c1; }",
};

const gpu::InputElementDesc kVertexElements[] = {
    {"POSITION", 0, gpu::kFormatR32G32B32Float, 0, offsetof(OrvaniteVertex, x), false, 0},
    {"COLOR", 0, gpu::kFormatR8G8B8A8Unorm, 0, offsetof(OrvaniteVertex, color), false, 0},
    {"COLOR", 1, gpu::kFormatR8G8B8A8Unorm, 0, offsetof(OrvaniteVertex, color2), false, 0},
    {"TEXCOORD", 0, gpu::kFormatR32G32Float, 0, offsetof(OrvaniteVertex, u0), false, 0},
    {"TEXCOORD", 1, gpu::kFormatR32G32Float, 0, offsetof(OrvaniteVertex, u1), false, 0},
};

// Source, destination and operation of the six blend modes: normal, add, subtract,
// multiply, premultiplied, copy.
struct BlendRow {
    gpu::Blend source;
    gpu::Blend destination;
    gpu::BlendOp op;
};
constexpr BlendRow kBlendRows[OrvaniteShaderSet::kBlendModeCount] = {
    {gpu::Blend::kSrcAlpha, gpu::Blend::kInvSrcAlpha, gpu::BlendOp::kAdd},
    {gpu::Blend::kSrcAlpha, gpu::Blend::kOne, gpu::BlendOp::kAdd},
    {gpu::Blend::kSrcAlpha, gpu::Blend::kOne, gpu::BlendOp::kRevSubtract},
    {gpu::Blend::kZero, gpu::Blend::kSrcColor, gpu::BlendOp::kAdd},
    {gpu::Blend::kOne, gpu::Blend::kInvSrcAlpha, gpu::BlendOp::kAdd},
    {gpu::Blend::kOne, gpu::Blend::kZero, gpu::BlendOp::kAdd},
};

constexpr gpu::AddressMode kAddressModes[OrvaniteShaderSet::kAddressModeCount] = {
    gpu::AddressMode::kClamp, gpu::AddressMode::kWrap, gpu::AddressMode::kMirror};


gpu::Shader* Compile(gpu::Device* device, gpu::ShaderStage stage, const std::string& source) {
    gpu::Shader* shader = nullptr;
    (void)device->CreateShader(stage, source.data(), source.size(), &shader);
    return shader;
}

std::string PixelSource(uint32_t variant, bool multiply, std::string_view shade) {
    std::string source = "#version 450\n";
    if ((variant & 1) != 0) source += "#define WRITE_MASK\n";
    if ((variant & 2) != 0) source += "#define READ_MASK\n";
    if (multiply) source += "#define MULTIPLY\n";
    source += kPixelPrologue;
    source += shade;
    source += "\n";
    return source;
}

std::string PixelSource(uint32_t program, uint32_t variant) {
    const bool text = program >= OrvaniteShaderSet::kProgramText;
    const bool multiply = !text && program >= OrvaniteShaderSet::kProgramMultiplyFirst;
    return PixelSource(variant, multiply,
                       text ? kTextBodies[program - OrvaniteShaderSet::kProgramText] : kShadeBodies[program % 6]);
}

}  // namespace

bool OrvanitePipeline::IsReady() const {
    if (vertex == nullptr) return false;
    for (gpu::Shader* shader : pixel) {
        if (shader == nullptr) return false;
    }
    return true;
}

OrvaniteShaderSet::~OrvaniteShaderSet() { Release(); }

bool OrvaniteShaderSet::Create(gpu::Device* device) {
    Release();
    if (device == nullptr) {
        return false;
    }
    ready_ = CreatePrograms(device) && CreateBuffers(device) && CreateStates(device);
    return ready_;
}

void OrvaniteShaderSet::Release() {
    ready_ = false;
    pipelines_ = {};
    for (auto& variants : pixelPrograms_) {
        for (gpu::Shader*& shader : variants) ReleaseHeld(shader);
    }
    for (gpu::Shader*& shader : vertexPrograms_) ReleaseHeld(shader);
    ReleaseHeld(layout_);
    ReleaseHeld(indexBuffer_);
    ReleaseHeld(vertexBuffer_);
    ReleaseHeld(batchVertexBuffer_);
    ReleaseHeld(vertexConstants_);
    ReleaseHeld(pixelConstants_);
    for (gpu::BlendState*& blend : blends_) ReleaseHeld(blend);
    ReleaseHeld(noBlend_);
    for (gpu::SamplerState*& sampler : samplers_) ReleaseHeld(sampler);
    ReleaseHeld(maskSampler_);
    ReleaseHeld(rasterizer_);
    ReleaseHeld(scissorRasterizer_);
}

const OrvanitePipeline* OrvaniteShaderSet::GetPipeline(uint32_t vertexProgram, uint32_t pixelProgram) const {
    if (vertexProgram >= kVertexProgramCount || pixelProgram >= kPixelProgramCount) {
        return nullptr;
    }
    return &pipelines_[vertexProgram][pixelProgram];
}

gpu::SamplerState* OrvaniteShaderSet::GetSampler(bool linear, uint32_t addressU, uint32_t addressV) const {
    if (addressU >= kAddressModeCount || addressV >= kAddressModeCount) {
        return nullptr;
    }
    return samplers_[(linear ? kAddressModeCount * kAddressModeCount : 0) + addressU * kAddressModeCount + addressV];
}

bool OrvaniteShaderSet::CompilePixelProgram(gpu::Device* device, std::string_view shade,
                                            std::array<gpu::Shader*, 4>* out) {
    *out = {};
    for (uint32_t variant = 0; variant < 4 && device != nullptr; ++variant) {
        (*out)[variant] = Compile(device, gpu::ShaderStage::kPixel, PixelSource(variant, false, shade));
        if ((*out)[variant] == nullptr) {
            for (gpu::Shader*& shader : *out) ReleaseHeld(shader);
            return false;
        }
    }
    return device != nullptr;
}

bool OrvaniteShaderSet::CreatePrograms(gpu::Device* device) {
    (void)device->CreateInputLayout(kVertexElements, 5, &layout_);
    vertexPrograms_[0] = Compile(device, gpu::ShaderStage::kVertex, std::string(kVertexPrologue) + kVertex2D);
    vertexPrograms_[1] = Compile(device, gpu::ShaderStage::kVertex, std::string(kVertexPrologue) + kVertex3D);
    bool complete = layout_ != nullptr && vertexPrograms_[0] != nullptr && vertexPrograms_[1] != nullptr;
    for (uint32_t program = 0; program < kPixelProgramCount; ++program) {
        for (uint32_t variant = 0; variant < 4; ++variant) {
            pixelPrograms_[program][variant] =
                Compile(device, gpu::ShaderStage::kPixel, PixelSource(program, variant));
            complete = complete && pixelPrograms_[program][variant] != nullptr;
        }
    }
    for (uint32_t v = 0; v < kVertexProgramCount; ++v) {
        for (uint32_t p = 0; p < kPixelProgramCount; ++p) {
            pipelines_[v][p] = {vertexPrograms_[v], pixelPrograms_[p]};
        }
    }
    return complete;
}

OrvaniteVertex* OrvaniteShaderSet::LendBatchStorage() const {
    const std::lock_guard<std::mutex> hold(batchStorageLock_);
    for (size_t i = 0; i < kBatchStorageCount; ++i) {
        if (batchStorage_[i] != nullptr && !batchStorageLent_[i]) {
            batchStorageLent_[i] = true;
            return batchStorage_[i].get();
        }
    }
    return nullptr;
}

void OrvaniteShaderSet::ReturnBatchStorage(OrvaniteVertex* storage) const {
    const std::lock_guard<std::mutex> hold(batchStorageLock_);
    for (size_t i = 0; i < kBatchStorageCount; ++i) {
        if (batchStorage_[i].get() == storage) batchStorageLent_[i] = false;
    }
}

bool OrvaniteShaderSet::CreateBuffers(gpu::Device* device) {
    // Lent storage may be in use while the set is made again: it is made only once.
    for (auto& storage : batchStorage_) {
        if (storage == nullptr) storage = std::make_unique<OrvaniteVertex[]>(kOrvaniteVerticesPerBatch);
    }
    std::vector<uint16_t> indices(kOrvaniteIndicesPerBatch);
    gfnd::FillQuadIndices(indices.data(), kOrvaniteQuadsPerBatch);
    gpu::BufferDesc indexDesc;
    indexDesc.byteWidth = static_cast<uint32_t>(indices.size() * sizeof(uint16_t));
    indexDesc.usage = gpu::Usage::kImmutable;
    indexDesc.bindFlags = gpu::kBindIndexBuffer;
    gpu::SubresourceData initial;
    initial.data = indices.data();
    (void)device->CreateBuffer(indexDesc, &initial, &indexBuffer_);

    auto dynamicBuffer = [device](uint32_t bytes, uint32_t bind, gpu::Buffer** out) {
        gpu::BufferDesc desc;
        desc.byteWidth = bytes;
        desc.usage = gpu::Usage::kDynamic;
        desc.bindFlags = bind;
        desc.cpuAccessFlags = gpu::kCpuAccessWrite;
        (void)device->CreateBuffer(desc, nullptr, out);
    };
    dynamicBuffer(kOrvaniteVerticesPerDraw * sizeof(OrvaniteVertex), gpu::kBindVertexBuffer, &vertexBuffer_);
    dynamicBuffer(kOrvaniteVerticesPerBatch * sizeof(OrvaniteVertex), gpu::kBindVertexBuffer, &batchVertexBuffer_);
    dynamicBuffer(sizeof(OrvaniteVertexConstants), gpu::kBindConstantBuffer, &vertexConstants_);
    dynamicBuffer(sizeof(OrvanitePixelConstants), gpu::kBindConstantBuffer, &pixelConstants_);
    return indexBuffer_ != nullptr && vertexBuffer_ != nullptr && batchVertexBuffer_ != nullptr &&
           vertexConstants_ != nullptr &&
           pixelConstants_ != nullptr;
}

bool OrvaniteShaderSet::CreateStates(gpu::Device* device) {
    bool complete = true;
    for (uint32_t mode = 0; mode < kBlendModeCount; ++mode) {
        gpu::BlendDesc blend;
        gpu::RenderTargetBlendDesc& target = blend.renderTarget[0];
        target.blendEnable = true;
        target.srcBlend = target.srcBlendAlpha = kBlendRows[mode].source;
        target.destBlend = target.destBlendAlpha = kBlendRows[mode].destination;
        target.blendOp = target.blendOpAlpha = kBlendRows[mode].op;
        (void)device->CreateBlendState(blend, &blends_[mode]);
        complete = complete && blends_[mode] != nullptr;
    }
    (void)device->CreateBlendState(gpu::BlendDesc{}, &noBlend_);
    for (uint32_t linear = 0; linear < 2; ++linear) {
        for (uint32_t u = 0; u < kAddressModeCount; ++u) {
            for (uint32_t v = 0; v < kAddressModeCount; ++v) {
                gpu::SamplerDesc desc;
                desc.filter = linear != 0 ? gpu::Filter::kMinMagMipLinear : gpu::Filter::kMinMagMipPoint;
                desc.addressU = kAddressModes[u];
                desc.addressV = kAddressModes[v];
                gpu::SamplerState*& slot =
                    samplers_[linear * kAddressModeCount * kAddressModeCount + u * kAddressModeCount + v];
                (void)device->CreateSamplerState(desc, &slot);
                complete = complete && slot != nullptr;
            }
        }
    }
    gpu::SamplerDesc mask;
    mask.filter = gpu::Filter::kMinMagMipPoint;
    (void)device->CreateSamplerState(mask, &maskSampler_);
    gpu::RasterizerDesc rasterizer;
    rasterizer.cullMode = gpu::CullMode::kNone;
    rasterizer.depthClipEnable = false;
    (void)device->CreateRasterizerState(rasterizer, &rasterizer_);
    rasterizer.scissorEnable = true;
    (void)device->CreateRasterizerState(rasterizer, &scissorRasterizer_);
    return complete && noBlend_ != nullptr && maskSampler_ != nullptr && rasterizer_ != nullptr &&
           scissorRasterizer_ != nullptr;
}

}  // namespace rk::ui
