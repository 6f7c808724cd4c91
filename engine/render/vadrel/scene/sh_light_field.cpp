#include "engine/render/vadrel/scene/sh_light_field.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/render/vadrel/frame/fx_parameter_stack.h"

namespace rk::vadrel {
namespace {

constexpr Matrix44 kIdentityMatrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
constexpr uint32_t kFixedConstantBytes = 48;

void ReleaseTexture(LightFieldProbeRecord& record) {
    if (record.texture != nullptr) record.texture->Release();
    record.texture = nullptr;
}

}  // namespace

SHLightField::~SHLightField() {
    for (RefCountObject* object : viewObjects_) {
        if (object != nullptr) object->Release();
    }
    for (LightFieldProbeRecord& record : viewSlots_) ReleaseTexture(record);
    for (LightFieldProbeRecord& record : candidates_) ReleaseTexture(record);
}

LightFieldProbeRecord SHLightField::MakeDefaultRecord() {
    LightFieldProbeRecord record{};
    record.boxTransform = kIdentityMatrix;
    record.secondMatrix = kIdentityMatrix;
    return record;
}

void SHLightField::Assign(LightFieldProbeRecord& target, const LightFieldProbeRecord& source) {
    if (source.texture != nullptr) source.texture->AddRef();
    IRenderResource* old = target.texture;
    target = source;
    if (old != nullptr) old->Release();
}

void SHLightField::Resize(uint64_t value, uint32_t viewCount) {
    value_ = value;
    for (size_t i = viewCount; i < viewObjects_.size(); ++i) {
        if (viewObjects_[i] != nullptr) viewObjects_[i]->Release();
    }
    viewObjects_.resize(viewCount, nullptr);
    const size_t slotCount = size_t{viewCount} * kSlotsPerView;
    for (size_t i = slotCount; i < viewSlots_.size(); ++i) ReleaseTexture(viewSlots_[i]);
    viewSlots_.resize(slotCount, MakeDefaultRecord());
}

void SHLightField::UpdateAllViews(uint32_t count, const gfnd::RenderViewInfo* const* cameras) {
    if (cameras == nullptr) return;
    for (uint32_t i = 0; i < count; ++i) {
        if (cameras[i] != nullptr) UpdateView(i, *cameras[i]);
    }
}

bool SHLightField::IsProbeVisible(const Frustum& frustum, const Matrix44& boxTransform) {
    float low[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float high[3] = {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                     -std::numeric_limits<float>::max()};
    for (uint32_t corner = 0; corner < 8; ++corner) {
        const float local[3] = {corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        for (int axis = 0; axis < 3; ++axis) {
            const float* row = boxTransform.m[axis];
            const float world = row[0] * local[0] + row[1] * local[1] + row[2] * local[2] + row[3];
            low[axis] = std::min(low[axis], world - kVisibilityTolerance);
            high[axis] = std::max(high[axis], world + kVisibilityTolerance);
        }
    }
    return TestBoxAgainstFrustum(frustum, low, high, nullptr);
}

void SHLightField::UpdateView(uint32_t view, const gfnd::RenderViewInfo& camera) {
    if (view >= viewObjects_.size()) return;
    Matrix44 projection;
    Matrix44 viewMatrix;
    std::memcpy(projection.m, camera.projection.m, sizeof(projection.m));
    std::memcpy(viewMatrix.m, camera.view.m, sizeof(viewMatrix.m));
    Frustum frustum;
    Frustum::Build(frustum, projection, viewMatrix);
    // The camera sits at the translation of the view matrix's inverse.
    Matrix44 cameraMatrix = viewMatrix;
    (void)InvertMatrix44(viewMatrix, cameraMatrix);
    const float* position = cameraMatrix.m[3];
    for (size_t i = 1; i < candidates_.size(); ++i) {
        LightFieldProbeRecord& probe = candidates_[i];
        probe.visible = IsProbeVisible(frustum, probe.boxTransform) ? 1 : 0;
        if (probe.visible != 0) {
            float squared = 0.0f;
            for (int axis = 0; axis < 3; ++axis) {
                const float delta = probe.boxTransform.m[axis][3] - position[axis];
                squared += delta * delta;
            }
            probe.sortKey = squared;
        } else {
            probe.sortKey = std::numeric_limits<float>::max();
        }
    }
    if (candidates_.size() > 2) {
        std::sort(candidates_.begin() + 1, candidates_.end(),
                  [](const LightFieldProbeRecord& a, const LightFieldProbeRecord& b) { return a.sortKey < b.sortKey; });
    }
    LightFieldProbeRecord* slots = &viewSlots_[size_t{view} * kSlotsPerView];
    if (candidates_.empty()) Assign(slots[0], MakeDefaultRecord());
    for (uint32_t j = 0; j < kSlotsPerView; ++j) {
        if (j < candidates_.size()) {
            Assign(slots[j], candidates_[j]);
        } else if (j != 0) {
            Assign(slots[j], slots[0]);
        }
    }
}

const LightFieldProbeRecord* SHLightField::GetViewProbeRecord(uint32_t view, uint32_t slot) const {
    const size_t index = size_t{view} * kSlotsPerView + slot;
    return index < viewSlots_.size() ? &viewSlots_[index] : nullptr;
}

IRenderResource* SHLightField::GetViewProbeTexture(uint32_t view, uint32_t slot) const {
    const LightFieldProbeRecord* record = GetViewProbeRecord(view, slot);
    return record != nullptr ? record->texture : nullptr;
}

uint32_t SHLightField::BuildShaderConstants(void* out, uint32_t view, const FxParameterReader* fxParameters) const {
    if (out == nullptr) return kShaderConstantBytes;
    auto* bytes = static_cast<uint8_t*>(out);
    std::memset(bytes, 0, kShaderConstantBytes);
    float fixed[12] = {};
    fixed[3] = static_cast<float>(candidates_.size());
    FxLightFieldColors colors;
    if (fxParameters != nullptr && fxParameters->GetLightFieldColors(&colors)) {
        std::memcpy(&fixed[4], colors.up, sizeof(colors.up));
        std::memcpy(&fixed[8], colors.down, sizeof(colors.down));
    }
    fixed[7] = 1.0f;
    fixed[11] = 1.0f;
    std::memcpy(bytes, fixed, kFixedConstantBytes);
    // The slots as they lie: the block has room for two whole records and most of the third.
    uint32_t written = kFixedConstantBytes;
    for (uint32_t slot = 0; slot < kSlotsPerView && written < kShaderConstantBytes; ++slot) {
        const LightFieldProbeRecord* record = GetViewProbeRecord(view, slot);
        const uint32_t size = std::min<uint32_t>(sizeof(LightFieldProbeRecord), kShaderConstantBytes - written);
        if (record != nullptr) std::memcpy(bytes + written, record, size);
        written += size;
    }
    return kShaderConstantBytes;
}

}  // namespace rk::vadrel
