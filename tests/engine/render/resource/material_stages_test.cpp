#include "engine/render/resource/material_stages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_builder.h"

namespace rk::vadrel {
namespace {

// A material built in two runs from the description, with one reference for the test.
RefPtr<Material> Described(const std::function<void(MaterialBuilder&)>& describe) {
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

struct StageFloat {
    std::string name;
    std::vector<float> first;
    uint32_t count;
};

std::vector<StageFloat> FloatEntries(const MaterialStage& stage) {
    std::vector<StageFloat> out;
    const MaterialStageParameters& p = *stage.parameters;
    const auto* names = static_cast<const NameSymbolEntry* const*>(p.names[kStageFloatVectors]);
    const auto* values = static_cast<const uint8_t*>(p.values[kStageFloatVectors]);
    for (uint32_t i = 0; i < p.counts[kStageFloatVectors]; ++i) {
        const float* vectors;
        uint32_t count;
        std::memcpy(&vectors, values + 16 * i, sizeof(vectors));
        std::memcpy(&count, values + 16 * i + 8, sizeof(count));
        out.push_back({names[i]->GetText(), std::vector<float>(vectors, vectors + 4), count});
    }
    return out;
}

TEST(MaterialStagesTest, TextureSamplingsAddASamplerAndTheirTexcoordVectors) {
    RefPtr<Material> material = Described([](MaterialBuilder& b) {
        b.SetMaxAnisotropy(8);
        b.AddTextureSampling("ms_diffuse", {1, 2, 2});
        b.AddTextureSampling("ms_far", {0, 0, 7});
    });
    RefPtr<MaterialStageSet> stages(MaterialStageSet::Create(*material.Get()));
    ASSERT_TRUE(stages);
    ASSERT_EQ(stages->GetStageCount(), 1u);
    const MaterialStage& stage = stages->GetStage(0);
    ASSERT_EQ(stage.parameters->counts[kStageSamplers], 2u);
    MaterialStageSampler sampler;
    std::memcpy(&sampler, stage.parameters->values[kStageSamplers], sizeof(sampler));
    EXPECT_EQ(sampler.mipFilter, 1u);
    EXPECT_EQ(sampler.addressU, 1u);
    EXPECT_EQ(sampler.addressV, 2u);
    EXPECT_EQ(sampler.addressW, 1u) << "address U again";
    EXPECT_EQ(sampler.maxAnisotropy, 8u);
    const auto floats = FloatEntries(stage);
    ASSERT_EQ(floats.size(), 4u);
    EXPECT_EQ(floats[0].name, "TexcoordIndex_ms_diffuse");
    EXPECT_EQ(floats[0].first, (std::vector<float>{0, 0, 1, 0}));
    EXPECT_EQ(floats[0].count, 1u);
    EXPECT_EQ(floats[1].name, "TexcoordMtx_ms_diffuse");
    EXPECT_EQ(floats[1].first, (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(floats[1].count, 2u);
    EXPECT_EQ(floats[2].first, (std::vector<float>{0, 0, 0, 0})) << "index 7 selects the zero vector";
    EXPECT_EQ(stage.parameters->flags, 1u);
    EXPECT_EQ(*stage.parameters->materialSlot, material.Get());
}

TEST(MaterialStagesTest, BooleansBecomeAllOnesOrZeroAndVectorsPointIntoTheBlock) {
    RefPtr<Material> material = Described([](MaterialBuilder& b) {
        b.AddBool("ms_off", 0);
        b.AddBool("ms_on", 1);
        b.AddAlphaThreshold(255);
    });
    RefPtr<MaterialStageSet> stages(MaterialStageSet::Create(*material.Get()));
    const MaterialStageParameters& p = *stages->GetStage(0).parameters;
    ASSERT_EQ(p.counts[kStageBooleans], 2u);
    const auto* bools = static_cast<const uint32_t*>(p.values[kStageBooleans]);
    EXPECT_EQ(bools[0], 0u);
    EXPECT_EQ(bools[1], 0xFFFFFFFFu);
    const auto floats = FloatEntries(stages->GetStage(0));
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_EQ(floats[0].name, "alpha_threshold");
    EXPECT_FLOAT_EQ(floats[0].first[0], 1.0f);
    EXPECT_EQ(p.counts[kStageReserved], 0u);
}

TEST(MaterialStagesTest, TheLinkedMaterialsRenderStateFieldsReplaceTheMaterialsOwn) {
    RefPtr<Material> link = Described([](MaterialBuilder& b) { b.PendingRenderState().SetBlend(0, 7, 0); });
    RefPtr<Material> material = Described([](MaterialBuilder& b) {
        b.PendingRenderState().SetBlend(2, 1, 2);
        b.PendingRenderState().Set(RenderStateKey::kCull, 2);
    });
    material->SetParent(link.Get());
    RefPtr<MaterialStageSet> stages(MaterialStageSet::Create(*material.Get()));
    const RenderStateKey& key = stages->GetStage(0).renderState;
    EXPECT_EQ(key.Get(RenderStateKey::kColorSource), 0u);
    EXPECT_EQ(key.Get(RenderStateKey::kColorDest), 7u);
    EXPECT_EQ(key.Get(RenderStateKey::kAlphaOp), 0u);
    EXPECT_EQ(key.Get(RenderStateKey::kCull), 2u) << "a field only the material sets stays";
    material->SetParent(nullptr);
}

TEST(MaterialStagesTest, EveryBoundProgramAddsAStageAndAnEmptyMaterialHasOne) {
    uint8_t record[MaterialBuilder::kBoundProgramRecordBytes] = {};
    RefPtr<Material> material = Described([&](MaterialBuilder& b) {
        b.AddBoundShaderProgram(nullptr, record);
        b.AddBool("ms_flag", 1);
        b.AddBoundShaderProgram(nullptr, record);
    });
    RefPtr<MaterialStageSet> stages(MaterialStageSet::Create(*material.Get()));
    EXPECT_EQ(stages->GetStageCount(), 3u);
    EXPECT_EQ(stages->GetStage(0).parameters->counts[kStageBooleans], 1u) << "stage 0 takes the material's own";
    MaterialStageMeasure measure{};
    EXPECT_GT(MeasureMaterialStages(*material.Get(), &measure), 0u);
    EXPECT_EQ(measure.extraStages, 2u);

    RefPtr<Material> empty = Described([](MaterialBuilder&) {});
    RefPtr<MaterialStageSet> none(MaterialStageSet::Create(*empty.Get()));
    ASSERT_EQ(none->GetStageCount(), 1u);
    for (uint32_t kind = 0; kind < kStageValueKinds; ++kind) EXPECT_EQ(none->GetStage(0).parameters->counts[kind], 0u);
}

TEST(MaterialStagesTest, ARegionTooSmallLeavesTablesOutInsteadOfWritingPastIt) {
    RefPtr<Material> material = Described([](MaterialBuilder& b) {
        b.AddBool("ms_a", 1);
        b.AddTextureSampling("ms_slot", {0, 0, 0});
    });
    const uint64_t bytes = MeasureMaterialStages(*material.Get(), nullptr);
    std::vector<uint8_t> memory(bytes / 2, 0xCD);
    MaterialStageRegion region{memory.data(), 0, memory.size()};
    MaterialStage stage{};
    EXPECT_EQ(BuildMaterialStages(*material.Get(), region, &stage, 1), 1u);
    EXPECT_GT(region.used, region.capacity);
}

}  // namespace
}  // namespace rk::vadrel
