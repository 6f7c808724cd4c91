#include "engine/render/gfx/pipeline/engine_model_cell_drawer.h"

#include <cstring>

#include "engine/core/math/matrix.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/gfx/pipeline/engine_model_binding.h"
#include "engine/render/gfx/pipeline/view_camera.h"
#include "engine/render/resource/frustum.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance_renderer.h"
#include "engine/render/vadrel/frame/render_manager_base.h"

namespace rk::gfx {
namespace {

constexpr uint32_t kCellDrawPassBit = 0x1;  // the plain pass of a submission without occlusion
constexpr uint32_t kCellDrawConstantSlot = 0;
constexpr uint32_t kCellDrawWorldSet = 0;
constexpr float kCellDrawIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// The planar values of a caster drawn into a shadow map: no plane, the light far above.
constexpr float kCellDrawPlanarLight[4] = {0.0f, 1.0f, 0.0f, 1.0f};
constexpr float kCellDrawPlanarColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kCellDrawPlanarParameter[4] = {0.0f, 1.0f, 1.0f, 1.0f};
constexpr const char* kCellDrawOpaquePass = "opaque";
constexpr const char* kCellDrawPunchThroughPass = "punchthrough";

// Whether the program draws in the pass: the fill in the G-buffer's two passes, the caster in
// the shadow passes. A transparent surface has no program of the engine's.
bool CellDrawProgramInPass(EngineDrawProgram program, uint64_t passName) {
    switch (program) {
    case EngineDrawProgram::kGBufferFill:
        return IsEnginePassNamed(passName, kCellDrawOpaquePass) ||
               IsEnginePassNamed(passName, kCellDrawPunchThroughPass);
    case EngineDrawProgram::kShadowCaster:
        return IsEnginePassNamed(passName, EngineModelBinding::kShadowPassName) ||
               IsEnginePassNamed(passName, EngineModelBinding::kShadowPunchThroughPassName);
    default:
        return false;
    }
}

const EngineDrawValues* CellDrawValuesOf(const vadrel::DrawEntry& entry) {
    const vadrel::MaterialBinding* binding = entry.item != nullptr ? entry.item->binding : nullptr;
    const auto* values = binding != nullptr ? static_cast<const EngineDrawValues*>(binding->drawValues) : nullptr;
    return values != nullptr && values->tag == EngineDrawValues::kTag && values->entry != nullptr ? values : nullptr;
}

bool CellDrawInPass(const vadrel::GatherDrawItem& item, uint64_t passName) {
    const auto* mesh = static_cast<const vadrel::ModelMeshRecord*>(item.mesh);
    return mesh != nullptr && mesh->key.category == passName && mesh->key.passVariant == 0;
}

const vadrel::GeometryDrawItem* CellDrawGeometryOf(const vadrel::GatherDrawItem& item) {
    const auto* record = static_cast<const vadrel::ModelDrawItemRecord*>(item.drawRecord);
    const vadrel::DrawItem* geometry = record != nullptr ? record->geometry : nullptr;
    return geometry != nullptr && geometry->kind == vadrel::DrawItem::kGeometry
               ? static_cast<const vadrel::GeometryDrawItem*>(geometry)
               : nullptr;
}

// The view-projection of the view's camera the frame draws.
void CellDrawCameraViewProjection(const vadrel::RenderView& view, float out[16]) {
    const vadrel::FrameCamera* camera = FindViewCamera(view);
    if (camera == nullptr) {
        std::memcpy(out, kCellDrawIdentity, sizeof(kCellDrawIdentity));
        return;
    }
    const ViewCameraMatrices matrices = MakeViewCameraMatrices(*camera);
    std::memcpy(out, matrices.viewProjection.m, sizeof(matrices.viewProjection.m));
}

void CellDrawCopy4(float (&out)[4], const float* in) { std::memcpy(out, in, sizeof(out)); }

}  // namespace

void FillEngineModelDrawConstants(const EngineDrawValues& values, const float viewProjection[16],
                                  EngineModelDrawConstants* out) {
    *out = EngineModelDrawConstants{};
    const vadrel::Matrix44* world =
        values.instance != nullptr ? values.instance->FindMatrix(kCellDrawWorldSet, 0) : nullptr;
    std::memcpy(out->world, world != nullptr ? &world->m[0][0] : kCellDrawIdentity, sizeof(out->world));
    std::memcpy(out->viewProjection, viewProjection, sizeof(out->viewProjection));
    const EngineDrawProgramEntry& entry = *values.entry;
    if (entry.program == EngineDrawProgram::kGBufferFill) {
        CellDrawCopy4(out->tail[0], entry.baseColour);
        // The fill reads the base colour's alpha as the shadow-receive switch.
        out->tail[0][3] = values.receivesShadows ? 1.0f : 0.0f;
        CellDrawCopy4(out->tail[1], entry.emission);
        CellDrawCopy4(out->tail[2], entry.surface);
        return;
    }
    // The caster's plane stays zero: the depth programs read only the alpha threshold.
    CellDrawCopy4(out->tail[1], kCellDrawPlanarLight);
    CellDrawCopy4(out->tail[2], kCellDrawPlanarColour);
    CellDrawCopy4(out->tail[3], kCellDrawPlanarParameter);
    out->tail[4][0] = entry.alphaThreshold;
}

EngineModelCellDrawer::~EngineModelCellDrawer() { ReleaseDeviceObjects(); }

void EngineModelCellDrawer::ReleaseDeviceObjects() {
    if (constants_ != nullptr) constants_->Release();
    constants_ = nullptr;
}

bool EngineModelCellDrawer::EnsureConstants(vadrel::RenderView& view) {
    if (constants_ != nullptr) return true;
    vadrel::ImplGpu::RenderingDeviceGpu* device = view.manager->GetRenderingDevice();
    if (device == nullptr) return false;
    vadrel::BufferDesc desc;
    desc.size = sizeof(EngineModelDrawConstants);
    desc.bindFlags = vadrel::kEngineBindConstantBuffer;
    constants_ = device->CreateConstantBuffer(desc);
    if (constants_ != nullptr) constants_->AddRef();
    return constants_ != nullptr;
}

void EngineModelCellDrawer::DrawShare(vadrel::RenderView& view, const vadrel::RenderingPassGatherer& gatherer,
                                      uint32_t drawList, uint32_t sortList, const vadrel::ModelDrawShare& share) {
    vadrel::ImplGpu::RenderingContextGpu* context =
        view.manager != nullptr ? view.manager->GetRenderingContext() : nullptr;
    const vadrel::ModelInstanceRenderer* renderer =
        view.manager != nullptr ? view.manager->GetModelInstanceRenderer() : nullptr;
    const uint32_t count = gatherer.GetSortedEntryCount(drawList, sortList);
    const vadrel::DrawEntry* entries = gatherer.GetSortedEntries(drawList, sortList);
    if (context == nullptr || renderer == nullptr || share.shareCount == 0 || entries == nullptr) return;
    const uint64_t begin = uint64_t{count} * share.share / share.shareCount;
    const uint64_t end = uint64_t{count} * (share.share + 1) / share.shareCount;
    float viewProjection[16];
    if (share.viewProjection != nullptr) {
        std::memcpy(viewProjection, share.viewProjection, sizeof(viewProjection));
    } else {
        CellDrawCameraViewProjection(view, viewProjection);
    }
    bool foreign = false;
    bool drew = false;
    for (uint64_t e = begin; e < end; ++e) {
        const vadrel::DrawEntry& entry = entries[e];
        if (entry.item == nullptr || (entry.passMask & kCellDrawPassBit) == 0 ||
            entry.kind != vadrel::kEntryIndexedItem || !CellDrawInPass(*entry.item, share.passName)) {
            continue;
        }
        const EngineDrawValues* values = CellDrawValuesOf(entry);
        const vadrel::GeometryDrawItem* geometry = CellDrawGeometryOf(*entry.item);
        if (values == nullptr) {
            foreign = true;
            continue;
        }
        if (geometry == nullptr || values->layout == nullptr || !CellDrawProgramInPass(values->entry->program, share.passName) ||
            !EnsureConstants(view)) {
            continue;
        }
        EngineModelDrawConstants constants;
        FillEngineModelDrawConstants(*values, viewProjection, &constants);
        context->UpdateSubresource(constants_, 0, nullptr, &constants, 0, 0);
        const EngineDrawProgramEntry& program = *values->entry;
        const vadrel::ImplGpu::ProgramShadersBinding shaders{
            program.vertex->GetShader(0), program.pixel != nullptr ? program.pixel->GetShader(0) : nullptr,
            values->layout};
        context->BindProgramShaders(&shaders);
        context->SetConstantBuffer(vadrel::ImplGpu::kStageVertex, kCellDrawConstantSlot, constants_, true);
        context->SetConstantBuffer(vadrel::ImplGpu::kStagePixel, kCellDrawConstantSlot, constants_, true);
        renderer->DrawGeometry(context, geometry);
        drew = true;
    }
    // A cell of draws another binding made is the manager's drawing's.
    if (foreign && !drew && fallback_ != nullptr) fallback_->DrawShare(view, gatherer, drawList, sortList, share);
}

}  // namespace rk::gfx
