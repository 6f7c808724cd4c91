// Draws a textured quad mesh through a shader program on the GL device: the program binds
// the sprite shaders to value sets, each draw's commit fills and uploads the constant
// buffer, binds the texture and sampler the sets name, and a draw's own named value moves
// the second copy of the mesh. The target is read back texel by texel.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/device/device_object_gpu.h"
#include "engine/render/device/parameter_builder.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shader_program_gpu.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace rk::vadrel;
using namespace rk::vadrel::ImplGpu;
namespace gpu = platform::gpu;

constexpr uint32_t kTarget = 32;

std::string ReadProgramText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

template <class T>
T* Held(T* object) {
    if (object != nullptr) object->AddRef();
    return object;
}

struct MeshVertex {
    float x, y, u, v;
    uint8_t color[4];
};

// A 8 x 8 quad at the origin; the frame constants place it.
constexpr MeshVertex kMesh[4] = {
    {0, 0, 0, 0, {255, 255, 255, 255}}, {8, 0, 1, 0, {255, 255, 255, 255}},
    {0, 8, 0, 1, {255, 255, 255, 255}}, {8, 8, 1, 1, {255, 255, 255, 255}},
};
constexpr uint16_t kMeshIndices[6] = {0, 1, 2, 2, 1, 3};

// The frame set (as it stands, read by the program) holds the placement; the material set
// (supplied per draw) holds the texture and sampler.
struct ProgramScene {
    NameSymbol scaleOffsetName{"g_scaleOffset"};
    NameSymbol textureName{"g_texture"};
    NameSymbol samplerName{"g_sampler"};

    NameSymbolEntry* frameConstantNames[1] = {scaleOffsetName.GetEntry()};
    float placement[4] = {2.0f / kTarget, -2.0f / kTarget, -1.0f, 1.0f};
    Float4ArraySlot frameConstants[1] = {{placement, 1, 0}};
    NameSymbolEntry* const* frameNames[kParameterKindCount] = {nullptr, nullptr, frameConstantNames};
    const void* frameDefaults[kParameterKindCount] = {nullptr, nullptr, frameConstants};
    uint32_t frameCounts[kParameterKindCount] = {0, 0, 1, 0, 0, 0, 0};

    NameSymbolEntry* textureNames[1] = {textureName.GetEntry()};
    NameSymbolEntry* samplerNames[1] = {samplerName.GetEntry()};
    IRenderResource* textureDefaults[1] = {nullptr};
    SamplerDescription samplerDefaults[1] = {{0, 0, 0, 2, 2, 2, 0, 0.0f}};
    NameSymbolEntry* const* materialNames[kParameterKindCount] = {nullptr, nullptr, nullptr, textureNames,
                                                                  samplerNames};
    const void* materialDefaults[kParameterKindCount] = {nullptr, nullptr, nullptr, textureDefaults,
                                                         samplerDefaults};
    uint32_t materialCounts[kParameterKindCount] = {0, 0, 0, 1, 1, 0, 0};

    ParameterValueSetObject* frame = nullptr;
    ParameterValueSetObject* material = nullptr;
    ShaderObjectGpu* vertexShader = nullptr;
    ShaderObjectGpu* pixelShader = nullptr;
    ShaderProgramGpu* program = nullptr;
    TextureViewGpu* checker = nullptr;
    RenderTargetGpu* target = nullptr;
    TextureViewGpu* staging = nullptr;
    BufferObjectGpu* vertices = nullptr;
    BufferObjectGpu* indices = nullptr;

    bool Build(RenderingDeviceGpu& device) {
        frame = Held(ParameterValueSet::Create({frameNames, frameDefaults, frameCounts}, 0));
        material = Held(ParameterValueSet::Create({materialNames, materialDefaults, materialCounts},
                                                  ParameterValueSet::kHoldsObjects));
        const std::string vs = ReadProgramText(std::string(ENGINE_SHADER_DIR) + "/sprite_vs.shader");
        const std::string ps = ReadProgramText(std::string(ENGINE_SHADER_DIR) + "/sprite_ps.shader");
        vertexShader = Held(device.CreateVertexShader(vs.data(), vs.size()));
        pixelShader = Held(device.CreatePixelShader(ps.data(), ps.size()));
        if (frame == nullptr || material == nullptr || vertexShader == nullptr || pixelShader == nullptr) return false;

        // Red, green, blue and white texels.
        const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        const SubresourceEntry entry{reinterpret_cast<uintptr_t>(texels), 8, 0};
        TextureDesc checkerDesc;
        checkerDesc.surfaceFormat = 1;
        checkerDesc.width = checkerDesc.height = 2;
        checkerDesc.bindFlags = kEngineBindShaderResource;
        checkerDesc.usage = kEngineUsageImmutable;
        checkerDesc.initialData = &entry;
        checker = Held(device.CreateTexture(checkerDesc));
        material->Set().SetTexture(0, checker);

        TextureDesc targetDesc;
        targetDesc.surfaceFormat = 1;
        targetDesc.width = targetDesc.height = kTarget;
        targetDesc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
        target = Held(device.CreateRenderTarget(targetDesc));
        targetDesc.bindFlags = 0;
        targetDesc.usage = kEngineUsageStaging;
        staging = Held(device.CreateTexture(targetDesc));

        BufferDesc vertexDesc;
        vertexDesc.size = sizeof(kMesh);
        vertexDesc.initialData = reinterpret_cast<uintptr_t>(kMesh);
        vertexDesc.bindFlags = kEngineBindVertexBuffer;
        vertexDesc.usage = kEngineUsageImmutable;
        vertices = Held(device.CreateVertexBuffer(vertexDesc));
        BufferDesc indexDesc;
        indexDesc.size = sizeof(kMeshIndices);
        indexDesc.initialData = reinterpret_cast<uintptr_t>(kMeshIndices);
        indexDesc.bindFlags = kEngineBindIndexBuffer;
        indexDesc.elementFormat = 8;
        indexDesc.usage = kEngineUsageImmutable;
        indices = Held(device.CreateIndexBuffer(indexDesc));

        const uint16_t passSets[2] = {0, 1};
        ProgramPassDesc pass;
        pass.stages[kStageVertex] = vertexShader;
        pass.stages[kStagePixel] = pixelShader;
        pass.sets = passSets;
        pass.setCount = 2;
        ParameterValueSet* sets[2] = {&frame->Set(), &material->Set()};
        const uint32_t setFlags[2] = {kSetAsItStands, kSetPerDraw};
        const gpu::InputElementDesc elements[3] = {
            {"POSITION", 0, gpu::kFormatR32G32Float, 0, 0},
            {"TEXCOORD", 0, gpu::kFormatR32G32Float, 0, 8},
            {"COLOR", 0, gpu::kFormatR8G8B8A8Unorm, 0, 16},
        };
        ShaderProgramDesc desc;
        desc.passes = &pass;
        desc.passCount = 1;
        desc.sets = sets;
        desc.setFlags = setFlags;
        desc.setCount = 2;
        desc.layout = elements;
        desc.layoutCount = 3;
        program = Held(BuildShaderProgram(device, desc));
        return program != nullptr && checker != nullptr && target != nullptr && staging != nullptr &&
               vertices != nullptr && indices != nullptr;
    }

    ~ProgramScene() {
        for (RefCountObject* object : std::initializer_list<RefCountObject*>{
                 program, vertexShader, pixelShader, checker, target, staging, vertices, indices, frame, material}) {
            if (object != nullptr) object->Release();
        }
    }

    // The mesh twice: at (4, 4) from the frame set, then at (20, 12) from the draw's own
    // placement, which overrides the set's value for that draw only.
    void Draw(RenderingContextGpu& context) {
        RenderTargetSetDesc targets;
        targets.Set(target, nullptr);
        context.SetRenderTargets(targets);
        const float black[4] = {0, 0, 0, 1};
        context.ClearRenderTarget(target, black);
        const Viewport viewport(kTarget, kTarget);
        context.SetViewports(&viewport, 1);
        context.SetDepthTestEnable(false);
        context.SetDepthWriteEnable(false);
        context.SetCullMode(0);
        context.SetBlend(false, 1, 0, 0);
        const RenderingContextGpu::VertexBufferBinding stream{vertices, sizeof(MeshVertex), 0};
        context.SetVertexBuffers(0, &stream, 1);
        context.SetIndexBuffer(indices, 0);
        context.SetPrimitiveTopology(3);

        const float atFour[4] = {2.0f / kTarget, -2.0f / kTarget, -1.0f + 2.0f * 4 / kTarget,
                                 1.0f - 2.0f * 4 / kTarget};
        frame->Set().SetFloat4Array(0, atFour, 1);
        const ParameterValueSet* perDraw[1] = {&material->Set()};
        context.SetShaderProgram(program, perDraw, 1, 0);
        context.DrawIndexed(6, 0, 0);
        const float moved[4] = {2.0f / kTarget, -2.0f / kTarget, -1.0f + 2.0f * 20 / kTarget,
                                1.0f - 2.0f * 12 / kTarget};
        context.SetParameterVectors(scaleOffsetName.GetEntry(), moved, 1);
        context.DrawIndexed(6, 0, 0);
        context.SetShaderProgram(nullptr, nullptr, 0, 0);
    }

    // The mesh once more, at (12, 20), from a command block that a renderer job built ahead.
    void DrawThroughBlock(RenderingDeviceGpu& device, RenderingContextGpu& context) {
        const float at[4] = {2.0f / kTarget, -2.0f / kTarget, -1.0f + 2.0f * 12 / kTarget, 1.0f - 2.0f * 20 / kTarget};
        frame->Set().SetFloat4Array(0, at, 1);
        DeviceObjectGpu& object = *device.GetDeviceObject();
        ParameterBuildContext build(object);
        ParameterBuildInstance instance;
        instance.perDrawSets[1] = &material->Set();
        UploadList uploads;
        ParameterBuildJob job{&build, &instance, 1, &uploads};
        const uint8_t* block = nullptr;
        {
            ParameterBuilder builder(job);
            builder.BeginBuild(*program);
            builder.SelectPass(0);
            block = builder.GetPassCommand(0);
        }
        FlushParameterBuild(build, uploads, 0, 1);
        context.FlushUploads(uploads);

        RenderTargetSetDesc targets;
        targets.Set(target, nullptr);
        context.SetRenderTargets(targets);
        const float black[4] = {0, 0, 0, 1};
        context.ClearRenderTarget(target, black);
        const Viewport viewport(kTarget, kTarget);
        context.SetViewports(&viewport, 1);
        context.SetDepthTestEnable(false);
        context.SetDepthWriteEnable(false);
        context.SetCullMode(0);
        context.SetBlend(false, 1, 0, 0);
        const RenderingContextGpu::VertexBufferBinding stream{vertices, sizeof(MeshVertex), 0};
        context.SetVertexBuffers(0, &stream, 1);
        context.SetIndexBuffer(indices, 0);
        context.SetPrimitiveTopology(3);
        context.ApplyProgramBinding({block, program->GetInputLayout()});
        context.DrawIndexed(6, 0, 0);
        object.Uploads().ReturnUploads(uploads);
    }

    std::vector<uint8_t> ReadBack(RenderingContextGpu& context) const {
        std::vector<uint8_t> texels(kTarget * kTarget * 4);
        gpu::MappedSubresource mapped;
        if (!context.CopyResource(staging, 0, target, 0) || !context.Map(staging, 0, 0, &mapped, true)) return texels;
        for (uint32_t row = 0; row < kTarget; ++row) {
            std::memcpy(&texels[row * kTarget * 4], static_cast<uint8_t*>(mapped.data) + row * mapped.rowPitch,
                        kTarget * 4);
        }
        context.Unmap(staging, 0);
        return texels;
    }
};

struct ExpectedTexel {
    uint32_t x, y;
    uint8_t rgba[4];
};

TEST(ProgramPictureTest, MeshDrawnThroughAProgramLandsWhereItsParametersPlaceIt) {
    gpu::Device* native = gpu_test::SharedGlDevice();
    ASSERT_NE(native, nullptr) << "no GL device";
    RenderingDeviceGpu* device = nullptr;
    RenderingContextGpu* context = nullptr;
    ASSERT_TRUE(CreateRenderingDeviceGpu(native, &device, &context));
    {
        ProgramScene scene;
        ASSERT_TRUE(scene.Build(*device));
        ASSERT_EQ(scene.program->GetPassCount(), 1u);
        scene.Draw(*context);
        const std::vector<uint8_t> texels = scene.ReadBack(*context);
        // Each texture texel covers 4 x 4 pixels of a copy: red, green / blue, white.
        const ExpectedTexel expected[] = {
            {5, 5, {255, 0, 0, 255}},    {10, 5, {0, 255, 0, 255}},   {5, 10, {0, 0, 255, 255}},
            {10, 10, {255, 255, 255, 255}}, {21, 13, {255, 0, 0, 255}}, {26, 18, {255, 255, 255, 255}},
            {2, 2, {0, 0, 0, 255}},      {16, 8, {0, 0, 0, 255}},     {30, 30, {0, 0, 0, 255}},
        };
        for (const ExpectedTexel& e : expected) {
            const uint8_t* t = &texels[(e.y * kTarget + e.x) * 4];
            EXPECT_EQ(std::vector<uint8_t>(t, t + 4), std::vector<uint8_t>(e.rgba, e.rgba + 4))
                << "at " << e.x << ", " << e.y;
        }
    }
    context->Release();
    device->Release();
}

TEST(ProgramPictureTest, ACommandBlockBuiltAheadDrawsTheMeshLikeTheCommit) {
    gpu::Device* native = gpu_test::SharedGlDevice();
    ASSERT_NE(native, nullptr) << "no GL device";
    RenderingDeviceGpu* device = nullptr;
    RenderingContextGpu* context = nullptr;
    ASSERT_TRUE(CreateRenderingDeviceGpu(native, &device, &context));
    {
        ProgramScene scene;
        ASSERT_TRUE(scene.Build(*device));
        scene.DrawThroughBlock(*device, *context);
        const std::vector<uint8_t> texels = scene.ReadBack(*context);
        const ExpectedTexel expected[] = {
            {13, 21, {255, 0, 0, 255}}, {18, 21, {0, 255, 0, 255}}, {13, 26, {0, 0, 255, 255}},
            {18, 26, {255, 255, 255, 255}}, {11, 19, {0, 0, 0, 255}}, {5, 5, {0, 0, 0, 255}},
        };
        for (const ExpectedTexel& e : expected) {
            const uint8_t* t = &texels[(e.y * kTarget + e.x) * 4];
            EXPECT_EQ(std::vector<uint8_t>(t, t + 4), std::vector<uint8_t>(e.rgba, e.rgba + 4))
                << "at " << e.x << ", " << e.y;
        }
    }
    device->GetDeviceObject()->Uploads().ReleaseUploads();
    context->Release();
    device->Release();
}

}  // namespace
