#include "engine/framework/text_deco/deco_tech_params.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/reflection/rfl_class_registry.h"
#include "engine/core/reflection/rfl_object_holder.h"
#include "engine/core/reflection/rfl_registry_filler.h"
#include "engine/core/reflection/rfl_type_info_registry.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/core/reflection/rfl_xml_reader.h"
#include "engine/core/registration/singleton_node.h"
#include "tests/support/counting_allocator.h"

namespace rk::game {
namespace {

using rk::fnd::RflTypeRecord;

class DecoTechParamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = rk::fnd::GetGlobalAllocatorHolder();
        holder_ = &heap;
        rk::fnd::SetGlobalAllocatorHolder(&holder_);
        rk::fnd::RflClassRegistry::GetSingletonNode().instance = rk::fnd::RflClassRegistry::Create();
        rk::fnd::RflTypeInfoRegistry::GetSingletonNode().instance =
            rk::fnd::RflTypeInfoRegistry::Create();
        ASSERT_TRUE(rk::fnd::RflRegistryFiller::Fill(*rk::fnd::RflClassRegistry::GetInstance(),
                                                     *rk::fnd::RflTypeInfoRegistry::GetInstance()));
    }
    void TearDown() override {
        for (qel::fnd::SingletonNode* node : {&rk::fnd::RflClassRegistry::GetSingletonNode(),
                                              &rk::fnd::RflTypeInfoRegistry::GetSingletonNode()}) {
            node->destroy(node->instance);
            node->instance = nullptr;
        }
        EXPECT_EQ(heap.LiveBlocks(), 0u) << "a name or object was not given back";
        EXPECT_EQ(heap.ForeignFrees(), 0u);
        rk::fnd::SetGlobalAllocatorHolder(previous_);
    }

    test_support::CountingAllocator heap;

private:
    rk::fnd::AllocatorHolder holder_ = nullptr;
    rk::fnd::AllocatorHolder* previous_ = nullptr;
};

bool SameBytes(const rk::fnd::RflColor8& color, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    const uint8_t expected[4] = {b0, b1, b2, b3};
    return std::memcmp(color.bytes, expected, 4) == 0;
}

// Records are written by hand next to the structures; every member has to sit where the
// structure puts it.
struct LayoutCase {
    const RflTypeRecord& (*record)();
    uint32_t size;
    std::map<std::string, uint32_t> offsets;
};

TEST(DecoTechParamsLayoutTest, RecordsMatchTheStructures) {
    const LayoutCase cases[] = {
        {&DecoBlurParam::GetRflClass, sizeof(DecoBlurParam), {{"radius", 0}}},
        {&DecoConfigParam::GetRflClass,
         sizeof(DecoConfigParam),
         {{"clientColor", 0}, {"windowAlpha", 4}, {"startGradationGuideColor", 8},
          {"endGradationGuideColor", 12}}},
        {&DecoGradationParam::GetRflClass,
         sizeof(DecoGradationParam),
         {{"orientation", 0}, {"srcPosX", 1}, {"srcPosY", 2}, {"dstPosX", 3}, {"dstPosY", 4},
          {"srcColor", 8}, {"dstColor", 12}}},
        {&DecoRimParam::GetRflClass,
         sizeof(DecoRimParam),
         {{"color", 0}, {"thickness", 4}, {"offsetX", 8}, {"offsetY", 12}}},
        {&DecoPassParam::GetRflClass,
         40,
         {{"rim", 0}, {"gradation", 16}, {"blur", 32}, {"avoidEdgeArtifact", 36}}},
        {&DecoTechParam::GetRflClass,
         248,
         {{"name", 0}, {"fontColor", 16}, {"fontGradParam", 20}, {"layerBlendOp", 36},
          {"numPasses", 40}, {"passParams", 44}}},
        {&DecoTechParams::GetRflClass, 0x1F000, {{"params", 0}}},
    };
    for (const LayoutCase& c : cases) {
        const RflTypeRecord& record = c.record();
        EXPECT_EQ(record.GetSize(), c.size) << record.GetName();
        ASSERT_EQ(record.GetMemberCount(), c.offsets.size()) << record.GetName();
        for (uint32_t i = 0; i < record.GetMemberCount(); ++i) {
            const rk::fnd::RflMemberRecord* member = record.GetMemberAt(i);
            ASSERT_EQ(c.offsets.count(member->name), 1u) << record.GetName() << "." << member->name;
            EXPECT_EQ(member->offset, c.offsets.at(member->name))
                << record.GetName() << "." << member->name;
            EXPECT_GT(member->GetSize(), 0) << member->name;
            EXPECT_LE(member->offset + static_cast<uint32_t>(member->GetSize()), record.GetSize())
                << record.GetName() << "." << member->name;
        }
    }
    EXPECT_STREQ(DecoTechParams::GetRflClass().GetName(), "DecoTechParams");
    EXPECT_EQ(DecoTechParams::GetRflClass().FindMember("params")->arrayLength, 512u);
}

TEST(DecoTechParamsLayoutTest, EnumerationsCarryTheirNamesAndCaptions) {
    const rk::fnd::RflEnumRecord* orientation =
        DecoGradationParam::GetRflClass().FindEnum("Orientation");
    ASSERT_NE(orientation, nullptr);
    ASSERT_EQ(orientation->count, 4u);
    EXPECT_STREQ(orientation->values[3].name, "ORIENTATION_DIAGONAL");
    EXPECT_STREQ(orientation->values[3].caption, "対角");
    const rk::fnd::RflEnumRecord* blend = DecoTechParam::GetRflClass().FindEnum("DecoLayerBlendOp");
    ASSERT_NE(blend, nullptr);
    int32_t value = -1;
    EXPECT_TRUE(blend->FindValue("DECO_LAYER_BLEND_OP_SUBTRACT_ALPHA", &value));
    EXPECT_EQ(value, 1);
    EXPECT_STREQ(blend->values[1].caption, "アルファ減算");
}

TEST_F(DecoTechParamsTest, ADefaultTableHas512UnnamedOnePassTechniques) {
    const rk::fnd::RflTypeInfoRegistry* infos = rk::fnd::RflTypeInfoRegistry::GetInstance();
    auto* table = static_cast<DecoTechParams*>(infos->CreateObject(&heap, "DecoTechParams"));
    ASSERT_NE(table, nullptr);
    uint32_t named = 0;
    for (const DecoTechParam& tech : table->params) {
        named += tech.name.IsEmpty() ? 0 : 1;
        EXPECT_EQ(tech.numPasses, 1);
        EXPECT_EQ(tech.name.GetAllocator(), &heap);
    }
    EXPECT_EQ(named, 0u) << "no technique would enter the name map";

    const DecoTechParam& last = table->params[511];
    EXPECT_TRUE(SameBytes(last.fontColor, 0xFF, 0xFF, 0xFF, 0xFF));
    EXPECT_EQ(last.fontGradParam.dstPosX, 100);
    EXPECT_TRUE(SameBytes(last.fontGradParam.srcColor, 0xFF, 0x00, 0x00, 0xFF));
    EXPECT_TRUE(SameBytes(last.fontGradParam.dstColor, 0xFF, 0xFF, 0x00, 0x00));
    const DecoPassParam& pass = last.passParams[4];
    EXPECT_TRUE(SameBytes(pass.rim.color, 0xFF, 0x00, 0x00, 0x00));
    EXPECT_EQ(pass.rim.thickness, 0);
    EXPECT_EQ(pass.gradation.dstPosY, 100);
    EXPECT_EQ(pass.blur.radius, 0);
    EXPECT_FALSE(pass.avoidEdgeArtifact);

    // Names set later are freed by the table's clean-up.
    table->params[0].name.Assign("Outline");
    table->params[511].name.Assign("Shadow");
    infos->DestroyObject(table, "DecoTechParams");
    heap.Free(table);
}

TEST_F(DecoTechParamsTest, TheConfigAndAStandaloneTechniqueHaveTheirDefaults) {
    const rk::fnd::RflTypeInfoRegistry* infos = rk::fnd::RflTypeInfoRegistry::GetInstance();
    auto* config = static_cast<DecoConfigParam*>(infos->CreateObject(&heap, "DecoConfigParam"));
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(SameBytes(config->clientColor, 0xFF, 0x80, 0x80, 0x80));
    EXPECT_EQ(config->windowAlpha, 128);
    EXPECT_TRUE(SameBytes(config->startGradationGuideColor, 0xFF, 0x00, 0x00, 0xFF));
    EXPECT_TRUE(SameBytes(config->endGradationGuideColor, 0xFF, 0xFF, 0xFF, 0x00));
    heap.Free(config);

    auto* tech = static_cast<DecoTechParam*>(infos->CreateObject(&heap, "DecoTechParam"));
    ASSERT_NE(tech, nullptr);
    tech->name.Assign("alone");
    infos->DestroyObject(tech, "DecoTechParam");
    heap.Free(tech);
}

TEST_F(DecoTechParamsTest, AParameterDocumentFillsTheTechniqueTable) {
    const std::string xml =
        "<rkdata><object class=\"DecoTechParams\" name=\"deco\">"
        "<param name=\"params\">"
        "<object><param name=\"name\">Outline</param>"
        "<param name=\"fontColor\">(255 128 0 255)</param>"
        "<param name=\"layerBlendOp\">DECO_LAYER_BLEND_OP_SUBTRACT_ALPHA</param>"
        "<param name=\"numPasses\">2</param>"
        "<param name=\"passParams\"><object><param name=\"rim\"><object>"
        "<param name=\"thickness\">3</param></object></param></object>"
        "<object><param name=\"gradation\"><object>"
        "<param name=\"orientation\">ORIENTATION_VERTICAL</param></object></param>"
        "<param name=\"avoidEdgeArtifact\">true</param></object></param></object>"
        "<object><param name=\"name\">Plain</param></object>"
        "</param></object></rkdata>";
    rk::fnd::RflXmlResult result;
    rk::fnd::RflObjectHolder* holder =
        rk::fnd::RflReadObjectFromXml(xml.data(), xml.size(), &heap, &result);
    ASSERT_NE(holder, nullptr) << result.detail;
    const auto* table = static_cast<const DecoTechParams*>(holder->GetObject());
    const DecoTechParam& outline = table->params[0];
    EXPECT_STREQ(outline.name.GetCString(), "Outline");
    EXPECT_TRUE(SameBytes(outline.fontColor, 255, 0, 128, 255));
    EXPECT_EQ(outline.layerBlendOp, DecoTechParam::kLayerBlendOpSubtractAlpha);
    EXPECT_EQ(outline.numPasses, 2);
    EXPECT_EQ(outline.passParams[0].rim.thickness, 3);
    EXPECT_EQ(outline.passParams[1].gradation.orientation, DecoGradationParam::kOrientationVertical);
    EXPECT_TRUE(outline.passParams[1].avoidEdgeArtifact);
    EXPECT_EQ(outline.passParams[2].gradation.dstPosX, 100);
    EXPECT_STREQ(table->params[1].name.GetCString(), "Plain");
    EXPECT_TRUE(table->params[2].name.IsEmpty());
    delete holder;
}

}  // namespace
}  // namespace rk::game
