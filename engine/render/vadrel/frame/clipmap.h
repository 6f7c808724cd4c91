#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/base/render_resource.h"
#include "engine/render/resource/frustum.h"

namespace rk::vadrel {

namespace ImplGpu {
class RenderingContextGpu;
}

// One flat grid patch of the terrain, placed in world units.
struct ClipmapPatch {
    enum Type : uint32_t {
        kCentre = 0,
        kRingBlock = 1,
        kHorizontalFixUp = 2,
        kVerticalFixUp = 3,
        kInteriorTrim = 4,  // 4 to 7: the four orientations
        kTransitionBorder = 8,
        kSinglePatch = 9,
        kTypeCount = 10,
    };
    uint32_t type = kCentre;
    float sizeX = 0.0f;
    float sizeZ = 0.0f;
    float originX = 0.0f;  // the corner with the smallest x and z
    float originZ = 0.0f;
    float ringOriginX = 0.0f;
    float ringOriginZ = 0.0f;
    float ringSize = 0.0f;
    float level = 0.0f;  // levels above the finest drawn one
    uint32_t reserved = 0;
    bool operator==(const ClipmapPatch&) const = default;
};
static_assert(sizeof(ClipmapPatch) == 40);

// The camera the clipmap follows and culls with.
struct ClipmapCamera {
    Matrix44 view{};
    Matrix44 projection{};
    float position[3] = {};
    float secondPosition[3] = {};
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
};

// The mesh of one patch type.
struct ClipmapMesh {
    IRenderResource* indexBuffer = nullptr;
    IRenderResource* vertexBuffer = nullptr;
    uint32_t indexCount = 0;
    uint32_t vertexStride = 0;
};

// Looks at every frame's selection before it is drawn.
class ClipmapObserver {
public:
    virtual ~ClipmapObserver() = default;
    virtual void OnPatchesSelected(ImplGpu::RenderingContextGpu* context, const std::vector<ClipmapPatch>& patches) = 0;
};

// Where the debug display's boxes and focus markers go (the scene's debug primitives).
class ClipmapDebugDraw {
public:
    virtual ~ClipmapDebugDraw() = default;
    virtual void DrawBox(const float minimum[3], const float maximum[3]) = 0;
    virtual void DrawMarker(const float point[3], float size) = 0;
};

// Binds the terrain's program with a patch's two placement constants, (size x, size z,
// origin x, origin z) and (ring origin x, ring origin z, ring size, level), and unbinds it.
class ClipmapProgram {
public:
    virtual ~ClipmapProgram() = default;
    virtual void Bind(ImplGpu::RenderingContextGpu* context, const float placement[8]) = 0;
    virtual void Unbind(ImplGpu::RenderingContextGpu* context) = 0;
};

// Draws a height-field terrain as nested square rings of flat grid patches around a focus
// point, each ring with twice the cell size of the one inside it.
class Clipmap {
public:
    enum FocusMode : int32_t { kFocusCamera = 0, kFocusGround = 1, kFocusSecondPosition = 2, kFocusFixed = 3 };
    // Rings beyond this many are not drawn: the cell size doubles per ring, so further ones
    // would only cover what float positions can no longer tell apart.
    static constexpr int32_t kMaxLevels = 24;
    static constexpr int32_t kMinBlockSize = 2;
    static constexpr int32_t kDebugSwitchDefault = 1;

    struct Settings {
        int32_t trimSize = 0;   // vertices: the interior trim is trimSize - 1 cells long
        int32_t blockSize = 0;  // vertices per block side
        float baseCellSize = 1.0f;
        float heightFactor = 1.0f;
        float minimumHeight = 0.0f;
        float maximumHeight = 0.0f;
        float extent = 0.0f;
        bool bounded = false;
        float boundsMin[3] = {};
        float boundsMax[3] = {};
        int32_t focusMode = kFocusCamera;
        float fixedFocus[3] = {};
        bool singlePatch = false;
    };

    void SetSettings(const Settings& settings) { settings_ = settings; }
    [[nodiscard]] const Settings& GetSettings() const { return settings_; }
    void SetMesh(uint32_t type, const ClipmapMesh& mesh);
    void SetProgram(ClipmapProgram* program) { program_ = program; }
    void SetObserver(ClipmapObserver* observer) { observer_ = observer; }
    void SetDebugDraw(ClipmapDebugDraw* debugDraw) { debugDraw_ = debugDraw; }
    // The render manager's debug switch: 0 shows the selected patches' boxes.
    void SetDebugSwitch(int32_t value) { debugSwitch_ = value; }

    // Selects, shows the observer and draws; false when the settings cannot be drawn.
    bool Render(ImplGpu::RenderingContextGpu* context, const ClipmapCamera& camera);
    // False, with an empty list, when the settings cannot make a terrain (a block of fewer
    // than two vertices, a cell or extent that is not a positive finite size, a focus mode
    // outside 0 to 3 or a focus point that is not finite).
    bool SelectPatches(const ClipmapCamera& camera, std::vector<ClipmapPatch>* out) const;
    void DrawPatches(ImplGpu::RenderingContextGpu* context, const std::vector<ClipmapPatch>& patches) const;
    // Where the ray from the camera through the top (camera above `height`) or bottom of
    // the view meets the ground plane y = 0, on the far plane with `far` else the near one.
    [[nodiscard]] static std::array<float, 3> ComputeGroundFocus(const ClipmapCamera& camera, float height, bool far);

    // v snapped down to a multiple of s, in hundredths; one more step down for negative v.
    [[nodiscard]] static float Snap(float v, float s);
    // The finest and coarsest drawn levels for a focus height; coarsest below finest draws
    // the centre patch only.
    void ComputeLevels(float focusHeight, int32_t* finest, int32_t* coarsest) const;

private:
    bool SettingsDrawable() const;
    bool FocusPoint(const ClipmapCamera& camera, float out[3]) const;
    bool PatchVisible(const Frustum& frustum, const ClipmapPatch& patch) const;
    void AppendRing(const Frustum& frustum, float focusX, float focusZ, int32_t level, int32_t finest,
                    int32_t coarsest, float* x, float* z, float* s, std::vector<ClipmapPatch>* out) const;
    void AppendVisible(const Frustum& frustum, const ClipmapPatch& patch, std::vector<ClipmapPatch>* out) const;

    Settings settings_;
    ClipmapMesh meshes_[ClipmapPatch::kTypeCount];
    ClipmapProgram* program_ = nullptr;
    ClipmapObserver* observer_ = nullptr;
    ClipmapDebugDraw* debugDraw_ = nullptr;
    int32_t debugSwitch_ = kDebugSwitchDefault;
};

}  // namespace rk::vadrel
