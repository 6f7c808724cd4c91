// A textured model drawn through the world pipeline on the GL device: the model is written,
// read into a mesh resource with its GPU buffers, made into shared model data through the
// render manager's model instance renderer, gathered as an instance and drawn by a model
// render job without a drawer of its own. The target is compared with a golden image.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/resource/built_model_cache.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_builder.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/resource/model_reader.h"
#include "engine/render/resource/relocatable_data.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/default_model_render_job.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tools/model_writer/model_writer.h"

namespace {

using namespace rk::vadrel;

constexpr uint32_t kModelDrawSize = 32;
constexpr uint32_t kModelDrawGrey = 0xFF404040u;
// The texture's four texels, bytes R, G, B, A in memory order: red, green / blue, white.
constexpr uint32_t kModelDrawTexels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
constexpr SamplerDescription kModelDrawPoint{0, 0, 0, 2, 2, 2, 0, 0.0f};
// Where the converted vertex keeps its first texture coordinate: after position and normal.
constexpr uint32_t kModelDrawUvOffset = 24;

std::string ReadModelDrawShader(const std::string& name) {
    std::ifstream file(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A quad over the middle half of the target in clip space, its texture the right way up.
modelwriter::ModelDesc TexturedQuad() {
    modelwriter::Mesh mesh;
    mesh.material = "md_albedo";
    const float corners[4][4] = {{-0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 1, 0}, {-0.5f, -0.5f, 0, 1}, {0.5f, -0.5f, 1, 1}};
    for (const auto& c : corners) {
        modelwriter::Vertex v;
        v.position = {c[0], c[1], 0};
        v.uv = {c[2], c[3]};
        mesh.vertices.push_back(v);
    }
    mesh.indices = {0, 1, 2, 3};
    modelwriter::MeshGroup group;
    group.name = "md_quad";
    group.opaque.push_back(mesh);
    modelwriter::ModelDesc model;
    model.nodes.push_back({"root", modelwriter::kNoParent, {}});
    model.nodes[0].matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    model.groups.push_back(group);
    return model;
}

// What the model job's state callback binds before the cell draws.
struct ModelDrawState {
    IRenderResource* target = nullptr;
    IRenderResource* texture = nullptr;
    platform::gpu::Shader* vertexShader = nullptr;
    platform::gpu::Shader* pixelShader = nullptr;
    platform::gpu::InputLayout* layout = nullptr;
};

void BindModelDrawState(RenderView& view, uint32_t, void* argument, uint32_t) {
    const auto& state = *static_cast<const ModelDrawState*>(argument);
    ImplGpu::RenderingContextGpu* context = view.manager->GetRenderingContext();
    RenderTargetSetDesc targets;
    targets.Set(state.target, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    const Viewport viewport(kModelDrawSize, kModelDrawSize);
    context->SetViewports(&viewport, 1);
    const ImplGpu::ProgramShadersBinding program{state.vertexShader, state.pixelShader, state.layout};
    context->BindProgramShaders(&program);
    context->SetShaderResource(ImplGpu::kStagePixel, 0, state.texture, true);
    context->SetSampler(ImplGpu::kStagePixel, 0, &kModelDrawPoint, true);
    context->SetCullMode(0);
    context->SetDepthTestEnable(false);
    context->SetDepthWriteEnable(false);
}

// Registers the instance into the view's gather.
class ModelDrawFeeder final : public WorldParameterProvider {
public:
    explicit ModelDrawFeeder(ModelInstance* instance) : instance_(instance) {}
    void UpdateViewConstants(RenderView&, RenderingPassGatherer& gatherer) override {
        (void)gatherer.RegisterInstance(instance_, 0, 1);
    }

private:
    ModelInstance* instance_;
};

class ModelDrawPicture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_TRUE(manager_.InitializeDevice(native, nullptr));
        ASSERT_TRUE(manager_.CreateRenderBuffers(kModelDrawSize, kModelDrawSize, kModelDrawSize, kModelDrawSize));
        context_ = manager_.GetImmediateContext();
        SetCurrentThreadContext(context_);
    }
    void TearDown() override { SetCurrentThreadContext(nullptr); }

    RefPtr<IRenderResource> MakeTexture(uint32_t width, uint32_t height, const uint32_t* texels) {
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = width;
        desc.height = height;
        desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
        RefPtr<IRenderResource> texture(manager_.GetRenderingDevice()->CreateRenderTarget(desc));
        const platform::gpu::Box box{0, 0, 0, width, height, 1};
        if (texture) context_->UpdateSubresource(texture.Get(), 0, &box, texels, width * 4, width * height * 4);
        return texture;
    }

    picture_test::Image ReadTarget(IRenderResource* target) {
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = kModelDrawSize;
        desc.height = kModelDrawSize;
        desc.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> staging(manager_.GetRenderingDevice()->CreateTexture(desc));
        picture_test::Image image;
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context_->CopyResource(staging.Get(), 0, target, 0) ||
            !context_->Map(staging.Get(), 0, 0, &mapped, true)) {
            return image;
        }
        image.width = kModelDrawSize;
        image.height = kModelDrawSize;
        image.texels.resize(size_t{kModelDrawSize} * kModelDrawSize * 4);
        for (uint32_t y = 0; y < kModelDrawSize; ++y) {
            std::memcpy(&image.texels[size_t{y} * kModelDrawSize * 4],
                        static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch, kModelDrawSize * 4);
        }
        context_->Unmap(staging.Get(), 0);
        return image;
    }

    void DrawAndCompare(ModelData* built);

    RenderManager manager_;
    ImplGpu::RenderingContextGpu* context_ = nullptr;
};

// Answers one material for every name.
class ModelDrawMaterials final : public IObjectResolver {
public:
    IRenderResource* Resolve(uint64_t tag, const NameSymbolEntry*) override {
        return tag == kTagMaterial ? material : nullptr;
    }
    IRenderResource* material = nullptr;
};

uint32_t ModelDrawTexel(const picture_test::Image& image, uint32_t x, uint32_t y) {
    uint32_t texel = 0;
    std::memcpy(&texel, &image.texels[(size_t{y} * image.width + x) * 4], sizeof(texel));
    return texel;
}

TEST_F(ModelDrawPicture, TexturedModelDrawnThroughTheWorldPipelineMatchesTheGoldenImage) {
    std::string error;
    std::optional<std::vector<uint8_t>> block = modelwriter::WriteModel(TexturedQuad(), &error, true);
    ASSERT_TRUE(block.has_value()) << error;
    const ModelLevelSource level{0, block->data(), block->size()};
    const char* reason = nullptr;
    MeshResource* model = BuildModel(manager_.GetRenderingDevice(), &level, 1, &reason);
    ASSERT_NE(model, nullptr) << reason;
    ASSERT_EQ(model->GetDrawItemCount(), 1u);
    const auto* geometry = static_cast<const GeometryDrawItem*>(model->GetDrawItem(0));
    ASSERT_NE(geometry->indexBuffer, nullptr);
    ASSERT_NE(geometry->vertexSlots[0].buffer, nullptr);

    // The instance: the model's draw item without a material, shared through the cache.
    const DrawItem* geometries[1] = {model->GetDrawItem(0)};
    const uint16_t materials[1] = {ModelInstanceDescription::kNoMaterial};
    ModelInstanceDescription description{};
    description.sourceModel = model;
    description.geometries = geometries;
    description.materialIndices = materials;
    ModelInstanceRenderer* renderer = manager_.GetModelInstanceRenderer();
    ASSERT_NE(renderer, nullptr);
    ModelData* built = nullptr;
    ASSERT_TRUE(GetOrBuildModelData(*renderer->GetModelCache(), *renderer, nullptr, description, &built));
    ASSERT_EQ(built->GetDrawItemCount(), 1u);
    DrawAndCompare(built);
    built->Release();
    model->Release();
}


TEST_F(ModelDrawPicture, ModelDataOfTheInstanceFactoryDrawsTheSamePicture) {
    std::string error;
    std::optional<std::vector<uint8_t>> block = modelwriter::WriteModel(TexturedQuad(), &error, true);
    ASSERT_TRUE(block.has_value()) << error;
    const ModelLevelSource level{0, block->data(), block->size()};
    const char* reason = nullptr;
    MeshResource* model = BuildModel(manager_.GetRenderingDevice(), &level, 1, &reason);
    ASSERT_NE(model, nullptr) << reason;
    // The quad's material, bound: its one pass makes the one draw.
    ScratchAllocator scratch;
    MaterialBuilder materials(&scratch);
    ASSERT_TRUE(materials.EndMeasure(nullptr));
    RefPtr<Material> material(materials.Finish(false));
    material->Release();
    ModelDrawMaterials resolver;
    resolver.material = material.Get();
    ASSERT_EQ(model->BindMaterials(resolver, 0), 0u);

    InstanceDescription description;
    ModelData* built = nullptr;
    ASSERT_TRUE(manager_.CreateModelInstance(&built, description, model, nullptr, nullptr, false));
    ASSERT_EQ(built->GetDrawItemCount(), 1u);
    DrawAndCompare(built);
    built->Release();
    model->Release();
}

// Draws the model data as an instance through a world pipeline's model job and compares the
// target with the golden image.
void ModelDrawPicture::DrawAndCompare(ModelData* built) {
    ModelInstance instance;
    instance.modelData = built;

    // The program, its input layout and the texture the state callback binds.
    const std::string vs = ReadModelDrawShader("model_textured_vs");
    const std::string ps = ReadModelDrawShader("model_textured_ps");
    ASSERT_FALSE(vs.empty() || ps.empty());
    RefPtr<ImplGpu::ShaderObjectGpu> vertexShader(manager_.GetRenderingDevice()->CreateVertexShader(vs.data(), vs.size()));
    RefPtr<ImplGpu::ShaderObjectGpu> pixelShader(manager_.GetRenderingDevice()->CreatePixelShader(ps.data(), ps.size()));
    ASSERT_TRUE(vertexShader && pixelShader);
    const platform::gpu::InputElementDesc elements[2] = {
        {"POSITION", 0, platform::gpu::kFormatR32G32B32Float, 0, 0, false, 0},
        {"TEXCOORD", 0, platform::gpu::kFormatR32G32Float, 0, kModelDrawUvOffset, false, 0},
    };
    platform::gpu::InputLayout* layout = manager_.GetRenderingDevice()->CreateVertexLayout(elements, 2);
    ASSERT_NE(layout, nullptr);
    RefPtr<IRenderResource> texture = MakeTexture(2, 2, kModelDrawTexels);
    ViewDesc viewDesc;
    viewDesc.surfaceFormat = 1;
    viewDesc.kind = kDimensionTexture2D;
    RefPtr<IRenderResource> textureView(manager_.GetRenderingDevice()->CreateTextureView(viewDesc, texture.Get()));
    const std::vector<uint32_t> grey(kModelDrawSize * kModelDrawSize, kModelDrawGrey);
    RefPtr<IRenderResource> target = MakeTexture(kModelDrawSize, kModelDrawSize, grey.data());
    ASSERT_TRUE(textureView && target);
    ModelDrawState state{target.Get(), textureView.Get(), vertexShader->GetShader(0), pixelShader->GetShader(0), layout};

    // One draw list of the opaque meshes, drawn by a model job through the manager's renderer.
    NameSymbolEntry* opaque = NameSymbolTable::Intern("opaque");
    const uint64_t categories[1] = {reinterpret_cast<uint64_t>(opaque)};
    const DrawListDescriptor list{1, kGatherNoIndex, 0, 0, categories, 1, 1, nullptr, 0};
    WorldPipelineDesc desc;
    desc.drawListCount = 1;
    desc.drawLists = &list;
    desc.sortListCount = 1;
    RefPtr<WorldRenderingPipeline> pipeline(new WorldRenderingPipeline());
    pipeline->SetDescription(desc);
    auto* job = new DefaultModelRenderJob(0, ">Model");
    ModelRenderEntry entry;
    entry.firstKey = 0;
    entry.sortList = 0;
    entry.passKey = 0;
    entry.drawListSlot = 0;
    entry.passName = categories[0];
    ASSERT_TRUE(job->SetEntry(0, entry));
    job->SetStateCallback(BindModelDrawState, &state);
    pipeline->AddJob(job);
    PipelineSetupDesc setup;
    setup.pipeline = pipeline.Get();
    setup.manager = &manager_;
    pipeline->SetupJobs(setup);
    RefPtr<ModelDrawFeeder> feeder(new ModelDrawFeeder(&instance));
    pipeline->AddParameterProvider(feeder.Get());

    WorldPipelineViewState* viewState = pipeline->CreateViewState();
    RenderView view;
    view.manager = &manager_;
    view.frame.cameraCount = 1;
    pipeline->Render(view, *viewState);
    delete viewState;
    context_->UnbindAll();

    const picture_test::Image image = ReadTarget(target.Get());
    ASSERT_EQ(image.texels.size(), size_t{kModelDrawSize} * kModelDrawSize * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(FRAME_GOLDEN_DIR) + "/model_draw.png", "model_draw", image), "");
    // The quad's four quarters show the texture's four texels; outside it the grey stays.
    EXPECT_EQ(ModelDrawTexel(image, 0, 0), kModelDrawGrey);
    EXPECT_EQ(ModelDrawTexel(image, 9, 9), kModelDrawTexels[0]);
    EXPECT_EQ(ModelDrawTexel(image, 22, 9), kModelDrawTexels[1]);
    EXPECT_EQ(ModelDrawTexel(image, 9, 22), kModelDrawTexels[2]);
    EXPECT_EQ(ModelDrawTexel(image, 22, 22), kModelDrawTexels[3]);

    pipeline->ReleaseJobs();
    platform::gpu::ReleaseObject(layout);
    opaque->Release();
}


}  // namespace
