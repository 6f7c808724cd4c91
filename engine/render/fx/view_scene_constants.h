#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/fx/fx_parameter_set.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/frame/scene_parameter_listener.h"

namespace rk::vadrel {

class ParameterValueSet;
struct FrameCamera;
struct RenderView;

// What the view-wide scene constants take besides the FX records.
struct ViewSceneFrame {
    TargetSize depthSize;        // the size of depth target 1
    float deltaTime = 0.0f;
    float elapsedTime = 0.0f;
    uint32_t frameCount = 0;
    bool occlusionDrawn = false;  // an occlusion producer drew this frame
    float globalLightColor[3] = {1.0f, 1.0f, 1.0f};
    IRenderResource* adaptedLuminance = nullptr;  // the view's stored adapted pair
};

// g_time_param: (delta, elapsed, 1 / delta or 10000 below 0.0001, frame count - 1); only
// written when the stored fourth component differs. True when it was written.
bool UpdateSceneTimeParam(float stored[4], float deltaTime, float elapsedTime, uint32_t frameCount);
// g_tonemap_param: automatic (lumMax, lumMin, middleGray, 1), manual (2^-exposureValue, 0, 0, 0).
void ComputeSceneTonemapParam(const FxCameraControlParameter& camera, float out[4]);

// The view-wide values the FX records give, written by name into the view's scene set (a
// set of the frame parameter layout); the values other modules own are left as they are.
void FillViewSceneConstants(ParameterValueSet& set, const FxParameterSet& fx, const ViewSceneFrame& frame);

// What a sub-view's camera values take.
struct SubViewCamera {
    const FrameCamera* camera = nullptr;
    const FrameCamera* previous = nullptr;  // the previous frame's (the current one while paused)
    TargetSize view;
    TargetSize render;
    TargetSize previousView;  // a zero size stands for the render size
    uint32_t frameCounter = 0;  // the TAA jitter's counter
    bool reverseDepth = true;
    float clearColor[4] = {};
    float cameraPosition[3] = {};
};

// The camera values of one (sub-view, pass) copy: viewport and view parameters, the
// matrices and their inverses (a matrix that cannot be inverted stands for its inverse), and
// with TAA the jitter of the projection, this frame's and the previous one's.
void FillSubViewSceneConstants(ParameterValueSet& set, const FxParameterSet& fx, const SubViewCamera& camera);

// What the view-wide fill takes from a frame's view: the depth size, the manager's clock and
// the scene's global light.
[[nodiscard]] ViewSceneFrame ViewSceneFrameOf(const RenderView& view);
// Sub-view `subView`'s camera of a frame's view, with the previous frame's camera of the
// view renderer's history (the current one right after a reset or while time is paused).
[[nodiscard]] SubViewCamera SubViewCameraOf(const RenderView& view, uint32_t subView);

// The view-wide values the render manager and its targets give: the dither and CDRF
// textures, the four user vectors, the resolved depth, and the height map's matrices,
// sizes and target.
void FillViewSceneResources(ParameterValueSet& set, const RenderView& view, const FxParameterSet& fx);

// The view-wide values the view's scene components give: the sky's nine lighting
// coefficients and its lighting buffer, the wind, the terrain's information, and the depth
// pyramid with the reflections' scale onto it (the render size stands in for the pyramid's
// while there is none).
void FillViewSceneComponents(ParameterValueSet& set, const RenderView& view, const FxParameterSet& fx);

// The textures the frame or the scene's components make for the shaders, each with a
// neutral stand-in while its maker has none, so that no slot is left unbound: the wind
// (`SCEnvironment`; no wind: black) with its own sampler, the interaction pass's texture
// and vector (`SCInteractionCompute`; black), the terrain's base and detail normal maps
// (flat normals) and splat map (black), and the effect-deformation copy of the picture
// (colour target 1, while `FxRenderOption` `enableEffectDeformation` is set; else black).
void FillViewSceneTextureSources(ParameterValueSet& set, const RenderView& view, const FxParameterSet& fx);

// The scene's global light as the lighting reads it: `u_lightDirection` towards the light,
// `u_lightColor` its colour scaled by its intensity. Nothing without a light or direction.
void FillSceneGlobalLight(ParameterValueSet& set, const RenderView& view);

// A view's scene constants before its jobs: the view-wide values into `viewSet`, every
// listener's per-view call, then for each sub-view i and pass j a copy in `scratch` stored
// in `table` at i x pass count + j, given its camera values and handed to every listener.
// The table's pass count is the caller's; a copy scratch memory cannot hold stays null.
void BuildViewSceneConstants(SceneParameterTable& table, ScratchAllocator& scratch, const RenderView& view,
                             ParameterValueSet& viewSet, const std::vector<SceneParameterListener*>& listeners);
// The camera values of sub-view `subView` into one copy.
void SetupSubViewSceneConstants(ParameterValueSet& copy, const RenderView& view, uint32_t subView);

// The render manager's builder: the functions above.
class ViewSceneConstantsBuilder final : public SceneConstantsBuilder {
public:
    void BuildViewSceneConstants(SceneParameterTable& table, ScratchAllocator& scratch, const RenderView& view,
                                 ParameterValueSet& viewSet,
                                 const std::vector<SceneParameterListener*>& listeners) override;
};

}  // namespace rk::vadrel
