#include "engine/render/vadrel/frame/visual_model_instance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/resource/animation_binding.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/rendering_pass_gatherer.h"
#include "tests/engine/render/resource/gather_test_scene.h"
#include "tools/model_writer/animation_writer.h"

namespace {

using namespace rk::vadrel;

TEST(MaterialColorRecord, AmbientChannelsMarkAmbientAlphaAndClearComponentsDefaultToOne) {
    MaterialColorRecord record;
    record.mask = 1u << 4;  // ambient red only
    record.values[4] = 0.25f;
    FillMaterialColorDefaults(record);
    EXPECT_EQ(record.mask, (1u << 4) | (1u << 7));
    EXPECT_EQ(record.values[4], 0.25f);
    EXPECT_EQ(record.values[7], 1.0f);
    for (uint32_t f : {0u, 5u, 15u, 16u, 17u, 18u, 20u}) EXPECT_EQ(record.values[f], 1.0f) << f;
    EXPECT_EQ(record.values[19], 0.0f) << "no mask bit governs float 19";
    const uint32_t fifth[4] = {16, 17, 18, 20};
    for (uint32_t bit = 16; bit < 20; ++bit) EXPECT_EQ(MaterialColorFloatOfBit(bit), fifth[bit - 16]);
}

// A material slot's parameters with two of the five colour groups.
struct ColorSlot {
    ColorSlot() {
        diffuse = NameSymbolTable::Intern("diffuse_color");
        fifth = NameSymbolTable::Intern("opacity_reflection_refraction_spectype");
        names[2] = constantNames;
        constantNames[0] = diffuse;
        constantNames[1] = fifth;
        defaults[2] = slots;
        counts[2] = 2;
        object = ParameterValueSet::Create({names, defaults, counts}, 0);
        if (object != nullptr) object->AddRef();
    }
    ~ColorSlot() {
        if (object != nullptr) object->Release();
        diffuse->Release();
        fifth->Release();
    }
    const float* Values(uint32_t i) { return object->Set().GetFloat4ArrayData(i); }
    NameSymbolEntry* diffuse;
    NameSymbolEntry* fifth;
    NameSymbolEntry* constantNames[2] = {};
    NameSymbolEntry* const* names[kParameterKindCount] = {};
    float start[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    Float4ArraySlot slots[2] = {{start, 1, 0}, {start, 1, 0}};
    const void* defaults[kParameterKindCount] = {};
    uint32_t counts[kParameterKindCount] = {};
    ParameterValueSetObject* object = nullptr;
};

TEST(MaterialColorRecord, AnimatedComponentsReplaceOnlyTheirChannels) {
    ColorSlot slot;
    ASSERT_NE(slot.object, nullptr);
    MaterialColorRecord record;
    record.mask = 0x1u | (1u << 16) | (1u << 19) | (1u << 8);  // diffuse red, opacity, spec type, specular red
    record.values[0] = 0.1f;
    record.values[16] = 0.2f;
    record.values[20] = 0.3f;
    EXPECT_EQ(ApplyMaterialColorRecord(record, slot.object->Set()), 2u) << "the slot has no specular colour";
    EXPECT_FLOAT_EQ(slot.Values(0)[0], 0.1f);
    EXPECT_FLOAT_EQ(slot.Values(0)[1], 0.5f);
    EXPECT_FLOAT_EQ(slot.Values(1)[0], 0.2f);
    EXPECT_FLOAT_EQ(slot.Values(1)[1], 0.5f);
    EXPECT_FLOAT_EQ(slot.Values(1)[3], 0.3f);
}

TEST(VisualModelInstance, HistoriesFlipOnTheFirstWriteOfAFrame) {
    RefPtr<VisualModelInstance> instance(new VisualModelInstance());
    uint32_t frame = 1;
    instance->SetFrameCounterReference(&frame);
    float m[16] = {};
    m[0] = 2.0f;
    instance->SetWorldMatrix(m);
    const uint32_t first = instance->GetWorldHistory().GetCurrentIndex();
    m[0] = 3.0f;
    instance->SetWorldMatrix(m);
    EXPECT_EQ(instance->GetWorldHistory().GetCurrentIndex(), first) << "same frame, same buffer";
    frame = 2;
    m[0] = 4.0f;
    instance->SetWorldMatrix(m);
    EXPECT_NE(instance->GetWorldHistory().GetCurrentIndex(), first);
    float current[16];
    float previous[16];
    std::memcpy(current, instance->GetWorldHistory().GetCurrent(), sizeof(current));
    std::memcpy(previous, instance->GetWorldHistory().GetPrevious(), sizeof(previous));
    EXPECT_EQ(current[0], 4.0f);
    EXPECT_EQ(previous[0], 3.0f);
    uint32_t stamps[4];
    instance->GetStamps(stamps);
    EXPECT_EQ(stamps[0], 2u);
    EXPECT_EQ(stamps[1], 1u);
}

TEST(VisualModelInstance, NodeMatricesAreKeptOnlyForSkinnedModelsAndCarriedForward) {
    RefPtr<VisualModelInstance> instance(new VisualModelInstance());
    uint32_t frame = 1;
    instance->SetFrameCounterReference(&frame);
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};  // a translation
    instance->SetNodeMatrix(0, m);
    EXPECT_EQ(instance->GetNodeHistory().GetSize(), 0u) << "one node: no skinning";
    instance->SetupHistories(3);
    ASSERT_TRUE(instance->IsSkinned());
    ASSERT_EQ(instance->GetNodeHistory().GetSize(), 3u * 48u);
    instance->SetNodeMatrix(1, m);
    instance->SetNodeMatrix(3, m);  // past the last node: ignored
    float rows[12];
    std::memcpy(rows, instance->GetNodeHistory().GetCurrent() + 48, sizeof(rows));
    // The columns become rows: the translation is each row's last value.
    EXPECT_EQ(rows[3], 5.0f);
    EXPECT_EQ(rows[7], 6.0f);
    EXPECT_EQ(rows[11], 7.0f);
    // The next frame starts from the last one's nodes.
    frame = 2;
    m[12] = 9.0f;
    instance->SetNodeMatrix(2, m);
    std::memcpy(rows, instance->GetNodeHistory().GetCurrent() + 48, sizeof(rows));
    EXPECT_EQ(rows[3], 5.0f);
}

TEST(VisualModelInstance, VisibilityGatesTheViewMask) {
    RefPtr<VisualModelInstance> instance(new VisualModelInstance());
    instance->SetViewMask(0x6);
    EXPECT_EQ(instance->viewMask, 0x6u);
    instance->SetVisible(false);
    EXPECT_EQ(instance->viewMask, 0u);
    instance->SetViewMask(0x3);
    EXPECT_EQ(instance->viewMask, 0u);
    instance->SetVisible(true);
    EXPECT_EQ(instance->viewMask, 0x3u);
    int mode = 0;
    instance->SetModePointer(&mode, 1);
    EXPECT_EQ(instance->flags & VisualModelInstance::kModeFlag, VisualModelInstance::kModeFlag);
    instance->SetModePointer(&mode, 2);
    EXPECT_EQ(instance->flags & VisualModelInstance::kModeFlag, 0);
}

// Setting the commit bit hands the same value on to the base instance's part, after the
// bit itself is set, so that the base's part reads the new settings.
TEST(VisualModelInstance, TheCommitBitIsHandedToTheBaseWithTheSameValue) {
    class Recording final : public VisualModelInstance {
    public:
        void UpdateSettingsBit30(bool on) override { seen.push_back({on, IsFlag30Set()}); }
        std::vector<std::pair<bool, bool>> seen;  // the value handed, the bit as it stood
    };
    RefPtr<Recording> instance(new Recording());
    instance->SetFlag30(true);
    instance->SetFlag30(false);
    instance->SetFlag30(false);
    EXPECT_EQ(instance->seen, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}, {false, false}}));
    RefPtr<VisualModelInstance> plain(new VisualModelInstance());
    plain->SetFlag30(true);  // the base's own part does nothing
    EXPECT_TRUE(plain->IsFlag30Set());
}

TEST(VisualModelInstance, SettingsBecomeRenderFlags) {
    struct Case {
        uint32_t settings;
        uint16_t instances;
        uint16_t flags;
    };
    const Case cases[] = {
        {0, 1, 0},
        {0x1, 1, 0x14},
        {1u << 31, 1, 0x14},
        {1u << 28, 1, 0x2},
        {1u << 29, 1, 0x20 | 0x2},
        {0, 2, 0x20},
        {1u << 28, 2, 0x20 | 0x2},
    };
    for (const Case& c : cases) {
        RefPtr<VisualModelInstance> instance(new VisualModelInstance());
        instance->instanceCount = c.instances;
        instance->flags = 0x26;  // bits 1, 2 and 5 are recomputed
        instance->SetSettings(c.settings);
        instance->UpdateRenderFlags();
        EXPECT_EQ(instance->flags, c.flags) << std::hex << c.settings << " " << c.instances;
    }
}

// The first material slot's parameters: booleans 0 to 6, the float4 arrays 0 to 13 (the
// histories', the stamps and a diffuse colour at 2, one float4 each, but the pairs at 7 to
// 9), a texture transform at 14 (two float4), and textures 0 to 9.
struct VisualSlotParameters {
    static constexpr uint32_t kConstants = 15;
    static constexpr uint32_t kBools = 7;
    static constexpr uint32_t kTextures = 10;
    static constexpr uint32_t kDiffuse = 2;
    static constexpr uint32_t kTexCoord = 14;
    VisualSlotParameters() {
        for (uint32_t i = 0; i < kConstants; ++i) {
            const std::string text = i == kDiffuse   ? "diffuse_color"
                                     : i == kTexCoord ? "TexcoordMtx_diffuse"
                                                      : "vm_parameter" + std::to_string(i);
            constantNames[i] = NameSymbolTable::Intern(text.c_str());
            slots[i] = {start, i == kTexCoord || (i >= 7 && i <= 9) ? 2u : 1u, 0};
        }
        for (uint32_t i = 0; i < kBools; ++i) boolNames[i] = NameSymbolTable::Intern(("vm_bool" + std::to_string(i)).c_str());
        for (uint32_t i = 0; i < kTextures; ++i) {
            textureNames[i] = NameSymbolTable::Intern(("vm_texture" + std::to_string(i)).c_str());
        }
        names[0] = boolNames;
        names[2] = constantNames;
        names[kParameterTexture] = textureNames;
        defaults[0] = bools;
        defaults[2] = slots;
        defaults[kParameterTexture] = textures;
        counts[0] = kBools;
        counts[2] = kConstants;
        counts[kParameterTexture] = kTextures;
        object = ParameterValueSet::Create({names, defaults, counts}, ParameterValueSet::kHoldsObjects);
        if (object != nullptr) object->AddRef();
    }
    ~VisualSlotParameters() {
        for (NameSymbolEntry* name : constantNames) name->Release();
        for (NameSymbolEntry* name : boolNames) name->Release();
        for (NameSymbolEntry* name : textureNames) name->Release();
    }
    NameSymbolEntry* constantNames[kConstants] = {};
    NameSymbolEntry* boolNames[kBools] = {};
    NameSymbolEntry* textureNames[kTextures] = {};
    IRenderResource* textures[kTextures] = {};
    NameSymbolEntry* const* names[kParameterKindCount] = {};
    float start[8] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    Float4ArraySlot slots[kConstants] = {};
    uint32_t bools[kBools] = {};
    const void* defaults[kParameterKindCount] = {};
    uint32_t counts[kParameterKindCount] = {};
    ParameterValueSetObject* object = nullptr;
};

// A material map that gives the instance's one slot its parameters.
class VisualSlotMap final : public MaterialMap {
public:
    explicit VisualSlotMap(ParameterValueSetObject* parameters) : parameters_(parameters) {}
    MaterialSlotSet* MakeSlots(ModelInstance& instance) override {
        MaterialSlotSet* set = MaterialMap::MakeSlots(instance);
        if (set != nullptr && parameters_ != nullptr) set->SetParameters(0, parameters_);
        return set;
    }
    void SetSlotParameters(ParameterValueSetObject* parameters) { parameters_ = parameters; }

private:
    ParameterValueSetObject* parameters_;
};

NameSymbol gVisualBody("vm_body");
NameSymbol gVisualHat("vm_hat");
NameSymbol gVisualCape("vm_cape");

// One level: the material "vm_body", the mesh "vm_hat" with draw items 0 and 1 and the
// mesh "vm_cape" with item 2, and `nodes` nodes; the model data has `modelItems` draw items.
struct VisualModel {
    explicit VisualModel(uint32_t nodes, uint16_t modelItems = 0) {
        map = new VisualSlotMap(parameters.object);
        map->AddRef();
        map->materialOfEntry = {0};
        mesh = MeshResource::Create(3, 2, 1, 1, 1, nullptr);
        mesh->AddRef();
        mesh->SetMaterialName(0, gVisualBody.GetEntry());
        const NameSymbolEntry* meshNames[2] = {gVisualHat.GetEntry(), gVisualCape.GetEntry()};
        const uint32_t first[2] = {0, 2};
        const uint32_t count[2] = {2, 1};
        for (uint32_t m = 0; m < 2; ++m) {
            MeshRecord* record = mesh->GetMesh(m);
            record->name = const_cast<NameSymbolEntry*>(meshNames[m]);
            record->name->AddRef();
            record->firstDrawItem = first[m];
            record->drawItemCount = count[m];
        }
        *mesh->GetMeshGroup(0) = {0, 2, 3, 1};
        if (nodes > 0) (void)mesh->CreateNodeTables(nodes, false);
        model = ModelData::Create(1, modelItems, 0, 2, 0);
        model->AddRef();
        model->References()[ModelData::kBindingReference] = map;
        model->References()[ModelData::kSourceModelReference] = mesh;
        map->AddRef();
        mesh->AddRef();
        instance = RefPtr<VisualModelInstance>(new VisualModelInstance());
        instance->SetFrameCounterReference(&frame);
    }
    ~VisualModel() {
        instance = RefPtr<VisualModelInstance>();
        model->Release();
        mesh->Release();
        map->Release();
        if (parameters.object != nullptr) parameters.object->Release();
    }
    ParameterValueSet& Slot() { return parameters.object->Set(); }

    VisualSlotParameters parameters;
    VisualSlotMap* map = nullptr;
    MeshResource* mesh = nullptr;
    ModelData* model = nullptr;
    uint32_t frame = 0;
    RefPtr<VisualModelInstance> instance;
};

TEST(VisualModelInstanceSetup, HistoriesAreBoundToTheFirstSlotAndFollowEveryFlip) {
    for (const uint32_t nodes : {1u, 3u}) {
        SCOPED_TRACE(nodes);
        VisualModel m(nodes);
        ASSERT_NE(m.parameters.object, nullptr);
        ASSERT_TRUE(m.instance->Setup(m.model, nullptr));
        ParameterValueSet& slot = m.Slot();
        EXPECT_EQ(slot.GetFlags(), 3u);
        const MotionHistory& world = m.instance->GetWorldHistory();
        EXPECT_EQ(slot.GetFloat4ArrayData(0), reinterpret_cast<const float*>(world.GetCurrent()));
        EXPECT_EQ(slot.GetFloat4ArrayCount(0), 4u);
        EXPECT_EQ(slot.GetFloat4ArrayData(1), reinterpret_cast<const float*>(world.GetPrevious()));
        EXPECT_EQ(slot.GetBool(VisualModelInstance::kSkinningBool) != 0, nodes > 1);
        EXPECT_EQ(m.instance->GetSkinNodeCount(), nodes > 1 ? nodes : 0u);

        m.frame = 7;
        float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
        m.instance->SetWorldMatrix(moved);
        ASSERT_EQ(world.GetCurrentIndex(), 1u);
        EXPECT_EQ(slot.GetFloat4ArrayData(0), reinterpret_cast<const float*>(world.GetCurrent()));
        EXPECT_EQ(slot.GetFloat4ArrayData(1), reinterpret_cast<const float*>(world.GetPrevious()));
        EXPECT_EQ(slot.GetFloat4ArrayData(0)[12], 4.0f);
        EXPECT_EQ(slot.GetFloat4ArrayData(1)[12], 0.0f) << "last frame's matrix is kept";
        const Matrix44* gathered = m.instance->FindMatrix(0, 0);
        ASSERT_NE(gathered, nullptr);
        EXPECT_EQ(gathered->m[3][1], 5.0f) << "the gather places the instance with this frame's matrix";
        uint32_t stamps[4];
        std::memcpy(stamps, slot.GetFloat4ArrayData(VisualModelInstance::kStampParameter), sizeof(stamps));
        EXPECT_EQ(stamps[0], 7u);
        EXPECT_EQ(stamps[1], 0u);

        m.instance->SetNodeMatrix(1, moved);
        if (nodes > 1) {
            const MotionHistory& history = m.instance->GetNodeHistory();
            EXPECT_EQ(slot.GetFloat4ArrayData(11), reinterpret_cast<const float*>(history.GetCurrent()));
            EXPECT_EQ(slot.GetFloat4ArrayCount(11), nodes * 3);
            EXPECT_EQ(slot.GetFloat4ArrayData(12), reinterpret_cast<const float*>(history.GetPrevious()));
            std::memcpy(stamps, slot.GetFloat4ArrayData(VisualModelInstance::kStampParameter), sizeof(stamps));
            EXPECT_EQ(stamps[2], 7u);
        } else {
            EXPECT_EQ(slot.GetFloat4ArrayCount(11), 1u) << "no node history is bound";
        }
        float box[8];
        EXPECT_TRUE(m.instance->GetBoundingBox(box));
        m.instance = RefPtr<VisualModelInstance>();
        // The instance let go of its buffers: the slot points at none of them any more.
        EXPECT_EQ(slot.GetFloat4ArrayData(0), nullptr);
    }
}

// A texture as the slot holds it.
class VisualTexture final : public IRenderResource {
public:
    void* QueryInterface(uint64_t) override { return nullptr; }
};

TEST(VisualModelInstanceSetup, CreationWithIlluminationGivesTheFirstSlotItsTexturesSizesAndSwitches) {
    constexpr uint32_t kOn = VisualInstanceCreation::kUseIllumination;
    constexpr uint32_t kTransfer = VisualInstanceCreation::kUseRadianceTransfer;
    constexpr uint32_t kGaussians = VisualInstanceCreation::kUseSphericalGaussians;
    struct Case {
        const char* what;
        uint32_t flags;
        bool record;
        bool third;
        uint32_t texturedSlots;  // texture slots 7 on that took a texture
        uint32_t bools;          // booleans 4, 5 and 6 as bits 0 to 2
    };
    const Case cases[] = {
        {"two textures", kOn, true, false, 2, 0},
        {"three textures and both kinds", kOn | kTransfer | kGaussians, true, true, 3, 0x7},
        {"radiance transfer only", kOn | kTransfer, true, false, 2, 0x1},
        {"no record", kOn | kTransfer, false, false, 0, 0},
        {"illumination off", kTransfer | kGaussians, true, true, 0, 0},
    };
    RefPtr<VisualTexture> textures[3] = {RefPtr<VisualTexture>(new VisualTexture()),
                                         RefPtr<VisualTexture>(new VisualTexture()),
                                         RefPtr<VisualTexture>(new VisualTexture())};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VisualModel m(0);
        VisualIlluminationTextures illumination;
        for (uint32_t t = 0; t < (c.third ? 3u : 2u); ++t) illumination.textures[t] = textures[t].Get();
        illumination.width = 64;
        illumination.height = 32;
        VisualInstanceCreation creation{c.flags, c.record ? &illumination : nullptr};
        RefPtr<VisualModelInstance> instance(CreateVisualModelInstance(m.model, &m.frame, creation));
        ASSERT_NE(instance.Get(), nullptr);
        instance->Release();  // the pointer's reference is the caller's one
        ParameterValueSet& slot = m.Slot();
        for (uint32_t t = 0; t < 3; ++t) {
            const bool given = t < c.texturedSlots;
            EXPECT_EQ(slot.GetTexture(7 + t), given ? textures[t].Get() : nullptr) << t;
            uint32_t words[8];
            std::memcpy(words, slot.GetFloat4ArrayData(7 + t), sizeof(words));
            const uint32_t expected[8] = {64, 64, 64, 32, 32, 32, 0, 0};
            for (uint32_t w = 0; w < 8; ++w) {
                if (given) {
                    EXPECT_EQ(words[w], expected[w]) << t << " " << w;
                } else {
                    EXPECT_FLOAT_EQ(slot.GetFloat4ArrayData(7 + t)[w], 0.5f) << t << " " << w;
                }
            }
        }
        for (uint32_t b = 0; b < 3; ++b) EXPECT_EQ(slot.GetBool(4 + b) != 0, (c.bools & (1u << b)) != 0) << 4 + b;
        instance = RefPtr<VisualModelInstance>();
        for (uint32_t t = 0; t < 3; ++t) slot.SetTexture(7 + t, nullptr);
    }
}

using modelwriter::AnimationDesc;
using modelwriter::AnimationEntryDesc;
using modelwriter::AnimationKind;
using modelwriter::AnimationTrackDesc;

NameSymbol gVisualDiffuseTarget("diffuse");
NameSymbol gVisualUnknownTarget("vm_glow");

// What the players bind to: the model's material and meshes by name. The material's
// texture-coordinate targets "diffuse" and "vm_glow" are handed out as their names, as the
// instance expects.
class VisualAnimatedModel final : public AnimatedModelData {
public:
    uint32_t GetMaterialCount() const override { return 1; }
    NameSymbolEntry* GetMaterialName(uint32_t) const override { return gVisualBody.GetEntry(); }
    uint32_t FindParameters(uint32_t, const NameSymbolEntry* kind, const NameSymbolEntry* name,
                            MaterialParameterHandle* out, uint32_t capacity) const override {
        if (kind != GetTextureNameParameterKind() || capacity == 0) return 0;
        for (const NameSymbol* target : {&gVisualDiffuseTarget, &gVisualUnknownTarget}) {
            if (name == target->GetEntry()) {
                out[0] = target->GetEntry();
                return 1;
            }
        }
        return 0;
    }
    uint32_t GetMeshCount() const override { return 2; }
    NameSymbolEntry* GetMeshName(uint32_t m) const override {
        return m == 0 ? gVisualHat.GetEntry() : gVisualCape.GetEntry();
    }
    uint32_t GetSubMeshCount(uint32_t) const override { return 1; }
    NameSymbolEntry* GetSubMeshMaterialName(uint32_t, uint32_t) const override { return gVisualBody.GetEntry(); }
};

AnimationEntryDesc VisualEntry(std::string name, std::vector<std::pair<float, float>> keys) {
    AnimationEntryDesc entry;
    entry.name = std::move(name);
    AnimationTrackDesc track;
    track.keys = std::move(keys);
    entry.tracks = {track};
    return entry;
}

template <typename Animation>
RefPtr<Animation> ReadVisualAnimation(Animation* (*read)(ImplGpu::RenderingDeviceGpu*, const void*, uint64_t,
                                                         const char**),
                                      const AnimationDesc& desc) {
    const std::vector<uint8_t> block = modelwriter::WriteAnimation(desc);
    return RefPtr<Animation>(read(nullptr, block.data(), block.size(), nullptr));
}

// The hat shows for the first 30 frames only; the body's diffuse red goes from 0 to 1.
struct VisualPlayers {
    VisualPlayers() {
        AnimationDesc visibility;
        visibility.kind = AnimationKind::Visibility;
        visibility.entries = {VisualEntry("vm_hat", {{0, 1}, {30, 0}, {60, 0}})};
        RefPtr<VisibilityAnimation> hidden = ReadVisualAnimation<VisibilityAnimation>(&ReadVisibilityAnimation, visibility);
        hat = RefPtr<VisibilityAnimationBinding>(VisibilityAnimationBinding::Create(hidden.Get()));
        AnimationDesc material;
        material.kind = AnimationKind::Material;
        material.name = "vm_body";
        material.entries = {VisualEntry("", {{0, 0}, {60, 1}})};
        RefPtr<MaterialAnimation> tint = ReadVisualAnimation<MaterialAnimation>(&ReadMaterialAnimation, material);
        color = RefPtr<MaterialAnimationBinding>(MaterialAnimationBinding::Create(tint.Get()));
        if (hat) (void)hat->Bind(model.Get());
        if (color) (void)color->BindModel(model.Get());
    }
    RefPtr<VisualAnimatedModel> model{new VisualAnimatedModel()};
    RefPtr<VisibilityAnimationBinding> hat;
    RefPtr<MaterialAnimationBinding> color;
};

TEST(VisualModelInstanceAnimation, AVisibleInstanceAppliesItsPlayersAnInvisibleOneOnlyAdvancesThem) {
    VisualModel m(0);
    ASSERT_TRUE(m.instance->Setup(m.model, nullptr));
    VisualPlayers players;
    ASSERT_TRUE(players.hat);
    ASSERT_TRUE(players.color);
    EXPECT_FALSE(m.instance->IsAnimated());
    m.instance->SetVisibilityPlayer(players.hat.Get());
    m.instance->SetMaterialColorPlayer(players.color.Get());
    EXPECT_TRUE(m.instance->IsAnimated());
    for (uint32_t item = 0; item < 3; ++item) EXPECT_EQ(m.instance->GetDrawFlags(item), 0xFFFFFFFFu) << item;
    const float* diffuse = m.Slot().GetFloat4ArrayData(VisualSlotParameters::kDiffuse);

    m.instance->SetVisible(false);
    m.instance->Advance(1.5f);  // frame 45
    EXPECT_FLOAT_EQ(players.hat->Playback().GetTime(), 1.5f);
    EXPECT_FLOAT_EQ(players.color->Playback().GetTime(), 1.5f);
    EXPECT_EQ(m.instance->GetDrawFlags(0), 0xFFFFFFFFu) << "nothing is applied while invisible";
    EXPECT_FLOAT_EQ(diffuse[0], 0.5f);

    m.instance->SetVisible(true);
    players.hat->Playback().SetTime(1.5f);
    players.color->Playback().SetTime(1.0f);
    m.instance->Advance(0.0f);
    EXPECT_EQ(m.instance->GetDrawFlags(0), 0u);
    EXPECT_EQ(m.instance->GetDrawFlags(1), 0u);
    EXPECT_EQ(m.instance->GetDrawFlags(2), 0xFFFFFFFFu) << "the cape is not animated";
    EXPECT_FLOAT_EQ(diffuse[0], 0.5f) << "frame 30 of a ramp from 0 to 1";
    EXPECT_FLOAT_EQ(diffuse[1], 0.5f) << "green is not animated and keeps its value";
    players.color->Playback().SetTime(2.0f);
    m.instance->Advance(0.0f);
    EXPECT_FLOAT_EQ(diffuse[0], 1.0f);

    m.instance->ResetVisibility();
    EXPECT_EQ(m.instance->GetDrawFlags(0), 0xFFFFFFFFu);
    m.instance->SetMeshVisible(gVisualCape.GetEntry(), false);
    EXPECT_EQ(m.instance->GetDrawFlags(2), 0u);
    EXPECT_EQ(m.instance->GetDrawFlags(1), 0xFFFFFFFFu);
    EXPECT_EQ(m.instance->GetDrawFlags(3), 0u) << "no such draw item";
    // The gather reads the same flags.
    EXPECT_EQ(m.instance->drawItemViewMasks[2], 0u);
}

TEST(VisualModelInstanceAnimation, RestoringMaterialColoursPutsTheSlotsOwnValuesBack) {
    NameSymbol other("vm_other_material");
    struct Case {
        const char* what;
        bool parametersAtSetup;             // else the slot gets them only after set-up
        const NameSymbolEntry* restored;    // null: every material
        float expectedRed;
    };
    const Case cases[] = {
        {"every material", true, nullptr, 0.5f},
        {"the animated material by name", true, gVisualBody.GetEntry(), 0.5f},
        {"another material's name", true, other.GetEntry(), 1.0f},
        {"parameters given after set-up", false, nullptr, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VisualModel m(0);
        ParameterValueSetObject* parameters = m.parameters.object;
        if (!c.parametersAtSetup) m.map->SetSlotParameters(nullptr);
        ASSERT_TRUE(m.instance->Setup(m.model, nullptr));
        if (!c.parametersAtSetup) m.instance->GetMaterialSlots()->SetParameters(0, parameters);
        VisualPlayers players;
        ASSERT_TRUE(players.color);
        m.instance->SetMaterialColorPlayer(players.color.Get());
        float* diffuse = m.Slot().GetFloat4ArrayData(VisualSlotParameters::kDiffuse);
        players.color->Playback().SetTime(2.0f);
        m.instance->Advance(0.0f);
        ASSERT_FLOAT_EQ(diffuse[0], 1.0f) << "the animation's last frame";

        if (c.restored == nullptr) {
            m.instance->RestoreMaterialColors();
        } else {
            m.instance->RestoreMaterialColors(c.restored);
        }
        EXPECT_FLOAT_EQ(diffuse[0], c.expectedRed);
        for (uint32_t channel = 1; channel < 4; ++channel) EXPECT_FLOAT_EQ(diffuse[channel], 0.5f) << channel;
        // The own values stay the ones from before any animation, not the last restored.
        players.color->Playback().SetTime(1.0f);
        m.instance->Advance(0.0f);
        m.instance->RestoreMaterialColors();
        EXPECT_FLOAT_EQ(diffuse[0], 0.5f);
    }
}

TEST(VisualModelInstanceAnimation, TexCoordTransformsReachTheirTargetsParametersAndResetToIdentity) {
    VisualModel m(0);
    ASSERT_TRUE(m.instance->Setup(m.model, nullptr));
    AnimationDesc desc;
    desc.kind = AnimationKind::Uv;
    desc.version = 3;
    desc.name = "vm_body";
    AnimationEntryDesc entry = VisualEntry("diffuse/vm_glow", {{0, 0}, {60, 1}});
    AnimationTrackDesc offset;
    offset.channel = 3;
    offset.keys = {{0, 2}, {60, 2}};
    entry.tracks.push_back(offset);
    desc.entries = {entry};
    RefPtr<UvAnimation> animation = ReadVisualAnimation<UvAnimation>(&ReadUvAnimation, desc);
    ASSERT_NE(animation.Get(), nullptr);
    RefPtr<UvAnimationBinding> player(UvAnimationBinding::Create(animation.Get()));
    RefPtr<VisualAnimatedModel> model(new VisualAnimatedModel());
    ASSERT_TRUE(player->Bind(model.Get(), nullptr));
    m.instance->SetTexCoordPlayer(player.Get());
    EXPECT_STREQ(m.instance->GetLastDiagnostic(), "");

    m.instance->Advance(1.0f);  // frame 30
    const float* transform = m.Slot().GetFloat4ArrayData(VisualSlotParameters::kTexCoord);
    EXPECT_FLOAT_EQ(transform[0], 2.0f);
    EXPECT_FLOAT_EQ(transform[4], 0.5f);
    EXPECT_STREQ(m.instance->GetLastDiagnostic(), "Unsupported UV animation. Target = vm_glow.\n")
        << "a target the table lacks is skipped and told";

    m.instance->ResetTexCoordAnimation();
    const float identity[8] = {1, 0, 0, 0, 0, 1, 0, 0};
    for (uint32_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(transform[i], identity[i]) << i;

    // A binding the instance no longer holds still resets what it drove.
    m.instance->Advance(0.0f);
    ASSERT_FLOAT_EQ(transform[0], 2.0f);
    m.instance->SetTexCoordPlayer(nullptr);
    m.instance->ResetTexCoordAnimation();
    EXPECT_FLOAT_EQ(transform[0], 2.0f) << "no player held, nothing to reset";
    m.instance->ResetTexCoordAnimation(*player.Get());
    for (uint32_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(transform[i], identity[i]) << i;
}

TEST(VisualModelInstanceSetup, TheGatherReadsAVisibilityWordForEveryDrawItemOfTheModelData) {
    VisualModel m(0, 5);  // more draw items than the first level's three
    ASSERT_TRUE(m.instance->Setup(m.model, nullptr));
    ASSERT_NE(m.instance->drawItemViewMasks, nullptr);
    for (uint32_t item = 0; item < 5; ++item) EXPECT_EQ(m.instance->drawItemViewMasks[item], 0xFFFFFFFFu) << item;
    EXPECT_EQ(m.instance->GetDrawFlags(5), 0u);
}

TEST(VisualModelInstanceAnimation, TexCoordTargetsMapToTheirMatrixParameters) {
    struct Case {
        const char* target;
        const char* parameter;
    };
    const Case cases[] = {{"diffuse", "TexcoordMtx_diffuse"},   {"diffuse3", "TexcoordMtx_diffuse3"},
                          {"normal1", "TexcoordMtx_normal1"},   {"emission", "TexcoordMtx_emission"},
                          {"transparency1", "TexcoordMtx_transparency1"}, {"reflection", "TexcoordMtx_reflection"},
                          {"specular2", nullptr},               {"", nullptr},
                          {nullptr, nullptr}};
    for (const Case& c : cases) {
        const char* parameter = TexCoordParameterOfTarget(c.target);
        if (c.parameter == nullptr) {
            EXPECT_EQ(parameter, nullptr) << (c.target != nullptr ? c.target : "null");
        } else {
            EXPECT_STREQ(parameter, c.parameter) << c.target;
        }
    }
}

TEST(VisualModelInstanceGather, AdjustDrawMarksTheListKindOnlyForSettingsBit28) {
    for (const bool bit28 : {false, true}) {
        SCOPED_TRACE(bit28);
        RefPtr<VisualModelInstance> instance(new VisualModelInstance());
        instance->SetSettings(bit28 ? 1u << 28 : 0u);
        VisualListKindRecord record;
        record.flags = 0x3;
        EXPECT_FALSE(instance->IsDrawAdjusted());
        GatherCullingContext context{};
        instance->OnGatherSlot(context, &record);
        EXPECT_TRUE(instance->IsDrawAdjusted());
        EXPECT_EQ(record.flags, bit28 ? 0x3u | (1u << 29) : 0x3u);
        EXPECT_EQ(record.stateKey.word[0] & (uint64_t{7} << 41), bit28 ? 0xa0000000000ull : 0u);
        EXPECT_EQ(record.keyMask, bit28 ? ~(uint64_t{7} << 41) : ~uint64_t{0});
    }
}

// A list kind of `passes` passes, each with its own binding; the fourth is set up by the case.
struct InstanceDataKind {
    explicit InstanceDataKind(uint32_t passes) : bindings(passes), list(passes), entries(passes) {
        for (uint32_t p = 0; p < passes; ++p) {
            bindings[p].constants = {&ownConstants, 1};
            bindings[p].rest[0] = static_cast<uint8_t>(0x40 + p);
            bindings[p].rest[VisualPassBinding::kRestBytes - 1] = static_cast<uint8_t>(0x80 + p);
            list[p] = &bindings[p];
            entries[p] = {3, 1};
        }
        record.passList = list.data();
        record.passEntries = entries.data();
        record.passCount = passes;
    }
    float ownConstants[4] = {};
    std::vector<VisualPassBinding> bindings;
    std::vector<const VisualPassBinding*> list;
    std::vector<VisualPassEntry> entries;
    VisualListKindRecord record;
};

TEST(VisualModelInstanceGather, AnInstanceDataPassReadsTheInstancesPerNodeDataThroughACopy) {
    struct Case {
        const char* what;
        uint32_t passes;
        uint32_t fourthKind;
        uint32_t fourthBindings;
        uint16_t instances;
        bool perNodeData;
        bool copied;
        uint64_t count;  // of the copy's constant block
    };
    const Case cases[] = {
        {"two instances read their per-node data", 5, 66, 1, 2, true, true, 10},
        {"more passes", 7, 66, 1, 1, true, true, 5},
        {"no instances: the built-in block", 5, 66, 1, 0, true, true, 5},
        {"no per-node data: the built-in block", 5, 66, 1, 3, false, true, 5},
        {"four passes are too few", 4, 66, 1, 2, true, false, 0},
        {"another kind of pass", 5, 65, 1, 2, true, false, 0},
        {"two bindings", 5, 66, 2, 2, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<VisualModelInstance> instance(new VisualModelInstance());
        instance->instanceCount = c.instances;
        RefPtr<BlobObject> perNode(BlobObject::Create(64));
        if (c.perNodeData) instance->SetPerNodeData(perNode.Get());
        InstanceDataKind kind(c.passes);
        kind.entries[VisualModelInstance::kInstanceDataPass] = {c.fourthKind, c.fourthBindings};
        ScratchAllocator cullingSide;
        GatherCullingContext context{};
        context.cullingSide = &cullingSide;

        instance->OnGatherSlot(context, &kind.record);

        EXPECT_TRUE(instance->IsDrawAdjusted());
        const VisualPassBinding* fourth = &kind.bindings[VisualModelInstance::kInstanceDataPass];
        EXPECT_EQ(kind.list[VisualModelInstance::kInstanceDataPass], fourth) << "the builder's list stays";
        EXPECT_EQ(fourth->constants.data, kind.ownConstants) << "the builder's binding stays";
        if (!c.copied) {
            EXPECT_EQ(kind.record.passList, kind.list.data());
            continue;
        }
        ASSERT_NE(kind.record.passList, kind.list.data());
        for (uint32_t p = 0; p < c.passes; ++p) {
            if (p != VisualModelInstance::kInstanceDataPass) {
                EXPECT_EQ(kind.record.passList[p], kind.list[p]) << p;
            }
        }
        const VisualPassBinding* copy = kind.record.passList[VisualModelInstance::kInstanceDataPass];
        ASSERT_NE(copy, fourth);
        EXPECT_EQ(std::memcmp(copy->rest, fourth->rest, VisualPassBinding::kRestBytes), 0);
        EXPECT_EQ(copy->constants.count, c.count);
        const bool readsPerNode = c.perNodeData && c.instances != 0;
        if (readsPerNode) {
            EXPECT_EQ(copy->constants.data, perNode->Data());
        } else {
            ASSERT_NE(copy->constants.data, nullptr);
            EXPECT_NE(copy->constants.data, perNode->Data());
        }
    }
}

NameSymbol gVisualOpaque("opaque");
NameSymbol gVisualPunchthrough("punchthrough");

TEST(VisualModelInstanceGather, OpaqueMeshesJoinAPunchthroughListWhenTheSettingsMeetItsFlags) {
    constexpr uint32_t kBit31 = 1u << 31;
    struct Case {
        const char* what;
        uint32_t settings;
        uint64_t listFlags;
        bool punchthroughOnly;
        uint32_t gathered;
        uint8_t runFlags;  // beyond the standard ones
    };
    const Case cases[] = {
        {"settings meet the list", 0x1, 0x3, true, 2, 9},
        {"settings miss the list", 0x4, 0x3, true, 0, 0},
        {"with bit 31", 0x2 | kBit31, 0x2, true, 2, 10},
        {"no own culling", 0, 0x3, true, 0, 0},
        {"a high list flag and bit 31", kBit31, uint64_t{1} << 40, false, 2, 2},
        {"a high list flag without bit 31", 0x8, uint64_t{1} << 40, false, 2, 0},
    };
    const uint64_t punchthrough[1] = {reinterpret_cast<uint64_t>(gVisualPunchthrough.GetEntry())};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gather_test::GatherScene scene;
        ModelData* model = scene.AddModel(2);
        model->Meshes()[0].key.category = reinterpret_cast<uint64_t>(gVisualOpaque.GetEntry());
        RefPtr<VisualModelInstance> instance(new VisualModelInstance());
        Matrix44 place = gather_test::Translation(0, 0, -10);
        const Matrix44* pointers[1] = {&place};
        const InstanceMatrixSet set{pointers, 1};
        const float bounds[6] = {-1, -1, -1, 1, 1, 1};
        instance->modelData = model;
        instance->matrixSets = &set;
        instance->matrixSetCount = 1;
        instance->bounds = bounds;
        instance->SetSettings(c.settings);
        instance->UpdateRenderFlags();

        RenderingPassGatherer gatherer(4);
        ASSERT_TRUE(scene.Begin(gatherer, {0}));
        DrawListDescriptor list;
        list.viewMask = 1;
        list.cullView = 0;
        list.extra = c.listFlags;
        if (c.punchthroughOnly) {
            list.categories = punchthrough;
            list.categoryCount = 1;
        }
        gatherer.SetDrawList(0, list);
        ASSERT_TRUE(gatherer.RegisterInstance(instance.Get(), 0, 1));
        gatherer.GatherRenderingPass(nullptr, 0);
        const GatherInstanceRecord& record = gatherer.GetState()->records[0];
        const uint32_t gathered = record.gatherBlock != nullptr ? record.gatherBlock->runs[0].count : 0;
        EXPECT_EQ(gathered, c.gathered);
        if (gathered != 0) {
            const uint8_t flags = record.gatherBlock->runs[0].flags;
            EXPECT_EQ(flags & c.runFlags, c.runFlags);
            // Only the settings' match asks for the draw record.
            EXPECT_EQ((flags & InstanceDrawRun::kNeedsRecord) != 0, (c.runFlags & InstanceDrawRun::kNeedsRecord) != 0);
        }
        gatherer.End();
    }
}

}  // namespace

