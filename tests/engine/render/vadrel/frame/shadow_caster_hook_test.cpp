#include "engine/render/vadrel/frame/shadow_caster_hook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"
#include "tools/shader_chunk/chunk_writer.h"

namespace {

using namespace rk::vadrel;

TEST(ShadowSamplerDescription, EachFilterHasItsSampler) {
    struct Case {
        int32_t filter;
        SamplerDescription expected;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 2, 2, 3, 0, 0.0f}}, {1, {0, 0, 0, 2, 2, 3, 0, 0.0f}}, {2, {1, 1, 1, 2, 2, 3, 0, 0.0f}},
        {3, {1, 1, 1, 2, 2, 3, 0, 0.0f}}, {4, {0, 0, 0, 2, 2, 3, 0, 0.0f}}, {5, {1, 1, 1, 2, 2, 3, 0, 0.0f}},
        {6, {1, 1, 1, 2, 2, 3, 1, 0.0f}}, {7, {1, 1, 1, 2, 2, 3, 2, 0.0f}}, {8, {1, 1, 1, 2, 2, 3, 3, 0.0f}},
        {9, {1, 1, 1, 2, 2, 3, 4, 0.0f}},
    };
    for (const Case& c : cases) {
        FxShadowSettings shadow;
        shadow.shadowFilter = c.filter;
        SamplerDescription out{};
        ASSERT_TRUE(GetShadowSamplerDescription(shadow, &out)) << c.filter;
        EXPECT_EQ(std::memcmp(&out, &c.expected, sizeof(out)), 0) << c.filter;
    }
}

TEST(ShadowSamplerDescription, FilterOutsideTheTableIsRefusedAndLeavesTheOutput) {
    for (int32_t filter : {-1, 10, 127}) {
        SamplerDescription out{};
        out.anisotropy = 77;
        EXPECT_FALSE(GetShadowSamplerDescription(filter, &out)) << filter;
        EXPECT_EQ(out.anisotropy, 77u);
    }
    EXPECT_FALSE(GetShadowSamplerDescription(1, nullptr));
}

class KeyTable final : public ModelKeyLookup {
public:
    bool HasKey(const NameSymbolEntry* entryName, const char* key) const override {
        return entryName == customName && std::string(key) == "CustomTransform";
    }
    const NameSymbolEntry* customName = nullptr;
};

// A manager on the recording device with the seven shadow programs registered.
class ShadowCasterHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        native_ = new platform::gpu::RecordingDevice();
        manager_ = new RenderManager();
        ASSERT_TRUE(manager_->InitializeDevice(native_, nullptr));
        for (uint32_t slot = 0; slot < ShadowCasterHook::kShaderCount; ++slot) {
            containers_.push_back(tools::chunk::WriteShaderContainer(ShadowCasterHook::kShaderNames[slot], {}, {"block"}));
        }
        for (uint32_t slot = 0; slot < ShadowCasterHook::kShaderCount; ++slot) {
            manager_->RegisterBuiltinContainer(ShadowCasterHook::kShaderNames[slot], containers_[slot].data(),
                                               containers_[slot].size());
        }
        ASSERT_TRUE(manager_->CreateRenderBuffers(16, 16, 16, 16));
        manager_->GetRenderBuffers()->GetFxStack().Push(&fx_);
        fx_.hasShadow = true;
        hook_ = new ShadowCasterHook(manager_);
        hook_->AddRef();
        hook_->Initialize(nullptr);
        hook_->SetKeyLookup(&keys_);
    }
    void TearDown() override {
        hook_->Release();
        manager_->GetRenderBuffers()->GetFxStack().Pop();
        delete manager_;
        EXPECT_EQ(native_->GetLiveObjectCount(), 0u);
        native_->Release();
    }

    uint64_t Shader(uint32_t slot) const { return reinterpret_cast<uint64_t>(hook_->GetShader(slot)); }

    // Two passes whose keys set every field; each pass keeps its own programs.
    void MakeMaterial(uint32_t passCount) {
        passes_.assign(passCount, MaterialPassRecord{});
        for (uint32_t k = 0; k < passCount; ++k) {
            passes_[k].name = 100 + k;
            passes_[k].stateKey.word[0] = ~uint64_t{0};
            passes_[k].stateKey.word[1] = ~uint64_t{0};
            passes_[k].inputsB[0] = 0x1000 + k;
            passes_[k].inputsB[1] = 0x2000 + k;
            passes_[k].inputsB[2] = 0x3000 + k;
        }
        material_.passes = passes_.data();
        material_.passCount = passCount;
        material_.hint = {1, 9};
    }

    uint32_t Gather(MaterialDrawItemCounts* counts) {
        out_ = MaterialDrawItemOutput{items_, names_, codes_, indices_};
        return hook_->GatherItems(material_, &out_, counts);
    }

    platform::gpu::RecordingDevice* native_ = nullptr;
    RenderManager* manager_ = nullptr;
    std::vector<std::vector<uint8_t>> containers_;
    frame_test::FxParameterValues fx_;
    KeyTable keys_;
    ShadowCasterHook* hook_ = nullptr;
    std::vector<MaterialPassRecord> passes_;
    DrawItemMaterial material_;
    MaterialDrawItem items_[8] = {};
    uint64_t names_[8] = {};
    uint32_t codes_[8] = {};
    uint16_t indices_[16] = {};
    MaterialDrawItemOutput out_{};
};

TEST_F(ShadowCasterHookTest, InitializeLoadsTheSevenProgramsOfTheirKinds) {
    for (uint32_t slot = 0; slot < ShadowCasterHook::kShaderCount; ++slot) {
        ASSERT_NE(hook_->GetShader(slot), nullptr) << slot;
        for (uint32_t other = 0; other < slot; ++other) EXPECT_NE(hook_->GetShader(slot), hook_->GetShader(other));
    }
    EXPECT_EQ(hook_->GetShader(ShadowCasterHook::kDepthVertex)->GetShaderKind(), ImplGpu::ShaderKind::kVertex);
    EXPECT_EQ(hook_->GetShader(ShadowCasterHook::kPlanarPixel)->GetShaderKind(), ImplGpu::ShaderKind::kPixel);
    EXPECT_EQ(hook_->GetRenderBuffers(), manager_->GetRenderBuffers());
    // A second initialisation takes the same cached programs again, holding each once.
    ImplGpu::ShaderObjectGpu* depth = hook_->GetShader(ShadowCasterHook::kDepthVertex);
    hook_->Initialize(nullptr);
    EXPECT_EQ(hook_->GetShader(ShadowCasterHook::kDepthVertex), depth);
}

TEST_F(ShadowCasterHookTest, RenderManagerMakesItsHookWithTheBuffers) {
    ShadowCasterHook* made = manager_->GetShadowCasterHook();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetShader(ShadowCasterHook::kDepthVertex), hook_->GetShader(ShadowCasterHook::kDepthVertex));
    EXPECT_EQ(made->GetRenderBuffers(), manager_->GetRenderBuffers());
}

TEST_F(ShadowCasterHookTest, TwoPassMaterialGivesOneItemPerGroupWithTheShadowPassNames) {
    MakeMaterial(2);
    MaterialDrawItemCounts counts{};
    EXPECT_EQ(Gather(&counts), 1u);
    EXPECT_EQ(counts.itemCount, 2u);
    EXPECT_EQ(counts.indexCount, 4u);
    EXPECT_EQ(counts.parameterCount, 2u);
    EXPECT_EQ(items_[0].inputsA[1], reinterpret_cast<uint64_t>(hook_->GetPassName(false)));
    EXPECT_EQ(items_[1].inputsA[1], reinterpret_cast<uint64_t>(hook_->GetPassName(true)));
    NameSymbolEntry* expected = NameSymbolTable::Intern("shadowpass_punchthrough");
    EXPECT_EQ(hook_->GetPassName(true), expected);
    expected->Release();
    for (const MaterialDrawItem& item : {items_[0], items_[1]}) {
        EXPECT_EQ(item.inputsA[0], 0u);
        EXPECT_EQ(item.inputsA[2], 0u);
        // Only the field under marker 43 survives in the key; the second word goes.
        EXPECT_EQ(item.stateKey.word[0], uint64_t{7} << 41);
        EXPECT_EQ(item.stateKey.word[1], 0u);
        EXPECT_EQ(item.indexCount, 2u);
        EXPECT_EQ(item.indexList[0], 0u);
        EXPECT_EQ(item.indexList[1], 1u);
        EXPECT_EQ(item.hintPriority, 9u);
    }
    // The second group's index list lies behind the first's.
    EXPECT_EQ(items_[1].indexList, items_[0].indexList + 2);
}

TEST_F(ShadowCasterHookTest, CountingAloneGivesTheSameCountsAndWritesNothing) {
    MakeMaterial(3);
    MaterialDrawItemCounts counts{};
    EXPECT_EQ(hook_->GatherItems(material_, nullptr, &counts), 2u);
    EXPECT_EQ(counts.itemCount, 4u);
    EXPECT_EQ(counts.indexCount, 8u);
    EXPECT_EQ(counts.parameterCount, 3u);
    EXPECT_EQ(items_[0].inputsA[1], 0u);
}

TEST_F(ShadowCasterHookTest, ProgramsFollowTheViewsShadowRenderingType) {
    using H = ShadowCasterHook;
    struct Case {
        int32_t renderingType;
        uint32_t vertex, pixel;            // "shadowpass"
        uint32_t ptVertex, ptPixel;        // "shadowpass_punchthrough"
    };
    constexpr uint32_t kNone = H::kShaderCount;
    const Case cases[] = {
        {0, H::kDepthVertex, kNone, H::kDepthVertex, H::kPunchThroughDepthPixel},
        {3, H::kDepthVertex, kNone, H::kDepthVertex, H::kPunchThroughDepthPixel},
        {1, H::kPlanarVertex, H::kPlanarPixel, H::kPlanarVertex, H::kPlanarPixel},
        {2, H::kPlanarShadowMapVertex, H::kPlanarShadowMapPixel, H::kPlanarShadowMapVertex, H::kPlanarShadowMapPixel},
    };
    for (const Case& c : cases) {
        fx_.shadow.renderingType = c.renderingType;
        MakeMaterial(1);
        MaterialDrawItemCounts counts{};
        ASSERT_EQ(Gather(&counts), 1u);
        ASSERT_EQ(counts.itemCount, 2u);
        EXPECT_EQ(items_[0].inputsB[0], Shader(c.vertex)) << c.renderingType;
        EXPECT_EQ(items_[0].inputsB[1], Shader(c.pixel)) << c.renderingType;
        EXPECT_EQ(items_[1].inputsB[0], Shader(c.ptVertex)) << c.renderingType;
        EXPECT_EQ(items_[1].inputsB[1], Shader(c.ptPixel)) << c.renderingType;
        // The third word is the pass's own.
        EXPECT_EQ(items_[1].inputsB[2], 0x3000u);
    }
}

TEST_F(ShadowCasterHookTest, CustomTransformMaterialKeepsItsProgramsAndDropsOnlyTheOpaquePixelProgram) {
    NameSymbolEntry* custom = NameSymbolTable::Intern("cs_custom_entry");
    keys_.customName = custom;
    MakeMaterial(1);
    material_.referenceName = custom;
    MaterialDrawItemCounts counts{};
    ASSERT_EQ(Gather(&counts), 1u);
    EXPECT_EQ(items_[0].inputsB[0], 0x1000u);
    EXPECT_EQ(items_[0].inputsB[1], 0u);
    EXPECT_EQ(items_[1].inputsB[0], 0x1000u);
    EXPECT_EQ(items_[1].inputsB[1], 0x2000u);
    // Another material's name is no custom transform.
    NameSymbolEntry* other = NameSymbolTable::Intern("cs_plain_entry");
    material_.referenceName = other;
    ASSERT_EQ(Gather(&counts), 1u);
    EXPECT_EQ(items_[0].inputsB[0], Shader(ShadowCasterHook::kDepthVertex));
    other->Release();
    custom->Release();
}

TEST_F(ShadowCasterHookTest, ViewWithoutShadowRecordDrawsDepthMaps) {
    fx_.hasShadow = false;
    fx_.shadow.renderingType = 1;
    MakeMaterial(1);
    MaterialDrawItemCounts counts{};
    ASSERT_EQ(Gather(&counts), 1u);
    EXPECT_EQ(items_[0].inputsB[0], Shader(ShadowCasterHook::kDepthVertex));
    EXPECT_EQ(items_[0].inputsB[1], 0u);
}

TEST_F(ShadowCasterHookTest, MissingContainersLeaveTheirSlotsEmpty) {
    auto* bare = new ShadowCasterHook(nullptr);
    bare->AddRef();
    bare->Initialize(nullptr);
    for (uint32_t slot = 0; slot < ShadowCasterHook::kShaderCount; ++slot) EXPECT_EQ(bare->GetShader(slot), nullptr);
    bare->Release();
}

}  // namespace
