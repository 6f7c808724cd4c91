#pragma once
#include <cstdint>

#include "engine/core/math/matrix.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/fx/vadrel_fx_parameter.h"
#include "engine/render/vadrel/frame/render_manager.h"

namespace rk::vadrel {

class RenderManagerBase;

// The camera of one cube face: a square view of 90 degrees from a point.
class EnvironmentCaptureCamera {
public:
    static constexpr float kFieldOfView = 1.5707964f;
    static constexpr float kUnitFocal = 0.99999994f;

    float position[3] = {};
    float target[3] = {};
    float up[3] = {0.0f, 1.0f, 0.0f};
    uint32_t width = 0;
    uint32_t height = 0;
    float nearDistance = 0.01f;
    float farDistance = 100000.0f;

    [[nodiscard]] qel::math::Vector4 GetPosition() const;
    [[nodiscard]] qel::math::Vector4 GetTarget() const;
    // The look-at view of position, target and up.
    [[nodiscard]] qel::math::Matrix44 GetViewMatrix() const;
    // The same view built from the normalised forward, side and up axes.
    [[nodiscard]] qel::math::Matrix44 GetViewMatrixFromAxes() const;
    // The math library's perspective of the field of view, width / height, near and far.
    [[nodiscard]] qel::math::Matrix44 GetProjection() const;
    // The explicit projection: focal 0.99999994 (over the aspect for x), depth terms
    // (near + far) / (near - far) and 2 near far / (near - far), w = -z.
    [[nodiscard]] qel::math::Matrix44 GetExplicitProjection() const;
    [[nodiscard]] float GetAspect() const;
};

// The viewing direction and up vector of cube face 0 to 5 (+x, -x, +y, -y, -z, +z).
struct CaptureFace {
    float direction[3];
    float up[3];
};
inline constexpr uint32_t kCaptureFaceCount = 6;
[[nodiscard]] const CaptureFace& GetCaptureFace(uint32_t face);

// Renders one frame of the scene from a capture camera into the render manager's targets.
class CaptureFrameRenderer {
public:
    virtual ~CaptureFrameRenderer() = default;
    virtual void RenderCaptureFrame(const EnvironmentCaptureCamera& camera) = 0;
};

// What a capture asks for.
struct CaptureRequest {
    float position[3] = {};
    uint32_t size = 0;
    bool compute = false;  // three derived images per face instead of the plain frame
    FxRenderOption::DebugViewType debugView = FxRenderOption::DEBUG_VIEW_DEFAULT;
};

// The FX values a capture renders with, from the current ones and the manager's capture
// mode: its own debug view (the sky and terrain view in mode 4) with the target cleared,
// FXAA where TAA was (a still frame has no history), and without the sun disc and the
// clouds in modes 1, 2 and 5.
struct CaptureFxValues {
    FxRenderOption renderOption;
    FxAntiAliasing::AntiAliasingType aaType;
    FxAtmosphereParameter atmosphere;
};
[[nodiscard]] CaptureFxValues MakeCaptureFxValues(const CaptureFxValues& current, uint32_t captureMode,
                                                  FxRenderOption::DebugViewType debugView);

// Renders the scene six times from the request's point, one frame per cube face, into a new
// cube texture held in `out` (null when it cannot be made; the faces are rendered all the
// same). Each frame's colour target 0 is copied into its face. The top FX set of the
// manager's render buffers renders with the capture values and gets its own back.
// False when the manager has no device, buffers or FX set to capture with.
bool CaptureEnvironment(RefPtr<IRenderResource>* out, RenderManagerBase& manager, CaptureFrameRenderer& renderer,
                        const CaptureRequest& request);

// The environment capture as the render manager's file capture makes it: the request's
// cube, its faces as large as the manager asks.
class EnvironmentSceneCapture final : public SceneCapture {
public:
    EnvironmentSceneCapture(CaptureFrameRenderer& renderer, const CaptureRequest& request)
        : renderer_(renderer), request_(request) {}
    bool Capture(RefPtr<IRenderResource>* out, RenderManagerBase& manager, uint32_t size) override;

private:
    CaptureFrameRenderer& renderer_;
    CaptureRequest request_;
};

}  // namespace rk::vadrel
