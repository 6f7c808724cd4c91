#include "engine/render/fx/primitive_programs.h"

#include <cstddef>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/primitive_renderer.h"
#include "platform/gpu/gpu_device.h"

namespace rk::vadrel {
namespace {

namespace gpu = platform::gpu;

// Both stages read the same block: the vertex stage at its binding 0, the pixel stage at
// its first binding (14).
#define RK_PRIMITIVE_BLOCK(binding)                                                          \
    "layout(binding = " #binding ", std140, row_major) uniform cbPrimitive {\n"             \
    "    mat4 s_WorldMatrix; mat4 s_ViewMatrix; mat4 s_ProjMatrix;\n"                       \
    "    vec4 s_Color; vec4 s_AlphaThreshold; vec4 s_AddColor; uvec4 s_Switches;\n"         \
    "};\n"

constexpr char kPlainVertex[] = "#version 450\n"
    "out gl_PerVertex { vec4 gl_Position; };\n" RK_PRIMITIVE_BLOCK(0)
    "layout(location = 0) in vec3 POSITION;\n"
    "layout(location = 1) in vec4 COLOR;\n"
    "layout(location = 0) out vec4 vColor;\n"
    "void main() {\n"
    "    gl_Position = vec4(POSITION, 1.0) * s_WorldMatrix * s_ViewMatrix * s_ProjMatrix;\n"
    "    vColor = COLOR * s_Color;\n"
    "}\n";

constexpr char kPlainPixel[] = "#version 450\n" RK_PRIMITIVE_BLOCK(14)
    "layout(location = 0) in vec4 vColor;\n"
    "layout(location = 0) out vec4 SV_TARGET;\n"
    "void main() {\n"
    "    vec4 result = vColor + s_AddColor;\n"
    "    if (s_Switches.y != 0u && result.a < s_AlphaThreshold.w) discard;\n"
    "    SV_TARGET = result;\n"
    "}\n";

constexpr char kTexturedVertex[] = "#version 450\n"
    "out gl_PerVertex { vec4 gl_Position; };\n" RK_PRIMITIVE_BLOCK(0)
    "layout(location = 0) in vec3 POSITION;\n"
    "layout(location = 1) in vec4 COLOR;\n"
    "layout(location = 2) in vec2 TEXCOORD;\n"
    "layout(location = 0) out vec4 vColor;\n"
    "layout(location = 1) out vec2 vTexcoord;\n"
    "void main() {\n"
    "    gl_Position = vec4(POSITION, 1.0) * s_WorldMatrix * s_ViewMatrix * s_ProjMatrix;\n"
    "    vColor = COLOR * s_Color;\n"
    "    vTexcoord = TEXCOORD;\n"
    "}\n";

constexpr char kTexturedPixel[] = "#version 450\n" RK_PRIMITIVE_BLOCK(14)
    "layout(binding = 16) uniform sampler2D s_SrcTexture;\n"
    "layout(location = 0) in vec4 vColor;\n"
    "layout(location = 1) in vec2 vTexcoord;\n"
    "layout(location = 0) out vec4 SV_TARGET;\n"
    "void main() {\n"
    "    vec4 texel = texture(s_SrcTexture, vTexcoord);\n"
    "    vec4 tint = vColor + s_AddColor;\n"
    "    vec4 result = s_Switches.x != 0u ? texel * tint : vec4(texel.rgb * tint.rgb, vColor.a);\n"
    "    if (s_Switches.y != 0u && result.a < s_AlphaThreshold.w) discard;\n"
    "    SV_TARGET = result;\n"
    "}\n";

#undef RK_PRIMITIVE_BLOCK

const gpu::InputElementDesc kElements[] = {
    {"POSITION", 0, gpu::kFormatR32G32B32Float, 0, offsetof(TexturedPrimitiveVertex, position), false, 0},
    {"COLOR", 0, gpu::kFormatR8G8B8A8Unorm, 0, offsetof(TexturedPrimitiveVertex, color), false, 0},
    {"TEXCOORD", 0, gpu::kFormatR32G32Float, 0, offsetof(TexturedPrimitiveVertex, uv), false, 0},
};
constexpr uint32_t kElementCounts[PrimitivePrograms::kProgramCount] = {2, 3};

struct ProgramText {
    const char* vertex;
    uint64_t vertexSize;
    const char* pixel;
    uint64_t pixelSize;
};
constexpr ProgramText kTexts[PrimitivePrograms::kProgramCount] = {
    {kPlainVertex, sizeof(kPlainVertex) - 1, kPlainPixel, sizeof(kPlainPixel) - 1},
    {kTexturedVertex, sizeof(kTexturedVertex) - 1, kTexturedPixel, sizeof(kTexturedPixel) - 1},
};

template <class T>
void DropNative(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

}  // namespace

PrimitivePrograms::PrimitivePrograms(ImplGpu::RenderingDeviceGpu* device) {
    gpu::Device* native = device != nullptr ? device->GetNativeDevice() : nullptr;
    if (native == nullptr) return;
    for (uint32_t i = 0; i < kProgramCount; ++i) {
        Stages& stages = programs_[i];
        (void)native->CreateInputLayout(kElements, kElementCounts[i], &stages.layout);
        (void)native->CreateShader(gpu::ShaderStage::kVertex, kTexts[i].vertex, kTexts[i].vertexSize, &stages.vertex);
        (void)native->CreateShader(gpu::ShaderStage::kPixel, kTexts[i].pixel, kTexts[i].pixelSize, &stages.pixel);
    }
    BufferDesc desc;
    desc.size = sizeof(PrimitiveConstants);
    desc.bindFlags = kEngineBindConstantBuffer;
    constants_ = device->CreateConstantBuffer(desc);
    if (constants_ != nullptr) constants_->AddRef();
}

PrimitivePrograms::~PrimitivePrograms() {
    if (constants_ != nullptr) constants_->Release();
    for (uint32_t i = kProgramCount; i-- > 0;) {
        DropNative(programs_[i].pixel);
        DropNative(programs_[i].vertex);
        DropNative(programs_[i].layout);
    }
}

bool PrimitivePrograms::IsReady(Program program) const {
    if (program >= kProgramCount) return false;
    const Stages& stages = programs_[program];
    return stages.vertex != nullptr && stages.pixel != nullptr && stages.layout != nullptr && constants_ != nullptr;
}

bool PrimitivePrograms::Bind(ImplGpu::RenderingContextGpu* context, Program program,
                             const PrimitiveConstants& constants) const {
    if (context == nullptr || !IsReady(program)) return false;
    const Stages& stages = programs_[program];
    const ImplGpu::ProgramShadersBinding binding{stages.vertex, stages.pixel, stages.layout};
    context->BindProgramShaders(&binding);
    const gpu::Box range{0, 0, 0, sizeof(PrimitiveConstants), 1, 1};
    context->UpdateSubresource(constants_, 0, &range, &constants, 0, 0);
    context->SetConstantBuffer(ImplGpu::kStageVertex, 0, constants_, true);
    context->SetConstantBuffer(ImplGpu::kStagePixel, 0, constants_, true);
    return true;
}

}  // namespace rk::vadrel
