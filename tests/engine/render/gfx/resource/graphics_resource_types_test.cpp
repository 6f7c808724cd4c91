// The graphics resource types as the resource system finds them: by class name (from pack
// archives) and, for the types loaded as loose files, by extension.
#include <gtest/gtest.h>

#include <string>

#include "engine/resource/resource/resource_type_registry.h"
#include "tests/support/counting_allocator.h"

namespace {

TEST(GraphicsResourceTypes, EveryTypeIsFoundByClassNameAndTheLooseFileTypesByExtension) {
    test_support::CountingAllocator heap;
    rk::fnd::ResourceTypeRegistry registry(&heap);
    ASSERT_TRUE(registry.Fill());
    struct Row {
        const char* className;
        const char* typeName;
        const char* extension;  // null: reached by class name only
        bool bina;
    };
    const Row rows[] = {
        {"ResTexture", "ResTexture", nullptr, false},
        {"ResVantelVertexShader", "ResVertexShader", "vso", false},
        {"ResVantelPixelShader", "ResFragmentShader", "pso", false},
        {"ResVantelComputeShader", "ResComputeShader", "cso", false},
        {"ResAnimCameraContainer", "ResAnimCameraContainer", "cam-anim", false},
        {"ResAnimLightContainer", "ResAnimLightContainer", "lit-anim", false},
        {"ResAnimMaterial", "ResAnimMaterial", "mat-anim", false},
        {"ResAnimTexPat", "ResAnimTexPat", "pt-anim", false},
        {"ResAnimTexSrt", "ResAnimTexSrt", "uv-anim", false},
        {"ResAnimVis", "ResAnimVis", "vis-anim", false},
        {"ResVantelMaterial", "ResMaterial", "material", false},
        {"ResVantelLight", "ResVantelLight", "light", false},
        {"ResVantelLightField", "ResVantelLightField", nullptr, false},
        {"ResVantelTerrainInstanceInfo", "ResVantelTerrainInstanceInfo", nullptr, false},
        {"ResModel", "ResModel", "model", false},
        {"ResModelInstanceInfo", "ResModelInstanceInfo", nullptr, true},
        {"ResProbe", "ResProbe", nullptr, true},
        {"ResDecal", "ResDecal", nullptr, true},
        {"ResDecalPointCloud", "ResDecalPointCloud", nullptr, true},
        {"ResShaderList", "ResShaderList", nullptr, true},
        {"ResSHLightField", "ResSHLightField", nullptr, true},
        {"ResVantelTerrainModel", "ResTerrainModel", "terrain-model", false},
        {"ResVertexLinkInfo", "ResVertexLinkInfo", nullptr, true},
        {"ResVertexAnimationTexture", "ResVertexAnimationTexture", "vat", true},
        {"ResAtmosphericFog", "ResAtmosphericFog", nullptr, true},
        {"ResTerrainMaterial", "ResTerrainMaterial", nullptr, true},
        {"ResDensityInstance", "ResDensityInstance", nullptr, true},
        {"ResDensitySetting", "ResDensitySetting", nullptr, true},
        {"ResDensityPointCloud", "ResDensityPointCloud", nullptr, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.className);
        const rk::fnd::ResourceTypeInfo* type = registry.FindTypeByName(row.className);
        ASSERT_NE(type, nullptr);
        EXPECT_STREQ(type->typeName, row.typeName);
        EXPECT_EQ(type->IsBina(), row.bina);
        const char* extension = registry.FindExtensionOfType(type);
        EXPECT_EQ(extension != nullptr, row.extension != nullptr);
        if (row.extension == nullptr || extension == nullptr) continue;
        EXPECT_STREQ(extension, row.extension);
        EXPECT_EQ(registry.FindTypeByExtension(row.extension), type);
    }
}

}  // namespace
