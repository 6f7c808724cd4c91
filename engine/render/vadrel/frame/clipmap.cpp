#include "engine/render/vadrel/frame/clipmap.h"

#include <algorithm>
#include <cmath>

#include "engine/render/device/rendering_context_gpu.h"

namespace rk::vadrel {
namespace {

constexpr float kSnapUnitsPerWorldUnit = 100.0f;
constexpr float kSnapWorldUnitsPerUnit = 0.01f;
// Focus coordinates are snapped as whole hundredths; beyond this they no longer fit.
constexpr float kSnapLimit = 9.0e15f;
constexpr uint32_t kClipmapTopology = 3;
constexpr uint32_t kBlocksPerRing = 12;
constexpr float kFocusMarkerSmall = 1.0f;
constexpr float kFocusMarkerLarge = 1.5f;
// The twelve blocks of a ring, in units of the block width a (a + 1 marks the gap of one
// cell the fix-ups fill): (i, j) with 0 -> 0, 1 -> a, 2 -> 2a + 1, 3 -> 3a + 1.
constexpr int32_t kRingBlockSlots[kBlocksPerRing][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {3, 1},
                                                        {0, 2}, {3, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}};

int32_t ClipmapSlotCells(int32_t slot, int32_t a) { return slot == 0 ? 0 : slot * a + (slot >= 2 ? 1 : 0); }

bool ClipmapFinite3(const float v[3]) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

}  // namespace

void Clipmap::SetMesh(uint32_t type, const ClipmapMesh& mesh) {
    if (type < ClipmapPatch::kTypeCount) meshes_[type] = mesh;
}

float Clipmap::Snap(float v, float s) {
    if (!std::isfinite(v) || !std::isfinite(s) || std::fabs(v * kSnapUnitsPerWorldUnit) > kSnapLimit) return v;
    const int64_t h = static_cast<int64_t>(v * kSnapUnitsPerWorldUnit);
    const int64_t q = static_cast<int64_t>(s * kSnapUnitsPerWorldUnit);
    // A step below a hundredth cannot be snapped to: the hundredth itself is the step.
    const int64_t snapped = q > 0 ? h - h % q : h;
    float result = static_cast<float>(snapped) * kSnapWorldUnitsPerUnit;
    if (v < 0.0f) result -= s;
    return result;
}

bool Clipmap::SettingsDrawable() const {
    const Settings& s = settings_;
    return s.blockSize >= kMinBlockSize && std::isfinite(s.baseCellSize) && s.baseCellSize > 0.0f &&
           std::isfinite(s.extent) && s.extent > 0.0f && std::isfinite(s.heightFactor) && s.focusMode >= kFocusCamera &&
           s.focusMode <= kFocusFixed;
}

void Clipmap::ComputeLevels(float focusHeight, int32_t* finest, int32_t* coarsest) const {
    const double ringCells = static_cast<double>(4 * settings_.blockSize - 3);
    const double ringWidth = ringCells * settings_.baseCellSize;
    const double height = static_cast<double>(focusHeight) * settings_.heightFactor;
    double fine = std::floor(std::log2(std::max(1.0, height / ringWidth)));
    if (std::isnan(fine)) fine = 0.0;
    // Bounded so that the ring count, and with it the patch list, stays small whatever the
    // settings and the focus height.
    fine = std::min(fine, static_cast<double>(kMaxLevels));
    double coarse = std::ceil(std::log2(static_cast<double>(settings_.extent) / ringWidth));
    if (std::isnan(coarse)) coarse = fine;
    coarse = std::clamp(coarse, -1.0, fine + static_cast<double>(kMaxLevels - 1));
    *finest = static_cast<int32_t>(fine);
    *coarsest = static_cast<int32_t>(coarse);
}

std::array<float, 3> Clipmap::ComputeGroundFocus(const ClipmapCamera& camera, float height, bool far) {
    const Matrix44 viewProjection = MultiplyMatrix44(camera.view, camera.projection);
    Matrix44 inverse{};
    if (!InvertMatrix44(viewProjection, inverse)) inverse = viewProjection;
    const float clip[4] = {0.0f, camera.position[1] <= height ? 1.0f : -1.0f, far ? 1.0f : 0.0f, 1.0f};
    float point[4] = {};
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) point[j] += clip[i] * inverse.m[i][j];
    }
    const float* origin = camera.position;
    if (point[3] == 0.0f) return {origin[0], origin[1], origin[2]};
    const float direction[3] = {point[0] / point[3] - origin[0], point[1] / point[3] - origin[1],
                                point[2] / point[3] - origin[2]};
    // A ray parallel to the ground never meets it: the camera's own position stands in.
    if (direction[1] == 0.0f) return {origin[0], origin[1], origin[2]};
    const float t = -origin[1] / direction[1];
    return {origin[0] + t * direction[0], origin[1] + t * direction[1], origin[2] + t * direction[2]};
}

bool Clipmap::FocusPoint(const ClipmapCamera& camera, float out[3]) const {
    const float* source = camera.position;
    std::array<float, 3> ground{};
    switch (settings_.focusMode) {
        case kFocusGround:
            ground = ComputeGroundFocus(camera, 0.0f, true);
            source = ground.data();
            break;
        case kFocusSecondPosition:
            source = camera.secondPosition;
            break;
        case kFocusFixed:
            source = settings_.fixedFocus;
            break;
        default:
            break;
    }
    for (int i = 0; i < 3; ++i) out[i] = source[i];
    return ClipmapFinite3(out);
}

bool Clipmap::PatchVisible(const Frustum& frustum, const ClipmapPatch& patch) const {
    const float boxMin[3] = {patch.originX, settings_.minimumHeight, patch.originZ};
    const float boxMax[3] = {patch.originX + patch.sizeX, settings_.maximumHeight, patch.originZ + patch.sizeZ};
    float depth = 0.0f;
    if (!TestBoxAgainstFrustum(frustum, boxMin, boxMax, &depth)) return false;
    if (!settings_.bounded) return true;
    for (int i = 0; i < 3; ++i) {
        if (boxMax[i] < settings_.boundsMin[i] || boxMin[i] > settings_.boundsMax[i]) return false;
    }
    return true;
}

void Clipmap::AppendVisible(const Frustum& frustum, const ClipmapPatch& patch, std::vector<ClipmapPatch>* out) const {
    if (!PatchVisible(frustum, patch)) return;
    out->push_back(patch);
    if (debugSwitch_ == 0 && debugDraw_ != nullptr) {
        const float boxMin[3] = {patch.originX, settings_.minimumHeight, patch.originZ};
        const float boxMax[3] = {patch.originX + patch.sizeX, settings_.maximumHeight, patch.originZ + patch.sizeZ};
        debugDraw_->DrawBox(boxMin, boxMax);
    }
}

void Clipmap::AppendRing(const Frustum& frustum, float focusX, float focusZ, int32_t level, int32_t finest,
                         int32_t coarsest, float* x, float* z, float* s, std::vector<ClipmapPatch>* out) const {
    const int32_t m = settings_.blockSize;
    const int32_t a = m - 1;
    const float step = *s;
    ClipmapPatch ring;
    ring.ringOriginX = *x - static_cast<float>(a) * step;
    ring.ringOriginZ = *z - static_cast<float>(a) * step;
    ring.ringSize =
        static_cast<float>(4 * m - 3) * settings_.baseCellSize * std::ldexp(1.0f, level);
    ring.level = static_cast<float>(level - finest);
    if (level == finest && !out->empty()) {
        out->front().ringOriginX = ring.ringOriginX;
        out->front().ringOriginZ = ring.ringOriginZ;
        out->front().ringSize = ring.ringSize;
    }
    auto place = [&](uint32_t type, float size, float originX, float originZ) {
        ClipmapPatch patch = ring;
        patch.type = type;
        patch.sizeX = patch.sizeZ = size;
        patch.originX = originX;
        patch.originZ = originZ;
        AppendVisible(frustum, patch, out);
    };
    const float blockSize = static_cast<float>(a) * step;
    for (const auto& slot : kRingBlockSlots) {
        place(ClipmapPatch::kRingBlock, blockSize, ring.ringOriginX + step * ClipmapSlotCells(slot[0], a),
              ring.ringOriginZ + step * ClipmapSlotCells(slot[1], a));
    }
    const float middle = static_cast<float>(2 * a);
    const float far = static_cast<float>(3 * a + 1);
    place(ClipmapPatch::kHorizontalFixUp, blockSize, ring.ringOriginX, ring.ringOriginZ + step * middle);
    place(ClipmapPatch::kHorizontalFixUp, blockSize, ring.ringOriginX + step * far, ring.ringOriginZ + step * middle);
    place(ClipmapPatch::kVerticalFixUp, blockSize, ring.ringOriginX + step * middle, ring.ringOriginZ);
    place(ClipmapPatch::kVerticalFixUp, blockSize, ring.ringOriginX + step * middle, ring.ringOriginZ + step * far);
    const float nextStep = 2.0f * step;
    const float nextX = Snap(focusX, nextStep) - static_cast<float>(a) * nextStep;
    const float nextZ = Snap(focusZ, nextStep) - static_cast<float>(a) * nextStep;
    uint32_t trim = nextZ < ring.ringOriginZ - step / 2.0f ? ClipmapPatch::kInteriorTrim : ClipmapPatch::kInteriorTrim + 2;
    if (nextX >= ring.ringOriginX - step / 2.0f) trim += 1;
    place(trim, static_cast<float>(settings_.trimSize - 1) * step, nextX, nextZ);
    if (level < coarsest) place(ClipmapPatch::kTransitionBorder, static_cast<float>(4 * m - 2) * step, nextX, nextZ);
    *x = nextX;
    *z = nextZ;
    *s = nextStep;
}

bool Clipmap::SelectPatches(const ClipmapCamera& camera, std::vector<ClipmapPatch>* out) const {
    if (out == nullptr) return false;
    out->clear();
    float focus[3];
    if (!SettingsDrawable() || !FocusPoint(camera, focus)) return false;
    Frustum frustum{};
    Frustum::Build(frustum, camera.projection, camera.view);
    if (debugSwitch_ == 0 && debugDraw_ != nullptr) {
        if (settings_.bounded) debugDraw_->DrawBox(settings_.boundsMin, settings_.boundsMax);
        debugDraw_->DrawMarker(focus, kFocusMarkerSmall);
        debugDraw_->DrawMarker(focus, kFocusMarkerLarge);
    }
    if (settings_.singlePatch) {
        ClipmapPatch whole;
        whole.type = ClipmapPatch::kSinglePatch;
        if (settings_.bounded) {
            whole.originX = settings_.boundsMin[0];
            whole.originZ = settings_.boundsMin[2];
            whole.sizeX = settings_.boundsMax[0] - settings_.boundsMin[0];
            whole.sizeZ = settings_.boundsMax[2] - settings_.boundsMin[2];
        } else {
            whole.sizeX = whole.sizeZ = settings_.extent;
            whole.originX = focus[0] - settings_.extent / 2.0f;
            whole.originZ = focus[2] - settings_.extent / 2.0f;
        }
        AppendVisible(frustum, whole, out);
        return true;
    }
    int32_t finest = 0;
    int32_t coarsest = 0;
    ComputeLevels(focus[1], &finest, &coarsest);
    const int32_t a = settings_.blockSize - 1;
    float s = settings_.baseCellSize * std::ldexp(1.0f, finest);
    float x = Snap(focus[0], s) - static_cast<float>(a) * s;
    float z = Snap(focus[2], s) - static_cast<float>(a) * s;
    ClipmapPatch centre;
    centre.type = ClipmapPatch::kCentre;
    centre.sizeX = centre.sizeZ = static_cast<float>(2 * settings_.blockSize - 1) * s;
    centre.originX = x;
    centre.originZ = z;
    AppendVisible(frustum, centre, out);
    for (int32_t level = finest; level <= coarsest; ++level) {
        AppendRing(frustum, focus[0], focus[2], level, finest, coarsest, &x, &z, &s, out);
    }
    return true;
}

void Clipmap::DrawPatches(ImplGpu::RenderingContextGpu* context, const std::vector<ClipmapPatch>& patches) const {
    if (context == nullptr || patches.empty() || program_ == nullptr) return;
    context->SetPrimitiveTopology(kClipmapTopology);
    for (const ClipmapPatch& patch : patches) {
        if (patch.type >= ClipmapPatch::kTypeCount) continue;
        const ClipmapMesh& mesh = meshes_[patch.type];
        if (mesh.indexBuffer == nullptr || mesh.vertexBuffer == nullptr || mesh.indexCount == 0) continue;
        context->SetIndexBuffer(mesh.indexBuffer, 0);
        const ImplGpu::RenderingContextGpu::VertexBufferBinding stream{mesh.vertexBuffer, mesh.vertexStride, 0};
        context->SetVertexBuffers(0, &stream, 1);
        const float placement[8] = {patch.sizeX,       patch.sizeZ,       patch.originX,  patch.originZ,
                                    patch.ringOriginX, patch.ringOriginZ, patch.ringSize, patch.level};
        program_->Bind(context, placement);
        context->DrawIndexed(mesh.indexCount, 0, 0);
        program_->Unbind(context);
    }
}

bool Clipmap::Render(ImplGpu::RenderingContextGpu* context, const ClipmapCamera& camera) {
    std::vector<ClipmapPatch> patches;
    if (!SelectPatches(camera, &patches)) return false;
    if (observer_ != nullptr) observer_->OnPatchesSelected(context, patches);
    DrawPatches(context, patches);
    return true;
}

}  // namespace rk::vadrel
