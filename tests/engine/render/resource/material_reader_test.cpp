#include "engine/render/resource/material_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/base/render_state_key.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_builder.h"
#include "tests/engine/render/resource/material_model_data.h"
#include "tools/model_writer/material_writer.h"

namespace rk::vadrel {
namespace {

using testing_data::EntriesOfKind;
using testing_data::ListEntries;

std::vector<uint8_t> WriteBlock(const modelwriter::MaterialDesc& desc) {
    std::string error;
    std::optional<std::vector<uint8_t>> block = modelwriter::WriteMaterial(desc, &error);
    EXPECT_TRUE(block.has_value()) << error;
    return block.value_or(std::vector<uint8_t>{});
}

// Builds the material of a written block as a loader does: resolve, build, unresolve.
Material* Build(const modelwriter::MaterialDesc& desc, bool share = false, const char** reason = nullptr) {
    std::vector<uint8_t> block = WriteBlock(desc);
    EXPECT_TRUE(RelocatableData::ResolveOffsets(block.data(), block.size()).done);
    Material* material = nullptr;
    const char* why = nullptr;
    const bool built = BuildMaterial(RecordView(block.data(), block.size()), 0, share, &material, &why);
    if (reason != nullptr) *reason = why;
    EXPECT_EQ(built, material != nullptr);
    return material;
}

std::array<uint32_t, 4> FloatVector(float a, float b = 0, float c = 0, float d = 0) {
    return {std::bit_cast<uint32_t>(a), std::bit_cast<uint32_t>(b), std::bit_cast<uint32_t>(c),
            std::bit_cast<uint32_t>(d)};
}

modelwriter::MaterialDesc TexturedMaterial() {
    modelwriter::MaterialDesc desc;
    desc.program = "mr_program";
    desc.alphaThreshold = 128;
    desc.floats = {{"emissive", {FloatVector(1, 2, 3, 4)}}, {"mr_gloss", {FloatVector(5), FloatVector(6)}}};
    desc.integers = {{"emissive", {{7, 8, 9, 10}}}};
    desc.booleans = {{"mr_on", {{1, 0, 0, 0}}}, {"mr_empty", {}}, {"mr_off", {{0, 0, 0, 0}}}};
    desc.textures = {{"mr_tex_a", "mr_res_a", "diffuse", 1, 2, 9},
                     {"mr_tex_b", "mr_res_b", "diffuse", 0, 0, 0},
                     {"mr_tex_c", "mr_res_c", "normal", 3, 6, 7}};
    return desc;
}

TEST(MaterialReaderTest, AContextBecomesEntriesSortedByKindInCallOrder) {
    Material* material = Build(TexturedMaterial());
    ASSERT_NE(material, nullptr);
    std::vector<uint8_t> kinds;
    for (const auto& e : ListEntries(*material)) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<uint8_t>{0, 0, 0, 1, 1, 2, 6, 6, 6, 7, 8, 9, 9, 9, 10, 10, 10}));

    const auto floats = EntriesOfKind(*material, kMaterialValueFloatVectors);
    EXPECT_EQ(floats[0].NameText(), "alpha_threshold");
    float threshold;
    std::memcpy(&threshold, floats[0].value + 8, 4);
    EXPECT_EQ(threshold, 128 * 0.003921569f);
    EXPECT_EQ(floats[0].Word(12) | floats[0].Word(16) | floats[0].Word(20), 0u);
    EXPECT_EQ(floats[1].NameText(), "emissive_color") << "float parameters are renamed";
    EXPECT_EQ(floats[1].Word(8 + 12), std::bit_cast<uint32_t>(4.0f));
    EXPECT_EQ(floats[2].bytes, 8u + 32u);
    const auto integers = EntriesOfKind(*material, kMaterialValueIntVectors);
    EXPECT_EQ(integers[0].NameText(), "emissive") << "integer parameters keep their names";
    EXPECT_EQ(integers[0].Word(8), 7u);

    const auto bools = EntriesOfKind(*material, kMaterialValueBool);
    ASSERT_EQ(bools.size(), 2u) << "a boolean without values adds no entry";
    EXPECT_EQ(bools[0].NameText(), "mr_on");
    EXPECT_EQ(bools[0].Word(8), 1u);
    EXPECT_EQ(bools[1].Word(8), 0u);

    const auto samplings = EntriesOfKind(*material, kMaterialValueTextureSampling);
    const char* const slots[] = {"diffuse", "diffuse1", "normal"};
    const uint8_t expected[3][3] = {{2, 0, 1}, {0, 0, 0}, {6, 0, 3}};  // U, V (9 and 7 become 0), index
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(samplings[i].NameText(0), slots[i]);
        EXPECT_EQ(samplings[i].NameText(8), std::string("TexcoordIndex_") + slots[i]);
        EXPECT_EQ(samplings[i].NameText(16), std::string("TexcoordMtx_") + slots[i]);
        EXPECT_EQ(samplings[i].value[24], expected[i][0]);
        EXPECT_EQ(samplings[i].value[25], expected[i][1]);
        EXPECT_EQ(samplings[i].value[26], expected[i][2]);
    }
    const auto bindings = EntriesOfKind(*material, kMaterialValueTextureBinding);
    EXPECT_EQ(bindings[1].NameText(0), "diffuse1");
    EXPECT_EQ(bindings[1].NameText(8), "mr_res_b");
    const auto attributes = EntriesOfKind(*material, kMaterialValueAttribute);
    EXPECT_EQ(attributes[2].NameText(0), "vantelres_type_texturename");
    EXPECT_EQ(attributes[2].NameText(8), "mr_tex_c");
    EXPECT_EQ(attributes[2].NameText(16), "normal") << "valued by the slot name";
    EXPECT_EQ(attributes[2].Word(32), 0u);
    EXPECT_EQ(EntriesOfKind(*material, kMaterialValueProgramName)[0].NameText(), "mr_program");

    const auto& codes = material->GetStream()->Entries();
    EXPECT_EQ(codes[0], 0x0006);
    EXPECT_EQ(codes[3], 0x0104);
    EXPECT_EQ(codes[6], 0x0608);
    EXPECT_EQ(codes[14], 0x0A0A);
    material->Release();
}

TEST(MaterialReaderTest, CullingAndBlendModesFillTheRenderState) {
    struct Case {
        uint8_t culling, blend;
        uint32_t cull, source, dest, op;
    };
    const Case cases[] = {{1, 0, 0, 2, 4, 0}, {0, 1, 2, 2, 1, 0}, {0, 2, 2, 0, 7, 0}, {0, 3, 2, 2, 1, 2},
                          {0, 9, 2, 2, 4, 0}};
    for (const Case& c : cases) {
        modelwriter::MaterialDesc desc;
        desc.program = "mr_state";
        desc.culling = c.culling;
        desc.blend = c.blend;
        Material* material = Build(desc);
        ASSERT_NE(material, nullptr);
        const auto states = EntriesOfKind(*material, kMaterialValueRenderState);
        ASSERT_EQ(states.size(), 1u);
        RenderStateKey key;
        std::memcpy(key.word, states[0].value + 8, 16);
        EXPECT_EQ(states[0].Word(0), 0u);
        EXPECT_TRUE(key.IsSpecified(RenderStateKey::kCull));
        EXPECT_EQ(key.Get(RenderStateKey::kCull), c.cull) << int{c.blend};
        EXPECT_EQ(key.Get(RenderStateKey::kColorSource), c.source) << int{c.blend};
        EXPECT_EQ(key.Get(RenderStateKey::kColorDest), c.dest) << int{c.blend};
        EXPECT_EQ(key.Get(RenderStateKey::kAlphaOp), c.op) << int{c.blend};
        material->Release();
    }
}

struct AttributeCase {
    const char* what;
    std::vector<modelwriter::MaterialAttributeNode> attributes;
    std::vector<std::pair<std::string, uint32_t>> bools;
    bool hasPriority;
    uint32_t word = 0;
    uint32_t flag = 0;
};

TEST(MaterialReaderTest, AttributesGiveSwitchesHintsAndThePriorityWord) {
    const AttributeCase cases[] = {
        {"billboard 3 is off", {{"TrnsType", 3, ""}}, {{"u_enable_billboard", 0}, {"u_enable_billboard_y", 0}}, false},
        {"billboard 2 is both", {{"TrnsType", 2, ""}}, {{"u_enable_billboard", 1}, {"u_enable_billboard_y", 1}}, false},
        {"billboard 1 is one", {{"TrnsType", 1, ""}}, {{"u_enable_billboard", 1}, {"u_enable_billboard_y", 0}}, false},
        {"billboard 4 is nothing", {{"TrnsType", 4, ""}}, {}, false},
        {"category with priority",
         {{"RenderCa", 2, ""}, {"UsePrior", 1, ""}, {"TrnsPrio", 5, ""}},
         {{"RenderCa", 1}},
         true,
         0x28000005u,
         1},
        {"category alone", {{"RenderCa", 2, ""}}, {{"RenderCa", 1}}, true, 0x20000000u, 0},
        {"priority without use", {{"TrnsPrio", 5, ""}}, {}, false},
        {"use without priority", {{"UsePrior", 1, ""}}, {}, false},
        {"used priority alone", {{"UsePrior", 1, ""}, {"TrnsPrio", 0x10, ""}}, {}, true, 0x08000010u, 1},
        {"grass is ignored", {{"UseGrass", 1, ""}}, {}, false},
    };
    for (const AttributeCase& c : cases) {
        modelwriter::MaterialDesc desc;
        desc.program = "mr_attr";
        desc.attributes = c.attributes;
        Material* material = Build(desc);
        ASSERT_NE(material, nullptr) << c.what;
        std::vector<std::pair<std::string, uint32_t>> bools;
        for (const auto& e : EntriesOfKind(*material, kMaterialValueBool)) bools.emplace_back(e.NameText(), e.Word(8));
        EXPECT_EQ(bools, c.bools) << c.what;
        bool found = false;
        for (const auto& e : EntriesOfKind(*material, kMaterialValueAttribute)) {
            if (e.NameText(8) != "Priority") continue;
            found = true;
            EXPECT_EQ(e.NameText(0), "GatherRenderingPassHint") << c.what;
            EXPECT_EQ(e.Word(16), c.word) << c.what;
            EXPECT_EQ(e.Word(20), c.flag) << c.what;
            EXPECT_EQ(e.Word(32), 2u) << c.what;
        }
        EXPECT_EQ(found, c.hasPriority) << c.what;
        material->Release();
    }
}

TEST(MaterialReaderTest, OtherKeysAndPropertiesBecomeAttributesAndTheSamplerTakesItsSettings) {
    modelwriter::MaterialDesc desc;
    desc.program = "mr_other";
    desc.textures = {{"mr_tex", "mr_res", "diffuse", 0, 1, 1}};
    desc.attributes = {{"MaxAniso", 0x108, ""},
                       {"MipBias ", std::bit_cast<uint32_t>(-0.5f), ""},
                       {"Property", 3, "mr_prop_name"},
                       {"ExtnAABB", 1, ""},
                       {"Zmr_Key", 7, ""}};
    Material* material = Build(desc);
    ASSERT_NE(material, nullptr);
    const auto sampling = EntriesOfKind(*material, kMaterialValueTextureSampling).at(0);
    EXPECT_EQ(sampling.value[27], 8u) << "the low byte of MaxAniso";
    float bias;
    std::memcpy(&bias, sampling.value + 28, 4);
    EXPECT_EQ(bias, -0.5f);
    std::vector<std::string> hints;
    for (const auto& e : EntriesOfKind(*material, kMaterialValueAttribute)) {
        const std::string value = e.Word(32) == 0 ? e.NameText(16) : std::to_string(e.Word(16));
        hints.push_back(e.NameText(0) + "/" + e.NameText(8) + "=" + value);
    }
    EXPECT_EQ(hints, (std::vector<std::string>{"GatherRenderingPassHint/mr_prop_name=3",
                                               "GatherRenderingPassHint/UseExtendAABB=1",
                                               "OtherAttribute/Zmr_Key =7",
                                               "vantelres_type_texturename/mr_tex=diffuse"}));
    const auto integers = EntriesOfKind(*material, kMaterialValueIntVectors);
    ASSERT_EQ(integers.size(), 1u);
    EXPECT_EQ(integers[0].NameText(), "Zmr_Key ");
    EXPECT_EQ(integers[0].Word(8), 7u);
    const auto bools = EntriesOfKind(*material, kMaterialValueBool);
    ASSERT_EQ(bools.size(), 1u);
    EXPECT_EQ(bools[0].Word(8), 1u);
    material->Release();
}

TEST(MaterialReaderTest, ResolvingBuildingAndUnresolvingRestoresTheBlockByteForByte) {
    for (bool nodeForm : {false, true}) {
        modelwriter::MaterialDesc desc = TexturedMaterial();
        desc.nodeForm = nodeForm;
        if (nodeForm) desc.attributes = {{"RenderCa", 1, ""}};
        const std::vector<uint8_t> written = WriteBlock(desc);
        std::vector<uint8_t> block = written;
        const RelocationResult resolved = RelocatableData::ResolveOffsets(block.data(), block.size());
        ASSERT_TRUE(resolved.done);
        EXPECT_EQ(resolved.flaggedHeader, nodeForm);
        Material* material = nullptr;
        ASSERT_TRUE(BuildMaterial(RecordView(block.data(), block.size()), 0, false, &material, nullptr));
        material->Release();
        ASSERT_TRUE(RelocatableData::UnresolveOffsets(block.data(), block.size()).done);
        EXPECT_EQ(block, written);
    }
}

TEST(MaterialReaderTest, EqualMaterialsAreSharedAndCounted) {
    const uint64_t shared = MaterialBuilder::GetSharedCount();
    modelwriter::MaterialDesc desc = TexturedMaterial();
    desc.program = "mr_shared";
    Material* first = Build(desc, true);
    Material* second = Build(desc, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(MaterialBuilder::GetSharedCount(), shared + 1);
    Material* plain = Build(desc, false);
    EXPECT_NE(plain, first);
    first->Release();
    second->Release();
    plain->Release();
}

// Refused records: a reason, no material, nothing read outside the block.
TEST(MaterialReaderTest, RecordsPastTheirDataOrTheBlockLimitsAreRefused) {
    struct Case {
        const char* what;
        modelwriter::MaterialDesc desc;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    modelwriter::MaterialDesc huge;
    huge.program = "mr_huge";
    huge.floats = {{"mr_many", std::vector<std::array<uint32_t, 4>>(64, FloatVector(1))}};
    modelwriter::MaterialDesc crowded;
    crowded.program = "mr_crowded";
    for (int i = 0; i < 255; ++i) crowded.booleans.push_back({"mr_b" + std::to_string(i), {{1, 0, 0, 0}}});
    auto setWord = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    const Case cases[] = {
        {"an entry above 1020 bytes", huge, nullptr},
        {"more than 256 entries", crowded, nullptr},
        {"a program name offset outside", TexturedMaterial(), [&](auto& b) { setWord(b, 32, 0x7FFFFFF0u); }},
        {"a context offset outside", TexturedMaterial(), [](auto& b) { b[12] = 0x7F; }},
        {"texture count past its arrays", TexturedMaterial(), [](auto& b) { b[32 + 23] = 200; }},
        {"a name without its NUL", TexturedMaterial(), [](auto& b) { b.resize(b.size() - 1); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> block = WriteBlock(c.desc);
        ASSERT_TRUE(RelocatableData::ResolveOffsets(block.data(), block.size()).done) << c.what;
        if (c.spoil) c.spoil(block);
        if (std::string(c.what) == "a name without its NUL") {
            // The names come last before the table: cut the block inside them.
            uint32_t table;
            std::memcpy(&table, &block[16], 4);
            block.resize(__builtin_bswap32(table) - 2);
        }
        Material* material = nullptr;
        const char* reason = nullptr;
        EXPECT_FALSE(BuildMaterial(RecordView(block.data(), block.size()), 0, false, &material, &reason)) << c.what;
        EXPECT_EQ(material, nullptr) << c.what;
        EXPECT_NE(reason, nullptr) << c.what;
    }
}

TEST(MaterialReaderTest, PriorityWordsAreMadeIn32Bits) {
    RenderPriority out;
    EXPECT_FALSE(MakeRenderPriority({}, &out));
    ASSERT_TRUE(MakeRenderPriority({true, true, true, 15, 0xFFFFFFFFu}, &out));
    EXPECT_EQ(out.word, 0xF000FFFFu);
    EXPECT_EQ(out.flag, 1u);
}

}  // namespace
}  // namespace rk::vadrel
