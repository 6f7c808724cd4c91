#include "engine/render/gfx/debug/debug_pipeline_set.h"


#include "engine/render/fx/primitive_programs.h"
#include "engine/render/gfx/rendering_engine.h"

namespace rk::gfx {

DebugPipelineSet* DebugPipelineSet::Create(RenderingEngine& engine) {
    vadrel::ImplGpu::RenderingDeviceGpu* device = engine.GetRenderingDevice();
    if (device == nullptr) return nullptr;
    auto* programs = new vadrel::PrimitivePrograms(device);
    if (programs == nullptr) return nullptr;
    programs->AddRef();
    auto* set = new DebugPipelineSet(programs);
    if (set == nullptr) programs->Release();
    return set;
}

DebugPipelineSet::~DebugPipelineSet() {
    if (programs_ != nullptr) programs_->Release();
}

bool DebugPipelineSet::IsReady() const {
    return programs_ != nullptr && programs_->IsReady(vadrel::PrimitivePrograms::kPlain) &&
           programs_->IsReady(vadrel::PrimitivePrograms::kTextured);
}

}  // namespace rk::gfx
