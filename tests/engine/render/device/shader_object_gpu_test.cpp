#include "engine/render/device/shader_object_gpu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/base/type_tag.h"
#include "platform/gpu/recording/recording_device.h"
#include "tools/shader_chunk/chunk_writer.h"

namespace {

using namespace rk::vadrel::ImplGpu;
using tools::chunk::ShaderFlag;

class ShaderContainerTest : public ::testing::Test {
protected:
    void SetUp() override { device_ = new platform::gpu::RecordingDevice(); }
    void TearDown() override {
        for (ShaderObjectGpu* shader : shaders_) shader->Release();
        shaders_.clear();
        EXPECT_EQ(device_->GetLiveObjectCount(), 0u);
        device_->Release();
    }
    ShaderObjectGpu* Read(const std::vector<uint8_t>& bytes, uint64_t size) {
        ShaderObjectGpu* shader = ReadShaderContainer(*device_, ShaderKind::kPixel, bytes.data(), size);
        if (shader != nullptr) {
            shader->AddRef();
            shaders_.push_back(shader);
        }
        return shader;
    }
    ShaderObjectGpu* Read(const std::vector<uint8_t>& bytes) { return Read(bytes, bytes.size()); }

    platform::gpu::RecordingDevice* device_ = nullptr;
    std::vector<ShaderObjectGpu*> shaders_;
};

TEST_F(ShaderContainerTest, NoFlagsMeansOneBlockForTheEmptyMask) {
    ShaderObjectGpu* shader = Read(tools::chunk::WriteShaderContainer("copy.hlsl", {}, {"block zero"}));
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetBlockCount(), 1u);
    ASSERT_NE(shader->GetShader(0), nullptr);
    EXPECT_EQ(shader->GetShader(0)->GetCode(), "block zero");
    EXPECT_STREQ(shader->GetDebugName(), "copy.hlsl");
    EXPECT_EQ(shader->GetShader(1), nullptr);
    EXPECT_EQ(shader->QueryInterface(rk::vadrel::kTagShaderContainer), shader);
    EXPECT_EQ(shader->QueryInterface(rk::vadrel::kTagShaderObject), shader);
    EXPECT_EQ(shader->QueryInterface(rk::vadrel::kTagMaterial), nullptr);
}

TEST_F(ShaderContainerTest, CombinationsAreFoundByFlagName) {
    const std::vector<ShaderFlag> flags = {{"USE_FOG", false}, {"USE_ALPHA_TEST", true}};
    ShaderObjectGpu* shader =
        Read(tools::chunk::WriteShaderContainer("", flags, {"none", "fog", "alpha test", "both"}));
    ASSERT_NE(shader, nullptr);
    const int32_t fog = shader->FindFlagBit("USE_FOG");
    const int32_t alpha = shader->FindFlagBit("USE_ALPHA_TEST");
    ASSERT_GE(fog, 0);
    ASSERT_GE(alpha, 0);
    EXPECT_EQ(shader->FindFlagBit("USE_SHADOW"), -1);
    EXPECT_EQ(shader->GetShader(1u << fog)->GetCode(), "fog");
    EXPECT_EQ(shader->GetShader(1u << alpha)->GetCode(), "alpha test");
    EXPECT_EQ(shader->GetShader((1u << fog) | (1u << alpha))->GetCode(), "both");
    EXPECT_EQ(shader->GetDefaultMask(), 1u << alpha);
    EXPECT_STREQ(shader->GetDebugName(), "");
}

TEST_F(ShaderContainerTest, TableMapsSeveralCombinationsToOneBlock) {
    const std::vector<ShaderFlag> flags = {{"A", false}, {"B", false}};
    // Combination 3 names a block that does not exist: it stays without one.
    ShaderObjectGpu* shader =
        Read(tools::chunk::WriteShaderContainerWithTable("", flags, {0, 1, 1, 7}, {"plain", "either"}));
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetBlockCount(), 2u);
    const uint32_t a = 1u << shader->FindFlagBit("A");
    const uint32_t b = 1u << shader->FindFlagBit("B");
    EXPECT_EQ(shader->GetShader(a), shader->GetShader(b));
    EXPECT_EQ(shader->GetBlockIndex(a | b), ShaderObjectGpu::kNoBlock);
    EXPECT_EQ(shader->GetShader(a | b), nullptr);
}

TEST_F(ShaderContainerTest, IdenticalBlocksShareOneShaderAndEmptyBlocksHaveNone) {
    const std::vector<ShaderFlag> flags = {{"X", false}, {"Y", false}, {"Z", false}};
    // Two blocks of the same code for every permutation but one, which has no code.
    const std::vector<uint32_t> variants = {0, 1, 0, 1, 0, 1, 0, 2};
    ShaderObjectGpu* shader =
        Read(tools::chunk::WriteShaderContainerWithTable("", flags, variants, {"same", "same", ""}));
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(device_->CountCalls("CreateShader"), 1u);
    EXPECT_EQ(shader->GetBlockCount(), 1u);
    const uint32_t all = (1u << shader->FindFlagBit("X")) | (1u << shader->FindFlagBit("Y")) |
                         (1u << shader->FindFlagBit("Z"));
    for (uint32_t mask = 0; mask < 8; ++mask) {
        if (mask == all) {
            EXPECT_EQ(shader->GetBlockIndex(mask), ShaderObjectGpu::kNoBlock);
        } else {
            EXPECT_EQ(shader->GetBlockIndex(mask), 0u) << mask;
        }
    }
}

TEST_F(ShaderContainerTest, EveryTruncationIsRefused) {
    const std::vector<uint8_t> bytes =
        tools::chunk::WriteShaderContainerWithTable("t", {{"A", true}}, {0, 1}, {"zero", "one"});
    for (uint64_t size = 0; size < bytes.size(); ++size) {
        EXPECT_EQ(Read(bytes, size), nullptr) << "size " << size;
    }
    EXPECT_NE(Read(bytes), nullptr);
}

TEST_F(ShaderContainerTest, MalformedContainersAreRefused) {
    // A block length that cannot count itself.
    std::vector<uint8_t> shortBlock = tools::chunk::WriteShaderContainer("", {}, {"abcd"});
    shortBlock[shortBlock.size() - 5] = 3;
    EXPECT_EQ(Read(shortBlock), nullptr);
    // A block length that runs past the data.
    std::vector<uint8_t> longBlock = tools::chunk::WriteShaderContainer("", {}, {"abcd"});
    longBlock[longBlock.size() - 5] = 9;
    EXPECT_EQ(Read(longBlock), nullptr);
    // More flags than a 16-bit mask holds.
    std::vector<ShaderFlag> many;
    for (int i = 0; i < 17; ++i) many.push_back({"F" + std::to_string(i), false});
    EXPECT_EQ(Read(tools::chunk::WriteShaderContainerWithTable("", many, {}, {})), nullptr);
    // Another outer chunk.
    std::vector<uint8_t> other = tools::chunk::WriteShaderContainer("", {}, {"x"});
    other[0] = 'X';
    EXPECT_EQ(Read(other), nullptr);
    // A block the device refuses.
    device_->FailCall(1);
    EXPECT_EQ(Read(tools::chunk::WriteShaderContainer("", {}, {"x"})), nullptr);
}

}  // namespace
