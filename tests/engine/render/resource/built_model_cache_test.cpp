#include "engine/render/resource/built_model_cache.h"

#include "engine/render/base/scratch_allocator.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace rk::vadrel {
namespace {

// A source model of one group holding meshes of one draw item each, all drawn with
// material 0, whose list holds `passes`.
struct CacheModelFixture {
    explicit CacheModelFixture(uint32_t meshes) {
        model = MeshResource::Create(meshes, meshes, 1, 1, 0, nullptr);
        model->AddRef();
        *model->GetMeshGroup(0) = {0, static_cast<uint16_t>(meshes), static_cast<uint16_t>(meshes), 3};
        for (uint32_t m = 0; m < meshes; ++m) *model->GetMesh(m) = {nullptr, nullptr, 1, 1, m, 0};
        geometries.assign(meshes, &geometry);
        materialIndices.assign(meshes, 0);
        for (uint32_t p = 0; p < 2; ++p) {
            passes[p] = {};
            passes[p].indexList = indexLists[p];
            passes[p].indexCount = p + 1;
            passes[p].hintPriority = 0x100u * (p + 1);
        }
        list = {passes, 2, 0};
    }
    ~CacheModelFixture() { model->Release(); }

    ModelInstanceDescription Describe() const {
        ModelInstanceDescription d{};
        d.parameterNames = names;
        d.parameterCodes = codes;
        d.parameterMaterials = parameterMaterials;
        d.parameterCount = 2;
        d.allOnes = 0xFFFFFFFFu;
        d.sourceModel = model;
        d.geometries = geometries.data();
        d.materialIndices = materialIndices.data();
        d.materialLists = &list;
        d.materialCount = 1;
        return d;
    }

    MeshResource* model = nullptr;
    GeometryDrawItem geometry = {};
    std::vector<const DrawItem*> geometries;
    std::vector<uint16_t> materialIndices;
    uint16_t indexLists[2][2] = {{0, 0}, {0, 1}};
    MaterialDrawItem passes[2];
    MaterialDrawItemList list{};
    uint8_t nameBytes[24] = {'a', 'l', 'b', 'e', 'd', 'o'};
    uint64_t names[2] = {reinterpret_cast<uint64_t>(nameBytes), 0};
    uint32_t codes[2] = {19, 3};
    uint16_t parameterMaterials[2] = {0, 0xFFFF};
};

TEST(BuiltModelCacheTest, KeyImageCoversDescriptionItemsIndexListsAndParameters) {
    CacheModelFixture fixture(1);
    const ModelInstanceDescription description = fixture.Describe();
    // 96 + 16 per material + (88 per item + 2 per index value, padded to 8) + 30 per parameter.
    const uint64_t length = DescriptionKeyLength(description);
    EXPECT_EQ(length, 96u + 16u + (2u * 88u + 8u) + 2u * 30u);
    std::vector<uint8_t> key(length, 0xCC);
    WriteDescriptionKey(description, key.data());
    uint64_t pointerField = 1;
    std::memcpy(&pointerField, key.data(), sizeof(pointerField));
    EXPECT_EQ(pointerField, 0u) << "array pointers leave the image";
    // The name bytes of parameter 0, then 24 zero bytes for the null name.
    const uint64_t names = length - 2u * 30u;
    EXPECT_EQ(std::memcmp(key.data() + names, fixture.nameBytes, 24), 0);
    for (uint32_t i = 0; i < 24; ++i) ASSERT_EQ(key[names + 24 + i], 0u);

    // A null name and a name whose first 24 bytes are zero give the same image.
    uint8_t zeroName[24] = {};
    fixture.names[1] = reinterpret_cast<uint64_t>(zeroName);
    std::vector<uint8_t> other(length, 0);
    WriteDescriptionKey(fixture.Describe(), other.data());
    EXPECT_EQ(key, other);
}

TEST(BuiltModelCacheTest, EqualDescriptionsShareModelDataAndPrivateOnesDoNot) {
    CacheModelFixture fixture(1);
    ModelInstanceRenderer renderer;
    ASSERT_NE(renderer.GetModelCache(), nullptr);
    BuiltModelCache& cache = *renderer.GetModelCache();
    const ModelInstanceDescription description = fixture.Describe();
    ModelData* first = nullptr;
    ModelData* second = nullptr;
    ASSERT_TRUE(GetOrBuildModelData(cache, renderer, nullptr, description, &first));
    ASSERT_TRUE(GetOrBuildModelData(cache, renderer, nullptr, description, &second));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetRefCount(), 2u);
    EXPECT_EQ(cache.CountEntries(), 1u);

    ModelInstanceDescription unshared = description;
    unshared.flags = 1;
    ModelData* own[2] = {};
    ASSERT_TRUE(GetOrBuildModelData(cache, renderer, nullptr, unshared, &own[0]));
    ASSERT_TRUE(GetOrBuildModelData(cache, renderer, nullptr, unshared, &own[1]));
    EXPECT_NE(own[0], own[1]);
    EXPECT_NE(own[0], first);
    EXPECT_EQ(cache.CountEntries(), 1u);

    // A different pass priority is a different model.
    fixture.passes[1].hintPriority = 0x700;
    ModelData* changed = nullptr;
    ASSERT_TRUE(GetOrBuildModelData(cache, renderer, nullptr, fixture.Describe(), &changed));
    EXPECT_NE(changed, first);
    for (ModelData* m : {first, second, own[0], own[1], changed}) m->Release();
    EXPECT_EQ(cache.CountEntries(), 0u) << "entries leave with their last holder";
}

TEST(BuiltModelCacheTest, ItemsBecomeMeshRecordsByKeyWithTheirDrawKeys) {
    CacheModelFixture fixture(2);
    ModelInstanceRenderer renderer;
    ModelData* model = BuildModelData(renderer, nullptr, fixture.Describe());
    ASSERT_NE(model, nullptr);
    model->AddRef();
    // Two meshes of equal key, two passes each: one mesh record of four draw items.
    ASSERT_EQ(model->GetMeshGroupCount(), 1u);
    ASSERT_EQ(model->GetMeshCount(), 1u);
    EXPECT_EQ(model->GetMeshDrawItemCount(0), 4u);
    EXPECT_EQ(model->GetMeshGroupMaskBit(0), 3u);
    EXPECT_EQ(model->GetGroupMask(), 1u << 3);
    EXPECT_EQ(model->GetDrawItem(0)->drawKey.key, 0x100u);
    EXPECT_EQ(model->GetDrawItem(1)->drawKey.key, 0x200u);
    EXPECT_EQ(model->GetDrawItem(0)->geometry, &fixture.geometry);
    EXPECT_EQ(model->GetSourceModel(0), fixture.model);
    model->Release();
}

TEST(BuiltModelCacheTest, FourthKeyWordDoesNotSplitAndExcludedItemsLeaveNothing) {
    ScratchAllocator scratch(true);
    MeshDrawItem made[3] = {};
    made[0].key = {1, 2, 3, 10};
    made[1].key = {1, 2, 3, 11};
    made[2].key = {1, 2, 4, 10};
    InstanceDrawItems items;
    items.scratch = &scratch;
    items.items = made;
    items.itemCount = 3;
    ModelData* split = BuildModelDataFromItems(items, nullptr, 0);
    ASSERT_NE(split, nullptr);
    split->AddRef();
    EXPECT_EQ(split->GetMeshCount(), 2u);
    EXPECT_EQ(split->GetMeshDrawItemCount(0), 2u);
    split->Release();

    for (MeshDrawItem& item : made) item.flags = MeshDrawItem::kExcluded;
    // Occluder masks go where the occluder collection reads them.
    items.modelOccluderMask = 0x6;
    items.cpuOccluderMask = 0x3;
    ModelData* none = BuildModelDataFromItems(items, nullptr, 0);
    ASSERT_NE(none, nullptr);
    none->AddRef();
    EXPECT_EQ(none->GetMeshGroupCount(), 1u);
    EXPECT_EQ(none->GetMeshCount(), 0u);
    EXPECT_EQ(none->GetDrawItemCount(), 0u);
    EXPECT_EQ(none->GetOccluderGroupMask(), 0x6u);
    EXPECT_EQ(none->GetSourceWord(), 0x3u);
    none->Release();
}

TEST(BuiltModelCacheTest, EachRoutedSetTakesItsOwnPosition) {
    struct Case {
        TexcoordRemapEntry entry;
        uint8_t texcoord;
        TexcoordRouting expected;
    };
    const Case cases[] = {
        {{"albedo", 0}, 1, {{1, 1, 2, 3}}},
        {{"albedo", 1}, 0, {{0, 0, 2, 3}}},
        // The third set is routed in its own position, not the fourth's.
        {{"albedo", 2}, 0, {{0, 1, 0, 3}}},
        {{"albedo", 3}, 1, {{0, 1, 2, 1}}},
        {{"albedo", 4}, 1, {{0, 1, 2, 3}}},
        {{"normal", 2}, 0, {{0, 1, 2, 3}}},
    };
    for (const Case& c : cases) {
        const TexcoordTextureUse use{"albedo", c.texcoord};
        const TexcoordRouting routing = RouteTexcoords(&use, 1, &c.entry, 1);
        for (uint32_t s = 0; s < TexcoordRouting::kSets; ++s) {
            EXPECT_EQ(routing.map[s], c.expected.map[s]) << c.entry.parameterName << " set " << c.entry.set << " at " << s;
        }
    }
}

TEST(BuiltModelCacheTest, ReroutedInputsCopyTheirSourceAndAppendMissingSets) {
    constexpr uint8_t kTc = VertexInputDescriptor::kTexcoordSemantic;
    const VertexInputDescriptor inputs[] = {{0, 1, 0, 0, 0}, {0, 2, kTc, 0, 12}, {0, 2, kTc, 1, 20}};
    VertexInputDescriptor out[8] = {};
    // Set 0 reads input 1, set 1 input 0, set 2 input 0 (appended: the format has no third).
    const TexcoordRouting routing{{1, 0, 0, 3}};
    ASSERT_EQ(RerouteTexcoordInputs(inputs, 3, routing, out, 8), 4u);
    EXPECT_EQ(out[0].semantic, 0u);
    EXPECT_EQ(out[1].offset, 20u);
    EXPECT_EQ(out[1].semanticIndex, 0u);
    EXPECT_EQ(out[2].offset, 12u);
    EXPECT_EQ(out[2].semanticIndex, 1u);
    EXPECT_EQ(out[3].offset, 12u);
    EXPECT_EQ(out[3].semanticIndex, 2u);
    EXPECT_EQ(RerouteTexcoordInputs(inputs, 3, routing, out, 2), 2u) << "never past the room given";
}

}  // namespace
}  // namespace rk::vadrel
