#include "engine/render/resource/material_builder.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/base/scratch_allocator.h"
#include "engine/render/resource/material.h"
#include "tests/engine/render/resource/material_model_data.h"

namespace rk::vadrel {
namespace {

using testing_data::ListEntries;

// Runs the same description twice around EndMeasure, as the readers do.
Material* BuildTwice(const std::function<void(MaterialBuilder&)>& describe,
                     const std::function<void(MaterialBuilder&)>& writingOnly = nullptr) {
    ScratchAllocator scratch;
    MaterialBuilder builder(&scratch);
    describe(builder);
    if (!builder.EndMeasure(nullptr)) return nullptr;
    if (writingOnly) writingOnly(builder);
    describe(builder);
    return builder.Finish(false);
}

TEST(MaterialBuilderTest, AnEmptyDescriptionGivesAnEmptyBlock) {
    Material* material = BuildTwice([](MaterialBuilder&) {});
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetStream()->entryCount, 0u);
    EXPECT_TRUE(ListEntries(*material).empty());
    material->Release();
}

TEST(MaterialBuilderTest, KindsAreSortedAndThePendingStateLandsBetweenSixAndEight) {
    Material* material = BuildTwice([](MaterialBuilder& b) {
        b.AddProgramName("mb_prog");
        b.AddBool("mb_first", 1);
        b.AddAlphaThreshold(255);
        b.PendingRenderState().SetBlend(2, 4, 0);
        b.AddTextureSampling("mb_slot", {1, 2, 3});
        b.AddBool("mb_second", 0);
    });
    ASSERT_NE(material, nullptr);
    const auto entries = ListEntries(*material);
    std::vector<uint8_t> kinds;
    for (const auto& e : entries) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<uint8_t>{0, 1, 1, 6, 7, 8}));
    EXPECT_EQ(entries[1].NameText(), "mb_first");
    EXPECT_EQ(entries[2].NameText(), "mb_second");
    material->Release();
}

TEST(MaterialBuilderTest, AWritingCallThatDiffersFromTheMeasuredOneWritesNothing) {
    bool writing = false;
    ScratchAllocator scratch;
    MaterialBuilder builder(&scratch);
    auto describe = [&] {
        builder.AddBool("mb_a", 1);
        if (writing) {
            builder.AddProgramName("mb_wrong");  // measured as a boolean
        } else {
            builder.AddBool("mb_b", 1);
        }
    };
    describe();
    ASSERT_TRUE(builder.EndMeasure(nullptr));
    writing = true;
    describe();
    EXPECT_EQ(builder.Finish(false), nullptr) << "the block was not filled as measured";
    EXPECT_NE(builder.GetFailure(), nullptr);
}

TEST(MaterialBuilderTest, SlotNamesTooLongForTheTexcoordNamesAreRefused) {
    const std::string longName(300, 'm');
    ScratchAllocator scratch;
    MaterialBuilder builder(&scratch);
    builder.AddTextureSampling(longName.c_str(), {0, 0, 0});
    EXPECT_FALSE(builder.EndMeasure(nullptr));
    EXPECT_NE(builder.GetFailure(), nullptr);
}

}  // namespace
}  // namespace rk::vadrel
