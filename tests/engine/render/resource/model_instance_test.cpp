#include "engine/render/resource/model_instance.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_builder.h"
#include "engine/render/resource/material_stages.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_data.h"
#include "platform/gpu/recording/recording_context.h"
#include "tests/engine/render/device/recording_device_fixture.h"

namespace {

using namespace rk::vadrel;

class DrawMeshTest : public device_test::RecordingDeviceFixture {
protected:
    void SetUp() override {
        RecordingDeviceFixture::SetUp();
        item_.kind = DrawItem::kGeometry;
        item_.topology = 3;
        item_.vertexSlotCount = 1;
        item_.subDrawCount = 2;
        item_.subDraws = subDraws_;
    }
    GeometryDrawItem::SubDraw subDraws_[2] = {{0, 6}, {12, 3}};
    GeometryDrawItem item_{};
    ModelInstance instance_;
};

TEST_F(DrawMeshTest, OneInstanceDrawsPlainIndexedDraws) {
    instance_.DrawMesh(*context_, &item_);
    EXPECT_EQ(native_->CountCalls("SetPrimitiveTopology"), 1u);
    EXPECT_EQ(native_->CountCalls("DrawIndexed"), 2u);
    EXPECT_EQ(native_->CountCalls("DrawIndexedInstanced"), 0u);
}

TEST_F(DrawMeshTest, TwoInstancesDrawInstanced) {
    instance_.instanceCount = 2;
    instance_.UpdateFlags();
    EXPECT_EQ(instance_.flags & ModelInstance::kInstanced, ModelInstance::kInstanced);
    instance_.DrawMesh(*context_, &item_);
    EXPECT_EQ(native_->CountCalls("DrawIndexedInstanced"), 2u);
    EXPECT_EQ(native_->CountCalls("DrawIndexed"), 0u);
}

TEST_F(DrawMeshTest, CustomDrawItemsIssueNothing) {
    DrawItem custom{};
    custom.kind = DrawItem::kCustom;
    instance_.DrawMesh(*context_, &custom);
    instance_.DrawMesh(*context_, nullptr);
    EXPECT_TRUE(native_->GetCalls().empty());
}


TEST_F(DrawMeshTest, AnArgumentBufferDrawsEachSubDrawIndirectlyAtItsOffset) {
    BufferDesc desc;
    desc.size = 256;
    desc.bindFlags = kEngineBindVertexBuffer;
    ImplGpu::BufferObjectGpu* arguments = device_->CreateVertexBuffer(desc);
    ASSERT_NE(arguments, nullptr);
    arguments->AddRef();
    const ModelInstance::IndirectOffset extra[] = {{&subDraws_[1], 100}};
    instance_.indirectArguments = arguments;
    instance_.indirectStride = 20;
    instance_.indirectOffsets = extra;
    instance_.indirectOffsetCount = 1;
    instance_.instanceCount = 3;
    instance_.DrawMesh(*context_, &item_);
    EXPECT_EQ(native_->CountCalls("DrawIndexed") + native_->CountCalls("DrawIndexedInstanced"), 0u);
    using Draw = std::pair<platform::gpu::Buffer*, uint32_t>;
    const std::vector<Draw> expected = {{arguments->GetBuffer(), 0}, {arguments->GetBuffer(), 20 + 100}};
    EXPECT_EQ(native_->GetBindings().indirectDraws, expected);
    arguments->Release();
}

}  // namespace

namespace {

using namespace rk::vadrel;

NameSymbol gInstanceStone("mi_stone");
NameSymbol gInstanceGrass("mi_grass");

// A material map whose slots' operation counts what it is handed.
class CountingSlots final : public MaterialSlotSet {
public:
    uint32_t Apply(const char*, uint32_t slot, uint8_t option) override { return slot * 10 + option; }
};
class CountingMap final : public MaterialMap {
public:
    MaterialSlotSet* MakeSlots(ModelInstance&) override {
        auto* set = new CountingSlots();
        set->slots = {{1, 7}, {0, 3}, {2, 7}};
        return set;
    }
};

// A model of two levels: its binding object is the material map, its first source the
// first level's mesh resource with the materials "mi_stone" and "mi_grass".
struct InstanceSetupModel {
    InstanceSetupModel() {
        map->AddRef();
        map->materialOfEntry = {1, 0, MaterialMap::kNoMaterial};
        mesh = MeshResource::Create(1, 1, 2, 1, 1, nullptr);
        mesh->AddRef();
        mesh->SetMaterialName(0, gInstanceStone.GetEntry());
        mesh->SetMaterialName(1, gInstanceGrass.GetEntry());
        model = ModelData::Create(2, 0, 0, 2, 0);
        model->AddRef();
        model->References()[ModelData::kBindingReference] = map;
        model->References()[ModelData::kSourceModelReference] = mesh;
        map->AddRef();
        mesh->AddRef();
    }
    ~InstanceSetupModel() {
        model->Release();
        mesh->Release();
        map->Release();
    }
    CountingMap* map = new CountingMap();
    MeshResource* mesh = nullptr;
    ModelData* model = nullptr;
};

TEST(ModelInstanceSetupTest, SetupFillsLevelsTakesTheBoxAndTheSlots) {
    InstanceSetupModel m;
    ModelInstance instance;
    EXPECT_EQ(ModelInstance::GetLevelArraySize(*m.model), 16u);
    ModelInstance::LevelEntry levels[2] = {{5, 5}, {5, 5}};
    EXPECT_FALSE(instance.Setup(nullptr, levels));
    ASSERT_TRUE(instance.Setup(m.model, levels));
    EXPECT_EQ(levels[1].handle, -1);
    EXPECT_EQ(levels[1].word, 0u);
    EXPECT_EQ(instance.GetBounds(), m.mesh->GetBoundingBox());
    EXPECT_EQ(instance.flags & ModelInstance::kOverridden, ModelInstance::kOverridden);  // two levels
    ASSERT_NE(instance.GetMaterialSlot(2), nullptr);
    EXPECT_EQ(instance.GetMaterialSlot(3), nullptr);
    // Slot 0 maps to entry 1, material 0 "mi_stone"; slot 1 to entry 0, material 1.
    EXPECT_EQ(instance.FindMaterialIndex(gInstanceStone.GetEntry()), 0u);
    EXPECT_EQ(instance.FindMaterialIndex(gInstanceGrass.GetEntry()), 1u);
    NameSymbol unused("mi_unused");
    EXPECT_EQ(instance.FindMaterialIndex(unused.GetEntry()), ModelInstance::kNoMaterial);
    // Record 7 is used by slots 0 and 2.
    EXPECT_EQ(instance.ForEachSlotOfMaterial("x", 7, 1), (0u + 1) + (20u + 1));
    EXPECT_EQ(instance.ForEachSlotOfMaterial("x", 9, 1), 0u);
    instance.SetOverride(0);
    EXPECT_EQ(instance.flags & ModelInstance::kOverridden, 0);
    instance.SetOverride(42);
    EXPECT_EQ(instance.GetOverride(), 42u);
    EXPECT_EQ(instance.flags & ModelInstance::kOverridden, ModelInstance::kOverridden);
}

// A slot layout of one switch (default on) and one colour.
struct SlotLayout {
    NameSymbol flagName{"mi_flag"};
    NameSymbol colourName{"mi_colour"};
    NameSymbolEntry* boolNames[1] = {flagName.GetEntry()};
    NameSymbolEntry* constantNames[1] = {colourName.GetEntry()};
    NameSymbolEntry* const* names[kParameterKindCount] = {boolNames, nullptr, constantNames};
    uint32_t bools[1] = {1};
    Float4ArraySlot constants[1] = {{nullptr, 1, 0}};
    const void* defaults[kParameterKindCount] = {bools, nullptr, constants};
    uint32_t counts[kParameterKindCount] = {1, 0, 1, 0, 0, 0, 0};
    ParameterLayout layout{names, defaults, counts};
};

// A map with a slot layout gives every slot of every instance values of its own, at the
// layout's defaults; without one the slots have none.
TEST(ModelInstanceSetupTest, EachSlotOfEachInstanceHasItsOwnParameterValues) {
    SlotLayout slotLayout;
    for (const bool withLayout : {true, false}) {
        SCOPED_TRACE(withLayout);
        auto* map = new MaterialMap();
        map->AddRef();
        map->materialOfEntry = {0, 1};
        map->slotLayout = withLayout ? &slotLayout.layout : nullptr;
        ModelData* model = ModelData::Create(1, 0, 0, 2, 0);
        model->AddRef();
        model->References()[ModelData::kBindingReference] = map;
        map->AddRef();
        {
            ModelInstance first;
            ModelInstance second;
            ASSERT_TRUE(first.Setup(model, nullptr));
            ASSERT_TRUE(second.Setup(model, nullptr));
            ASSERT_NE(first.GetMaterialSlot(1), nullptr);
            if (!withLayout) {
                EXPECT_EQ(first.GetMaterialSlot(0)->parameters, nullptr);
                EXPECT_EQ(first.GetMaterialSlot(1)->parameters, nullptr);
            } else {
                ParameterValueSetObject* own = first.GetMaterialSlot(0)->parameters;
                ASSERT_NE(own, nullptr);
                ASSERT_NE(first.GetMaterialSlot(1)->parameters, nullptr);
                ASSERT_NE(second.GetMaterialSlot(0)->parameters, nullptr);
                EXPECT_NE(first.GetMaterialSlot(1)->parameters, own);
                EXPECT_NE(second.GetMaterialSlot(0)->parameters, own);
                EXPECT_EQ(own->Set().GetBool(0), 1u) << "the layout's default";
                own->Set().SetBool(0, false);
                const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
                EXPECT_TRUE(own->Set().SetFloat4Array(0, red, 1));
                EXPECT_EQ(second.GetMaterialSlot(0)->parameters->Set().GetBool(0), 1u);
                EXPECT_EQ(first.GetMaterialSlot(1)->parameters->Set().GetBool(0), 1u);
                EXPECT_EQ(second.GetMaterialSlot(0)->parameters->Set().GetFloat4ArrayData(0)[0], 0.0f);
                EXPECT_EQ(own->GetRefCount(), 1u) << "held by the instance's slots alone";
            }
        }
        model->Release();
        map->Release();
    }
}

// The instance's parameter source is its slots: the first named parameter object is the
// first slot's values that exist, and the count is how many slots have them.
TEST(ModelInstanceSetupTest, TheFirstNamedParameterObjectIsTheFirstSlotWithValues) {
    SlotLayout slotLayout;
    auto* map = new MaterialMap();
    map->AddRef();
    map->materialOfEntry = {0, 1, 0};
    map->slotLayout = &slotLayout.layout;
    ModelData* model = ModelData::Create(1, 0, 0, 2, 0);
    model->AddRef();
    model->References()[ModelData::kBindingReference] = map;
    map->AddRef();
    {
        ModelInstance instance;
        ParameterValueSetObject* first = reinterpret_cast<ParameterValueSetObject*>(&instance);  // overwritten
        EXPECT_EQ(instance.GetFirstNamedParameterObject(&first), 0u) << "no slots before set-up";
        EXPECT_EQ(first, nullptr);
        ASSERT_TRUE(instance.Setup(model, nullptr));
        EXPECT_EQ(instance.GetFirstNamedParameterObject(&first), 3u);
        EXPECT_EQ(first, instance.GetMaterialSlot(0)->parameters);
        instance.GetMaterialSlots()->SetParameters(0, nullptr);
        EXPECT_EQ(instance.GetFirstNamedParameterObject(&first), 2u);
        EXPECT_EQ(first, instance.GetMaterialSlot(1)->parameters);
        instance.GetMaterialSlots()->SetParameters(1, nullptr);
        instance.GetMaterialSlots()->SetParameters(2, nullptr);
        EXPECT_EQ(instance.GetFirstNamedParameterObject(&first), 0u);
        EXPECT_EQ(first, nullptr);
    }
    model->Release();
    map->Release();
}

// An instance sits in its owner's list from its link until it unlinks or is destroyed:
// the list never keeps an instance that is gone, and linking again moves it to the front.
TEST(ModelInstanceOwnerList, InstancesLeaveTheirOwnersListWhenTheyGo) {
    IntrusiveListNode head;
    auto collect = [&head] {
        std::vector<const ModelInstance*> listed;
        for (IntrusiveListNode* node = head.next; node != nullptr; node = node->next) {
            listed.push_back(ModelInstance::FromOwnerNode(node));
        }
        return listed;
    };
    ModelInstance first;
    EXPECT_FALSE(first.IsInOwnerList());
    EXPECT_EQ(first.GetOwner(), nullptr) << "made without an owner";
    first.LinkIntoOwnerList(head);
    {
        ModelInstance second;
        second.LinkIntoOwnerList(head);
        ModelInstance third;
        third.LinkIntoOwnerList(head);
        EXPECT_EQ(collect(), (std::vector<const ModelInstance*>{&third, &second, &first}));
        first.LinkIntoOwnerList(head);
        EXPECT_EQ(collect(), (std::vector<const ModelInstance*>{&first, &third, &second}));
        second.UnlinkFromOwnerList();
        EXPECT_FALSE(second.IsInOwnerList());
        EXPECT_EQ(collect(), (std::vector<const ModelInstance*>{&first, &third}));
    }
    EXPECT_EQ(collect(), (std::vector<const ModelInstance*>{&first}));
    EXPECT_EQ(ModelInstance::FromOwnerNode(nullptr), nullptr);
}

TEST(ModelInstanceSetupTest, OwnedDrawItemRecordsStandInForTheModelsAndMarkTheInstance) {
    ModelInstance instance;
    instance.flags = ModelInstance::kOverridden;
    auto records = std::make_unique<ModelDrawItemRecord[]>(3);
    records[2].bindingHandle = 11;
    const ModelDrawItemRecord* kept = records.get();
    instance.AdoptDrawItemRecords(std::move(records));
    EXPECT_EQ(instance.drawItemRecords, kept);
    EXPECT_EQ(instance.drawItemRecords[2].bindingHandle, 11u);
    EXPECT_EQ(instance.flags, ModelInstance::kOverridden | ModelInstance::kOwnsDrawItemRecords);
    instance.AdoptDrawItemRecords(nullptr);
    EXPECT_EQ(instance.drawItemRecords, nullptr) << "back to the model's own";
    EXPECT_EQ(instance.flags, ModelInstance::kOverridden);
    instance.AdoptDrawItemRecords(std::make_unique<ModelDrawItemRecord[]>(1));  // freed with the instance
}

TEST_F(DrawMeshTest, OnRenderMeshDrawsOnlyTheEntriesOfItsPass) {
    DrawItem custom{};
    custom.kind = DrawItem::kCustom;
    const MeshDrawEntry entries[] = {{1, 2, &item_}, {1, 3, &item_}, {1, 2, &custom}, {4, 2, &item_}};
    instance_.OnRenderMesh({entries, 4, context_, 1, 2});
    EXPECT_EQ(native_->CountCalls("DrawIndexed"), 2u);  // one geometry entry, two sub-draws
    native_->ClearCalls();
    instance_.OnRenderMesh({entries, 4, context_, 9, 9});
    EXPECT_TRUE(native_->GetCalls().empty());
}

}  // namespace

namespace {

using namespace rk::vadrel;

using Float4 = std::array<float, 4>;

// A vector entry's words as the material builder reads them: big-endian.
std::vector<uint8_t> BigEndianWords(const std::vector<uint32_t>& words) {
    std::vector<uint8_t> bytes;
    for (const uint32_t word : words) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
    }
    return bytes;
}

std::vector<uint32_t> FloatWords(const std::vector<Float4>& rows) {
    std::vector<uint32_t> words;
    for (const Float4& row : rows) {
        for (const float value : row) words.push_back(std::bit_cast<uint32_t>(value));
    }
    return words;
}

// What one material holds: float vectors, integer vectors and switches by name.
struct MaterialValues {
    std::vector<std::pair<const char*, std::vector<Float4>>> floats;
    std::vector<std::pair<const char*, std::array<int32_t, 4>>> integers;
    std::vector<std::pair<const char*, uint8_t>> switches;
};

// The material built in the builder's two runs, with one reference for the caller.
Material* BuildValuesMaterial(const MaterialValues& values) {
    ScratchAllocator scratch;
    MaterialBuilder builder(&scratch);
    auto describe = [&values](MaterialBuilder& b) {
        for (const auto& [name, rows] : values.floats) {
            const std::vector<uint8_t> bytes = BigEndianWords(FloatWords(rows));
            b.AddVectors(0, name, bytes.data(), static_cast<uint32_t>(rows.size()));
        }
        for (const auto& [name, row] : values.integers) {
            std::vector<uint32_t> words;
            for (const int32_t value : row) words.push_back(static_cast<uint32_t>(value));
            const std::vector<uint8_t> bytes = BigEndianWords(words);
            b.AddVectors(2, name, bytes.data(), 1);
        }
        for (const auto& [name, on] : values.switches) b.AddBool(name, on);
    };
    describe(builder);
    EXPECT_TRUE(builder.EndMeasure(nullptr));
    describe(builder);
    return builder.Finish(false);
}

// The first float vector of the name the material's own stage lists.
Float4 MaterialFloat(const Material& material, const char* name) {
    const MaterialStageParameters& stage = *material.GetStages()->GetStage(0).parameters;
    const auto* names = static_cast<const NameSymbolEntry* const*>(stage.names[kStageFloatVectors]);
    const auto* values = static_cast<const StageVectorValue*>(stage.values[kStageFloatVectors]);
    for (uint32_t i = 0; i < stage.counts[kStageFloatVectors]; ++i) {
        if (std::strcmp(names[i]->GetText(), name) != 0) continue;
        Float4 row;
        std::memcpy(row.data(), values[i].vectors, sizeof(row));
        return row;
    }
    return {};
}

class NamedMaterials final : public IObjectResolver {
public:
    IRenderResource* Resolve(uint64_t tag, const NameSymbolEntry* name) override {
        auto found = tag == kTagMaterial && name != nullptr ? byName.find(name->GetText()) : byName.end();
        return found != byName.end() ? found->second : nullptr;
    }
    std::map<std::string, Material*> byName;
};

// The inputs every slot gets: two switches, three constants (one of two rows) and one
// vector kept in the set. "ms_colour" is named from a registry of the layout's own, as the
// scene's inputs are, and meets the material's interned name by its text.
struct MaterialValueLayout {
    MaterialValueLayout() { colour->AddRef(); }
    ~MaterialValueLayout() { colour->Release(); }
    MaterialValueLayout(const MaterialValueLayout&) = delete;
    MaterialValueLayout& operator=(const MaterialValueLayout&) = delete;
    NameSymbol lit{"ms_lit"};
    NameSymbol wet{"ms_wet"};
    NameSymbolEntry* colour = new NameSymbolEntry("ms_colour", 10, 0);
    NameSymbol tint{"ms_tint"};
    NameSymbol rows{"ms_rows"};
    NameSymbol steps{"ms_steps"};
    NameSymbolEntry* boolNames[2] = {lit.GetEntry(), wet.GetEntry()};
    NameSymbolEntry* vectorNames[1] = {steps.GetEntry()};
    NameSymbolEntry* constantNames[3] = {colour, tint.GetEntry(), rows.GetEntry()};
    NameSymbolEntry* const* names[kParameterKindCount] = {boolNames, vectorNames, constantNames};
    uint32_t bools[2] = {0, 0xFFFFFFFFu};
    float stepDefault[4] = {9, 9, 9, 9};
    float tintDefault[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    float rowDefaults[8] = {7, 7, 7, 7, 8, 8, 8, 8};
    Float4ArraySlot vectors[1] = {{stepDefault, 1, 0}};
    Float4ArraySlot constants[3] = {{nullptr, 1, 0}, {tintDefault, 1, 0}, {rowDefaults, 2, 0}};
    const void* defaults[kParameterKindCount] = {bools, vectors, constants};
    uint32_t counts[kParameterKindCount] = {2, 1, 3, 0, 0, 0, 0};
    ParameterLayout layout{names, defaults, counts};
};

// A model of two materials bound to its mesh by name, its map listing each entry's material
// (MaterialMap::kNoMaterial for none) with the slot layout its instances take; the fixtures of
// the slots' values and textures stand on it.
class TwoMaterialModelTest : public ::testing::Test {
protected:
    void BindTwoMaterials(const char* firstName, Material* first, const char* secondName, Material* second,
                          std::vector<uint16_t> materialOfEntry, const ParameterLayout* layout) {
        firstName_ = std::make_unique<NameSymbol>(firstName);
        secondName_ = std::make_unique<NameSymbol>(secondName);
        mesh_ = MeshResource::Create(1, 1, 2, 1, 1, nullptr);
        mesh_->AddRef();
        mesh_->SetMaterialName(0, firstName_->GetEntry());
        mesh_->SetMaterialName(1, secondName_->GetEntry());
        materials_.byName = {{firstName, first}, {secondName, second}};
        ASSERT_EQ(mesh_->BindMaterials(materials_, 0), 0u);
        map_->AddRef();
        map_->materialOfEntry = std::move(materialOfEntry);
        map_->slotLayout = layout;
        model_ = ModelData::Create(1, 0, 0, 2, 0);
        model_->AddRef();
        model_->References()[ModelData::kBindingReference] = map_;
        model_->References()[ModelData::kSourceModelReference] = mesh_;
        map_->AddRef();
        mesh_->AddRef();
    }
    void TearDown() override {
        if (model_ != nullptr) model_->Release();
        if (mesh_ != nullptr) mesh_->Release();
        map_->Release();
    }

    static ParameterValueSet& Values(const ModelInstance& instance, uint32_t slot) {
        return instance.GetMaterialSlot(slot)->parameters->Set();
    }

    std::unique_ptr<NameSymbol> firstName_;
    std::unique_ptr<NameSymbol> secondName_;
    NamedMaterials materials_;
    MeshResource* mesh_ = nullptr;
    MaterialMap* map_ = new MaterialMap();
    ModelData* model_ = nullptr;
};

// A model of two materials, red "ms_red" and green "ms_green", whose map lists the green
// one first and then an entry of no material.
class MaterialSlotValuesTest : public TwoMaterialModelTest {
protected:
    void SetUp() override {
        red_ = BuildValuesMaterial(
            {{{"ms_colour", {{1, 0, 0, 1}}}, {"ms_rows", {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}}}},
             {{"ms_steps", {3, -2, 0, 7}}},
             {{"ms_lit", 1}}});
        green_ = BuildValuesMaterial(
            {{{"ms_colour", {{0, 1, 0, 1}}}, {"ms_lit", {{0.25f, 0, 0, 0}}}, {"ms_rows", {{5, 5, 5, 5}}}},
             {},
             {{"ms_steps", 1}, {"ms_wet", 0}}});
        ASSERT_NE(red_, nullptr);
        ASSERT_NE(green_, nullptr);
        BindTwoMaterials("ms_red", red_, "ms_green", green_, {1, 0, MaterialMap::kNoMaterial}, &layout_.layout);
    }
    void TearDown() override {
        TwoMaterialModelTest::TearDown();
        if (red_ != nullptr) red_->Release();
        if (green_ != nullptr) green_->Release();
    }

    static Float4 Row(const ParameterValueSet& set, uint32_t kind, uint32_t index, uint32_t row = 0) {
        Float4 out;
        std::memcpy(out.data(), set.GetVectors(kind, index)->data + 4 * row, sizeof(out));
        return out;
    }

    MaterialValueLayout layout_;
    Material* red_ = nullptr;
    Material* green_ = nullptr;
};

// Each slot starts from its own material's values, converted to the input's type and taken
// up to the input's own rows; what the material lacks, and every input of the slot without
// a material, keeps the layout's default.
TEST_F(MaterialSlotValuesTest, EachSlotStartsFromItsMaterialsOwnValues) {
    ModelInstance instance;
    ASSERT_TRUE(instance.Setup(model_, nullptr));
    struct Expected {
        const char* material;
        uint32_t lit;
        uint32_t wet;
        Float4 colour;
        Float4 tint;
        Float4 firstRow;
        Float4 secondRow;
        Float4 steps;
    };
    const Expected cases[] = {
        // Green: a float vector as a switch, a switch as a vector, one row of two.
        {"ms_green", 0xFFFFFFFFu, 0u, {0, 1, 0, 1}, {0.5f, 0.5f, 0.5f, 1}, {5, 5, 5, 5}, {8, 8, 8, 8}, {1, 0, 0, 0}},
        // Red: its own switch, integers as floats, two rows of its three.
        {"ms_red", 0xFFFFFFFFu, 0xFFFFFFFFu, {1, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {2, 2, 2, 2},
         {3, -2, 0, 7}},
        {"none", 0u, 0xFFFFFFFFu, {0, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 1}, {7, 7, 7, 7}, {8, 8, 8, 8}, {9, 9, 9, 9}},
    };
    for (uint32_t slot = 0; slot < std::size(cases); ++slot) {
        const Expected& expected = cases[slot];
        SCOPED_TRACE(expected.material);
        ASSERT_NE(instance.GetMaterialSlot(slot), nullptr);
        ASSERT_NE(instance.GetMaterialSlot(slot)->parameters, nullptr);
        const ParameterValueSet& values = Values(instance, slot);
        EXPECT_EQ(values.GetBool(0), expected.lit);
        EXPECT_EQ(values.GetBool(1), expected.wet);
        EXPECT_EQ(Row(values, kParameterConstants, 0), expected.colour);
        EXPECT_EQ(Row(values, kParameterConstants, 1), expected.tint) << "no material has it";
        EXPECT_EQ(values.GetVectors(kParameterConstants, 2)->count, 2u) << "the input keeps its own rows";
        EXPECT_EQ(Row(values, kParameterConstants, 2, 0), expected.firstRow);
        EXPECT_EQ(Row(values, kParameterConstants, 2, 1), expected.secondRow);
        EXPECT_EQ(Row(values, kParameterVectors, 0), expected.steps);
    }
}

// The slots hold copies: one instance's change of its slot reaches neither another
// instance's slot nor the material, and an instance made later starts from the material.
TEST_F(MaterialSlotValuesTest, AnInstancesChangeOfItsSlotStaysItsOwn) {
    ModelInstance first;
    ModelInstance second;
    ASSERT_TRUE(first.Setup(model_, nullptr));
    ASSERT_TRUE(second.Setup(model_, nullptr));
    const float blue[4] = {0, 0, 1, 1};
    ASSERT_TRUE(Values(first, 1).SetFloat4Array(0, blue, 1));
    Values(first, 1).SetBool(0, false);
    EXPECT_EQ(Row(Values(first, 1), kParameterConstants, 0), (Float4{0, 0, 1, 1}));
    EXPECT_EQ(Row(Values(second, 1), kParameterConstants, 0), (Float4{1, 0, 0, 1}));
    EXPECT_EQ(Values(second, 1).GetBool(0), 0xFFFFFFFFu);
    EXPECT_EQ(MaterialFloat(*red_, "ms_colour"), (Float4{1, 0, 0, 1}));
    ModelInstance third;
    ASSERT_TRUE(third.Setup(model_, nullptr));
    EXPECT_EQ(Row(Values(third, 1), kParameterConstants, 0), (Float4{1, 0, 0, 1}));
}

// Only the entries of the layout given are filled: what a set holds past them (a binding's
// own values) stays, and a null material changes nothing.
TEST_F(MaterialSlotValuesTest, OnlyTheGivenLayoutsEntriesTakeTheMaterialsValues) {
    ParameterValueSetObject* held = ParameterValueSet::Create(layout_.layout, ParameterValueSet::kHoldsObjects);
    ASSERT_NE(held, nullptr);
    RefPtr<ParameterValueSetObject> values(held);
    uint32_t firstOnly[kParameterKindCount] = {1, 0, 1, 0, 0, 0, 0};
    const ParameterLayout front{layout_.names, layout_.defaults, firstOnly};
    MaterialMap::TakeMaterialValues(values->Set(), front, nullptr);
    EXPECT_EQ(Row(values->Set(), kParameterConstants, 0), (Float4{0, 0, 0, 0}));
    EXPECT_EQ(values->Set().GetBool(0), 0u);
    MaterialMap::TakeMaterialValues(values->Set(), front, red_);
    EXPECT_EQ(Row(values->Set(), kParameterConstants, 0), (Float4{1, 0, 0, 1}));
    EXPECT_EQ(values->Set().GetBool(0), 0xFFFFFFFFu);
    EXPECT_EQ(Row(values->Set(), kParameterConstants, 2), (Float4{7, 7, 7, 7})) << "past the layout given";
    EXPECT_EQ(Row(values->Set(), kParameterVectors, 0), (Float4{9, 9, 9, 9}));
}

}  // namespace

namespace {

using namespace rk::vadrel;

// A texture the slots can be given.
class SlotTexture final : public IRenderResource {
public:
    [[nodiscard]] void* QueryInterface(uint64_t tag) override { return tag == kTagTexture ? this : nullptr; }
};

// The renderer's textures by name: answers texture look-ups of the names it has.
class SlotTextures final : public IObjectResolver {
public:
    IRenderResource* Resolve(uint64_t tag, const NameSymbolEntry* name) override {
        auto found = tag == kTagTexture && name != nullptr ? byName.find(name->GetText()) : byName.end();
        return found != byName.end() ? found->second : nullptr;
    }
    std::map<std::string, IRenderResource*> byName;
};

// One texture a material names for a slot, with the slot's address modes.
struct MaterialTexture {
    const char* slot;
    const char* texture;
    uint32_t addressU;
    uint32_t addressV;
};

// The material built in the builder's two runs, with one reference for the caller: its
// textures by name and their sampling, every one with the anisotropy and mip bias given.
Material* BuildTexturedMaterial(const std::vector<MaterialTexture>& textures, uint8_t anisotropy = 0,
                                float mipBias = 0.0f) {
    ScratchAllocator scratch;
    MaterialBuilder builder(&scratch);
    auto describe = [&](MaterialBuilder& b) {
        b.SetMaxAnisotropy(anisotropy);
        b.SetMipBias(mipBias);
        for (const MaterialTexture& texture : textures) {
            b.AddTextureBinding(texture.slot, texture.texture);
            b.AddTextureSampling(texture.slot, {texture.addressU, texture.addressV, 0});
        }
    };
    describe(builder);
    EXPECT_TRUE(builder.EndMeasure(nullptr));
    describe(builder);
    return builder.Finish(false);
}

using SamplerWords = std::array<uint32_t, 8>;
SamplerWords WordsOf(const SamplerDescription& d) {
    return {d.mipFilter, d.magFilter, d.minFilter, d.addressU, d.addressV, d.addressW, d.anisotropy,
            std::bit_cast<uint32_t>(d.mipBias)};
}

// The texture and sampler inputs every slot gets: "mt_base" (named from a registry of the
// layout's own, met by its text) and "mt_detail", each with a default texture and a point,
// clamped sampling.
struct TextureSlotLayout {
    TextureSlotLayout() {
        base->AddRef();
        fallback.AddRef();
    }
    ~TextureSlotLayout() { base->Release(); }
    TextureSlotLayout(const TextureSlotLayout&) = delete;
    TextureSlotLayout& operator=(const TextureSlotLayout&) = delete;
    NameSymbolEntry* base = new NameSymbolEntry("mt_base", 7, 0);
    NameSymbol detail{"mt_detail"};
    SlotTexture fallback;
    NameSymbolEntry* inputNames[2] = {base, detail.GetEntry()};
    NameSymbolEntry* const* names[kParameterKindCount] = {nullptr, nullptr, nullptr, inputNames, inputNames};
    IRenderResource* textures[2] = {&fallback, &fallback};
    SamplerDescription samplers[2] = {{0, 0, 0, 2, 2, 2, 0, 0.0f}, {0, 0, 0, 2, 2, 2, 0, 0.0f}};
    const void* defaults[kParameterKindCount] = {nullptr, nullptr, nullptr, textures, samplers};
    uint32_t counts[kParameterKindCount] = {0, 0, 0, 2, 2, 0, 0};
    ParameterLayout layout{names, defaults, counts};
};

const SamplerWords kDefaultSampler = {0, 0, 0, 2, 2, 2, 0, 0};

// A model of two materials: "mt_rock", which names the renderer's texture "rock" for
// "mt_base" and a texture the renderer does not have for "mt_detail", and "mt_plain" with
// no textures; its map lists them and then an entry of no material.
class MaterialSlotTexturesTest : public TwoMaterialModelTest {
protected:
    void SetUp() override {
        rock_.AddRef();
        rockMaterial_ = BuildTexturedMaterial({{"mt_base", "rock", 2, 1}, {"mt_detail", "lost", 0, 0}});
        plainMaterial_ = BuildTexturedMaterial({});
        ASSERT_NE(rockMaterial_, nullptr);
        ASSERT_NE(plainMaterial_, nullptr);
        textures_.byName = {{"rock", &rock_}};
        BindTwoMaterials("mt_rock", rockMaterial_, "mt_plain", plainMaterial_, {0, 1, MaterialMap::kNoMaterial},
                         &layout_.layout);
        map_->sharedTextures = &textures_;
    }
    void TearDown() override {
        TwoMaterialModelTest::TearDown();
        if (rockMaterial_ != nullptr) rockMaterial_->Release();
        if (plainMaterial_ != nullptr) plainMaterial_->Release();
    }

    TextureSlotLayout layout_;
    SlotTexture rock_;
    SlotTextures textures_;
    Material* rockMaterial_ = nullptr;
    Material* plainMaterial_ = nullptr;
};

// A slot's texture input of a name its material gives holds the renderer's texture of that
// name (a reference of its own, dropped with the instance) and the material's sampling;
// a texture the renderer does not have, a material without textures and an entry without a
// material keep the layout's defaults.
TEST_F(MaterialSlotTexturesTest, ASlotTakesTheTexturesItsMaterialNamesAndKeepsTheDefaultElsewhere) {
    const uint32_t heldBefore = rock_.GetRefCount();
    {
        ModelInstance instance;
        ASSERT_TRUE(instance.Setup(model_, nullptr));
        struct Expected {
            const char* material;
            IRenderResource* base;
            SamplerWords baseSampler;
            SamplerWords detailSampler;
        };
        const Expected cases[] = {
            {"mt_rock", &rock_, {1, 1, 1, 2, 1, 2, 0, 0}, {1, 1, 1, 0, 0, 0, 0, 0}},
            {"mt_plain", &layout_.fallback, kDefaultSampler, kDefaultSampler},
            {"none", &layout_.fallback, kDefaultSampler, kDefaultSampler},
        };
        for (uint32_t slot = 0; slot < std::size(cases); ++slot) {
            const Expected& expected = cases[slot];
            SCOPED_TRACE(expected.material);
            ASSERT_NE(instance.GetMaterialSlot(slot), nullptr);
            ASSERT_NE(instance.GetMaterialSlot(slot)->parameters, nullptr);
            const ParameterValueSet& values = Values(instance, slot);
            EXPECT_EQ(values.GetTexture(0), expected.base);
            EXPECT_EQ(values.GetTexture(1), &layout_.fallback) << "the renderer has no texture of that name";
            EXPECT_EQ(WordsOf(*values.GetSamplerDesc(0)), expected.baseSampler);
            EXPECT_EQ(WordsOf(*values.GetSamplerDesc(1)), expected.detailSampler);
        }
        EXPECT_EQ(rock_.GetRefCount(), heldBefore + 1) << "the slot holds the texture it was given";
    }
    EXPECT_EQ(rock_.GetRefCount(), heldBefore);
}

// Without the renderer's textures to look in, a texture the material names only is found
// nowhere: the input keeps its default, while the sampling is the material's still.
TEST_F(MaterialSlotTexturesTest, WithoutTheRenderersTexturesANamedTextureKeepsTheDefault) {
    map_->sharedTextures = nullptr;
    ModelInstance instance;
    ASSERT_TRUE(instance.Setup(model_, nullptr));
    const ParameterValueSet& values = Values(instance, 0);
    EXPECT_EQ(values.GetTexture(0), &layout_.fallback);
    EXPECT_EQ(WordsOf(*values.GetSamplerDesc(0)), (SamplerWords{1, 1, 1, 2, 1, 2, 0, 0}));
}

// The sampling a material gives a slot, carried whole: linear filters, its address modes
// (the third as the first), its anisotropy and mip bias; a sampler input the material gives
// nothing keeps its default, as does every input for a null material.
TEST_F(MaterialSlotTexturesTest, TheMaterialsSamplingIsCarriedIntoTheSamplerInputOfItsName) {
    struct Case {
        uint32_t addressU;
        uint32_t addressV;
        uint8_t anisotropy;
        float mipBias;
    };
    const Case cases[] = {{0, 0, 0, 0.0f}, {1, 2, 0, 0.0f}, {2, 3, 8, 0.0f}, {3, 1, 4, -0.5f}, {2, 2, 16, 1.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "address " << c.addressU << "/" << c.addressV);
        Material* material =
            BuildTexturedMaterial({{"mt_base", "rock", c.addressU, c.addressV}}, c.anisotropy, c.mipBias);
        ASSERT_NE(material, nullptr);
        RefPtr<ParameterValueSetObject> values(
            ParameterValueSet::Create(layout_.layout, ParameterValueSet::kHoldsObjects));
        ASSERT_TRUE(values);
        MaterialMap::TakeMaterialTextures(values->Set(), layout_.layout, nullptr, &textures_);
        EXPECT_EQ(WordsOf(*values->Set().GetSamplerDesc(0)), kDefaultSampler) << "no material";
        MaterialMap::TakeMaterialTextures(values->Set(), layout_.layout, material, &textures_);
        const SamplerWords expected = {1, 1, 1, c.addressU, c.addressV, c.addressU, c.anisotropy,
                                       std::bit_cast<uint32_t>(c.mipBias)};
        EXPECT_EQ(WordsOf(*values->Set().GetSamplerDesc(0)), expected);
        EXPECT_EQ(WordsOf(*values->Set().GetSamplerDesc(1)), kDefaultSampler);
        EXPECT_EQ(values->Set().GetTexture(0), &rock_);
        material->Release();
    }
}

}  // namespace
