#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/reflection/rfl_attributes.h"
#include "engine/core/reflection/rfl_class_registry.h"
#include "engine/core/reflection/rfl_object_holder.h"
#include "engine/core/reflection/rfl_registry_filler.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/reflection/rfl_type_info_registry.h"
#include "engine/core/reflection/rfl_xml_reader.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/render/fx/vadrel_fx_parameter.h"
#include "tests/support/counting_allocator.h"

namespace rk::vadrel {
namespace {

using rk::fnd::RflMemberRecord;
using rk::fnd::RflType;
using rk::fnd::RflTypeRecord;

// The reflection registries filled from every registered record, as at start-up.
class FxParameterRegistryTest : public ::testing::Test {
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
        EXPECT_EQ(heap.LiveBlocks(), 0u);
        rk::fnd::SetGlobalAllocatorHolder(previous_);
    }

    test_support::CountingAllocator heap;

private:
    rk::fnd::AllocatorHolder holder_ = nullptr;
    rk::fnd::AllocatorHolder* previous_ = nullptr;
};

// Every record type with its size in bytes.
struct FxRecordSize {
    const RflTypeRecord& (*record)();
    uint32_t size;
};

#define FX_RECORD(Type, bytes) {&Type::GetRflClass, bytes}
const FxRecordSize kFxRecordSizes[] = {
    FX_RECORD(VadrelFxParameter, 3152), FX_RECORD(VadrelFxSceneConfig, 28),
    FX_RECORD(FxRenderTargetSetting, 16), FX_RECORD(FxAntiAliasing, 1),
    FX_RECORD(FxDetailParameter, 8), FX_RECORD(VadrelFxSceneData, 50528),
    FX_RECORD(StageConfig, 52), FX_RECORD(StageCommonParameter, 4),
    FX_RECORD(StageCameraParameter, 12), FX_RECORD(StageTerrainParameter, 36),
    FX_RECORD(StageTerrainPrecisionParameter, 4), FX_RECORD(StageTerrainMaterialParameter, 16),
    FX_RECORD(FxRenderOption, 576), FX_RECORD(DebugScreenOption, 24),
    FX_RECORD(GlobalUserParamOption, 32), FX_RECORD(FxSGGIParameter, 20),
    FX_RECORD(FxRLRParameter, 32), FX_RECORD(FxPlanarReflectionParameter, 48),
    FX_RECORD(FxShadowMapParameter, 320), FX_RECORD(FxSSAOParameter, 104),
    FX_RECORD(FxSSAO_Parameter, 32), FX_RECORD(FxHBAO_Parameter, 28),
    FX_RECORD(FxSSS_Parameter, 40), FX_RECORD(FxSHLightFieldParameter, 48),
    FX_RECORD(FxOcclusionCapsuleParameter, 144), FX_RECORD(FxEffectParameter, 96),
    FX_RECORD(FxLODParameter, 132), FX_RECORD(FxGodrayParameter, 192),
    FX_RECORD(FxScreenSpaceGodrayParameter, 64), FX_RECORD(FxPlanarProjectionShadowParameter, 144),
    FX_RECORD(FxShadowHeightMapParameter, 20), FX_RECORD(FxHeightMapParameter, 160),
    FX_RECORD(FxBloomParameter, 52), FX_RECORD(FxCameraControlParameter, 24),
    FX_RECORD(FxManualExposureParameter, 4), FX_RECORD(FxAutoExposureParameter, 16),
    FX_RECORD(FxToneMapParameter, 48), FX_RECORD(FxToneMapParameterFilmic, 20),
    FX_RECORD(FxToneMapParameterGT, 20), FX_RECORD(FxColorContrastParameter, 64),
    FX_RECORD(FxDOFParameter, 84), FX_RECORD(FxScreenBlurParameter, 48),
    FX_RECORD(FxDirectionalRadialBlurParameter, 80), FX_RECORD(FxHeatHazeParameter, 32),
    FX_RECORD(FxTAAParameter, 64), FX_RECORD(FxFXAAParameter, 1),
    FX_RECORD(FxSMAAParameter, 2), FX_RECORD(FxChromaticAberrationParameter, 36),
    FX_RECORD(FxVignetteParameter, 128), FX_RECORD(FxVfImageCircleParameter, 24),
    FX_RECORD(FxVfLineParameter, 20), FX_RECORD(FxVfDepthParameter, 40),
    FX_RECORD(FxColorAccessibilityFilterParameter, 52), FX_RECORD(FxDynamicResolutionParameter, 40),
    FX_RECORD(FxLightScatteringParameter, 96), FX_RECORD(FxAtmosphereParameter, 288),
    FX_RECORD(FxSun, 48), FX_RECORD(FxSunPosAngle, 8),
    FX_RECORD(FxSunPosEarth, 32), FX_RECORD(FxScatteringSky, 44),
    FX_RECORD(FxScatteringSkyNight, 16), FX_RECORD(FxCloudParameter, 56),
    FX_RECORD(FxCloudBlendParameter, 8), FX_RECORD(FxCrepuscularRay, 16),
    FX_RECORD(FxHeightFog, 112), FX_RECORD(FxManualHeightFog, 32),
    FX_RECORD(FxCloudShadowParameter, 12), FX_RECORD(FxFogParameter, 112),
    FX_RECORD(FxDistanceFogParameter, 48), FX_RECORD(FxHeightFogParameter, 64),
    FX_RECORD(FxSceneEnvironmentParameter, 96), FX_RECORD(FxDensityParameter, 204),
    FX_RECORD(FxDensityLodParameter, 16), FX_RECORD(FxDensityDebugParameter, 164),
    FX_RECORD(FxDensityWindParameter, 32), FX_RECORD(FxWindComputeParameter, 96),
    FX_RECORD(FxWindComputeDebugParameter, 20), FX_RECORD(FxGpuEnvironmentParameter, 24),
    FX_RECORD(FxInteractionParameter, 24), FX_RECORD(FxInteractionDebugParameter, 8),
    FX_RECORD(FxTerrainMaterialBlendingParameter, 20),
};
#undef FX_RECORD
static_assert(std::size(kFxRecordSizes) == 81);

bool IsRangedKind(uint8_t type) {
    switch (type) {
        case RflType::kSint8:
        case RflType::kUint8:
        case RflType::kSint32:
        case RflType::kUint32:
        case RflType::kFloat:
        case RflType::kVector3:
        case RflType::kVector4:
        case RflType::kColor8:
            return true;
        default:
            return false;
    }
}

uint32_t EnumStorageBytes(uint8_t subtype) { return subtype == RflType::kSint8 ? 1u : 4u; }

// Checks what every record must hold: members inside the record in offset order, a caption
// on each, a range on each numeric one, enum and struct members with their tables.
void ExpectWellFormedFxRecord(const RflTypeRecord& record, uint32_t size) {
    SCOPED_TRACE(record.GetName());
    EXPECT_EQ(record.GetSize(), size);
    EXPECT_EQ(record.GetParent(), nullptr);
    uint32_t previousEnd = 0;
    for (uint32_t i = 0; i < record.GetOwnMemberCount(); ++i) {
        const RflMemberRecord& member = record.GetOwnMembers()[i];
        SCOPED_TRACE(member.name);
        const uint32_t count = member.arrayLength == 0 ? 1 : member.arrayLength;
        uint32_t bytes = 0;
        if (member.type == RflType::kStruct) {
            ASSERT_NE(member.classRecord, nullptr);
            bytes = member.classRecord->GetSize() * count;
        } else if (member.type == RflType::kEnum) {
            ASSERT_NE(member.enumRecord, nullptr);
            EXPECT_GT(member.enumRecord->count, 0u);
            bytes = EnumStorageBytes(member.subtype) * count;
        } else {
            ASSERT_GT(member.GetSize(), 0);
            bytes = static_cast<uint32_t>(member.GetSize());
        }
        EXPECT_GE(member.offset, previousEnd);
        EXPECT_LE(member.offset + bytes, record.GetSize());
        previousEnd = member.offset + bytes;

        const rk::fnd::RflAttributeValue* caption = member.FindAttribute("Caption");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->type, &rk::fnd::CaptionAttribute::GetRflClass());
        ASSERT_NE(static_cast<const rk::fnd::CaptionAttribute*>(caption->value)->caption, nullptr);
        const bool ranged = member.FindAttribute("RangeFloat") != nullptr ||
                            member.FindAttribute("RangeSint32") != nullptr ||
                            member.FindAttribute("RangeUint32") != nullptr ||
                            member.FindAttribute("RangeVector3") != nullptr ||
                            member.FindAttribute("RangeVector4") != nullptr ||
                            member.FindAttribute("RangeColor8") != nullptr;
        EXPECT_EQ(ranged, IsRangedKind(member.type));
    }
}

TEST_F(FxParameterRegistryTest, EveryRecordIsRegisteredByNameAndWellFormed) {
    const rk::fnd::RflClassRegistry* classes = rk::fnd::RflClassRegistry::GetInstance();
    const rk::fnd::RflTypeInfoRegistry* infos = rk::fnd::RflTypeInfoRegistry::GetInstance();
    for (const FxRecordSize& entry : kFxRecordSizes) {
        const RflTypeRecord& record = entry.record();
        EXPECT_EQ(classes->Find(record.GetName()), &record) << record.GetName();
        EXPECT_NE(infos->Find(record.GetName()), nullptr) << record.GetName();
        ExpectWellFormedFxRecord(record, entry.size);
    }
}

const RflMemberRecord& FxMember(const RflTypeRecord& record, const char* name) {
    const RflMemberRecord* member = record.FindMember(name);
    EXPECT_NE(member, nullptr) << record.GetName() << "." << name;
    static const RflMemberRecord kMissing{};
    return member != nullptr ? *member : kMissing;
}

const char* FxCaption(const RflMemberRecord& member) {
    const rk::fnd::RflAttributeValue* value = member.FindAttribute("Caption");
    return value == nullptr ? "" : static_cast<const rk::fnd::CaptionAttribute*>(value->value)->caption;
}

TEST(FxParameterRecordTest, MembersCarryTheirFlagsCaptionsAndRanges) {
    const RflMemberRecord& width = FxMember(FxRenderTargetSetting::GetRflClass(), "shadowMapWidth");
    ASSERT_NE(width.FindAttribute("RangeSint32"), nullptr);
    const auto* range = static_cast<const rk::fnd::RangeSint32*>(width.FindAttribute("RangeSint32")->value);
    EXPECT_EQ(range->min, 512);
    EXPECT_EQ(range->max, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(range->step, 1);
    EXPECT_STREQ(FxCaption(width), "シャドウマップの幅");

    // An empty range cell stands for the type's whole range with the float step.
    const RflMemberRecord& scale = FxMember(FxRenderOption::GetRflClass(), "localLightScale");
    const auto* floats = static_cast<const rk::fnd::RangeFloat*>(scale.FindAttribute("RangeFloat")->value);
    EXPECT_EQ(floats->min, std::numeric_limits<float>::lowest());
    EXPECT_EQ(floats->max, std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(floats->step, 0.001f);

    struct FlagCase {
        const RflTypeRecord& record;
        const char* member;
        uint32_t flags;
    };
    const FlagCase flagCases[] = {
        {FxShadowMapParameter::GetRflClass(), "renderingType", 0xc00},
        {FxRenderOption::GetRflClass(), "enableMSAA", 0xc00},
        {FxSMAAParameter::GetRflClass(), "testMode", 0x400},
        {GlobalUserParamOption::GetRflClass(), "enable", 0x400},
        {FxHeightMapParameter::GetRflClass(), "viewMatrix", 0x800},
        {FxRenderOption::GetRflClass(), "maxCubeProbe", 0},
    };
    for (const FlagCase& c : flagCases) {
        EXPECT_EQ(FxMember(c.record, c.member).flags, c.flags) << c.member;
    }
    EXPECT_TRUE(FxMember(FxHeightMapParameter::GetRflClass(), "projMatrix").IsHiddenFromEditor());
    EXPECT_STREQ(FxCaption(FxMember(FxShadowMapParameter::GetRflClass(), "renderingType")),
                 "renderingType");

    const RflMemberRecord& screens = FxMember(FxRenderOption::GetRflClass(), "debugScreen");
    EXPECT_EQ(screens.type, RflType::kStruct);
    EXPECT_EQ(screens.arrayLength, 16u);
    EXPECT_EQ(screens.classRecord, &DebugScreenOption::GetRflClass());
    EXPECT_EQ(FxMember(VadrelFxSceneData::GetRflClass(), "stageConfig").offset, 50464u);
}

// One line per fact of a record: its header, each enum value, each member with every field
// and every attribute value (floats in hexadecimal, so that no rounding hides a change).
std::string FxAttributeText(const rk::fnd::RflAttribute& attribute) {
    const void* value = attribute.value.value;
    const std::string name = attribute.name;
    char text[512];
    auto vector = [&](const float* v) {
        std::snprintf(text, sizeof(text), "%a %a %a %a", v[0], v[1], v[2], v[3]);
        return std::string(text);
    };
    if (name == "Caption") {
        return static_cast<const rk::fnd::CaptionAttribute*>(value)->caption;
    }
    if (name == "RangeFloat") {
        const auto* r = static_cast<const rk::fnd::RangeFloat*>(value);
        std::snprintf(text, sizeof(text), "%a %a %a", r->min, r->max, r->step);
    } else if (name == "RangeSint32") {
        const auto* r = static_cast<const rk::fnd::RangeSint32*>(value);
        std::snprintf(text, sizeof(text), "%d %d %d", r->min, r->max, r->step);
    } else if (name == "RangeUint32" || name == "RangeColor8") {
        const auto* r = static_cast<const rk::fnd::RangeUint32*>(value);
        std::snprintf(text, sizeof(text), "%#x %#x %#x", r->min, r->max, r->step);
    } else if (name == "RangeVector3" || name == "RangeVector4") {
        const auto* r = static_cast<const rk::fnd::RangeVector4*>(value);
        return vector(r->min) + " / " + vector(r->max) + " / " + vector(r->step);
    } else {
        return "?";
    }
    return text;
}

std::string FxRecordTables(const RflTypeRecord& record) {
    std::ostringstream out;
    out << "record " << record.GetName() << " parent "
        << (record.GetParent() == nullptr ? "-" : record.GetParent()->GetName()) << " size "
        << record.GetSize() << " enums " << record.GetEnumCount() << " members "
        << record.GetOwnMemberCount() << "\n";
    for (uint32_t e = 0; e < record.GetEnumCount(); ++e) {
        const rk::fnd::RflEnumRecord& table = record.GetEnums()[e];
        out << "  enum " << table.name << " " << table.count << "\n";
        for (uint32_t v = 0; v < table.count; ++v) {
            const rk::fnd::RflEnumValue& value = table.values[v];
            out << "    " << value.value << " " << value.name << " "
                << (value.caption == nullptr ? "-" : value.caption) << " " << value.flags << "\n";
        }
    }
    for (uint32_t m = 0; m < record.GetOwnMemberCount(); ++m) {
        const RflMemberRecord& member = record.GetOwnMembers()[m];
        std::string enumName = "-";
        if (member.enumRecord != nullptr) {
            const auto index = member.enumRecord - record.GetEnums();
            enumName = std::string(member.enumRecord->name) + "#" + std::to_string(index);
        }
        out << "  member " << member.name << " class "
            << (member.classRecord == nullptr ? "-" : member.classRecord->GetName()) << " enum "
            << enumName << " type " << int{member.type} << " subtype " << int{member.subtype}
            << " array " << member.arrayLength << " flags " << member.flags << " offset "
            << member.offset << "\n";
        for (int32_t a = 0; a < member.attributes->count; ++a) {
            const rk::fnd::RflAttribute& attribute = member.attributes->entries[a];
            out << "    " << attribute.name << " (" << attribute.value.type->GetName()
                << ") " << FxAttributeText(attribute) << "\n";
        }
    }
    return out.str();
}

// The tables are derived from one description per record; this pins every derived fact to
// the tables as they stood when they were written out by hand, so a change to a description
// shows here as a changed line. To accept an intended change, run the test with
// FX_TABLES_OUTPUT=<file> and copy the file over the expected one.
TEST(FxParameterRecordTest, DerivedTablesMatchTheExpectedTables) {
    std::string actual;
    for (const FxRecordSize& entry : kFxRecordSizes) {
        actual += FxRecordTables(entry.record());
    }
    if (const char* output = std::getenv("FX_TABLES_OUTPUT")) {
        std::ofstream(output, std::ios::binary) << actual;
    }
    const std::filesystem::path expectedPath =
        std::filesystem::path(FALLBLOCK_SOURCE_DIR) / "tests/engine/render/fx/data/fx_parameter_tables.txt";
    std::ifstream in(expectedPath, std::ios::binary);
    ASSERT_TRUE(in) << expectedPath;
    std::ostringstream expected;
    expected << in.rdbuf();
    std::istringstream actualLines(actual);
    std::istringstream expectedLines(expected.str());
    std::string actualLine;
    std::string expectedLine;
    std::string record;
    for (int line = 1;; ++line) {
        const bool haveActual = static_cast<bool>(std::getline(actualLines, actualLine));
        const bool haveExpected = static_cast<bool>(std::getline(expectedLines, expectedLine));
        if (!haveActual && !haveExpected) {
            break;
        }
        if (expectedLine.rfind("record ", 0) == 0) {
            record = expectedLine;
        }
        ASSERT_EQ(haveActual ? actualLine : "<end>", haveExpected ? expectedLine : "<end>")
            << "line " << line << " in " << record;
    }
}

TEST(FxParameterRecordTest, EnumTablesKeepTheirCountAndAliasEntries) {
    const rk::fnd::RflEnumRecord* sizes = FxDOFParameter::GetRflClass().FindEnum("RenderTargetSize");
    ASSERT_NE(sizes, nullptr);
    int32_t count = -1;
    int32_t invalid = -1;
    EXPECT_TRUE(sizes->FindValue("RTSIZE_COUNT", &count));
    EXPECT_TRUE(sizes->FindValue("RTSIZE_INVALID", &invalid));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(invalid, 3);

    const rk::fnd::RflEnumRecord* views = FxRenderOption::GetRflClass().FindEnum("DebugViewType");
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->count, 38u);
    EXPECT_STREQ(views->values[5].caption, "IBLのみ");
    EXPECT_EQ(views->values[36].caption, nullptr);

    const RflMemberRecord& type = FxMember(FxRenderOption::GetRflClass(), "debugViewType");
    EXPECT_EQ(type.enumRecord, views);
    EXPECT_EQ(type.subtype, RflType::kSint8);
}

bool IsIdentity(const qel::math::Matrix44& m) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (m.m[row][column] != (row == column ? 1.0f : 0.0f)) return false;
        }
    }
    return true;
}

TEST(FxParameterRecordTest, ATopRecordStartsFromEverySubRecordsDefaults) {
    const VadrelFxParameter fx;
    EXPECT_EQ(fx.renderOption.maxCubeProbe, 24);
    EXPECT_FALSE(fx.renderOption.clearRenderTarget);
    EXPECT_EQ(fx.planarReflection.width, 1280u);
    EXPECT_EQ(fx.planarReflection.height, 720u);
    EXPECT_FLOAT_EQ(fx.cameraControl.manualExposure.exposureValue, -0.9f);
    EXPECT_TRUE(std::signbit(fx.chromaticAberration.offsetB)) << "defaults to negative zero";
    EXPECT_EQ(fx.chromaticAberration.offsetB, 0.0f);
    EXPECT_TRUE(IsIdentity(fx.shadowmap.shadowCameraViewMatrix)) << "shadow matrices start as identity";
    EXPECT_EQ(fx.occlusionCapsule.occlusionColor, 0x000000FFu) << "opaque black";
    EXPECT_EQ(fx.atmosphere.scatteringSkyParam.rayleighColor, PackFxColor8(15, 34, 84, 255));

    // The sixteen debug screens differ only in what they show.
    const DebugScreenOption::DebugScreenType shown[16] = {
        DebugScreenOption::DEBUG_SCREEN_GBUFFER0, DebugScreenOption::DEBUG_SCREEN_GBUFFER1,
        DebugScreenOption::DEBUG_SCREEN_GBUFFER2, DebugScreenOption::DEBUG_SCREEN_GBUFFER3,
        DebugScreenOption::DEBUG_SCREEN_DEPTHBUFFER, DebugScreenOption::DEBUG_SCREEN_BLOOM,
        DebugScreenOption::DEBUG_SCREEN_RLR, DebugScreenOption::DEBUG_SCREEN_SSAO,
        DebugScreenOption::DEBUG_SCREEN_CSM0, DebugScreenOption::DEBUG_SCREEN_CSM1,
        DebugScreenOption::DEBUG_SCREEN_CSM2, DebugScreenOption::DEBUG_SCREEN_CSM3,
        DebugScreenOption::DEBUG_SCREEN_HDR, DebugScreenOption::DEBUG_SCREEN_GODRAY,
        DebugScreenOption::DEBUG_SCREEN_CUSTOM0, DebugScreenOption::DEBUG_SCREEN_CUSTOM1,
    };
    for (int i = 0; i < 16; ++i) {
        const DebugScreenOption& screen = fx.renderOption.debugScreen[i];
        EXPECT_EQ(screen.screenType, shown[i]) << i;
        EXPECT_EQ(screen.renderTargetType, -1);
        EXPECT_FLOAT_EQ(screen.max, 1.0f);
        EXPECT_EQ(screen.visualizeMode, DebugScreenOption::DEFAULT);
    }
}

TEST(FxParameterRecordTest, SceneDataHoldsSixteenCompleteItemsAndTheStage) {
    auto data = std::make_unique<VadrelFxSceneData>();
    EXPECT_EQ(offsetof(VadrelFxSceneData, items), 32u);
    EXPECT_EQ(sizeof(data->items[0]), 3152u);
    for (const VadrelFxParameter& item : data->items) {
        EXPECT_EQ(item.renderOption.debugScreen[12].screenType, DebugScreenOption::DEBUG_SCREEN_HDR);
    }
    EXPECT_EQ(data->config.rendertarget.dofRenderTargetScale, FxRenderTargetSetting::DOF_RTSIZE_QUARTER_SCALE);
    EXPECT_FLOAT_EQ(data->config.detail.detailDistance, 150.0f);
    EXPECT_FLOAT_EQ(data->stageConfig.common.deadline, -10.0f);
    EXPECT_FLOAT_EQ(data->stageConfig.camera.zFar, 10000.0f);
    EXPECT_EQ(data->stageConfig.terrain.worldSize, 4096);

    const FxPlanarProjectionShadowParameter planar;
    const float corners[4][3] = {{500, 500, 500}, {500, 500, -500}, {-500, 500, -500}, {-500, 500, 500}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(planar.lightPosition[i].x, corners[i][0]);
        EXPECT_EQ(planar.lightPosition[i].y, corners[i][1]);
        EXPECT_EQ(planar.lightPosition[i].z, corners[i][2]);
    }
    EXPECT_EQ(planar.lightCount, 4);
}

TEST_F(FxParameterRegistryTest, AParameterDocumentOverridesOnlyTheMembersItNames) {
    const std::string xml =
        "<rkdata><object class=\"VadrelFxParameter\" name=\"fx\">"
        "<param name=\"bloom\"><object><param name=\"bloomScale\">2.5</param></object></param>"
        "<param name=\"renderOption\"><object>"
        "<param name=\"debugViewType\">DEBUG_VIEW_NORMAL</param>"
        "<param name=\"maxCubeProbe\">7</param></object></param>"
        "</object></rkdata>";
    rk::fnd::RflXmlResult result;
    rk::fnd::RflObjectHolder* holder = rk::fnd::RflReadObjectFromXml(xml.data(), xml.size(), &heap, &result);
    ASSERT_NE(holder, nullptr) << result.detail;
    const auto* fx = static_cast<const VadrelFxParameter*>(holder->GetObject());
    EXPECT_FLOAT_EQ(fx->bloom.bloomScale, 2.5f);
    EXPECT_EQ(fx->renderOption.debugViewType, FxRenderOption::DEBUG_VIEW_NORMAL);
    EXPECT_EQ(fx->renderOption.maxCubeProbe, 7);
    const VadrelFxParameter defaults;
    EXPECT_EQ(fx->bloom.renderTargetSize, defaults.bloom.renderTargetSize);
    EXPECT_EQ(fx->renderOption.debugScreen[9].screenType, DebugScreenOption::DEBUG_SCREEN_CSM1);
    EXPECT_EQ(fx->atmosphere.enable, defaults.atmosphere.enable);
    EXPECT_EQ(fx->atmosphere.scatteringSkyParam.groundAlbedo, defaults.atmosphere.scatteringSkyParam.groundAlbedo);
    delete holder;
}

}  // namespace
}  // namespace rk::vadrel
