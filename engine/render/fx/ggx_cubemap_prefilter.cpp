#include "engine/render/fx/ggx_cubemap_prefilter.h"

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kPrefilterFaceCount = 6;

}  // namespace

GgxCubemapPrefilter::~GgxCubemapPrefilter() { Release(); }

void GgxCubemapPrefilter::Release() {
    if (sampling_) sampling_->Finalize();
    sampling_.Reset();
    records_.clear();
    cube_.Reset();
    levels_ = 0;
}

bool GgxCubemapPrefilter::Initialize(RenderManagerBase& manager, uint32_t size, uint32_t levels, uint8_t format) {
    Release();
    ImplGpu::RenderingDeviceGpu* device = manager.GetRenderingDevice();
    if (device == nullptr || size == 0 || levels == 0) return false;
    PipelineSetupDesc desc;
    desc.device = device;
    desc.manager = &manager;
    desc.renderBuffers = manager.GetRenderBuffers();
    sampling_.Reset(new IBLGGXSamplingJob(desc.renderBuffers));
    sampling_->Setup(desc);
    TextureDesc texture;
    texture.dimension = kDimensionTextureCube;
    texture.surfaceFormat = format;
    texture.width = size;
    texture.height = size;
    texture.arraySize = kPrefilterFaceCount;
    texture.mipLevels = levels;
    texture.miscFlags = kEngineMiscTextureCube;
    texture.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
    if (sampling_->IsReady()) cube_.Reset(device->CreateTexture(texture));
    for (uint32_t face = 0; cube_ && face < kPrefilterFaceCount; ++face) {
        for (uint32_t level = 0; level < levels; ++level) {
            ViewDesc view;
            view.kind = kDimensionTextureCube;
            view.surfaceFormat = format;
            view.firstSlice = face;
            view.sliceCount = 1;
            view.mip = level;
            records_.emplace_back(device->CreateRenderTargetView(view, cube_.Get()));
            if (!records_.back()) cube_.Reset();
        }
    }
    if (!cube_) {
        Release();
        return false;
    }
    levels_ = levels;
    return true;
}

bool GgxCubemapPrefilter::FilterLevel(ImplGpu::RenderingContextGpu* context, uint32_t face, uint32_t level,
                                      IRenderResource* source) {
    if (!sampling_ || face >= kPrefilterFaceCount || level >= levels_ || source == nullptr) return false;
    const GgxFilterTarget target{records_[size_t{face} * levels_ + level].Get(), face, level};
    return sampling_->Filter(context, target, source, kPerformanceMode);
}

CubemapPrefilter* GgxCubemapPrefilterFactory::CreateCubemapPrefilter() {
    auto* prefilter = new GgxCubemapPrefilter();
    prefilter->AddRef();
    return prefilter;
}

}  // namespace rk::vadrel
