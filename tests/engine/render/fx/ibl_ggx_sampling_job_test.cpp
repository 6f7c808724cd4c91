// The GGX prefilter: its constants, and on the GL device what it makes of environments whose
// answer is known (a single colour everywhere, a colour per face).
#include "engine/render/fx/ibl_ggx_sampling_job.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kCubeSize = 16;
constexpr uint32_t kCubeLevels = 5;
constexpr uint32_t kOutputSize = 8;
constexpr uint8_t kRgba8 = 1;
constexpr uint8_t kRgba16Float = 15;

TEST(IBLGGXSamplingJobTest, ConstantsFollowTheMipsRoughness) {
    struct Case {
        uint32_t mip;
        uint32_t sourceLevels;
        float alpha;
        float levels;
    };
    const Case cases[] = {
        {0, 10, 0.01f, 8.0f},         // a mirror still spreads a little
        {3, 10, 0.25f, 8.0f},         // roughness 0.5
        {6, 1, 1.0f, 0.0f},           // one source level leaves none to pick from
        {1, 2, 1.0f / 36.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const GgxSamplingConstants constants = ComputeGgxSamplingConstants(4, c.mip, c.sourceLevels, 256, true);
        EXPECT_FLOAT_EQ(constants.samplingInfo[0], 4.0f);
        EXPECT_FLOAT_EQ(constants.samplingInfo[1], c.alpha) << c.mip;
        EXPECT_FLOAT_EQ(constants.samplingInfo[2], c.levels) << c.sourceLevels;
        EXPECT_FLOAT_EQ(constants.samplingInfo[3], 256.0f);
        for (float option : constants.samplingOption) EXPECT_EQ(option, 0.0f);
        EXPECT_EQ(constants.performanceMode, 1u);
    }
    EXPECT_EQ(ComputeGgxSamplingConstants(0, 0, 1, 1, false).performanceMode, 0u);
}

std::string ReadGgxShader(const std::string& name) {
    std::ifstream file(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class IBLGGXSamplingPicture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_TRUE(manager_.InitializeDevice(native, nullptr));
        for (const char* name : {IBLGGXSamplingJob::kVertexShader, IBLGGXSamplingJob::kPixelShader}) {
            containers_.push_back(ReadGgxShader(name));
            ASSERT_FALSE(containers_.back().empty()) << name;
            manager_.RegisterBuiltinContainer(name, containers_.back().data(), containers_.back().size());
        }
        device_ = manager_.GetRenderingDevice();
        context_ = manager_.GetImmediateContext();
        PipelineSetupDesc desc;
        desc.device = device_;
        desc.manager = &manager_;
        job_ = RefPtr<IBLGGXSamplingJob>(new IBLGGXSamplingJob());
        job_->Setup(desc);
        ASSERT_TRUE(job_->IsReady());
        TextureDesc output;
        output.surfaceFormat = kRgba8;
        output.width = kOutputSize;
        output.height = kOutputSize;
        output.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
        output_ = RefPtr<IRenderResource>(device_->CreateRenderTarget(output));
        ASSERT_TRUE(output_);
    }
    void TearDown() override {
        if (job_) job_->Finalize();
    }

    // A cube with the given colour on each face (all its levels), read through a cube view.
    RefPtr<IRenderResource> MakeCube(const float (&faces)[6][4]) {
        TextureDesc desc;
        desc.dimension = kDimensionTextureCube;
        desc.surfaceFormat = kRgba16Float;
        desc.width = kCubeSize;
        desc.height = kCubeSize;
        desc.arraySize = 6;
        desc.mipLevels = kCubeLevels;
        desc.miscFlags = kEngineMiscTextureCube;
        desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
        RefPtr<IRenderResource> cube(device_->CreateTexture(desc));
        if (!cube) return cube;
        for (uint32_t face = 0; face < 6; ++face) {
            for (uint32_t level = 0; level < kCubeLevels; ++level) {
                ViewDesc view;
                view.kind = kDimensionTextureCube;
                view.surfaceFormat = kRgba16Float;
                view.firstSlice = face;
                view.sliceCount = 1;
                view.mip = level;
                RefPtr<IRenderResource> target(device_->CreateRenderTargetView(view, cube.Get()));
                if (!target) return RefPtr<IRenderResource>();
                context_->ClearRenderTarget(target.Get(), faces[face]);
            }
        }
        return cube;
    }

    std::vector<uint8_t> ReadOutput() {
        TextureDesc desc;
        desc.surfaceFormat = kRgba8;
        desc.width = kOutputSize;
        desc.height = kOutputSize;
        desc.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> staging(device_->CreateTexture(desc));
        std::vector<uint8_t> texels;
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context_->CopyResource(staging.Get(), 0, output_.Get(), 0) ||
            !context_->Map(staging.Get(), 0, 0, &mapped, true)) {
            return texels;
        }
        texels.resize(size_t{kOutputSize} * kOutputSize * 4);
        for (uint32_t y = 0; y < kOutputSize; ++y) {
            std::memcpy(&texels[size_t{y} * kOutputSize * 4], static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch,
                        size_t{kOutputSize} * 4);
        }
        context_->Unmap(staging.Get(), 0);
        return texels;
    }

    static const uint8_t* TexelAt(const std::vector<uint8_t>& texels, uint32_t x, uint32_t y) {
        return &texels[(size_t{y} * kOutputSize + x) * 4];
    }

    RenderManager manager_;
    std::vector<std::string> containers_;
    ImplGpu::RenderingDeviceGpu* device_ = nullptr;
    ImplGpu::RenderingContextGpu* context_ = nullptr;
    RefPtr<IBLGGXSamplingJob> job_;
    RefPtr<IRenderResource> output_;
};

// However rough the surface, an environment of one colour filters to that colour.
TEST_F(IBLGGXSamplingPicture, AnEvenEnvironmentStaysEvenAtEveryRoughness) {
    float faces[6][4];
    for (auto& face : faces) {
        face[0] = 0.5f;
        face[1] = 0.25f;
        face[2] = 0.75f;
        face[3] = 1.0f;
    }
    RefPtr<IRenderResource> cube = MakeCube(faces);
    ASSERT_TRUE(cube);
    for (uint32_t mip : {0u, 3u, 6u}) {
        for (bool performance : {false, true}) {
            ASSERT_TRUE(job_->Filter(context_, {output_.Get(), 2, mip}, cube.Get(), performance));
            const std::vector<uint8_t> texels = ReadOutput();
            ASSERT_FALSE(texels.empty());
            for (uint32_t i = 0; i < kOutputSize * kOutputSize; ++i) {
                EXPECT_NEAR(texels[i * 4 + 0], 128, 2) << mip << " " << i;
                EXPECT_NEAR(texels[i * 4 + 1], 64, 2) << mip << " " << i;
                EXPECT_NEAR(texels[i * 4 + 2], 191, 2) << mip << " " << i;
            }
        }
    }
}

// Near mirror-like, each face's middle shows that face's colour; at full roughness the
// middle takes in the neighbouring faces as well.
TEST_F(IBLGGXSamplingPicture, SmoothSurfacesSeeTheirFaceRoughOnesItsNeighbours) {
    const float faces[6][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
    RefPtr<IRenderResource> cube = MakeCube(faces);
    ASSERT_TRUE(cube);
    const uint32_t middle = kOutputSize / 2;
    for (uint32_t face = 0; face < 6; ++face) {
        ASSERT_TRUE(job_->Filter(context_, {output_.Get(), face, 0}, cube.Get(), false));
        std::vector<uint8_t> texels = ReadOutput();
        ASSERT_FALSE(texels.empty());
        const uint8_t* smooth = TexelAt(texels, middle, middle);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(smooth[c], faces[face][c] * 255.0f, 3) << face << " " << c;

        ASSERT_TRUE(job_->Filter(context_, {output_.Get(), face, 6}, cube.Get(), false));
        texels = ReadOutput();
        const uint8_t* rough = TexelAt(texels, middle, middle);
        int spread = 0;
        for (int c = 0; c < 3; ++c) spread += std::abs(static_cast<int>(rough[c]) - static_cast<int>(faces[face][c] * 255.0f));
        EXPECT_GT(spread, 40) << face;
    }
}

TEST_F(IBLGGXSamplingPicture, NothingIsDrawnWithoutASourceOrAfterFinalising) {
    EXPECT_FALSE(job_->Filter(context_, {output_.Get(), 0, 0}, nullptr, false));
    EXPECT_FALSE(job_->Filter(nullptr, {output_.Get(), 0, 0}, output_.Get(), false));
    job_->Finalize();
    EXPECT_FALSE(job_->IsReady());
    EXPECT_FALSE(job_->Filter(context_, {output_.Get(), 0, 0}, output_.Get(), false));
}

}  // namespace
}  // namespace rk::vadrel
