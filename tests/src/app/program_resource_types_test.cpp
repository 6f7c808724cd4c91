// The resource types the program knows: every class a pack archive may name is registered
// by the library that reads it, and the loose files' types by their extensions.
#include <gtest/gtest.h>

#include "engine/resource/resource/resource_type_registry.h"
#include "tests/support/counting_allocator.h"

namespace {

TEST(ProgramResourceTypes, EveryReadableClassIsFoundByNameAndTheLooseFilesByExtension) {
    test_support::CountingAllocator heap;
    rk::fnd::ResourceTypeRegistry registry(&heap);
    ASSERT_TRUE(registry.Fill());
    const char* const classNames[] = {
        "ResAnimator", "ResAnimationPxd", "ResSkeletonPxd", "ResPelmEffect", "Packfile", "PackfileInfo",
        "PackfileExtendedInfo", "ResPacDepend", "ResLuaData", "ResReflection", "ResNameExtra", "ResVexaData",
        "ResRawData", "VirtualArchive", "ResBitmapFont", "ResScalableFontSet", "ResOpticalKerning", "ResText",
        "ResTextProject", "ResTextMeta", "ResVantelPixelShader", "ResTexture", "ResVantelVertexShader",
        "ResVantelComputeShader", "ResAnimCameraContainer", "ResAnimLightContainer", "ResAnimMaterial",
        "ResAnimTexPat", "ResAnimTexSrt", "ResAnimVis", "ResVantelMaterial", "ResVantelLight", "ResVantelLightField",
        "ResVantelTerrainInstanceInfo", "ResModel", "ResModelInstanceInfo", "ResProbe", "ResDecal",
        "ResDecalPointCloud", "ResShaderList", "ResSHLightField", "ResVantelTerrainModel", "ResVertexLinkInfo",
        "ResVertexAnimationTexture", "ResAtmosphericFog", "ResTerrainMaterial", "ResDensityInstance",
        "ResDensitySetting", "ResDensityPointCloud", "ResVibration", "ResVibrationHD", "ResAtomConfig",
        "ResAtomCueSheet", "ResOrvaniteProject", "ResNarc", "ResPss",
    };
    for (const char* name : classNames) EXPECT_NE(registry.FindTypeByName(name), nullptr) << name;
    const struct {
        const char* extension;
        const char* className;
    } extensions[] = {
        {"skl.pxd", "ResSkeletonPxd"}, {"anm.pxd", "ResAnimationPxd"}, {"asm", "ResAnimator"},
        {"vxd", "ResVexaData"}, {"pac", "Packfile"}, {"rfl", "ResReflection"}, {"bfnt", "ResBitmapFont"},
        {"scfnt", "ResScalableFontSet"}, {"okern", "ResOpticalKerning"}, {"vso", "ResVantelVertexShader"},
        {"pso", "ResVantelPixelShader"}, {"cso", "ResVantelComputeShader"}, {"model", "ResModel"},
        {"terrain-model", "ResVantelTerrainModel"}, {"material", "ResVantelMaterial"}, {"mat-anim", "ResAnimMaterial"},
        {"pt-anim", "ResAnimTexPat"}, {"uv-anim", "ResAnimTexSrt"}, {"vis-anim", "ResAnimVis"},
        {"vat", "ResVertexAnimationTexture"}, {"cam-anim", "ResAnimCameraContainer"},
        {"lit-anim", "ResAnimLightContainer"}, {"light", "ResVantelLight"}, {"vib", "ResVibration"},
        {"bnvib", "ResVibrationHD"}, {"swif", "ResOrvaniteProject"},
    };
    for (const auto& row : extensions) {
        const rk::fnd::ResourceTypeInfo* type = registry.FindTypeByExtension(row.extension);
        ASSERT_NE(type, nullptr) << row.extension;
        EXPECT_STREQ(type->className, row.className) << row.extension;
    }
    EXPECT_STREQ(registry.FindTypeByExtension("SKL.PXD")->className, "ResRawData") << "case matters";
    EXPECT_STREQ(registry.FindTypeByExtension("")->className, "ResRawData");
}

}  // namespace
