#include "engine/render/gfx/resource/res_vantel_light.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "tests/support/counting_allocator.h"
#include "tools/model_writer/light_writer.h"

namespace {

using rk::gfnd::ResVantelLight;
using rk::gfnd::VantelLightBlock;

TEST(ResVantelLight, ReadsEachKindOfLight) {
    test_support::CountingAllocator heap;
    ResVantelLight light(&heap);

    modelwriter::LightSource sun;
    sun.type = 0;
    sun.vector = {0.0f, -1.0f, 0.0f};
    sun.color = {1.0f, 0.5f, 0.25f};
    auto bytes = modelwriter::WriteLightFile(sun);
    ASSERT_TRUE(light.Parse(bytes.data(), bytes.size()));
    const VantelLightBlock& block = light.GetLight();
    EXPECT_EQ(block.type, 0u);
    EXPECT_EQ(block.position[1], 1.0f);  // the direction the light shines from
    EXPECT_EQ(block.color[2], 0.25f);

    modelwriter::LightSource lamp;
    lamp.type = 1;
    lamp.vector = {1.0f, 2.0f, 3.0f};
    lamp.color = {0.0f, 1.0f, 0.0f};
    lamp.range = 10.0f;
    bytes = modelwriter::WriteLightFile(lamp);
    ASSERT_TRUE(light.Parse(bytes.data(), bytes.size()));
    EXPECT_EQ(block.type, 1u);
    EXPECT_EQ(block.position[2], 3.0f);
    EXPECT_EQ(block.rangeOrOuterCone, 10.0f);
    EXPECT_EQ(block.rangeBits, std::bit_cast<uint32_t>(10.0f));
    EXPECT_EQ(block.direction[0], 0.0f);
    EXPECT_EQ(block.innerConeAngle, 0.0f);

    modelwriter::LightSource spot;
    spot.type = 2;
    spot.vector = {4.0f, 5.0f, 6.0f};
    spot.direction = {0.0f, 0.0f, -1.0f};
    spot.color = {0.5f, 0.5f, 1.0f};
    spot.innerCone = 0.25f;
    spot.outerCone = 0.5f;
    spot.range = 30.0f;
    bytes = modelwriter::WriteLightFile(spot);
    ASSERT_TRUE(light.Parse(bytes.data(), bytes.size()));
    EXPECT_EQ(block.type, 2u);
    EXPECT_EQ(block.position[0], 4.0f);
    EXPECT_EQ(block.direction[2], -1.0f);
    EXPECT_EQ(block.color[2], 1.0f);
    EXPECT_EQ(block.innerConeAngle, 0.25f);
    EXPECT_EQ(block.rangeOrOuterCone, 0.5f);
    EXPECT_EQ(block.spotRange, 30.0f);
}

// Files this reader does not take keep the light it had, whatever they say.
TEST(ResVantelLight, KeepsTheLightForFilesItRefuses) {
    test_support::CountingAllocator heap;
    ResVantelLight light(&heap);
    modelwriter::LightSource lamp;
    lamp.type = 1;
    lamp.vector = {1.0f, 2.0f, 3.0f};
    lamp.range = 10.0f;
    const auto good = modelwriter::WriteLightFile(lamp);
    ASSERT_TRUE(light.Parse(good.data(), good.size()));

    modelwriter::LightSource other = lamp;
    other.vector = {9.0f, 9.0f, 9.0f};
    other.version = 2;
    const auto wrongVersion = modelwriter::WriteLightFile(other);
    other.version = 1;
    other.type = 7;
    const auto unknownType = modelwriter::WriteLightFile(other);
    other.type = 2;
    auto spotBytes = modelwriter::WriteLightFile(other);
    // A spot record cut short: its range would be read past the end of the bytes.
    const std::vector<uint8_t> shortSpot(spotBytes.begin(), spotBytes.begin() + 32 + 60);
    auto farContent = good;
    farContent[12] = 0x7F;  // the record's offset points far past the file

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"version 2", wrongVersion},
        {"unknown type", unknownType},
        {"record cut short", shortSpot},
        {"record outside the file", farContent},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 16)},
        {"shorter than the header", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied so that a read past the end is caught.
        std::vector<uint8_t> copy = c.bytes;
        EXPECT_FALSE(light.Parse(copy.data(), copy.size()));
        EXPECT_EQ(light.GetLight().type, 1u);
        EXPECT_EQ(light.GetLight().position[0], 1.0f);
        EXPECT_EQ(light.GetLight().rangeOrOuterCone, 10.0f);
    }
    EXPECT_FALSE(light.Parse(nullptr, 0));
}

TEST(ResVantelLight, ReloadTakesTheNewLight) {
    test_support::CountingAllocator heap;
    ResVantelLight light(&heap);
    modelwriter::LightSource lamp;
    lamp.type = 1;
    lamp.range = 4.0f;
    auto bytes = modelwriter::WriteLightFile(lamp);
    light.OnLoad(bytes.data(), bytes.size(), nullptr);
    lamp.range = 8.0f;
    bytes = modelwriter::WriteLightFile(lamp);
    light.OnReload(bytes.data(), bytes.size());
    EXPECT_EQ(light.GetLight().rangeOrOuterCone, 8.0f);
    EXPECT_STREQ(ResVantelLight::GetTypeInfo()->typeName, "ResVantelLight");
}

}  // namespace
