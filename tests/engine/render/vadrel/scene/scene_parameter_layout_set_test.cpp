#include "engine/render/vadrel/scene/scene_parameter_layout_set.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using rk::vadrel::ParameterLayout;
using rk::vadrel::SceneParameterLayoutSet;
namespace vr = rk::vadrel;

uint32_t SceneLayoutIndexOf(const ParameterLayout& layout, uint32_t kind, const char* text) {
    for (uint32_t i = 0; i < layout.counts[kind]; ++i) {
        if (std::strcmp(layout.names[kind][i]->GetText(), text) == 0) return i;
    }
    return layout.counts[kind];
}

const vr::Float4ArraySlot& SceneLayoutVectorDefault(const ParameterLayout& layout, const char* text) {
    const uint32_t index = SceneLayoutIndexOf(layout, vr::kParameterConstants, text);
    EXPECT_LT(index, layout.counts[vr::kParameterConstants]) << text;
    return static_cast<const vr::Float4ArraySlot*>(layout.defaults[vr::kParameterConstants])[index];
}

TEST(SceneParameterLayoutSet, LayoutCountsPerKind) {
    struct Case {
        uint32_t variant;
        uint32_t layout;
        std::array<uint32_t, vr::kParameterKindCount> counts;
    };
    const Case cases[] = {
        {0, SceneParameterLayoutSet::kFrameLayout, {14, 0, 73, 31, 31, 5, 0}},
        {0, SceneParameterLayoutSet::kModelLayout, {17, 0, 14, 7, 7, 2, 0}},
        {1, SceneParameterLayoutSet::kModelLayout, {17, 0, 14, 10, 10, 2, 0}},
        {0, SceneParameterLayoutSet::kMaterialAnimationLayout, {0, 0, 5, 0, 0, 0, 0}},
        {1, SceneParameterLayoutSet::kInstancingLayout, {0, 0, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const SceneParameterLayoutSet& set = vr::GetSceneParameterNames(c.variant);
        ASSERT_EQ(set.count, 5u);
        EXPECT_EQ(set.layouts[4], nullptr);
        for (uint32_t kind = 0; kind < vr::kParameterKindCount; ++kind) {
            EXPECT_EQ(set.layouts[c.layout]->counts[kind], c.counts[kind]) << c.variant << " " << c.layout << " " << kind;
        }
    }
    const SceneParameterLayoutSet& set = vr::GetSceneParameterNames(0);
    EXPECT_EQ(set.pairs[0][1], 226u);
    EXPECT_EQ(set.pairs[2][0], 19u);
}

TEST(SceneParameterLayoutSet, VariantsShareAllButTheModelLayout) {
    const SceneParameterLayoutSet& without = vr::GetSceneParameterNames(0);
    const SceneParameterLayoutSet& with = vr::GetSceneParameterNames(1);
    EXPECT_EQ(without.layouts[0], with.layouts[0]);
    EXPECT_NE(without.layouts[1], with.layouts[1]);
    EXPECT_EQ(without.layouts[2], with.layouts[2]);
    EXPECT_EQ(without.layouts[3], with.layouts[3]);
    EXPECT_EQ(without.pairs, with.pairs);
    const auto* boolsWithout = static_cast<const uint32_t*>(without.layouts[1]->defaults[vr::kParameterBool]);
    const auto* boolsWith = static_cast<const uint32_t*>(with.layouts[1]->defaults[vr::kParameterBool]);
    EXPECT_EQ(boolsWithout[0], 0u);
    EXPECT_EQ(boolsWith[0], 0xFFFFFFFFu);
    for (uint32_t i = 1; i < 17; ++i) EXPECT_EQ(boolsWith[i], 0u) << i;
    // Both variants name their shared textures with the same interned entries.
    for (uint32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(without.layouts[1]->names[vr::kParameterTexture][i], with.layouts[1]->names[vr::kParameterTexture][i]);
    }
    EXPECT_EQ(vr::GetSceneParameterNames(7).layouts, without.layouts);
}

TEST(SceneParameterLayoutSet, NamesAreDistinctAndInternedOnce) {
    std::set<const vr::NameSymbolEntry*> entries;
    std::set<std::string> texts;
    for (uint32_t variant = 0; variant < 2; ++variant) {
        const SceneParameterLayoutSet& set = vr::GetSceneParameterNames(variant);
        for (uint32_t l = 0; l < 4; ++l) {
            for (uint32_t kind = 0; kind < vr::kParameterKindCount; ++kind) {
                for (uint32_t i = 0; i < set.layouts[l]->counts[kind]; ++i) {
                    entries.insert(set.layouts[l]->names[kind][i]);
                    texts.insert(set.layouts[l]->names[kind][i]->GetText());
                }
            }
        }
    }
    EXPECT_EQ(texts.size(), 172u);
    EXPECT_EQ(entries.size(), texts.size());
    const vr::NameSymbol again("proj_matrix");
    EXPECT_EQ(entries.count(again.GetEntry()), 1u);
}

TEST(SceneParameterLayoutSet, DefaultsOfTheFrameLayout) {
    const ParameterLayout& frame = vr::GetFrameParameterLayout();
    const auto* bools = static_cast<const uint32_t*>(frame.defaults[vr::kParameterBool]);
    EXPECT_EQ(bools[SceneLayoutIndexOf(frame, vr::kParameterBool, "enable_deferred_rendering")], 0xFFFFFFFFu);
    EXPECT_EQ(bools[SceneLayoutIndexOf(frame, vr::kParameterBool, "enable_vsm")], 0u);
    EXPECT_EQ(bools[SceneLayoutIndexOf(frame, vr::kParameterBool, "enable_alpha_threshold")], 0xFFFFFFFFu);

    struct Case {
        const char* name;
        uint32_t registers;
        std::array<float, 4> firstRegister;
    };
    const float kMax = std::numeric_limits<float>::max();
    const Case cases[] = {
        {"proj_matrix", 4, {1, 0, 0, 0}},          {"global_clip_plane", 1, {0, 0, 0, kMax}},
        {"g_probe_shparam", 168, {0, 0, 0, 0}},    {"u_ibl_param", 1, {1, 1, 1, 1}},
        {"g_global_user_param_0", 1, {1, 0, 0, 1}}, {"u_current_viewport_mask", 1, {1, 0, 0, 0}},
        {"shlightfield_default", 30, {0, 0, 0, 0}}, {"u_interaction_param", 2, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const vr::Float4ArraySlot& slot = SceneLayoutVectorDefault(frame, c.name);
        EXPECT_EQ(slot.count, c.registers) << c.name;
        for (uint32_t lane = 0; lane < 4; ++lane) {
            const float value = slot.data != nullptr ? slot.data[lane] : 0.0f;
            EXPECT_EQ(value, c.firstRegister[lane]) << c.name << " lane " << lane;
        }
    }
    const vr::Float4ArraySlot& projection = SceneLayoutVectorDefault(frame, "proj_matrix");
    ASSERT_NE(projection.data, nullptr);
    EXPECT_EQ(projection.data[15], 1.0f);
    EXPECT_EQ(projection.data[14], 0.0f);
    EXPECT_EQ(std::strcmp(frame.names[vr::kParameterVectors + 1][72]->GetText(), "u_interaction_param"), 0);

    const auto* samplers = static_cast<const vr::SamplerDescription*>(frame.defaults[vr::kParameterSampler]);
    const vr::SamplerDescription& wind = samplers[SceneLayoutIndexOf(frame, vr::kParameterSampler, "s_Wind")];
    EXPECT_EQ(wind.addressU, 3u);
    EXPECT_EQ(wind.minFilter, 1u);
    const vr::SamplerDescription& terrain = samplers[SceneLayoutIndexOf(frame, vr::kParameterSampler, "s_TerrainBaseNrm")];
    EXPECT_EQ(terrain.anisotropy, 4u);
    EXPECT_EQ(terrain.addressV, 0u);
    const vr::SamplerDescription& luminance = samplers[SceneLayoutIndexOf(frame, vr::kParameterSampler, "s_Luminance")];
    EXPECT_EQ(luminance.magFilter, 0u);
    EXPECT_EQ(luminance.addressW, 2u);
}

TEST(SceneParameterLayoutSet, FrameParameterSetStartsFromTheDefaults) {
    vr::ParameterValueSetObject* object = vr::CreateFrameParameterSet();
    ASSERT_NE(object, nullptr);
    object->AddRef();
    vr::ParameterValueSet& set = object->Set();
    EXPECT_EQ(set.GetFlags(), vr::ParameterValueSet::kHoldsObjects);
    EXPECT_EQ(set.GetCount(vr::kParameterConstants), 73u);
    EXPECT_EQ(set.GetBool(0), 0xFFFFFFFFu);
    const vr::NameSymbol ibl("u_ibl_param");
    const uint32_t index = set.FindIndex(ibl.GetEntry());
    ASSERT_LT(index, 73u);
    EXPECT_EQ(set.GetFloat4ArrayData(index)[2], 1.0f);
    const float light[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    EXPECT_TRUE(set.SetFloat4ArrayByName("u_lightColor", light, 1));
    object->Release();
}

TEST(SceneParameterLayoutSet, FirstCallsFromManyThreadsSeeOneSet) {
    std::vector<const SceneParameterLayoutSet*> seen(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &vr::GetSceneParameterNames(static_cast<uint32_t>(i % 2)); });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(seen[0], seen[2]);
    EXPECT_EQ(seen[1], seen[3]);
    EXPECT_EQ(seen[0]->layouts[0], seen[1]->layouts[0]);
}

}  // namespace
