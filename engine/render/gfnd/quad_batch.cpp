#include "engine/render/gfnd/quad_batch.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>

#include "engine/render/gfnd/graphics_context.h"
#include "platform/gpu/gpu_device.h"

namespace rk::gfnd {

namespace gpu = platform::gpu;

namespace {

// Screen-space position to clip space: pixel (0, 0) is the top left corner.
constexpr char kPrimitiveVertexProgram[] = R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
layout(binding = 0, std140) uniform cbPrimitiveVs { vec4 s_ScreenSize; };
layout(location = 0) in vec2 POSITION;
layout(location = 1) in vec4 COLOR;
layout(location = 2) in vec2 TEXCOORD;
layout(location = 0) out vec4 vColor;
layout(location = 1) out vec2 vTexcoord;
void main() {
    vec2 unit = POSITION / s_ScreenSize.xy;
    gl_Position = vec4(unit.x * 2.0 - 1.0, 1.0 - unit.y * 2.0, 0.0, 1.0);
    vColor = COLOR;
    vTexcoord = TEXCOORD;
}
)";

// Debug primitives: the texel tinted by the vertex colour.
constexpr char kPrimitivePixelProgram[] = R"(#version 450
layout(binding = 16) uniform sampler2D s_SrcTexture;
layout(location = 0) in vec4 vColor;
layout(location = 1) in vec2 vTexcoord;
layout(location = 0) out vec4 SV_TARGET;
void main() { SV_TARGET = texture(s_SrcTexture, vTexcoord) * vColor; }
)";

// Glyphs: the atlas holds coverage in its red channel; the vertex colour gives the colour.
constexpr char kFontPixelProgram[] = R"(#version 450
layout(binding = 16) uniform sampler2D s_SrcTexture;
layout(location = 0) in vec4 vColor;
layout(location = 1) in vec2 vTexcoord;
layout(location = 0) out vec4 SV_TARGET;
void main() { SV_TARGET = vec4(vColor.rgb, vColor.a * texture(s_SrcTexture, vTexcoord).r); }
)";

struct ProgramSource {
    const char* vertex;
    uint64_t vertexSize;
    const char* pixel;
    uint64_t pixelSize;
};

constexpr ProgramSource kProgramSources[QuadBatchResources::kProgramCount] = {
    {kPrimitiveVertexProgram, sizeof(kPrimitiveVertexProgram) - 1, kPrimitivePixelProgram,
     sizeof(kPrimitivePixelProgram) - 1},
    {kPrimitiveVertexProgram, sizeof(kPrimitiveVertexProgram) - 1, kFontPixelProgram,
     sizeof(kFontPixelProgram) - 1},
};

const gpu::InputElementDesc kVertexElements[] = {
    {"POSITION", 0, gpu::kFormatR32G32Float, 0, offsetof(QuadVertex, x), false, 0},
    {"COLOR", 0, gpu::kFormatR8G8B8A8Unorm, 0, offsetof(QuadVertex, color), false, 0},
    {"TEXCOORD", 0, gpu::kFormatR32G32Float, 0, offsetof(QuadVertex, u), false, 0},
};

constexpr uint32_t kScreenSizeBytes = 16;

// The shared instance's storage, its pointer and the use count.
struct SharedQuadBatch {
    alignas(QuadBatchResources) unsigned char storage[sizeof(QuadBatchResources)];
    QuadBatchResources* instance = nullptr;
    uint32_t uses = 0;
};

SharedQuadBatch& Shared() {
    static SharedQuadBatch shared;
    return shared;
}

gpu::Device* ContextDevice() {
    GraphicsContext* context = GraphicsContext::GetInstance();
    return context != nullptr ? context->GetRenderingDevice() : nullptr;
}

template <class T>
void DropReference(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// Runs `change` under the graphics context's lock, or unlocked when no context exists
// (late in shutdown, on one thread).
template <class Change>
void WithContextLock(Change&& change) {
    GraphicsContext* context = GraphicsContext::GetInstance();
    if (context == nullptr) {
        change();
        return;
    }
    std::lock_guard guard(context->GetLock());
    change();
}

}  // namespace

void FillQuadIndices(uint16_t* indices, uint32_t quads) {
    for (uint32_t quad = 0; quad < quads; ++quad) {
        const auto first = static_cast<uint16_t>(quad * 4);
        uint16_t* six = &indices[quad * 6];
        six[0] = first;
        six[1] = static_cast<uint16_t>(first + 1);
        six[2] = static_cast<uint16_t>(first + 2);
        six[3] = static_cast<uint16_t>(first + 3);
        six[4] = static_cast<uint16_t>(first + 2);
        six[5] = static_cast<uint16_t>(first + 1);
    }
}

QuadBatchResources::QuadBatchResources() noexcept {
    FillQuadIndices(indices_, kQuadsPerDraw);
    CreatePrograms();
    CreateBuffersAndStates();
}

QuadBatchResources::~QuadBatchResources() {
    for (uint32_t i = kProgramCount; i-- > 0;) {
        DropReference(programs_[i].pixelShader);
        DropReference(programs_[i].vertexShader);
    }
    DropReference(rasterizer_);
    DropReference(blend_);
    DropReference(samplers_[1]);
    DropReference(samplers_[0]);
    DropReference(constants_);
    DropReference(vertexBuffer_);
    DropReference(indexBuffer_);
    DropReference(layout_);
}

bool QuadBatchResources::IsProgramReady(uint32_t index) const {
    return index < kProgramCount && programs_[index].vertexShader != nullptr &&
           programs_[index].pixelShader != nullptr && layout_ != nullptr && vertexBuffer_ != nullptr &&
           indexBuffer_ != nullptr && constants_ != nullptr;
}

void QuadBatchResources::CreatePrograms() {
    gpu::Device* device = ContextDevice();
    if (device == nullptr) {
        return;
    }
    (void)device->CreateInputLayout(kVertexElements, 3, &layout_);
    for (uint32_t i = 0; i < kProgramCount; ++i) {
        const ProgramSource& source = kProgramSources[i];
        gpu::Shader* vertex = nullptr;
        gpu::Shader* pixel = nullptr;
        (void)device->CreateShader(gpu::ShaderStage::kVertex, source.vertex, source.vertexSize, &vertex);
        (void)device->CreateShader(gpu::ShaderStage::kPixel, source.pixel, source.pixelSize, &pixel);
        if (vertex == nullptr || pixel == nullptr) {
            DropReference(vertex);
            DropReference(pixel);
            continue;
        }
        programs_[i] = {vertex, pixel};
    }
}

void QuadBatchResources::CreateBuffersAndStates() {
    gpu::Device* device = ContextDevice();
    if (device == nullptr) {
        return;
    }
    gpu::BufferDesc indexDesc;
    indexDesc.byteWidth = sizeof(indices_);
    indexDesc.usage = gpu::Usage::kImmutable;
    indexDesc.bindFlags = gpu::kBindIndexBuffer;
    gpu::SubresourceData initial;
    initial.data = indices_;
    (void)device->CreateBuffer(indexDesc, &initial, &indexBuffer_);

    gpu::BufferDesc vertexDesc;
    vertexDesc.byteWidth = kVerticesPerDraw * kMaxVertexStride;
    vertexDesc.usage = gpu::Usage::kDynamic;
    vertexDesc.bindFlags = gpu::kBindVertexBuffer;
    vertexDesc.cpuAccessFlags = gpu::kCpuAccessWrite;
    (void)device->CreateBuffer(vertexDesc, nullptr, &vertexBuffer_);

    gpu::BufferDesc constantDesc;
    constantDesc.byteWidth = kScreenSizeBytes;
    constantDesc.usage = gpu::Usage::kDynamic;
    constantDesc.bindFlags = gpu::kBindConstantBuffer;
    constantDesc.cpuAccessFlags = gpu::kCpuAccessWrite;
    (void)device->CreateBuffer(constantDesc, nullptr, &constants_);

    // Kind 0 filters linearly, kind 1 takes the nearest texel; both clamp.
    gpu::SamplerDesc linear;
    linear.filter = gpu::Filter::kMinMagMipLinear;
    (void)device->CreateSamplerState(linear, &samplers_[0]);
    gpu::SamplerDesc point;
    point.filter = gpu::Filter::kMinMagMipPoint;
    (void)device->CreateSamplerState(point, &samplers_[1]);

    gpu::BlendDesc blend;
    blend.renderTarget[0].blendEnable = true;
    blend.renderTarget[0].srcBlend = gpu::Blend::kSrcAlpha;
    blend.renderTarget[0].destBlend = gpu::Blend::kInvSrcAlpha;
    blend.renderTarget[0].srcBlendAlpha = gpu::Blend::kOne;
    blend.renderTarget[0].destBlendAlpha = gpu::Blend::kInvSrcAlpha;
    (void)device->CreateBlendState(blend, &blend_);

    gpu::RasterizerDesc rasterizer;
    rasterizer.cullMode = gpu::CullMode::kNone;
    rasterizer.depthClipEnable = false;
    (void)device->CreateRasterizerState(rasterizer, &rasterizer_);
}

QuadBatch::QuadBatch(uint32_t kind) : kind_(kind) {
    AcquireShared();
    shared_ = GetShared();
}

void QuadBatch::AcquireShared() {
    WithContextLock([] {
        SharedQuadBatch& shared = Shared();
        if (++shared.uses == 1) {
            shared.instance = new (static_cast<void*>(shared.storage)) QuadBatchResources();
        }
    });
}

void QuadBatch::ReleaseShared() {
    WithContextLock([] {
        SharedQuadBatch& shared = Shared();
        if (shared.uses == 0) {
            return;
        }
        if (--shared.uses == 0) {
            shared.instance->DeleteObject(0);
            shared.instance = nullptr;
        }
    });
}

QuadBatchResources* QuadBatch::GetShared() { return Shared().instance; }

uint32_t QuadBatch::GetUseCount() { return Shared().uses; }

void QuadBatch::SetupStates(gpu::DeviceContext* context) const {
    context->SetDepthStencilState(nullptr, 0);
    context->SetBlendState(shared_ != nullptr ? shared_->blend_ : nullptr, nullptr, 0xFFFFFFFFu);
    context->SetRasterizerState(shared_ != nullptr ? shared_->rasterizer_ : nullptr);
    uint32_t width = 0;
    uint32_t height = 0;
    if (GraphicsContext* graphics = GraphicsContext::GetInstance()) {
        graphics->GetRenderSize(&width, &height);
    }
    gpu::Viewport viewport;
    viewport.width = static_cast<float>(width);
    viewport.height = static_cast<float>(height);
    context->SetViewports(1, &viewport);
}

void QuadBatch::Draw(int32_t program, gpu::DeviceContext* context, gpu::ShaderResourceView* texture,
                     const void* vertices, uint32_t vertexCount, uint32_t vertexStride,
                     const int32_t* screenSize) const {
    if (program < 0 || static_cast<uint32_t>(program) >= QuadBatchResources::kProgramCount ||
        shared_ == nullptr || !shared_->IsProgramReady(static_cast<uint32_t>(program)) ||
        vertexStride < sizeof(QuadVertex) || vertexStride > QuadBatchResources::kMaxVertexStride) {
        return;
    }
    float size[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (screenSize != nullptr) {
        size[0] = static_cast<float>(screenSize[0]);
        size[1] = static_cast<float>(screenSize[1]);
    } else if (GraphicsContext* graphics = GraphicsContext::GetInstance()) {
        uint32_t width = 0;
        uint32_t height = 0;
        graphics->GetRenderSize(&width, &height);
        size[0] = static_cast<float>(width);
        size[1] = static_cast<float>(height);
    }
    gpu::MappedSubresource mapped;
    if (gpu::IsOk(context->Map(shared_->constants_, 0, gpu::MapMode::kWriteDiscard, 0, &mapped))) {
        std::memcpy(mapped.data, size, kScreenSizeBytes);
        context->Unmap(shared_->constants_, 0);
    }

    const QuadBatchResources::Program& bound = shared_->programs_[program];
    gpu::SamplerState* sampler = shared_->samplers_[kind_ == 1 ? 1 : 0];
    context->SetInputLayout(shared_->layout_);
    context->SetShader(gpu::ShaderStage::kVertex, bound.vertexShader);
    context->SetShader(gpu::ShaderStage::kPixel, bound.pixelShader);
    context->SetConstantBuffers(gpu::ShaderStage::kVertex, 0, 1, &shared_->constants_);
    context->SetShaderResources(gpu::ShaderStage::kPixel, 0, 1, &texture);
    context->SetSamplers(gpu::ShaderStage::kPixel, 0, 1, &sampler);
    context->SetIndexBuffer(shared_->indexBuffer_, gpu::kFormatR16Uint, 0);

    const auto* next = static_cast<const unsigned char*>(vertices);
    uint32_t quadsLeft = vertexCount / 4;
    const uint32_t offset = 0;
    while (quadsLeft > 0) {
        const uint32_t quads = quadsLeft < QuadBatchResources::kQuadsPerDraw ? quadsLeft
                                                                              : QuadBatchResources::kQuadsPerDraw;
        const uint64_t bytes = static_cast<uint64_t>(quads) * 4 * vertexStride;
        if (!gpu::IsOk(context->Map(shared_->vertexBuffer_, 0, gpu::MapMode::kWriteDiscard, 0, &mapped))) {
            break;
        }
        std::memcpy(mapped.data, next, bytes);
        context->Unmap(shared_->vertexBuffer_, 0);
        context->SetPrimitiveTopology(gpu::PrimitiveTopology::kTriangleList);
        context->SetVertexBuffers(0, 1, &shared_->vertexBuffer_, &vertexStride, &offset);
        context->DrawIndexed(quads * 6, 0, 0);
        next += bytes;
        quadsLeft -= quads;
    }

    context->SetShader(gpu::ShaderStage::kVertex, nullptr);
    context->SetShader(gpu::ShaderStage::kPixel, nullptr);
    gpu::ShaderResourceView* none = nullptr;
    context->SetShaderResources(gpu::ShaderStage::kPixel, 0, 1, &none);
}

}  // namespace rk::gfnd
