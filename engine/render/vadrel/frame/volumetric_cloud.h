#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math/random.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/vadrel/frame/scattering_sky_job.h"
#include "engine/render/vadrel/frame/cloud_ring_schedule.h"
#include "engine/render/vadrel/frame/render_job_base.h"
#include "engine/render/vadrel/frame/world_rendering_pipeline.h"

namespace rk::vadrel {

namespace ImplGpu {
class RenderingContextGpu;
class RenderingDeviceGpu;
}  // namespace ImplGpu
class PostEffectDrawPass;
class RenderManagerBase;
class SCAtmosphere;

// The pixel stage's constants of the cloud ray-march programs.
struct CloudConstants {
    Float4 cloudGlobal;
    Float4 cloudCommon[3];
    Float4 cloud[15];
    Float4 prevViewMatrix[4];
    Float4 sunDirection;
    Float4 moonDirection;
    Float4 frameNumberShadowRange;
    Float4 cameraPosition;
    Float4 lightDirection;
    Float4 switches;  // screen type, reprojection, depth compare
};
static_assert(sizeof(CloudConstants) == 464);

// Makes the sky's cloud layer as textures: a weather map, a ray-marched cloud texture (a
// ring of four refreshed over 36 frames and cross-faded when the clouds move, one redrawn
// after sun movements when they stand still) and a cloud shadow texture. It draws nothing
// on screen: the textures go to the atmosphere component, from which the sky reads them.
class VolumetricCloud final : public WorldRenderJob, public AtmosphereParameterListener {
public:
    static constexpr const char* kName = "Cloud";
    static constexpr uint32_t kTypeId = ClassNameHash("Cloud");
    static constexpr uint32_t kCloudTextureSize = 1536;
    static constexpr uint32_t kWeatherMapSize = 256;
    static constexpr uint32_t kShadowSize = 128;

    VolumetricCloud(uint32_t constantSetRow, uint32_t constantSetColumn);
    ~VolumetricCloud() override;
    [[nodiscard]] uint32_t GetTypeId() const override { return kTypeId; }
    [[nodiscard]] const char* GetName() const override { return kName; }

    void Setup(const PipelineSetupDesc& desc) override;
    void Finalize() override;
    void BeginFrame(RenderView& view) override;
    void Execute(RenderView& view) override;
    void OnParameterChanged(const SkyAtmosphereSettings& next, const SkyAtmosphereSettings& previous) override;

    bool GenerateWeatherMap(ImplGpu::RenderingContextGpu* context);
    // Marches the view rays of `target` (width x height texels), the whole of it or this
    // frame's tile.
    bool RayMarch(ImplGpu::RenderingContextGpu* context, IRenderResource* target, uint32_t width, uint32_t height,
                  bool tiled);
    bool RenderShadow(ImplGpu::RenderingContextGpu* context);
    // Cross-fades ring textures `left` and `right` by the blend rate into `target`.
    bool Blend(ImplGpu::RenderingContextGpu* context, uint32_t left, uint32_t right, uint32_t target);
    [[nodiscard]] IRenderResource* GetRingTarget(uint32_t i) const { return i < ring_.size() ? ring_[i].target : nullptr; }
    void SetCloudConstants(uint32_t width, uint32_t height, CloudConstants* out) const;
    // Replaces the ring with `count` cloud textures.
    bool CreateRing(uint32_t count);

    [[nodiscard]] bool IsSetUp() const { return setUp_; }
    [[nodiscard]] const CloudRingSchedule& GetSchedule() const { return schedule_; }
    [[nodiscard]] uint32_t GetRingCount() const { return static_cast<uint32_t>(ring_.size()); }
    [[nodiscard]] IRenderResource* GetWeatherMap() const { return weatherMap_.target; }
    [[nodiscard]] IRenderResource* GetShadowTexture() const { return shadow_.target; }
    void SetCameraPosition(float x, float y, float z);
    void SetLightDirection(const Float4& direction) { lightDirection_ = direction; }

private:
    struct Target2D {
        IRenderResource* target = nullptr;
        IRenderResource* view = nullptr;
    };
    bool CreateTarget(ImplGpu::RenderingDeviceGpu& device, uint32_t size, uint8_t format, Target2D* out);
    void ReleaseTarget(Target2D* target);
    void ReleaseRing();
    void RunPlan(ImplGpu::RenderingContextGpu* context, const CloudRingSchedule::FramePlan& plan);
    [[nodiscard]] SCAtmosphere* FindAtmosphere() const;
    void ReadViewState(const RenderView& view);

    uint32_t constantSetRow_;
    uint32_t constantSetColumn_;
    RenderManagerBase* manager_ = nullptr;
    PostEffectDrawPass* rayMarchPass_ = nullptr;
    PostEffectDrawPass* weatherPass_ = nullptr;
    PostEffectDrawPass* blendPass_ = nullptr;
    PostEffectDrawPass* shadowPass_ = nullptr;
    Target2D weatherMap_;
    Target2D shadow_;
    std::vector<Target2D> ring_;
    CloudRingSchedule schedule_;
    SkyAtmosphereSettings settings_;
    // The record the last frame began with, to see it change.
    SkyAtmosphereSettings lastSettings_;
    qel::math::Random random_;
    Float4 cameraPosition_;
    Float4 lightDirection_{0.0f, 1.0f, 0.0f, 0.0f};
    bool setUp_ = false;
};

}  // namespace rk::vadrel
