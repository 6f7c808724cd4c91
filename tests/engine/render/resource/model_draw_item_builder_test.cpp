#include "engine/render/resource/model_draw_item_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/resource/built_model_cache.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_builder.h"
#include "engine/render/resource/material_stages.h"
#include "engine/render/resource/mesh_resource.h"

namespace rk::vadrel {
namespace {

NameSymbol gBuilderStone("mdb_stone");
NameSymbol gBuilderGlass("mdb_glass");
NameSymbol gBuilderSwap("mdb_swap");

RefPtr<Material> BuilderMaterial(const std::function<void(MaterialBuilder&)>& describe) {
    ScratchAllocator scratch;
    MaterialBuilder builder(&scratch);
    describe(builder);
    EXPECT_TRUE(builder.EndMeasure(nullptr));
    describe(builder);
    Material* material = builder.Finish(false);
    RefPtr<Material> held(material);
    if (material != nullptr) material->Release();
    return held;
}

class BuilderResolver final : public IObjectResolver {
public:
    IRenderResource* Resolve(uint64_t tag, const NameSymbolEntry* name) override {
        if (tag != kTagMaterial) return nullptr;
        auto it = objects.find(name);
        return it != objects.end() ? it->second : nullptr;
    }
    std::map<const NameSymbolEntry*, IRenderResource*> objects;
};

// A model of one mesh with three draw items over three materials: "mdb_stone" is bound
// (one pass), "mdb_glass" is bound to nothing, "mdb_swap" is bound to nothing but the
// override source answers it with a material of three passes.
class ModelDrawItemBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        model_ = MeshResource::Create(3, 1, 3, 1, 0, nullptr);
        ASSERT_NE(model_, nullptr);
        model_->AddRef();
        *model_->GetMeshGroup(0) = {0, 1, 3, 0};
        *model_->GetMesh(0) = {nullptr, nullptr, 0, 3, 0, 0};
        model_->SetMaterialName(0, gBuilderStone.GetEntry());
        model_->SetMaterialName(1, gBuilderGlass.GetEntry());
        model_->SetMaterialName(2, gBuilderSwap.GetEntry());
        for (uint16_t i = 0; i < 3; ++i) model_->SetDrawItem(i, &items_[i], i);
        stone_ = BuilderMaterial([](MaterialBuilder& b) { b.AddBool("mdb_flag", 1); });
        uint8_t record[MaterialBuilder::kBoundProgramRecordBytes] = {};
        swap_ = BuilderMaterial([&](MaterialBuilder& b) {
            b.AddBoundShaderProgram(nullptr, record);
            b.AddBoundShaderProgram(nullptr, record);
        });
        BuilderResolver binder;
        binder.objects[gBuilderStone.GetEntry()] = stone_.Get();
        (void)model_->BindMaterials(binder, 0);
        overrides_.objects[gBuilderSwap.GetEntry()] = swap_.Get();
    }
    void TearDown() override {
        if (model_ != nullptr) model_->Release();
    }

    MeshResource* model_ = nullptr;
    GeometryDrawItem items_[3] = {};
    RefPtr<Material> stone_;
    RefPtr<Material> swap_;
    BuilderResolver overrides_;
};

TEST_F(ModelDrawItemBuilderTest, MaterialsShareOneParameterArrayBehindTheGlobals) {
    ModelDrawItemBuilder builder;
    builder.GetDescription().AddGlobal(0x1000, 1);
    builder.GetDescription().AddGlobal(0x2000, 7);
    ASSERT_TRUE(builder.Build(model_, &overrides_));
    const ModelInstanceDescription& d = builder.GetResult();

    // Globals, the stone's one pass, the swap's three passes.
    ASSERT_EQ(d.parameterCount, 6u);
    EXPECT_EQ(d.parameterNames[0], 0x1000u);
    EXPECT_EQ(d.parameterNames[1], 0x2000u);
    const std::vector<uint32_t> codes(d.parameterCodes, d.parameterCodes + 6);
    EXPECT_EQ(codes, (std::vector<uint32_t>{1, 7, 19, 19, 19, 19})) << "without a flag word the codes stay";
    const std::vector<uint16_t> owners(d.parameterMaterials, d.parameterMaterials + 6);
    EXPECT_EQ(owners, (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0, 2, 0xFFFF, 0xFFFF}))
        << "a material owns its first parameter only";

    ASSERT_EQ(d.materialCount, 3u);
    ASSERT_EQ(d.materialLists[0].count, 1u);
    EXPECT_EQ(d.materialLists[1].count, 0u) << "a slot with no material and no override adds nothing";
    EXPECT_EQ(d.materialLists[1].items, nullptr);
    ASSERT_EQ(d.materialLists[2].count, 2u) << "the override's three passes make two items";
    struct Case {
        uint32_t material, item;
        std::vector<uint16_t> indices;
    };
    const Case cases[] = {{0, 0, {0, 1, 2}}, {2, 0, {0, 1, 3, 4}}, {2, 1, {0, 1, 3, 5}}};
    for (const Case& c : cases) {
        const MaterialDrawItem& item = d.materialLists[c.material].items[c.item];
        const std::vector<uint16_t> indices(item.indexList, item.indexList + item.indexCount);
        EXPECT_EQ(indices, c.indices) << "material " << c.material << " item " << c.item;
    }

    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(
                  reinterpret_cast<const MaterialStageParameters*>(d.parameterNames[2])->values[kStageBooleans]),
              0xFFFFFFFFu)
        << "a pass's parameter is its stage's parameters";

    EXPECT_EQ(d.allOnes, 0xFFFFFFFFu);
    EXPECT_EQ(d.sourceModel, model_);
    ASSERT_EQ(d.sourceCount, 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d.geometries[i], &items_[i]);
        EXPECT_EQ(d.materialIndices[i], i);
    }
}

TEST_F(ModelDrawItemBuilderTest, AFlagWordMarksTheMaterialCodesAndTravelsWithThePointer) {
    ModelDrawItemBuilder builder;
    builder.GetDescription().AddGlobal(0x1000, 0x31);
    builder.GetDescription().flags = 1;
    int marker = 0;
    builder.GetDescription().pointer = &marker;
    ASSERT_TRUE(builder.Build(model_, nullptr));
    const ModelInstanceDescription& d = builder.GetResult();
    ASSERT_EQ(d.parameterCount, 2u) << "without the override the swap slot stays empty";
    EXPECT_EQ(d.parameterCodes[0], 0x31u) << "globals keep their code";
    EXPECT_EQ(d.parameterCodes[1], 0x12u) << "19 with its low four bits made 2";
    EXPECT_EQ(d.flags, 1u);
    EXPECT_EQ(d.setupPointer, &marker);
    EXPECT_EQ(d.materialLists[2].count, 0u);
}

// A builder whose own material step draws every material twice over.
class DoublingBuilder final : public ModelDrawItemBuilder {
public:
    uint32_t BuildMaterialItems(const DrawItemMaterial& material, const MaterialDrawItemOutput* out,
                                MaterialDrawItemCounts* counts) const override {
        MaterialDrawItemCounts one{};
        BuildMaterialDrawItems(material.passes, material.passCount, material.hint, out, &one);
        if (out != nullptr) {
            MaterialDrawItemOutput second = *out;
            second.items += one.itemCount;
            second.indices += one.indexCount;
            BuildMaterialDrawItems(material.passes, material.passCount, material.hint, &second, nullptr);
        }
        *counts = {one.indexCount * 2, one.parameterCount, one.itemCount * 2};
        return counts->itemCount;
    }
};

TEST_F(ModelDrawItemBuilderTest, ADerivedMaterialStepDecidesTheItemsAndTheModelDataDrawsThem) {
    DoublingBuilder builder;
    ASSERT_TRUE(builder.Build(model_, &overrides_));
    const ModelInstanceDescription& d = builder.GetResult();
    EXPECT_EQ(d.materialLists[0].count, 2u);
    EXPECT_EQ(d.materialLists[2].count, 4u);

    // One draw per material item; the material without items draws nothing.
    ModelInstanceRenderer renderer;
    ModelData* built = BuildModelData(renderer, nullptr, d);
    ASSERT_NE(built, nullptr);
    built->AddRef();
    EXPECT_EQ(built->GetDrawItemCount(), 6u);
    built->Release();
}

TEST_F(ModelDrawItemBuilderTest, TwoBuildsOfOneModelShareTheirModelData) {
    // A global's name word is an object whose first bytes the description key reads.
    static const uint64_t kGlobalObject[3] = {1, 2, 3};
    ModelInstanceRenderer renderer;
    ModelData* built[2] = {};
    for (ModelData*& out : built) {
        ModelDrawItemBuilder builder;
        builder.GetDescription().AddGlobal(reinterpret_cast<uint64_t>(kGlobalObject), 1);
        ASSERT_TRUE(builder.Build(model_, &overrides_));
        ASSERT_TRUE(GetOrBuildModelData(*renderer.GetModelCache(), renderer, nullptr, builder.GetResult(), &out));
    }
    EXPECT_EQ(built[0], built[1]) << "a material's stages and the model's tables are the same each time";
    for (ModelData* out : built) out->Release();
}

TEST_F(ModelDrawItemBuilderTest, NoModelBuildsNothing) {
    ModelDrawItemBuilder builder;
    builder.GetDescription().AddGlobal(0x1000, 1);
    EXPECT_FALSE(builder.Build(nullptr, nullptr));
    EXPECT_EQ(builder.GetResult().parameterCount, 0u);
    EXPECT_EQ(builder.GetResult().sourceModel, nullptr);
}

}  // namespace
}  // namespace rk::vadrel
