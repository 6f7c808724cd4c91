#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/render_resource.h"
#include "engine/render/vadrel/frame/atmosphere_constants.h"
#include "engine/render/vadrel/frame/atmosphere_model.h"
#include "engine/render/vadrel/frame/cubemap_prefilter.h"
#include "engine/render/vadrel/frame/render_job_base.h"
#include "engine/render/vadrel/frame/sky_atmosphere_settings.h"
#include "engine/render/vadrel/frame/world_rendering_pipeline.h"
#include "engine/render/vadrel/scene/sc_atmosphere.h"

namespace rk::vadrel {

namespace ImplGpu {
class RenderingContextGpu;
class RenderingDeviceGpu;
}  // namespace ImplGpu
class PostEffectDrawPass;
class RenderManagerBase;
class SCIBL;

// Told of every new atmosphere record of a view, with the one it replaces: the sky and cloud
// jobs tell themselves when a frame begins with a record other than the last one.
class AtmosphereParameterListener {
public:
    virtual ~AtmosphereParameterListener() = default;
    virtual void OnParameterChanged(const SkyAtmosphereSettings& next, const SkyAtmosphereSettings& previous) = 0;
};

// One draw of the scattering precomputation.
struct PrecomputeStep {
    enum Program : uint8_t {
        kTransmittance,
        kDirectIrradiance,
        kSingleScattering,
        kScatteringDensity,
        kIndirectIrradiance,
        kMultipleScattering,
        kProgramCount,
    };
    enum Target : uint8_t {
        kTransmittanceTarget,
        kDeltaAndIrradiance,    // delta irradiance and irradiance
        kSingleScatteringSlice, // delta Rayleigh, delta Mie and scattering slices
        kDensitySlice,
        kDeltaIrradiance,
        kIrradiance,
        kDeltaRayleighSlice,
        kScatteringSlice,
    };
    Program program = kTransmittance;
    Target target = kTransmittanceTarget;
    uint32_t slice = 0;
    uint32_t order = 0;  // the "scattering_order" constant's first lane
    uint32_t flag = 0;   // 1 when the draw accumulates into a final table
    bool additive = false;
    bool operator==(const PrecomputeStep&) const = default;
};

// The whole precomputation in drawing order: transmittance, direct irradiance, single
// scattering, then for orders 2 to 4 the density, the indirect irradiance and the multiple
// scattering, each 3D table slice by slice.
[[nodiscard]] std::vector<PrecomputeStep> BuildPrecomputeSteps();

// The pixel stage's constants of the sky programs; the float4 lanes of each field in order.
struct SkyConstants {
    static constexpr uint32_t kSwitchCloud = 1;
    static constexpr uint32_t kSwitchCloudAnimation = 2;
    static constexpr uint32_t kSwitchScattering = 4;
    static constexpr uint32_t kSwitchGodray = 8;
    static constexpr uint32_t kSwitchHeightFogAtmospheric = 16;
    static constexpr uint32_t kSwitchScreen = 32;
    static constexpr uint32_t kSwitchSkyPostEffects = 64;
    static constexpr uint32_t kSwitchLimitY = 128;

    AtmosphereConstants atmosphere;
    Float4 skyK;
    Float4 sunK;
    Float4 camera;
    Float4 earthCenter;
    Float4 sunDirection;
    Float4 sunSize;
    Float4 screenSize;
    Float4 whitePoint;
    Float4 moonDirection;
    Float4 moonSize;
    Float4 nightParam;
    Float4 switches;  // x: the switch bits
    Float4 cameraPosition;
    float invViewProj[16] = {};
    Float4 viewportInfo;
};
static_assert(sizeof(SkyConstants) == 512);

// The sun's direction for an azimuth and an elevation in degrees.
[[nodiscard]] Float4 SunDirectionFromAngles(float azimuthDegrees, float elevationDegrees);

// The levels of the prefiltered sky cube one environment update refreshes: [first, last).
struct SkyPrefilterLevels {
    uint32_t first = 0;
    uint32_t last = 0;
    bool operator==(const SkyPrefilterLevels&) const = default;
};

// Draws the sky of a 3D view from precomputed atmospheric scattering and keeps the global
// light's colour and direction in step with the sun. When the manager has a cube prefilter
// factory, every environment update also prefilters the sky cube for the image-based
// lighting and hands the result to the main scene's "SCIBL".
class ScatteringSkyJob final : public WorldRenderJob, public AtmosphereParameterListener {
public:
    static constexpr const char* kName = "ScatteringSky";
    static constexpr uint32_t kTypeId = ClassNameHash("ScatteringSky");
    static constexpr uint32_t kSliceCount = 32;
    static constexpr uint32_t kTransmittanceWidth = 256;
    static constexpr uint32_t kTransmittanceHeight = 64;
    static constexpr uint32_t kIrradianceWidth = 64;
    static constexpr uint32_t kIrradianceHeight = 16;
    static constexpr uint32_t kScatteringWidth = 256;
    static constexpr uint32_t kScatteringHeight = 128;
    static constexpr float kSunAngularRadius = 0.004675f;
    static constexpr uint32_t kSkyCubeSize = 512;
    static constexpr uint32_t kSkyCubeLevels = 7;
    static constexpr uint32_t kProjectionSize = 32;
    // The cube level the projection reads: the halvings of 512 down to 32.
    static constexpr uint32_t kProjectionLevel = 4;

    ScatteringSkyJob(uint32_t constantSetRow, uint32_t constantSetColumn);
    ~ScatteringSkyJob() override;

    void Setup(const PipelineSetupDesc& desc) override;
    void Finalize() override;
    void BeginFrame(RenderView& view) override;
    void Execute(RenderView& view) override;
    void OnParameterChanged(const SkyAtmosphereSettings& next, const SkyAtmosphereSettings& previous) override;

    // True when the sky must be drawn every frame rather than from the cached map.
    // True when a new record changes what the scattering tables hold.
    [[nodiscard]] static bool NeedsPrecompute(const SkyAtmosphereSettings& next, const SkyAtmosphereSettings& previous);
    [[nodiscard]] static bool IsDynamic(const SkyAtmosphereSettings& settings, bool sceneHasAtmosphericFog);
    void SetSkyConstants(const SkyAtmosphereSettings& settings, uint32_t width, uint32_t height,
                         SkyConstants* out) const;
    // Runs the pending precomputation on `context`; false when the job is not set up.
    bool Precompute(ImplGpu::RenderingContextGpu* context);
    // Draws the sky into the latitude-longitude map.
    bool RenderSkyMap(ImplGpu::RenderingContextGpu* context, const SkyAtmosphereSettings& settings);
    bool RenderSunIrradiance(ImplGpu::RenderingContextGpu* context, const SkyAtmosphereSettings& settings);
    // Draws the sky at screen resolution behind the scene (the sky changes every frame).
    bool RenderSkyScreen(ImplGpu::RenderingContextGpu* context, RenderView& view);
    // Spreads the cached map over the pixels of the view that no geometry covered.
    bool DrawSkyMapOnView(ImplGpu::RenderingContextGpu* context, RenderView& view);
    // False, keeping the old values, when the staging texture cannot be mapped.
    bool ReadBackSunIrradiance(ImplGpu::RenderingContextGpu* context, IRenderResource* staging);

    // Draws the six faces of the sky cube (no sun disc) and its mip chain.
    bool RenderSkyCube(ImplGpu::RenderingContextGpu* context, const SkyAtmosphereSettings& settings);
    // Projects `cube` (a cube texture whose level `level` is 32 x 32) onto the nine
    // spherical-harmonic coefficients, into the coefficient target.
    bool ProjectCubemap(ImplGpu::RenderingContextGpu* context, IRenderResource* cube, uint32_t level);
    // The levels an update at `cursor` prefilters: only the cursor's while clouds are on (they
    // change the sky every frame), else all of them.
    [[nodiscard]] static SkyPrefilterLevels PrefilterLevelsFor(uint32_t cursor, bool clouds);
    // Prefilters the update's levels of every face from the sky cube, moves the level cursor
    // on and gives "SCIBL" the prefiltered cube; false without a prefilter or when a draw
    // failed.
    bool PrefilterSkyCube(ImplGpu::RenderingContextGpu* context, const SkyAtmosphereSettings& settings);
    [[nodiscard]] CubemapPrefilter* GetPrefilter() const { return prefilter_; }
    [[nodiscard]] uint32_t GetPrefilterCursor() const { return levelCursor_; }
    // Reads the coefficient target through `staging` into the job's coefficients; false,
    // keeping the old ones, when it cannot be mapped.
    bool ReadBackSkyCoefficients(ImplGpu::RenderingContextGpu* context, IRenderResource* staging);
    [[nodiscard]] const Float4* GetSkyCoefficients() const { return skyCoefficients_; }
    [[nodiscard]] IRenderResource* GetSkyCube() const { return skyCube_; }
    [[nodiscard]] IRenderResource* GetCoefficientTarget() const { return coefficients_.target; }

    [[nodiscard]] bool IsSetUp() const { return setUp_; }
    [[nodiscard]] bool IsPrecomputePending() const { return precomputePending_; }
    [[nodiscard]] bool IsSunMoved() const { return sunMoved_; }
    [[nodiscard]] const ColorFactors& GetSkyK() const { return skyK_; }
    [[nodiscard]] const ColorFactors& GetSunK() const { return sunK_; }
    [[nodiscard]] const ColorFactors& GetWhitePoint() const { return whitePoint_; }
    [[nodiscard]] const float* GetSunIrradiance() const { return sunIrradiance_; }
    [[nodiscard]] IRenderResource* GetSkyMap() const { return skyMap_.target; }
    [[nodiscard]] IRenderResource* GetTransmittance() const { return transmittance_.target; }
    [[nodiscard]] IRenderResource* GetSunIrradianceTarget() const { return sunIrradianceTarget_.target; }
    [[nodiscard]] uint32_t GetSkyMapWidth() const { return skyMapHeight_ * 2; }
    [[nodiscard]] uint32_t GetSkyMapHeight() const { return skyMapHeight_; }
    void SetSunDirection(const Float4& sun, const Float4& moon);

private:
    // A 2D render target and the view it is read through.
    struct Target2D {
        IRenderResource* target = nullptr;
        IRenderResource* view = nullptr;
    };
    struct Slices {
        IRenderResource* texture = nullptr;
        std::vector<IRenderResource*> slices;
    };

    bool LoadPrograms(RenderManagerBase& manager);
    bool CreateTables(ImplGpu::RenderingDeviceGpu& device);
    bool CreateTarget(ImplGpu::RenderingDeviceGpu& device, uint32_t width, uint32_t height, uint8_t format,
                      Target2D* out);
    bool CreateSlices(ImplGpu::RenderingDeviceGpu& device, Slices* out);
    bool CreateSkyCube(ImplGpu::RenderingDeviceGpu& device);
    void RunPrecomputePasses(ImplGpu::RenderingContextGpu* context);
    void DrawPrecomputeStep(ImplGpu::RenderingContextGpu* context, const PrecomputeStep& step);
    [[nodiscard]] SCAtmosphere* FindAtmosphere() const;
    [[nodiscard]] SCIBL* FindIbl() const;
    void CreatePrefilter(RenderManagerBase& manager);
    void ReleasePrefilter();
    void PlaceSun(const SkyAtmosphereSettings& settings, float timeStep);
    // The inverse view-projection and the position of the view's camera of the job's row;
    // false (identity, origin) when the view has no such camera or it cannot be inverted.
    bool ViewCamera(const RenderView& view, float invViewProj[16], float position[3]) const;
    void ReleaseAll();

    uint32_t constantSetRow_;
    uint32_t constantSetColumn_;
    // The record the last frame began with, to see it change.
    SkyAtmosphereSettings lastSettings_;
    RenderManagerBase* manager_ = nullptr;
    PostEffectDrawPass* precomputePasses_[PrecomputeStep::kProgramCount] = {};
    PostEffectDrawPass* skyPass_ = nullptr;
    PostEffectDrawPass* sunIrradiancePass_ = nullptr;
    PostEffectDrawPass* latLongPass_ = nullptr;
    Target2D transmittance_;
    Target2D irradiance_;
    Target2D deltaIrradiance_;
    Slices scattering_;
    Slices deltaRayleigh_;
    Slices deltaMie_;
    Slices scatteringDensity_;
    Target2D sunIrradianceTarget_;
    IRenderResource* sunStaging_[3] = {};
    uint32_t readBackIndex_ = 0;
    Target2D skyMap_;
    IRenderResource* skyCube_ = nullptr;
    IRenderResource* skyCubeFaces_[6] = {};
    Target2D projectionRows_;
    Target2D coefficients_;
    IRenderResource* coefficientStaging_[3] = {};
    Float4 skyCoefficients_[SCAtmosphere::kSkyCoefficientCount];
    PostEffectDrawPass* skyCubePass_ = nullptr;
    PostEffectDrawPass* projectRowsPass_ = nullptr;
    PostEffectDrawPass* projectSumPass_ = nullptr;
    CubemapPrefilter* prefilter_ = nullptr;  // held
    uint32_t levelCursor_ = 0;
    uint32_t skyMapHeight_ = 0;
    AtmosphereModel* model_ = nullptr;
    std::vector<PrecomputeStep> precomputeSteps_;
    AtmosphereConstants atmosphereConstants_;
    ColorFactors skyK_{1.0, 1.0, 1.0};
    ColorFactors sunK_{1.0, 1.0, 1.0};
    ColorFactors whitePoint_{1.0, 1.0, 1.0};
    SkyAtmosphereSettings settings_;
    float sunIrradiance_[3] = {};
    Float4 sun_{0.0f, 1.0f, 0.0f, 0.0f};
    Float4 moon_{0.0f, -1.0f, 0.0f, 0.0f};
    Float4 lightColor_;
    Float4 lightDirection_{0.0f, 1.0f, 0.0f, 0.0f};
    float timeOfDay_ = 8.0f;
    // The position of the view's camera, when the view has one.
    float viewCamera_[3] = {};
    bool hasViewCamera_ = false;
    bool setUp_ = false;
    bool precomputePending_ = true;
    bool precomputed_ = false;
    bool sunMoved_ = false;
};

}  // namespace rk::vadrel
