// The translucency combine on the GL device: the separate translucency target composited
// over a grey target inside the scissor, checked texel by texel after reading it back.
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
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/combine_separate_translucency_job.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"

namespace {

using namespace rk::vadrel;
using rk::vadrel::frame_test::FxParameterValues;

constexpr uint32_t kCombineSize = 64;

std::string ReadCombineShader(const std::string& name) {
    std::ifstream file(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class TranslucencyCombinePicture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_TRUE(manager_.InitializeDevice(native, nullptr));
        for (const char* name : {"simple_vs", "combine_separate_translucency"}) {
            containers_.push_back(ReadCombineShader(name));
            ASSERT_FALSE(containers_.back().empty()) << name;
            manager_.RegisterBuiltinContainer(name, containers_.back().data(), containers_.back().size());
        }
        ASSERT_TRUE(manager_.CreateRenderBuffers(kCombineSize, kCombineSize, kCombineSize, kCombineSize));
        context_ = manager_.GetImmediateContext();
        SetCurrentThreadContext(context_);
    }
    void TearDown() override { SetCurrentThreadContext(nullptr); }

    RefPtr<IRenderResource> MakeGreyTarget() {
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = kCombineSize;
        desc.height = kCombineSize;
        desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
        RefPtr<IRenderResource> target(manager_.GetRenderingDevice()->CreateRenderTarget(desc));
        const float grey[4] = {0.25f, 0.25f, 0.25f, 1.0f};
        if (target) context_->ClearRenderTarget(target.Get(), grey);
        return target;
    }

    std::vector<uint32_t> ReadCombined(IRenderResource* target) {
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = kCombineSize;
        desc.height = kCombineSize;
        desc.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> staging(manager_.GetRenderingDevice()->CreateTexture(desc));
        std::vector<uint32_t> texels(kCombineSize * kCombineSize);
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context_->CopyResource(staging.Get(), 0, target, 0) ||
            !context_->Map(staging.Get(), 0, 0, &mapped, true)) {
            return {};
        }
        for (uint32_t y = 0; y < kCombineSize; ++y) {
            std::memcpy(&texels[y * kCombineSize], static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch,
                        kCombineSize * 4);
        }
        context_->Unmap(staging.Get(), 0);
        return texels;
    }

    RenderManager manager_;
    std::vector<std::string> containers_;
    ImplGpu::RenderingContextGpu* context_ = nullptr;
};

bool NearTexel(uint32_t texel, const int expected[4]) {
    for (int c = 0; c < 4; ++c) {
        if (std::abs(static_cast<int>((texel >> (8 * c)) & 0xFF) - expected[c]) > 2) return false;
    }
    return true;
}

TEST_F(TranslucencyCombinePicture, TranslucentLayerIsCompositedInsideTheScissorWhileDepthOfFieldIsOn) {
    RenderTargetTable& table = manager_.GetRenderBuffers()->GetTable();
    IRenderResource* translucency = table.Get(RenderTargetHandle(CombineSeparateTranslucencyJob::kSourceTarget));
    ASSERT_NE(translucency, nullptr);
    const float layer[4] = {0.5f, 0.0f, 0.0f, 0.5f};
    context_->ClearRenderTarget(translucency, layer);
    const TargetSize layerSize = table.GetSize(RenderTargetHandle(CombineSeparateTranslucencyJob::kSourceTarget));

    RefPtr<CombineSeparateTranslucencyJob> job(new CombineSeparateTranslucencyJob());
    PipelineSetupDesc setup;
    setup.manager = &manager_;
    job->Setup(setup);
    ASSERT_TRUE(job->HasPass());
    RefPtr<IRenderResource> output = MakeGreyTarget();
    ASSERT_TRUE(output);
    job->SetOutput(RenderTargetHandle::FromObject(output.Get()));

    FxParameterValues fx;
    RenderView view;
    view.manager = &manager_;
    view.fx = &fx;
    job->Execute(view);
    const int grey[4] = {64, 64, 64, 255};
    std::vector<uint32_t> texels = ReadCombined(output.Get());
    ASSERT_EQ(texels.size(), kCombineSize * kCombineSize);
    EXPECT_TRUE(NearTexel(texels[0], grey)) << "depth of field off: nothing happens";

    fx.switches.dofEnable = true;
    job->Execute(view);
    texels = ReadCombined(output.Get());
    ASSERT_EQ(texels.size(), kCombineSize * kCombineSize);
    // Colour: layer + frame x layer alpha; alpha: layer alpha squared + frame alpha x (1 - layer alpha).
    const int combined[4] = {159, 32, 32, 191};
    EXPECT_TRUE(NearTexel(texels[0], combined)) << std::hex << texels[0];
    const uint32_t insideX = layerSize.width - 1;
    const uint32_t insideY = layerSize.height - 1;
    EXPECT_TRUE(NearTexel(texels[insideY * kCombineSize + insideX], combined));
    if (layerSize.width < kCombineSize) {
        EXPECT_TRUE(NearTexel(texels[layerSize.width], grey)) << "outside the scissor";
    }
    job->Finalize();
}

}  // namespace
