// A small frame composed on the GL device: three coloured boxes drawn through the default
// model job into a scene target, a translucent layer combined over it by one full-screen
// pass, then the scene copied to the output with a shrunk inset copy of itself in a corner.
// The output is read back and compared with a golden image, and spot-checked texel by texel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/blit_helper.h"
#include "engine/render/vadrel/frame/combine_separate_translucency_job.h"
#include "engine/render/vadrel/frame/default_model_render_job.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"

namespace {

using namespace rk::vadrel;
using rk::vadrel::frame_test::FxParameterValues;

constexpr uint32_t kComposedSize = 64;
constexpr uint32_t kComposedBox = 16;
constexpr uint32_t kComposedBoxCount = 3;
// Bytes R, G, B, A in memory order.
constexpr uint32_t kComposedGrey = 0xFF404040u;
constexpr uint32_t kComposedBoxColours[kComposedBoxCount] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
// The translucent layer holds half floats R, G, B, A: the frame untouched (alpha 1) in its
// top half, half a blue tint over half the frame in its bottom half.
constexpr uint16_t kHalfZero = 0x0000;
constexpr uint16_t kHalfOne = 0x3C00;
constexpr uint16_t kHalfHalf = 0x3800;
constexpr uint16_t kLayerClear[4] = {kHalfZero, kHalfZero, kHalfZero, kHalfOne};
constexpr uint16_t kLayerTint[4] = {kHalfZero, kHalfZero, kHalfHalf, kHalfHalf};
// The inset: the whole scene shrunk by four into the top-right corner.
constexpr TexelRect kInsetRect{44, 4, 60, 20};
constexpr uint32_t kInsetScale = kComposedSize / (kInsetRect.right - kInsetRect.left);

// The top-left corner of the box drawn p-th: a diagonal from the top left.
uint32_t ComposedBoxLeft(uint32_t p) { return 4 + 20 * p; }
uint32_t ComposedBoxTop(uint32_t p) { return 4 + 16 * p; }

std::string ReadComposedShader(const std::string& name) {
    std::ifstream file(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Draws every entry of its share as its key's colour into the box of its sorted position.
class ComposedBoxDrawer final : public ModelCellDrawer {
public:
    ComposedBoxDrawer(BlitHelper* copy, IRenderResource* target, IRenderResource* const* colours)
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
            const uint32_t colour = ((record->drawKey.key >> 28) - 1) % kComposedBoxCount;
            const TexelRect box{ComposedBoxLeft(p), ComposedBoxTop(p), ComposedBoxLeft(p) + kComposedBox,
                                ComposedBoxTop(p) + kComposedBox};
            drawn += copy_->BlitInset(context, colours_[colour], target_, {0, 0, 4, 4}, box) ? 1 : 0;
        }
    }
    uint32_t drawn = 0;

private:
    BlitHelper* copy_;
    IRenderResource* target_;
    IRenderResource* const* colours_;
};

// Registers the three instances, last key first, into the view's gather.
class ComposedBoxFeeder final : public WorldParameterProvider {
public:
    ComposedBoxFeeder() {
        for (uint32_t k = kComposedBoxCount; k-- > 0;) {
            ModelData* model = ModelData::Create(1, 1, 1, 1, 0);
            model->AddRef();
            model->Groups()[0] = {0, 1, 1, 0};
            model->Meshes()[0] = {{0, 0, 0, 0}, 1, 0};
            model->DrawItems()[0] = {nullptr, ModelDrawItemRecord::kNoBinding, {0, (k + 1) << 28}};
            models_.push_back(model);
            instances_.emplace_back().modelData = model;
        }
    }
    ~ComposedBoxFeeder() override {
        for (ModelData* model : models_) model->Release();
    }
    void UpdateViewConstants(RenderView&, RenderingPassGatherer& gatherer) override {
        for (ModelInstance& instance : instances_) (void)gatherer.RegisterInstance(&instance, 0, 1);
    }

private:
    std::vector<ModelData*> models_;
    std::deque<ModelInstance> instances_;
};

class ComposedFramePicture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_TRUE(manager_.InitializeDevice(native, nullptr));
        for (const char* name : {"simple_vs", "copy_rect", "combine_separate_translucency"}) {
            containers_.push_back(ReadComposedShader(name));
            ASSERT_FALSE(containers_.back().empty()) << name;
            manager_.RegisterBuiltinContainer(name, containers_.back().data(), containers_.back().size());
        }
        ASSERT_TRUE(manager_.CreateRenderBuffers(kComposedSize, kComposedSize, kComposedSize, kComposedSize));
        ASSERT_NE(manager_.GetRectCopy(), nullptr);
        context_ = manager_.GetImmediateContext();
        SetCurrentThreadContext(context_);
    }
    void TearDown() override { SetCurrentThreadContext(nullptr); }

    void Fill(IRenderResource* target, uint32_t width, uint32_t height, const void* texels, uint32_t texelBytes) {
        const platform::gpu::Box box{0, 0, 0, width, height, 1};
        context_->UpdateSubresource(target, 0, &box, texels, width * texelBytes, width * height * texelBytes);
    }

    RefPtr<IRenderResource> MakeFilled(uint32_t width, uint32_t height, uint32_t fill) {
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = width;
        desc.height = height;
        desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
        RefPtr<IRenderResource> target(manager_.GetRenderingDevice()->CreateRenderTarget(desc));
        const std::vector<uint32_t> texels(width * height, fill);
        if (target) Fill(target.Get(), width, height, texels.data(), 4);
        return target;
    }

    RefPtr<IRenderResource> MakeView(IRenderResource* target) {
        ViewDesc view;
        view.surfaceFormat = 1;
        view.kind = kDimensionTexture2D;
        return RefPtr<IRenderResource>(manager_.GetRenderingDevice()->CreateTextureView(view, target));
    }

    picture_test::Image ReadComposed(IRenderResource* target) {
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = kComposedSize;
        desc.height = kComposedSize;
        desc.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> staging(manager_.GetRenderingDevice()->CreateTexture(desc));
        picture_test::Image image;
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context_->CopyResource(staging.Get(), 0, target, 0) ||
            !context_->Map(staging.Get(), 0, 0, &mapped, true)) {
            return image;
        }
        image.width = kComposedSize;
        image.height = kComposedSize;
        image.texels.resize(size_t{kComposedSize} * kComposedSize * 4);
        for (uint32_t y = 0; y < kComposedSize; ++y) {
            std::memcpy(&image.texels[size_t{y} * kComposedSize * 4],
                        static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch, kComposedSize * 4);
        }
        context_->Unmap(staging.Get(), 0);
        return image;
    }

    // Draws the three boxes into `scene` through the default model job; returns how many were drawn.
    uint32_t DrawBoxes(IRenderResource* scene, IRenderResource* const* colours) {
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
        if (!job->SetEntry(0, entry)) return 0;
        job->SetStateCallback([](RenderView&, uint32_t, void*, uint32_t) {}, nullptr);
        ComposedBoxDrawer drawer(manager_.GetRectCopy(), scene, colours);
        job->SetDrawer(&drawer);
        pipeline->AddJob(job);
        PipelineSetupDesc setup;
        setup.pipeline = pipeline.Get();
        setup.manager = &manager_;
        pipeline->SetupJobs(setup);
        RefPtr<ComposedBoxFeeder> feeder(new ComposedBoxFeeder());
        pipeline->AddParameterProvider(feeder.Get());
        WorldPipelineViewState* state = pipeline->CreateViewState();
        RenderView view;
        view.manager = &manager_;
        view.frame.cameraCount = 1;
        pipeline->Render(view, *state);
        delete state;
        pipeline->ReleaseJobs();
        return drawer.drawn;
    }

    // Fills the translucent layer and combines it over `scene` with the full-screen pass.
    bool CombineLayer(IRenderResource* scene) {
        RenderTargetTable& table = manager_.GetRenderBuffers()->GetTable();
        const RenderTargetHandle source(CombineSeparateTranslucencyJob::kSourceTarget);
        IRenderResource* layer = table.Get(source);
        if (layer == nullptr) return false;
        layerSize_ = table.GetSize(source);
        std::vector<uint16_t> texels;
        for (uint32_t y = 0; y < layerSize_.height; ++y) {
            const uint16_t* texel = y < layerSize_.height / 2 ? kLayerClear : kLayerTint;
            for (uint32_t x = 0; x < layerSize_.width; ++x) texels.insert(texels.end(), texel, texel + 4);
        }
        Fill(layer, layerSize_.width, layerSize_.height, texels.data(), sizeof(kLayerTint));
        RefPtr<CombineSeparateTranslucencyJob> job(new CombineSeparateTranslucencyJob());
        PipelineSetupDesc setup;
        setup.manager = &manager_;
        job->Setup(setup);
        if (!job->HasPass()) return false;
        job->SetOutput(RenderTargetHandle::FromObject(scene));
        FxParameterValues fx;
        fx.switches.dofEnable = true;
        RenderView view;
        view.manager = &manager_;
        view.fx = &fx;
        job->Execute(view);
        job->Finalize();
        return true;
    }

    RenderManager manager_;
    std::vector<std::string> containers_;
    ImplGpu::RenderingContextGpu* context_ = nullptr;
    TargetSize layerSize_;
};

uint32_t ComposedTexel(const picture_test::Image& image, uint32_t x, uint32_t y) {
    uint32_t texel = 0;
    std::memcpy(&texel, &image.texels[(size_t{y} * image.width + x) * 4], 4);
    return texel;
}

// Bytes R, G, B, A of `frame` under the tinted half of the layer: colour is the layer plus
// the frame times the layer's alpha; alpha is the layer's alpha squared plus the frame's alpha
// times one less the layer's.
uint32_t ComposedTinted(uint32_t frame) {
    const uint32_t red = (frame & 0xFFu) / 2;
    const uint32_t green = ((frame >> 8) & 0xFFu) / 2;
    const uint32_t blue = std::min(((frame >> 16) & 0xFFu) / 2 + 128u, 255u);
    return red | green << 8 | blue << 16 | 191u << 24;
}

// Blended texels may differ by rounding: within 2 in every channel.
bool ComposedNear(uint32_t texel, uint32_t expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((texel >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 2) {
            return false;
        }
    }
    return true;
}

TEST_F(ComposedFramePicture, BoxesTranslucentLayerAndInsetMatchTheGoldenImage) {
    std::vector<RefPtr<IRenderResource>> sources;
    std::vector<RefPtr<IRenderResource>> views;
    IRenderResource* colours[kComposedBoxCount];
    for (uint32_t k = 0; k < kComposedBoxCount; ++k) {
        sources.push_back(MakeFilled(4, 4, kComposedBoxColours[k]));
        views.push_back(MakeView(sources.back().Get()));
        ASSERT_TRUE(views.back());
        colours[k] = views.back().Get();
    }
    RefPtr<IRenderResource> scene = MakeFilled(kComposedSize, kComposedSize, kComposedGrey);
    RefPtr<IRenderResource> sceneView = MakeView(scene.Get());
    RefPtr<IRenderResource> output = MakeFilled(kComposedSize, kComposedSize, 0);
    ASSERT_TRUE(scene && sceneView && output);

    ASSERT_EQ(DrawBoxes(scene.Get(), colours), kComposedBoxCount);
    ASSERT_TRUE(CombineLayer(scene.Get()));
    BlitHelper* copy = manager_.GetRectCopy();
    ASSERT_TRUE(copy->CopyColor(context_, sceneView.Get(), output.Get(), kComposedSize, kComposedSize));
    ASSERT_TRUE(copy->BlitInset(context_, sceneView.Get(), output.Get(), {0, 0, kComposedSize, kComposedSize},
                                kInsetRect));

    const picture_test::Image image = ReadComposed(output.Get());
    ASSERT_EQ(image.texels.size(), size_t{kComposedSize} * kComposedSize * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(FRAME_GOLDEN_DIR) + "/composed_frame.png", "composed_frame", image),
              "");
    ASSERT_EQ(layerSize_.height, kComposedSize) << "the spot checks expect the layer at the render size";

    // The boxes in key order along the diagonal; the top half of the frame untouched.
    EXPECT_EQ(ComposedTexel(image, 0, 0), kComposedGrey);
    EXPECT_EQ(ComposedTexel(image, ComposedBoxLeft(0), ComposedBoxTop(0)), kComposedBoxColours[0]);
    EXPECT_EQ(ComposedTexel(image, ComposedBoxLeft(0) + kComposedBox - 1, ComposedBoxTop(0) + kComposedBox - 1),
              kComposedBoxColours[0]);
    EXPECT_EQ(ComposedTexel(image, ComposedBoxLeft(0) + kComposedBox, ComposedBoxTop(0)), kComposedGrey);
    EXPECT_EQ(ComposedTexel(image, ComposedBoxLeft(1), ComposedBoxTop(1)), kComposedBoxColours[1]);
    // The bottom half tinted by the full-screen pass, the boxes there too.
    const uint32_t tinted = kComposedSize / 2;
    EXPECT_TRUE(ComposedNear(ComposedTexel(image, 0, kComposedSize - 1), ComposedTinted(kComposedGrey)));
    EXPECT_TRUE(ComposedNear(ComposedTexel(image, ComposedBoxLeft(1), tinted), ComposedTinted(kComposedBoxColours[1])));
    EXPECT_EQ(ComposedTexel(image, ComposedBoxLeft(1), tinted - 1), kComposedBoxColours[1]);
    EXPECT_TRUE(ComposedNear(ComposedTexel(image, ComposedBoxLeft(2), ComposedBoxTop(2)),
                             ComposedTinted(kComposedBoxColours[2])));
    // The inset: the scene shrunk by four in the top-right corner, over untinted grey.
    const auto inset = [](uint32_t sceneX, uint32_t sceneY) {
        return std::pair{kInsetRect.left + sceneX / kInsetScale, kInsetRect.top + sceneY / kInsetScale};
    };
    const auto [redX, redY] = inset(ComposedBoxLeft(0) + 4, ComposedBoxTop(0) + 4);
    EXPECT_EQ(ComposedTexel(image, redX, redY), kComposedBoxColours[0]);
    const auto [bandX, bandY] = inset(4, kComposedSize - 8);
    EXPECT_TRUE(ComposedNear(ComposedTexel(image, bandX, bandY), ComposedTinted(kComposedGrey)));
    EXPECT_EQ(ComposedTexel(image, kInsetRect.left - 1, bandY), kComposedGrey);
    EXPECT_EQ(ComposedTexel(image, kInsetRect.right, bandY), kComposedGrey);
}

}  // namespace
