#include "engine/render/gfx/effect/effect_frame_parameters.h"

#include <algorithm>
#include <cstring>

#include "engine/render/base/scratch_allocator.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_atmosphere.h"
#include "engine/render/vadrel/scene/sc_ibl.h"
#include "engine/render/vadrel/scene/sc_wind_compute.h"
#include "engine/render/vadrel/scene/sh_light_field.h"

namespace rk::eff {
namespace {

using Parameters = EffectFrameParameters;

qel::math::Vector4 ToVector(const vadrel::Float4& v, float w) { return {v.x, v.y, v.z, w}; }

// A zero extent has no reciprocal; the shaders read 0 as "no wind volume on this axis".
float Reciprocal(float value) { return value != 0.0f ? 1.0f / value : 0.0f; }

Parameters::LightFieldRecord ReadLightFieldRecord(const vadrel::LightFieldProbeRecord& probe) {
    Parameters::LightFieldRecord record;
    static_assert(sizeof(probe.values) == sizeof(qel::math::Vector4));
    std::memcpy(&record.vectors[0], probe.values, sizeof(probe.values));
    for (uint32_t row = 0; row < 4; ++row) {
        const float* values = probe.boxTransform.m[row];
        record.vectors[row + 1] = {values[0], values[1], values[2], values[3]};
    }
    return record;
}

void FillLightField(Parameters& parameters, const vadrel::SHLightField& field, uint32_t viewCount) {
    for (uint32_t view = 0; view < viewCount; ++view) {
        Parameters::LightFieldView& block = parameters.lightField[view];
        for (uint32_t slot = 0; slot < Parameters::kLightFieldSlots; ++slot) {
            const vadrel::LightFieldProbeRecord* probe = field.GetViewProbeRecord(view, slot);
            if (probe == nullptr) continue;
            block.textures[slot].Reset(probe->texture);
            block.records[slot] = ReadLightFieldRecord(*probe);
        }
    }
}

// The probe tree's choice for view 0's camera goes into every block; the camera sits
// where the inverse of its view matrix puts the origin.
void FillIbl(Parameters& parameters, const vadrel::SCIBL& ibl) {
    parameters.ibl = {};
    const vadrel::ProbeTree* tree = ibl.GetProbeTree();
    if (tree == nullptr || tree->GetProbeCount() == 0) return;
    const Parameters::View& camera = parameters.views[0];
    qel::math::Matrix44 world;
    if (!qel::math::InvertMatrix(camera.view, &world)) world = camera.view;
    const float position[3] = {world.m[3][0], world.m[3][1], world.m[3][2]};
    vadrel::ScratchAllocator scratch;
    auto* chosen = static_cast<vadrel::ProbeConstants*>(scratch.Allocate(sizeof(vadrel::ProbeConstants)));
    if (chosen == nullptr) return;
    vadrel::ClearProbeConstants(*chosen);
    tree->SelectProbesForView(&camera.view.m[0][0], &camera.projection.m[0][0], position, *chosen, scratch);
    Parameters::IblView block;
    block.probeCount = std::min<uint32_t>(static_cast<uint32_t>(chosen->count[0]), Parameters::kIblProbes);
    std::copy_n(chosen->indices, block.probeCount, block.probes.begin());
    std::copy_n(chosen->priorities, block.probeCount, block.priorities.begin());
    parameters.ibl.fill(block);
}

void FillSharedObjects(Parameters& parameters, const vadrel::RenderManagerBase& manager) {
    for (uint32_t i = 0; i < Parameters::kSharedObjectCount; ++i) {
        parameters.sharedObjects[i].Reset(manager.GetSharedObject(Parameters::kSharedObjects[i]));
    }
}

void FillWind(Parameters& parameters, const vadrel::SCWindCompute& wind, const vadrel::RenderManagerBase* manager) {
    const float elapsed = manager != nullptr ? manager->GetElapsedTime() : parameters.elapsedTime;
    const float delta = manager != nullptr ? manager->GetDeltaTime() : parameters.deltaTime;
    const vadrel::Float4 extent = wind.GetExtent();
    parameters.windTexture.Reset(wind.GetTexture());
    parameters.wind.origin = ToVector(wind.GetOrigin(), elapsed);
    parameters.wind.inverseExtent = {Reciprocal(extent.x), Reciprocal(extent.y), Reciprocal(extent.z), delta};
    parameters.wind.direction = ToVector(wind.GetDirection(), wind.GetValue(0));
    parameters.wind.secondVector = ToVector(wind.GetSecondVector(), wind.GetValue(1));
    parameters.wind.values = {wind.GetValue(2), wind.GetValue(3), 1.0f - wind.GetValue(4), 1.0f - wind.GetValue(5)};
}

}  // namespace

void FillEffectSceneParameters(EffectFrameParameters& parameters, const vadrel::RenderScene* scene,
                               const vadrel::RenderManagerBase* manager, uint32_t viewCount) {
    parameters.ibl = {};
    if (manager != nullptr) FillSharedObjects(parameters, *manager);
    if (scene == nullptr) return;
    viewCount = std::min(viewCount, EffectFrameParameters::kViewCount);
    if (auto* lightField = scene->Find<vadrel::SCLightField>()) FillLightField(parameters, lightField->GetLightField(), viewCount);
    if (const auto* ibl = scene->Find<vadrel::SCIBL>()) FillIbl(parameters, *ibl);
    if (auto* atmosphere = scene->Find<vadrel::SCAtmosphere>()) parameters.atmosphere.Reset(atmosphere);
    const auto* wind = scene->Find<vadrel::SCWindCompute>();
    if (wind != nullptr && wind->GetBuffer() != nullptr) FillWind(parameters, *wind, manager);
}

}  // namespace rk::eff
