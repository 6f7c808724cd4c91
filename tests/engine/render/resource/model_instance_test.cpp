#include "engine/render/resource/model_instance.h"

#include <gtest/gtest.h>

#include <vector>

#include <memory>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/parameter_value_set.h"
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
