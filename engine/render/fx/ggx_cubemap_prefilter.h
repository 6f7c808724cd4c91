#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/fx/ibl_ggx_sampling_job.h"
#include "engine/render/vadrel/frame/cubemap_prefilter.h"

namespace rk::vadrel {

// The sky's cube prefilter: a cube render target of the asked size, levels and format, and a
// render target view (a record) per face and level, each drawn by the GGX sampling job's pass
// with the roughness of its level.
class GgxCubemapPrefilter final : public CubemapPrefilter {
public:
    // The sampling's cheaper form: an environment update filters up to 42 faces' levels at
    // once, and the sky it filters is smooth.
    static constexpr bool kPerformanceMode = true;

    GgxCubemapPrefilter() = default;
    ~GgxCubemapPrefilter() override;
    GgxCubemapPrefilter(const GgxCubemapPrefilter&) = delete;
    GgxCubemapPrefilter& operator=(const GgxCubemapPrefilter&) = delete;

    bool Initialize(RenderManagerBase& manager, uint32_t size, uint32_t levels, uint8_t format) override;
    // False for a face past 5, a level past the cube's, or no source.
    bool FilterLevel(ImplGpu::RenderingContextGpu* context, uint32_t face, uint32_t level,
                     IRenderResource* source) override;
    [[nodiscard]] IRenderResource* GetCube() const override { return cube_.Get(); }
    [[nodiscard]] uint32_t GetLevelCount() const { return levels_; }

private:
    void Release();

    RefPtr<IBLGGXSamplingJob> sampling_;
    RefPtr<IRenderResource> cube_;
    // Face-major: face f's level l is record f * levels + l.
    std::vector<RefPtr<IRenderResource>> records_;
    uint32_t levels_ = 0;
};

// The post-effect layer's cube prefilters, registered with the render manager.
class GgxCubemapPrefilterFactory final : public CubemapPrefilterFactory {
public:
    [[nodiscard]] CubemapPrefilter* CreateCubemapPrefilter() override;
};

}  // namespace rk::vadrel
