// A model instance in the world drawn through the whole main pipeline on the GL device: a box
// standing on a floor, made of the engine's model objects, filled into the G-buffer with the
// engine's fill program, lit by the scene's directional light in the deferred lighting, and
// casting its shadow through the shadow caster hook's programs into the cascades. The
// picture is compared with a golden image and the light and the shadow are checked as
// numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/renderer_type_id.h"
#include "engine/render/device/device_object_gpu.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shared_object_registry.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/engine/builtin_shader_library.h"
#include "engine/render/gfx/frame/model_render_flags.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/pipeline/engine_deferred_render_job.h"
#include "engine/render/gfx/pipeline/engine_model_binding.h"
#include "engine/render/gfx/pipeline/main_rendering_pipeline.h"
#include "engine/render/gfx/pipeline/engine_model_cell_drawer.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/render/resource/item_pool.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_builder.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/base/name_symbol.h"
#include "engine/render/fx/deferred_shading_job.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/shadow_map_render_job.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/render/gfx/picture_probe.h"
#include "tests/engine/render/gfx/presented_image.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"

namespace {

using namespace rk;

constexpr uint32_t kLitWidth = 128;
constexpr uint32_t kLitHeight = 96;
constexpr uint8_t kLitFloat3Format = 12;
constexpr uint8_t kLitFloat2Format = 11;
constexpr uint8_t kLitIndexFormat = 8;

struct LitModelVertex {
    float position[3];
    float normal[3];
    float uv[2];
};
static_assert(sizeof(LitModelVertex) == 32);

// The floor, a square of half size 3 at height 0, then a unit box standing on it at the
// origin, then a pane of glass standing in front of the box; every face wound clockwise
// seen from outside, the face the passes keep.
struct LitModelMesh {
    std::vector<LitModelVertex> vertices;
    std::vector<uint16_t> indices;
    uint32_t floorIndexCount = 0;
    uint32_t boxIndexCount = 0;
};

void AddLitQuad(LitModelMesh& mesh, const float (&corners)[4][3], const float (&normal)[3]) {
    const auto base = static_cast<uint16_t>(mesh.vertices.size());
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        mesh.vertices.push_back({{corners[i][0], corners[i][1], corners[i][2]},
                                 {normal[0], normal[1], normal[2]},
                                 {uvs[i][0], uvs[i][1]}});
    }
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(static_cast<uint16_t>(base + i));
}

LitModelMesh MakeBoxOnFloor() {
    LitModelMesh mesh;
    constexpr float f = 3.0f;
    AddLitQuad(mesh, {{-f, 0, -f}, {f, 0, -f}, {f, 0, f}, {-f, 0, f}}, {0, 1, 0});
    mesh.floorIndexCount = static_cast<uint32_t>(mesh.indices.size());
    constexpr float h = 0.5f;
    AddLitQuad(mesh, {{-h, 1, -h}, {h, 1, -h}, {h, 1, h}, {-h, 1, h}}, {0, 1, 0});      // top
    AddLitQuad(mesh, {{-h, 1, h}, {h, 1, h}, {h, 0, h}, {-h, 0, h}}, {0, 0, 1});        // front
    AddLitQuad(mesh, {{h, 1, -h}, {-h, 1, -h}, {-h, 0, -h}, {h, 0, -h}}, {0, 0, -1});   // back
    AddLitQuad(mesh, {{h, 1, h}, {h, 1, -h}, {h, 0, -h}, {h, 0, h}}, {1, 0, 0});        // right
    AddLitQuad(mesh, {{-h, 1, -h}, {-h, 1, h}, {-h, 0, h}, {-h, 0, -h}}, {-1, 0, 0});   // left
    mesh.boxIndexCount = static_cast<uint32_t>(mesh.indices.size()) - mesh.floorIndexCount;
    AddLitQuad(mesh, {{-0.8f, 1.4f, 1.0f}, {0.8f, 1.4f, 1.0f}, {0.8f, 0, 1.0f}, {-0.8f, 0, 1.0f}}, {0, 0, 1});  // glass
    return mesh;
}

// Answers the material of the name asked for.
class LitModelResolver final : public vadrel::IObjectResolver {
public:
    vadrel::IRenderResource* Resolve(uint64_t tag, const vadrel::NameSymbolEntry* name) override {
        if (tag != vadrel::kTagMaterial) return nullptr;
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) return materials[i];
        }
        return nullptr;
    }
    std::vector<const vadrel::NameSymbolEntry*> names;
    std::vector<vadrel::IRenderResource*> materials;
};

// A material whose only value is its base colour.
vadrel::Material* MakeColouredMaterial(const float (&colour)[4]) {
    return picture_test::MakeBaseColourMaterial(colour);
}

// The box's material when it also gives the common model inputs a value: its base colour,
// the first user vector and the first user switch.
constexpr const char* kLitUserVector = "u_model_user_param_0";
constexpr const char* kLitUserFlag = "u_model_user_flag_0";
constexpr float kLitUserValue[4] = {0.25f, 0.5f, 0.75f, 1.0f};

vadrel::Material* MakeMaterialWithUserValues(const float (&colour)[4]) {
    vadrel::ScratchAllocator scratch;
    vadrel::MaterialBuilder builder(&scratch);
    vadrel::NameSymbolEntry* names[2] = {vadrel::NameSymbolTable::Intern("diffuse_color"),
                                         vadrel::NameSymbolTable::Intern(kLitUserVector)};
    uint32_t words[2][4];
    std::memcpy(words[0], colour, sizeof(words[0]));
    std::memcpy(words[1], kLitUserValue, sizeof(words[1]));
    auto describe = [&] {
        for (int i = 0; i < 2; ++i) builder.AddVectors(vadrel::kMaterialValueFloatVectors, names[i], words[i]);
        builder.AddBool(kLitUserFlag, 1);
    };
    describe();
    vadrel::Material* material = nullptr;
    if (builder.EndMeasure(nullptr)) {
        describe();
        material = builder.Finish(false);
    }
    for (vadrel::NameSymbolEntry* name : names) name->Release();
    return material;
}

// The box's material when it also names one of the renderer's shared textures for the first
// user texture input, sampled clamped across and mirrored down.
constexpr const char* kLitUserTexture = "s_User0";
constexpr const char* kLitSharedTextureName = "lit_stone";
constexpr uint32_t kLitTextureAddressU = 2;
constexpr uint32_t kLitTextureAddressV = 1;

vadrel::Material* MakeTexturedMaterial(const float (&colour)[4]) {
    vadrel::ScratchAllocator scratch;
    vadrel::MaterialBuilder builder(&scratch);
    vadrel::NameSymbolEntry* name = vadrel::NameSymbolTable::Intern("diffuse_color");
    uint32_t words[4];
    std::memcpy(words, colour, sizeof(words));
    auto describe = [&] {
        builder.AddVectors(vadrel::kMaterialValueFloatVectors, name, words);
        builder.AddTextureBinding(kLitUserTexture, kLitSharedTextureName);
        builder.AddTextureSampling(kLitUserTexture, {kLitTextureAddressU, kLitTextureAddressV, 0});
    };
    describe();
    vadrel::Material* material = nullptr;
    if (builder.EndMeasure(nullptr)) {
        describe();
        material = builder.Finish(false);
    }
    name->Release();
    return material;
}

// A texture the renderer shares by name; nothing here draws with it.
class LitSharedTexture final : public vadrel::IRenderResource {
public:
    [[nodiscard]] void* QueryInterface(uint64_t tag) override { return tag == vadrel::kTagTexture ? this : nullptr; }
};

// The index of the texture (and sampler) input of that name a value set holds, or its count.
uint32_t LitTextureInputNamed(const vadrel::ParameterValueSet& set, const char* name) {
    const uint32_t count = set.GetCount(vadrel::kParameterTexture);
    for (uint32_t i = 0; i < count; ++i) {
        const vadrel::NameSymbolEntry* entry = set.GetName(vadrel::kParameterTexture, i);
        if (entry != nullptr && std::strcmp(entry->GetText(), name) == 0) return i;
    }
    return count;
}

// The first `rows` float4 of the constant of that name a value set holds; empty without it.
std::vector<float> LitConstantNamed(const vadrel::ParameterValueSet& set, const char* name) {
    for (uint32_t i = 0; i < set.GetCount(vadrel::kParameterConstants); ++i) {
        const vadrel::NameSymbolEntry* entry = set.GetName(vadrel::kParameterConstants, i);
        if (entry == nullptr || std::strcmp(entry->GetText(), name) != 0) continue;
        const vadrel::Float4ArraySlot* slot = set.GetVectors(vadrel::kParameterConstants, i);
        if (slot == nullptr || slot->data == nullptr || slot->count == 0) return {};
        return std::vector<float>(slot->data, slot->data + 4);
    }
    return {};
}

// The switch of that name a value set holds, or 0x12345678 without it.
uint32_t LitSwitchNamed(const vadrel::ParameterValueSet& set, const char* name) {
    for (uint32_t i = 0; i < set.GetCount(vadrel::kParameterBool); ++i) {
        const vadrel::NameSymbolEntry* entry = set.GetName(vadrel::kParameterBool, i);
        if (entry != nullptr && std::strcmp(entry->GetText(), name) == 0) return set.GetBool(i);
    }
    return 0x12345678u;
}

// The glass pane's colour: blue, half see-through.
constexpr float kGlassColour[4] = {0.1f, 0.3f, 0.9f, 0.5f};

// Towards the light: from the front left, high up.
constexpr vadrel::Float4 kTowardsLight{-0.45f, 0.8f, 0.4f, 0.0f};

class LitModelPicture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_NE(gfnd::GraphicsContext::Create(&allocator_), nullptr);
        graphics_ = gfx::Graphics::Create(&allocator_);
        ASSERT_NE(graphics_, nullptr);
        engine_ = new (&allocator_) gfx::RenderingEngine(&allocator_);
        ASSERT_NE(engine_, nullptr);
        graphics_->SetRenderingEngine(engine_);
        engine_->SetNativeDevice(native);
        ASSERT_GT(library_.LoadDirectory(ENGINE_SHADER_DIR), 0u);
        library_.RegisterWith(engine_->GetRenderManager());
        gfx::GraphicsSetupDesc desc;
        desc.windowWidth = kLitWidth;
        desc.windowHeight = kLitHeight;
        graphics_->Initialize(desc);
        ASSERT_NE(engine_->GetMainPipeline(), nullptr);
    }

    void TearDown() override {
        ReleaseModel();
        if (engine_ != nullptr) (void)picture_test::ReadTargetTexels(*engine_, engine_->GetPresentedImage());
        if (graphics_ != nullptr) {
            graphics_->Shutdown();
            graphics_->Destroy();
        }
        gfnd::GraphicsContext::Destroy();
    }

    vadrel::ImplGpu::RenderingDeviceGpu* Device() { return engine_->GetRenderingDevice(); }

    // The box and the floor as one model resource of two meshes in the "opaque" category,
    // each with its own material, their geometry in one vertex and one index buffer; the
    // model's options say whether it casts and whether it receives shadows. With glass, a
    // third mesh in the "transparent" category: a half see-through blue pane in front of
    // the box.
    void MakeModel(bool castsShadow, bool receivesShadows = true, bool withGlass = false) {
        const uint32_t meshes = withGlass ? 3 : 2;
        const LitModelMesh mesh = MakeBoxOnFloor();
        vadrel::BufferDesc vertexDesc;
        vertexDesc.size = static_cast<uint32_t>(mesh.vertices.size() * sizeof(LitModelVertex));
        vertexDesc.initialData = reinterpret_cast<uintptr_t>(mesh.vertices.data());
        vertexDesc.bindFlags = vadrel::kEngineBindVertexBuffer;
        vertexDesc.usage = vadrel::kEngineUsageImmutable;
        vertices_ = Device()->CreateVertexBuffer(vertexDesc);
        vadrel::BufferDesc indexDesc;
        indexDesc.size = static_cast<uint32_t>(mesh.indices.size() * sizeof(uint16_t));
        indexDesc.initialData = reinterpret_cast<uintptr_t>(mesh.indices.data());
        indexDesc.bindFlags = vadrel::kEngineBindIndexBuffer;
        indexDesc.elementFormat = kLitIndexFormat;
        indexDesc.usage = vadrel::kEngineUsageImmutable;
        indices_ = Device()->CreateIndexBuffer(indexDesc);
        ASSERT_NE(vertices_, nullptr);
        ASSERT_NE(indices_, nullptr);
        vertices_->AddRef();
        indices_->AddRef();
        const vadrel::ImplGpu::VertexElement elements[3] = {
            {0, 0, 0, kLitFloat3Format, 0, 0, 0}, {12, 3, 0, kLitFloat3Format, 0, 0, 0},
            {24, 7, 0, kLitFloat2Format, 0, 0, 0}};
        ASSERT_TRUE(Device()->GetDeviceObject()->Registry()->FindOrCreateVertexFormat(elements, 3, &format_));

        const uint32_t glassStart = mesh.floorIndexCount + mesh.boxIndexCount;
        subDraws_[0] = {0, mesh.floorIndexCount};
        subDraws_[1] = {mesh.floorIndexCount * 2, mesh.boxIndexCount};
        subDraws_[2] = {glassStart * 2, static_cast<uint32_t>(mesh.indices.size()) - glassStart};
        const float boxes[3][6] = {
            {-3, 0, -3, 3, 0, 3}, {-0.5f, 0, -0.5f, 0.5f, 1, 0.5f}, {-0.8f, 0, 1.0f, 0.8f, 1.4f, 1.0f}};
        for (uint32_t i = 0; i < meshes; ++i) {
            vadrel::GeometryDrawItem& geometry = geometries_[i];
            geometry = vadrel::GeometryDrawItem{};
            std::memcpy(geometry.boxMin, boxes[i], sizeof(geometry.boxMin));
            std::memcpy(geometry.boxMax, boxes[i] + 3, sizeof(geometry.boxMax));
            geometry.kind = vadrel::DrawItem::kGeometry;
            geometry.indexBuffer = indices_;
            geometry.secondBuffer = format_;
            geometry.topology = 3;
            geometry.vertexSlotCount = 1;
            geometry.vertexSlots[0] = {vertices_, 0, sizeof(LitModelVertex), 0};
            geometry.subDrawCount = 1;
            geometry.subDraws = &subDraws_[i];
        }

        const float grey[4] = {0.7f, 0.7f, 0.7f, 1.0f};
        const float orange[4] = {0.9f, 0.45f, 0.1f, 1.0f};
        materials_[0] = MakeColouredMaterial(grey);
        materials_[1] = boxHasUserValues_ ? MakeMaterialWithUserValues(orange)
                        : boxHasTexture_  ? MakeTexturedMaterial(orange)
                                          : MakeColouredMaterial(orange);
        materials_[2] = MakeColouredMaterial(kGlassColour);
        for (vadrel::Material* material : materials_) ASSERT_NE(material, nullptr);
        resource_ = vadrel::MeshResource::Create(meshes, meshes, meshes, 1, 0, nullptr);
        ASSERT_NE(resource_, nullptr);
        resource_->AddRef();
        *resource_->GetMeshGroup(0) = {0, static_cast<uint16_t>(meshes), static_cast<uint16_t>(meshes), 0};
        LitModelResolver resolver;
        const char* materialNames[3] = {"lit_floor", "lit_box", "lit_glass"};
        for (uint32_t i = 0; i < meshes; ++i) {
            vadrel::MeshRecord* record = resource_->GetMesh(i);
            record->name = vadrel::NameSymbolTable::Intern(i == 2 ? "transparent" : "opaque");
            record->drawItemCount = 1;
            record->firstDrawItem = i;
            vadrel::NameSymbolEntry* name = vadrel::NameSymbolTable::Intern(materialNames[i]);
            resource_->SetMaterialName(i, name);
            resolver.names.push_back(name);
            resolver.materials.push_back(materials_[i]);
            name->Release();
            resource_->SetDrawItem(i, &geometries_[i], static_cast<uint16_t>(i));
        }
        const float whole[6] = {-3, 0, -3, 3, withGlass ? 1.4f : 1.0f, 3};
        resource_->SetBoundingBox(whole);
        (void)resource_->BindMaterials(resolver, 0);

        gfx::ModelDescription description;
        description.model = resource_;
        description.properties["IsShadowCaster"] = castsShadow ? 1 : 0;
        description.properties["IsShadowReceive"] = receivesShadows ? 1 : 0;
        model_ = engine_->CreateModelInstance(description);
        ASSERT_NE(model_, nullptr);
        instance_ = engine_->CreateModel(model_, description);
        ASSERT_NE(instance_, nullptr);  // made with one reference, the test's
        const qel::math::Matrix44 identity = qel::math::IdentityMatrix();
        instance_->SetWorldMatrix(&identity.m[0][0]);
        auto* pool = dynamic_cast<vadrel::ItemPool*>(engine_->GetWorldItemPools()[0]);
        ASSERT_NE(pool, nullptr);
        ASSERT_NE(vadrel::ItemPool::Attach(pool, instance_, nullptr, 0, 0xFFFFFFFFu, vadrel::ModelInstance::kTag),
                  nullptr);
    }

    void ReleaseModel() {
        if (instance_ != nullptr) {
            vadrel::ItemPool::DetachObject(instance_);
            instance_->Release();
        }
        if (model_ != nullptr) model_->Release();
        if (resource_ != nullptr) resource_->Release();
        for (vadrel::Material*& material : materials_) {
            if (material != nullptr) material->Release();
            material = nullptr;
        }
        for (vadrel::IRenderResource* held : {static_cast<vadrel::IRenderResource*>(format_),
                                              static_cast<vadrel::IRenderResource*>(vertices_),
                                              static_cast<vadrel::IRenderResource*>(indices_)}) {
            if (held != nullptr) held->Release();
        }
        instance_ = nullptr;
        model_ = nullptr;
        resource_ = nullptr;
        format_ = nullptr;
        vertices_ = nullptr;
        indices_ = nullptr;
    }

    // The camera looks down at the box from the front right; the light comes from the
    // front left, high up, so the box's shadow falls behind it to the right and its right
    // face is turned away from the light.
    void AimCameraAndLight() {
        gfnd::RenderViewInfo* view = gfnd::GraphicsContext::GetInstance()->GetView(0);
        view->view = qel::math::MakeLookAtMatrix({2.5f, 3.0f, 4.5f, 1.0f}, {0, 1, 0, 0}, {0.0f, 0.4f, 0.0f, 1.0f});
        // Reversed depth: the near plane at 1, the far plane at 0.
        view->projection = qel::math::MakePerspectiveMatrix(0.9f, static_cast<float>(kLitWidth) / kLitHeight, 50.0f,
                                                            0.1f);
        vadrel::RenderScene* scene = engine_->GetRenderManager().FindScene(nullptr);
        auto* light = scene != nullptr ? scene->Find<vadrel::SCGlobalLight>() : nullptr;
        ASSERT_NE(light, nullptr);
        // Intensity pi: a white surface facing the light reflects all of it.
        light->SetLightParameters({{1.0f, 0.95f, 0.9f, 3.14159265f}, {}, kTowardsLight, {}});
        // One cascade over the floor, centred on the box.
        vadrel::VadrelFxParameter fx = engine_->GetFxParameter();
        picture_test::UseOneShadowCascade(fx, true);
        engine_->SetFxParameter(fx, 0);
    }

    picture_test::Image Render() {
        for (int frame = 0; frame < 2; ++frame) graphics_->Draw();
        return picture_test::ReadPresentedImage(*engine_, kLitWidth, kLitHeight);
    }

    // The channels of the texel a world point is seen at; null outside the picture.
    static const uint8_t* ChannelsAt(const picture_test::Image& image, const qel::math::Vector4& world) {
        return picture_test::ChannelsSeenAt(image, world, kLitWidth, kLitHeight);
    }

    // The mean of the three channels of the texel a world point is seen at.
    static float BrightnessAt(const picture_test::Image& image, const qel::math::Vector4& world) {
        return picture_test::BrightnessSeenAt(image, world, kLitWidth, kLitHeight);
    }

    gfx::BuiltinShaderLibrary library_;
    test_support::CountingAllocator allocator_{16};
    gfx::Graphics* graphics_ = nullptr;
    gfx::RenderingEngine* engine_ = nullptr;
    vadrel::ImplGpu::BufferObjectGpu* vertices_ = nullptr;
    vadrel::ImplGpu::BufferObjectGpu* indices_ = nullptr;
    vadrel::ImplGpu::VertexFormatGpu* format_ = nullptr;
    vadrel::GeometryDrawItem geometries_[3] = {};
    vadrel::GeometryDrawItem::SubDraw subDraws_[3] = {};
    vadrel::Material* materials_[3] = {};
    bool boxHasUserValues_ = false;
    bool boxHasTexture_ = false;
    vadrel::MeshResource* resource_ = nullptr;
    vadrel::ModelData* model_ = nullptr;
    vadrel::VisualModelInstance* instance_ = nullptr;
};

TEST_F(LitModelPicture, ABoxOnTheFloorIsLitAndCastsItsShadow) {
    MakeModel(true);
    AimCameraAndLight();
    const picture_test::Image image = Render();
    ASSERT_EQ(image.texels.size(), size_t{kLitWidth} * kLitHeight * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(GFX_GOLDEN_DIR) + "/world_lit_box.png", "world_lit_box", image),
              "");
    // The faces the camera sees take the light by how they face it: the top most, the front
    // less, the right face none.
    const float top = BrightnessAt(image, {0.0f, 1.0f, 0.0f, 1.0f});
    const float front = BrightnessAt(image, {0.0f, 0.5f, 0.5f, 1.0f});
    const float right = BrightnessAt(image, {0.5f, 0.5f, 0.0f, 1.0f});
    EXPECT_GT(top, front + 10.0f);
    EXPECT_GT(front, right + 20.0f);
    // The floor behind the box to the right lies in its shadow; the floor in front is lit.
    const float shadowed = BrightnessAt(image, {0.8f, 0.0f, 0.0f, 1.0f});
    const float lit = BrightnessAt(image, {1.5f, 0.0f, 1.5f, 1.0f});
    ASSERT_GE(shadowed, 0.0f);
    EXPECT_LT(shadowed, lit * 0.5f) << "no shadow behind the box";
}

// What each (sub-view, pass) copy of the frame's scene constants held once every listener
// before this one had been told.
class CopyRecorder final : public vadrel::SceneParameterListener {
public:
    struct Seen {
        uint32_t subView, pass;
        vadrel::IRenderResource* lightIndices;
        float alphaThreshold;
        uint32_t alphaTest;
        float cameraPosition[4];
        float lightDirection[4];
        float cascadeScale;  // the first cascade's x scale, from the shadow job's listener
    };
    void OnViewSceneParameters(vadrel::ParameterValueSet&, const vadrel::RenderView&) override { ++views; }
    void OnSubViewSceneParameters(const vadrel::TransientParameterValueSet& copy, const vadrel::RenderView&,
                                  uint32_t subView, uint32_t pass) override {
        Seen seen{subView, pass, Texture(*copy.set, "s_LocalLightIndexData"), Vector(*copy.set, "g_alphathreshold")[0],
                  Flag(*copy.set, "enable_alpha_threshold"), {}, {}, Vector(*copy.set, "shadow_cascade_scale")[0]};
        std::memcpy(seen.cameraPosition, Vector(*copy.set, "u_cameraPosition"), sizeof(seen.cameraPosition));
        std::memcpy(seen.lightDirection, Vector(*copy.set, "u_lightDirection"), sizeof(seen.lightDirection));
        copies.push_back(seen);
    }
    static const float* Vector(const vadrel::ParameterValueSet& set, const char* name) {
        const vadrel::NameSymbol symbol(name);
        return set.GetFloat4ArrayData(set.FindIndex(symbol.GetEntry()));
    }
    static uint32_t Flag(const vadrel::ParameterValueSet& set, const char* name) {
        for (uint32_t i = 0; i < set.GetCount(vadrel::kParameterBool); ++i) {
            if (std::strcmp(set.GetName(vadrel::kParameterBool, i)->GetText(), name) == 0) return set.GetBool(i);
        }
        return 0xDEADu;
    }
    static vadrel::IRenderResource* Texture(const vadrel::ParameterValueSet& set, const char* name) {
        for (uint32_t i = 0; i < set.GetCount(vadrel::kParameterTexture); ++i) {
            if (std::strcmp(set.GetName(vadrel::kParameterTexture, i)->GetText(), name) == 0) return set.GetTexture(i);
        }
        return nullptr;
    }
    uint32_t views = 0;
    std::vector<Seen> copies;
};

// The lighting reads the frame's scene constants: every pass of the view gets a copy, which
// the deferred stage's listener gives its light lists and alpha test and the shadow job's
// listener its cascades, over the camera and the scene's light.
TEST_F(LitModelPicture, EachPassOfTheFrameGetsTheSceneConstantsOfTheStageAndTheShadows) {
    MakeModel(true);
    AimCameraAndLight();
    (void)Render();
    gfx::MainRenderingPipeline* pipeline = engine_->GetMainPipeline();
    ASSERT_NE(pipeline, nullptr);
    gfx::EngineDeferredRenderJob* deferred = nullptr;
    for (vadrel::RenderJobBase* job : pipeline->GetJobs()) {
        if (auto* found = dynamic_cast<gfx::EngineDeferredRenderJob*>(job)) deferred = found;
    }
    ASSERT_NE(deferred, nullptr);
    ASSERT_NE(deferred->GetShadingJob(), nullptr);
    ASSERT_NE(deferred->GetShadingJob()->GetLightIndexBuffer(), nullptr);
    EXPECT_EQ(deferred->GetKind(), vadrel::DeferredRenderJob::kParallelKind);
    vadrel::RefPtr<CopyRecorder> recorder(new CopyRecorder());
    pipeline->AddSceneParameterListener(recorder.Get());
    graphics_->Draw();

    const uint32_t passes = pipeline->GetDescription().passesPerCamera;
    EXPECT_EQ(recorder->views, 1u);
    ASSERT_EQ(recorder->copies.size(), passes) << "one camera: one copy per pass";
    const gfnd::RenderViewInfo* view = gfnd::GraphicsContext::GetInstance()->GetView(0);
    qel::math::Matrix44 inverseView;
    ASSERT_TRUE(qel::math::InvertMatrix(view->view, &inverseView));
    for (uint32_t j = 0; j < passes; ++j) {
        SCOPED_TRACE(j);
        const CopyRecorder::Seen& seen = recorder->copies[j];
        EXPECT_EQ(seen.subView, 0u);
        EXPECT_EQ(seen.pass, j);
        EXPECT_EQ(seen.lightIndices, deferred->GetShadingJob()->GetLightIndexBuffer());
        EXPECT_NEAR(seen.cameraPosition[0], 2.5f, 1e-4f);
        EXPECT_NEAR(seen.cameraPosition[2], 4.5f, 1e-4f);
        EXPECT_FLOAT_EQ(seen.lightDirection[1], kTowardsLight.y);
    }
    EXPECT_EQ(recorder->copies[0].alphaThreshold, -1.0f) << "the opaque pass";
    EXPECT_EQ(recorder->copies[0].alphaTest, 0u);
    EXPECT_EQ(recorder->copies[1].alphaThreshold, 0.5f) << "the punch-through pass";
    EXPECT_EQ(recorder->copies[1].alphaTest, 1u);
    EXPECT_NE(recorder->copies[0].cascadeScale, 0.0f) << "the lighting's pass has the cascades";
    // The frame's buffers know the cascade passes from the cascade jobs set up with them.
    vadrel::RenderBufferSet* buffers = engine_->GetRenderManager().GetRenderBuffers();
    ASSERT_NE(buffers, nullptr);
    const vadrel::ShadowMapJobConfig shadow = vadrel::EngineShadowMapJobConfig();
    for (uint32_t j = 0; j < passes; ++j) {
        const bool cascade = std::find(std::begin(shadow.pass), std::end(shadow.pass), j) != std::end(shadow.pass);
        EXPECT_EQ(buffers->QueryPass(j).IsPassUsed(), cascade) << j;
    }
}

// Without the shadow caster option the model has no shadow-pass draws: the floor behind the
// box is as lit as the floor in front.
TEST_F(LitModelPicture, AModelThatCastsNoShadowLeavesTheFloorLit) {
    MakeModel(false);
    AimCameraAndLight();
    const picture_test::Image image = Render();
    ASSERT_EQ(image.texels.size(), size_t{kLitWidth} * kLitHeight * 4);
    const float behind = BrightnessAt(image, {0.8f, 0.0f, 0.0f, 1.0f});
    const float lit = BrightnessAt(image, {1.5f, 0.0f, 1.5f, 1.0f});
    EXPECT_NEAR(behind, lit, 6.0f);
    EXPECT_GT(BrightnessAt(image, {0.0f, 1.0f, 0.0f, 1.0f}), BrightnessAt(image, {0.5f, 0.5f, 0.0f, 1.0f}) + 20.0f)
        << "the box is drawn lit";
}

// Counts the gathered entries of the cells the model jobs hand over for one pass, then lets
// the engine's drawer draw them.
class PassEntryCounter final : public vadrel::ModelCellDrawer {
public:
    PassEntryCounter(vadrel::ModelCellDrawer* next, const char* pass) : next_(next), pass_(pass) {}
    void DrawShare(vadrel::RenderView& view, const vadrel::RenderingPassGatherer& gatherer, uint32_t drawList,
                   uint32_t sortList, const vadrel::ModelDrawShare& share) override {
        if (gfx::IsEnginePassNamed(share.passName, pass_)) entries += gatherer.GetSortedEntryCount(drawList, sortList);
        if (next_ != nullptr) next_->DrawShare(view, gatherer, drawList, sortList, share);
    }
    uint32_t entries = 0;

private:
    vadrel::ModelCellDrawer* next_;
    const char* pass_;
};

// A transparent surface is drawn after the opaque world, lit by the scene's light and
// blended by its opacity: the box's front face and the floor seen through the glass pane
// keep about half their own colour and take about half the glass's blue. Without the pane
// they are as the lit box picture shows them.
TEST_F(LitModelPicture, AGlassPaneInFrontOfTheBoxBlendsOverIt) {
    MakeModel(false, true, false);
    AimCameraAndLight();
    const picture_test::Image bare = Render();
    ReleaseModel();
    MakeModel(false, true, true);
    const picture_test::Image glazed = Render();
    ASSERT_EQ(glazed.texels.size(), size_t{kLitWidth} * kLitHeight * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(GFX_GOLDEN_DIR) + "/world_glass_pane.png", "world_glass_pane",
                                        glazed),
              "");
    const qel::math::Vector4 seen[] = {{0.0f, 0.5f, 0.5f, 1.0f}, {0.3f, 0.0f, 0.8f, 1.0f}};
    for (const qel::math::Vector4& point : seen) {
        SCOPED_TRACE(point.x);
        const uint8_t* before = ChannelsAt(bare, point);
        const uint8_t* after = ChannelsAt(glazed, point);
        ASSERT_NE(before, nullptr);
        ASSERT_NE(after, nullptr);
        // Red falls to about half (the glass adds little of it), and the colour turns bluer.
        EXPECT_LT(after[0], before[0] * 0.8f);
        EXPECT_GT(after[0], before[0] * 0.3f) << "the glass hides what is behind it";
        EXPECT_GT(static_cast<float>(after[2]) * before[0], static_cast<float>(after[0]) * before[2] * 1.2f) << "the glass adds no blue";
    }
    // Beside the pane nothing changed.
    const qel::math::Vector4 beside{2.0f, 0.0f, -2.0f, 1.0f};
    ASSERT_NE(ChannelsAt(bare, beside), nullptr);
    EXPECT_EQ(std::memcmp(ChannelsAt(bare, beside), ChannelsAt(glazed, beside), 3), 0);
}

// The instance is culled by its model's box placed with its world matrix: in front of the
// camera its meshes are gathered for the opaque pass, moved behind the camera (or far to the
// side) none is, and moved back they are again.
TEST_F(LitModelPicture, AnInstanceOutsideTheCamerasViewIsCulledByItsPlacedBox) {
    MakeModel(false);
    AimCameraAndLight();
    vadrel::RenderManagerBase& manager = engine_->GetRenderManager();
    vadrel::ModelCellDrawer* engineDrawer = manager.GetModelCellDrawer();
    PassEntryCounter counter(engineDrawer, "opaque");
    manager.SetModelCellDrawer(&counter);
    struct Case {
        const char* where;
        float x;
        float z;
        bool gathered;
    };
    const Case cases[] = {
        {"in front of the camera", 0.0f, 0.0f, true},
        {"behind the camera", 8.0f, 14.0f, false},
        {"far to the side", -60.0f, 0.0f, false},
        {"back in front", 0.5f, -0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        qel::math::Matrix44 world = qel::math::IdentityMatrix();
        world.m[3][0] = c.x;
        world.m[3][2] = c.z;
        instance_->SetWorldMatrix(&world.m[0][0]);
        counter.entries = 0;
        graphics_->Draw();
        if (c.gathered) {
            EXPECT_EQ(counter.entries, 2u) << "the floor and the box";
        } else {
            EXPECT_EQ(counter.entries, 0u);
        }
    }
    manager.SetModelCellDrawer(engineDrawer);
}

}  // namespace

namespace {

// A model whose options say it receives no shadows is lit whole, though it casts a shadow:
// the lighting does not look its surfaces up in the shadow maps.
TEST_F(LitModelPicture, AModelThatReceivesNoShadowIsLitWhole) {
    MakeModel(true, false);
    AimCameraAndLight();
    const picture_test::Image image = Render();
    ASSERT_EQ(image.texels.size(), size_t{kLitWidth} * kLitHeight * 4);
    const float behind = BrightnessAt(image, {0.8f, 0.0f, 0.0f, 1.0f});
    const float lit = BrightnessAt(image, {1.5f, 0.0f, 1.5f, 1.0f});
    EXPECT_NEAR(behind, lit, 6.0f);
}

// The model's binding: one entry per material draw item the model draws, the materials' own
// items drawing their surface into the G-buffer with the colour of their material, the shadow
// caster hook's items drawing depth with the hook's programs. The meshes are opaque: the
// hook's punch-through items are left out of the model, so none cuts by alpha.
TEST_F(LitModelPicture, TheModelBindingHasTheFillAndTheCasterEntriesOfEachMaterial) {
    MakeModel(true);
    auto* binding = dynamic_cast<gfx::EngineModelBinding*>(model_->GetBindingObject());
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->materialOfEntry, (std::vector<uint16_t>{0, 1}));
    uint32_t fills = 0;
    uint32_t casters = 0;
    uint32_t cutting = 0;
    std::vector<float> reds;
    for (uint32_t i = 0; i < binding->GetEntryCount(); ++i) {
        const gfx::EngineDrawProgramEntry& entry = binding->GetEntry(i);
        SCOPED_TRACE(i);
        ASSERT_NE(entry.vertex, nullptr);
        ASSERT_EQ(entry.layouts.size(), 1u);
        EXPECT_NE(entry.layouts[0], nullptr) << "no input layout for the geometry's format";
        if (entry.program == gfx::EngineDrawProgram::kGBufferFill) {
            ++fills;
            EXPECT_NE(entry.pixel, nullptr);
            reds.push_back(entry.baseColour[0]);
        } else {
            EXPECT_EQ(entry.program, gfx::EngineDrawProgram::kShadowCaster);
            ++casters;
            if (entry.alphaThreshold > 0.0f) ++cutting;
        }
    }
    EXPECT_EQ(fills, 2u);
    EXPECT_EQ(casters, 2u);
    EXPECT_EQ(cutting, 0u);
    std::sort(reds.begin(), reds.end());
    EXPECT_EQ(reds, (std::vector<float>{0.7f, 0.9f}));
}

// Each material slot of an instance made through the engine starts from its own material's
// values: the floor's and the box's colours, and the common model inputs the box's material
// gives a value of, which the floor's slot keeps at their defaults.
TEST_F(LitModelPicture, EachMaterialSlotStartsFromItsOwnMaterialsValues) {
    boxHasUserValues_ = true;
    MakeModel(true);
    const vadrel::ModelInstance* instance = instance_;
    ASSERT_NE(instance, nullptr);
    struct Expected {
        const char* material;
        std::vector<float> colour;
        std::vector<float> userVector;
        uint32_t userFlag;
    };
    const Expected cases[] = {
        {"floor", {0.7f, 0.7f, 0.7f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 0u},
        {"box", {0.9f, 0.45f, 0.1f, 1.0f}, {0.25f, 0.5f, 0.75f, 1.0f}, 0xFFFFFFFFu},
    };
    for (uint32_t slot = 0; slot < std::size(cases); ++slot) {
        SCOPED_TRACE(cases[slot].material);
        const vadrel::MaterialSlotSet::Slot* own = instance->GetMaterialSlot(slot);
        ASSERT_NE(own, nullptr);
        ASSERT_NE(own->parameters, nullptr);
        const vadrel::ParameterValueSet& set = own->parameters->Set();
        EXPECT_EQ(LitConstantNamed(set, "diffuse_color"), cases[slot].colour);
        EXPECT_EQ(LitConstantNamed(set, kLitUserVector), cases[slot].userVector);
        EXPECT_EQ(LitSwitchNamed(set, kLitUserFlag), cases[slot].userFlag);
    }
}

// A material that names one of the renderer's shared textures for a common model input gives
// its slot that texture and its sampling of it; the floor's slot, whose material names none,
// keeps the input's default texture and sampling.
TEST_F(LitModelPicture, AMaterialSlotTakesTheSharedTextureItsMaterialNames) {
    vadrel::RefPtr<LitSharedTexture> stone(new LitSharedTexture());
    vadrel::NameSymbolEntry* name = vadrel::NameSymbolTable::Intern(kLitSharedTextureName);
    vadrel::RenderResourceRegistry* shared = engine_->GetRenderManager().GetResourceRegistry();
    ASSERT_NE(shared, nullptr);
    const bool registered = shared->Register(vadrel::RendererTypeId("Texture"), name, stone.Get());
    name->Release();
    ASSERT_TRUE(registered);
    boxHasTexture_ = true;
    MakeModel(true);
    const vadrel::ModelInstance* instance = instance_;
    ASSERT_NE(instance, nullptr);
    const vadrel::ParameterValueSet* sets[2] = {};
    for (uint32_t slot = 0; slot < 2; ++slot) {
        const vadrel::MaterialSlotSet::Slot* own = instance->GetMaterialSlot(slot);
        ASSERT_NE(own, nullptr);
        ASSERT_NE(own->parameters, nullptr);
        sets[slot] = &own->parameters->Set();
    }
    const vadrel::ParameterValueSet& floor = *sets[0];
    const vadrel::ParameterValueSet& box = *sets[1];
    const uint32_t input = LitTextureInputNamed(box, kLitUserTexture);
    ASSERT_LT(input, box.GetCount(vadrel::kParameterTexture));
    ASSERT_EQ(LitTextureInputNamed(floor, kLitUserTexture), input);
    EXPECT_EQ(box.GetTexture(input), stone.Get());
    EXPECT_NE(floor.GetTexture(input), stone.Get());
    const vadrel::SamplerDescription* boxSampler = box.GetSamplerDesc(input);
    const vadrel::SamplerDescription* floorSampler = floor.GetSamplerDesc(input);
    ASSERT_NE(boxSampler, nullptr);
    ASSERT_NE(floorSampler, nullptr);
    EXPECT_EQ(boxSampler->addressU, kLitTextureAddressU);
    EXPECT_EQ(boxSampler->addressV, kLitTextureAddressV);
    EXPECT_EQ(boxSampler->addressW, kLitTextureAddressU);
    EXPECT_EQ(floorSampler->addressU, 0u) << "the input's default sampling wraps";
    EXPECT_EQ(floorSampler->addressV, 0u);
    EXPECT_EQ(LitConstantNamed(box, "diffuse_color"), (std::vector<float>{0.9f, 0.45f, 0.1f, 1.0f}));
}

// A bound draw carries the instance being gathered and the handle's entry; a handle the
// table never gave, or scratch memory that runs out, binds the empty binding.
TEST_F(LitModelPicture, ABindingCarriesTheGatheredInstanceAndItsEntry) {
    MakeModel(false);
    auto* binding = dynamic_cast<gfx::EngineModelBinding*>(model_->GetBindingObject());
    ASSERT_NE(binding, nullptr);
    ASSERT_GE(binding->GetEntryCount(), 1u);
    vadrel::ScratchAllocator scratch;
    vadrel::GatherCullingContext context{};
    context.cullingSide = &scratch;
    context.instance = instance_;
    vadrel::GatherDrawItem item;
    binding->Bind(context, 0, item);
    ASSERT_NE(item.binding, nullptr);
    const auto* values = static_cast<const gfx::EngineDrawValues*>(item.binding->drawValues);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->tag, gfx::EngineDrawValues::kTag);
    EXPECT_EQ(values->instance, instance_);
    EXPECT_EQ(values->entry, &binding->GetEntry(0));
    EXPECT_NE(values->layout, nullptr);
    EXPECT_EQ(item.binding->identity, reinterpret_cast<uint64_t>(&binding->GetEntry(0)));
    // The draw's world matrix is the instance's, as it stands when the draw is made.
    qel::math::Matrix44 moved = qel::math::IdentityMatrix();
    moved.m[3][0] = 2.5f;
    moved.m[3][2] = -1.0f;
    instance_->SetWorldMatrix(&moved.m[0][0]);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gfx::EngineModelDrawConstants constants;
    gfx::FillEngineModelDrawConstants(*values, identity, &constants);
    EXPECT_EQ(constants.world[12], 2.5f);
    EXPECT_EQ(constants.world[14], -1.0f);

    struct Case {
        const char* name;
        uint32_t handle;
        bool withScratch;
    };
    const Case cases[] = {
        {"a key past the table", binding->GetEntryCount(), true},
        {"a value slot past the key's", 5u << 16, true},
        {"no scratch memory", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.cullingSide = c.withScratch ? &scratch : nullptr;
        vadrel::GatherDrawItem other;
        binding->Bind(context, c.handle, other);
        ASSERT_NE(other.binding, nullptr);
        const auto* otherValues = static_cast<const gfx::EngineDrawValues*>(other.binding->drawValues);
        // A value slot the key lacks still draws the entry, without an input layout.
        if (otherValues != nullptr) {
            EXPECT_EQ(otherValues->layout, nullptr);
        } else {
            EXPECT_EQ(other.binding->program, nullptr);
        }
    }
}

// The draw constants: the instance's world matrix (identity without an instance), the
// pass's view-projection, then what the program reads after them.
TEST(EngineModelDrawConstants, TheWorldThePassAndTheProgramsValues) {
    gfx::EngineDrawProgramEntry fill;
    fill.program = gfx::EngineDrawProgram::kGBufferFill;
    fill.baseColour[0] = 0.25f;
    fill.surface[1] = 0.8f;
    gfx::EngineDrawProgramEntry caster;
    caster.program = gfx::EngineDrawProgram::kShadowCaster;
    caster.alphaThreshold = 0.5f;
    float viewProjection[16] = {};
    for (int i = 0; i < 16; ++i) viewProjection[i] = static_cast<float>(i);

    gfx::EngineDrawValues values;
    values.entry = &fill;
    gfx::EngineModelDrawConstants out;
    gfx::FillEngineModelDrawConstants(values, viewProjection, &out);
    EXPECT_EQ(out.world[0], 1.0f);
    EXPECT_EQ(out.world[5], 1.0f);
    EXPECT_EQ(out.world[12], 0.0f);
    EXPECT_EQ(out.viewProjection[7], 7.0f);
    EXPECT_EQ(out.tail[0][0], 0.25f);  // base colour
    EXPECT_EQ(out.tail[0][3], 1.0f);   // a shadow receiver
    EXPECT_EQ(out.tail[2][1], 0.8f);   // roughness
    EXPECT_EQ(out.tail[4][0], 0.0f);
    values.receivesShadows = false;
    gfx::FillEngineModelDrawConstants(values, viewProjection, &out);
    EXPECT_EQ(out.tail[0][3], 0.0f);

    values.entry = &caster;
    gfx::FillEngineModelDrawConstants(values, viewProjection, &out);
    EXPECT_EQ(out.tail[0][0], 0.0f);   // no projection plane
    EXPECT_EQ(out.tail[4][0], 0.5f);   // the alpha threshold

    // A transparent surface keeps its base colour's own alpha, its opacity, and takes the light.
    fill.baseColour[3] = 0.4f;
    values.entry = &fill;
    values.receivesShadows = true;
    gfx::EngineSurfaceLight light;
    light.towards[1] = 1.0f;
    light.colour[2] = 3.0f;
    gfx::FillEngineTransparentDrawConstants(values, viewProjection, light, &out);
    EXPECT_EQ(out.viewProjection[7], 7.0f);
    EXPECT_EQ(out.tail[0][0], 0.25f);
    EXPECT_EQ(out.tail[0][3], 0.4f);  // not the shadow-receive switch
    EXPECT_EQ(out.tail[2][1], 1.0f);  // towards the light
    EXPECT_EQ(out.tail[3][2], 3.0f);  // the light's colour
    EXPECT_EQ(out.tail[4][0], 0.0f);
}

}  // namespace
