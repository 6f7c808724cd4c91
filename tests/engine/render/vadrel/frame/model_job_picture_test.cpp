// The default model render job on the GL device: three gathered instances drawn in key
// order, each as an inset copy of its colour into the next 16-texel column of a target,
// checked texel by texel after reading the target back.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/blit_helper.h"
#include "engine/render/vadrel/frame/default_model_render_job.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace rk::vadrel;

constexpr uint32_t kModelPictureWidth = 64;
constexpr uint32_t kModelPictureHeight = 16;
constexpr uint32_t kColumn = 16;
constexpr uint32_t kPictureGrey = 0xFF404040u;
// Bytes R, G, B, A in memory order; the colour of the instance with key (k + 1) << 28.
constexpr uint32_t kKeyColours[3] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};

std::string ReadModelPictureShader(const std::string& name) {
    std::ifstream file(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Draws every entry of its share as its key's colour into the column of its position.
class InsetBoxDrawer final : public ModelCellDrawer {
public:
    InsetBoxDrawer(BlitHelper* copy, IRenderResource* target, IRenderResource* const* colours)
        : copy_(copy), target_(target), colours_(colours) {}
    void DrawShare(RenderView& view, const RenderingPassGatherer& gatherer, uint32_t drawList, uint32_t sortList,
                   const ModelDrawShare& share) override {
        const uint32_t count = gatherer.GetSortedEntryCount(drawList, sortList);
        const DrawEntry* entries = gatherer.GetSortedEntries(drawList, sortList);
        const uint32_t begin = count * share.share / share.shareCount;
        const uint32_t end = count * (share.share + 1) / share.shareCount;
        ImplGpu::RenderingContextGpu* context = view.manager->GetRenderingContext();
        for (uint32_t p = begin; p < end; ++p) {
            const auto* record = static_cast<const ModelDrawItemRecord*>(entries[p].item->drawRecord);
            const uint32_t colour = (record->drawKey.key >> 28) - 1;
            const uint32_t x = p * kColumn;
            (void)copy_->BlitInset(context, colours_[colour % 3], target_, {0, 0, 4, 4},
                                   {x, 0, x + kColumn, kModelPictureHeight});
        }
    }

private:
    BlitHelper* copy_;
    IRenderResource* target_;
    IRenderResource* const* colours_;
};

// Registers the three instances, last key first, into the view's gather.
class KeyedInstanceFeeder final : public WorldParameterProvider {
public:
    KeyedInstanceFeeder() {
        for (uint32_t k = 3; k-- > 0;) {
            ModelData* model = ModelData::Create(1, 1, 1, 1, 0);
            model->AddRef();
            model->Groups()[0] = {0, 1, 1, 0};
            model->Meshes()[0] = {{0, 0, 0, 0}, 1, 0};
            model->DrawItems()[0] = {nullptr, ModelDrawItemRecord::kNoBinding, {0, (k + 1) << 28}};
            models_.push_back(model);
            instances_.emplace_back().modelData = model;
        }
    }
    ~KeyedInstanceFeeder() override {
        for (ModelData* model : models_) model->Release();
    }
    void UpdateViewConstants(RenderView&, RenderingPassGatherer& gatherer) override {
        for (ModelInstance& instance : instances_) (void)gatherer.RegisterInstance(&instance, 0, 1);
    }

private:
    std::vector<ModelData*> models_;
    std::deque<ModelInstance> instances_;
};

class ModelJobPicture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_TRUE(manager_.InitializeDevice(native, nullptr));
        for (const char* name : {"simple_vs", "copy_rect"}) {
            containers_.push_back(ReadModelPictureShader(name));
            ASSERT_FALSE(containers_.back().empty()) << name;
            manager_.RegisterBuiltinContainer(name, containers_.back().data(), containers_.back().size());
        }
        ASSERT_TRUE(manager_.CreateRenderBuffers(kModelPictureWidth, kModelPictureWidth, kModelPictureWidth,
                                                 kModelPictureWidth));
        ASSERT_NE(manager_.GetRectCopy(), nullptr);
        context_ = manager_.GetImmediateContext();
        SetCurrentThreadContext(context_);
    }
    void TearDown() override { SetCurrentThreadContext(nullptr); }

    RefPtr<IRenderResource> MakeFilled(uint32_t width, uint32_t height, uint32_t fill) {
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = width;
        desc.height = height;
        desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
        RefPtr<IRenderResource> target(manager_.GetRenderingDevice()->CreateRenderTarget(desc));
        const std::vector<uint32_t> texels(width * height, fill);
        const platform::gpu::Box box{0, 0, 0, width, height, 1};
        if (target) context_->UpdateSubresource(target.Get(), 0, &box, texels.data(), width * 4, width * height * 4);
        return target;
    }

    RefPtr<IRenderResource> MakeView(IRenderResource* target) {
        ViewDesc view;
        view.surfaceFormat = 1;
        view.kind = kDimensionTexture2D;
        return RefPtr<IRenderResource>(manager_.GetRenderingDevice()->CreateTextureView(view, target));
    }

    std::vector<uint32_t> ReadPicture(IRenderResource* target) {
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = kModelPictureWidth;
        desc.height = kModelPictureHeight;
        desc.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> staging(manager_.GetRenderingDevice()->CreateTexture(desc));
        std::vector<uint32_t> texels(kModelPictureWidth * kModelPictureHeight);
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context_->CopyResource(staging.Get(), 0, target, 0) ||
            !context_->Map(staging.Get(), 0, 0, &mapped, true)) {
            return {};
        }
        for (uint32_t y = 0; y < kModelPictureHeight; ++y) {
            std::memcpy(&texels[y * kModelPictureWidth], static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch,
                        kModelPictureWidth * 4);
        }
        context_->Unmap(staging.Get(), 0);
        return texels;
    }

    RenderManager manager_;
    std::vector<std::string> containers_;
    ImplGpu::RenderingContextGpu* context_ = nullptr;
};

TEST_F(ModelJobPicture, GatheredInstancesAreDrawnInKeyOrder) {
    std::vector<RefPtr<IRenderResource>> sources;
    std::vector<RefPtr<IRenderResource>> views;
    IRenderResource* colours[3];
    for (uint32_t k = 0; k < 3; ++k) {
        sources.push_back(MakeFilled(4, 4, kKeyColours[k]));
        views.push_back(MakeView(sources.back().Get()));
        ASSERT_TRUE(views.back());
        colours[k] = views.back().Get();
    }
    RefPtr<IRenderResource> target = MakeFilled(kModelPictureWidth, kModelPictureHeight, kPictureGrey);
    ASSERT_TRUE(target);

    const DrawListDescriptor list{1, kGatherNoIndex, 0, 0, nullptr, 0, 1, nullptr, 0};
    WorldPipelineDesc desc;
    desc.drawListCount = 1;
    desc.drawLists = &list;
    desc.sortListCount = 1;
    RefPtr<WorldRenderingPipeline> pipeline(new WorldRenderingPipeline());
    pipeline->SetDescription(desc);
    auto* job = new DefaultModelRenderJob(0, ">Model");
    ModelRenderEntry entry;
    entry.firstKey = 0;
    entry.sortList = 0;
    entry.passKey = 0;
    entry.drawListSlot = 0;
    ASSERT_TRUE(job->SetEntry(0, entry));
    job->SetStateCallback([](RenderView&, uint32_t, void*, uint32_t) {}, nullptr);
    InsetBoxDrawer drawer(manager_.GetRectCopy(), target.Get(), colours);
    job->SetDrawer(&drawer);
    pipeline->AddJob(job);
    PipelineSetupDesc setup;
    setup.pipeline = pipeline.Get();
    setup.manager = &manager_;
    pipeline->SetupJobs(setup);
    RefPtr<KeyedInstanceFeeder> feeder(new KeyedInstanceFeeder());
    pipeline->AddParameterProvider(feeder.Get());

    WorldPipelineViewState* state = pipeline->CreateViewState();
    RenderView view;
    view.manager = &manager_;
    view.frame.cameraCount = 1;
    pipeline->Render(view, *state);
    delete state;

    const std::vector<uint32_t> texels = ReadPicture(target.Get());
    ASSERT_EQ(texels.size(), kModelPictureWidth * kModelPictureHeight);
    for (uint32_t column = 0; column < 4; ++column) {
        const uint32_t expected = column < 3 ? kKeyColours[column] : kPictureGrey;
        for (uint32_t y : {0u, kModelPictureHeight - 1}) {
            for (uint32_t x : {column * kColumn, column * kColumn + kColumn - 1}) {
                EXPECT_EQ(texels[y * kModelPictureWidth + x], expected) << std::hex << "at " << std::dec << x << "," << y;
            }
        }
    }
    pipeline->ReleaseJobs();
}

}  // namespace
