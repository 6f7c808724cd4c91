#include "engine/render/gfx/pipeline/engine_model_cell_drawer.h"

#include <algorithm>
#include <cstring>
#include <memory>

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
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"

namespace rk::gfx {
namespace {

constexpr uint32_t kCellDrawPassBit = 0x1;  // the plain pass of a submission without occlusion
constexpr uint32_t kCellDrawConstantSlot = 0;
constexpr uint32_t kCellDrawPaletteSlot = 1;
// A node's identity rows: the first three columns of the identity matrix.
constexpr float kCellDrawIdentityRows[EngineSkinningPalette::kRowsPerNode][4] = {
    {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
constexpr uint32_t kCellDrawWorldSet = 0;
constexpr float kCellDrawIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// The planar values of a caster drawn into a shadow map: no plane, the light far above.
constexpr float kCellDrawPlanarLight[4] = {0.0f, 1.0f, 0.0f, 1.0f};
constexpr float kCellDrawPlanarColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kCellDrawPlanarParameter[4] = {0.0f, 1.0f, 1.0f, 1.0f};
// The punch-through caster's texture: its alpha at slot 0 of the pixel stage, read with
// linear filtering and repeated as the surface repeats it.
constexpr uint32_t kCellDrawAlphaTextureSlot = 0;
constexpr vadrel::SamplerDescription kCellDrawAlphaSampler{1, 1, 1, 0, 0, 0, 0, 0.0f};
constexpr const char* kCellDrawOpaquePass = "opaque";
constexpr const char* kCellDrawPunchThroughPass = "punchthrough";

constexpr const char* kCellDrawTransparentPass = "transparent";
constexpr const char* kCellDrawForceTransparentPass = "force_transparent";

// The programs and layout one draw uses in a pass, and whether it is a transparent surface's.
struct CellDrawChoice {
    vadrel::ImplGpu::ShaderObjectGpu* vertex = nullptr;
    vadrel::ImplGpu::ShaderObjectGpu* pixel = nullptr;
    platform::gpu::InputLayout* layout = nullptr;
    bool transparent = false;
};

// What the entry draws with in the pass: the fill in the G-buffer's two passes and the
// transparent program in the transparent ones (both the material's own items, each in its
// skinned form for a skinned geometry), the caster in the shadow passes (skinned too where
// the binding gave it the skinned depth program). False when it does not draw there or
// lacks its program or layout.
bool CellDrawChoose(const EngineDrawValues& values, uint64_t passName, CellDrawChoice* out) {
    const EngineDrawProgramEntry& entry = *values.entry;
    *out = CellDrawChoice{};
    switch (entry.program) {
    case EngineDrawProgram::kGBufferFill:
        if (IsEnginePassNamed(passName, kCellDrawOpaquePass) || IsEnginePassNamed(passName, kCellDrawPunchThroughPass)) {
            *out = {values.skinned ? entry.skinnedVertex : entry.vertex, entry.pixel, values.layout, false};
        } else if (IsEnginePassNamed(passName, kCellDrawTransparentPass) ||
                   IsEnginePassNamed(passName, kCellDrawForceTransparentPass)) {
            *out = {values.transparentSkinned ? entry.transparentSkinnedVertex : entry.transparentVertex,
                    entry.transparentPixel, values.transparentLayout, true};
        }
        break;
    case EngineDrawProgram::kShadowCaster:
        if (IsEnginePassNamed(passName, EngineModelBinding::kShadowPassName) ||
            IsEnginePassNamed(passName, EngineModelBinding::kShadowPunchThroughPassName)) {
            *out = {values.skinned ? entry.skinnedVertex : entry.vertex, entry.pixel, values.layout, false};
        }
        break;
    default:
        break;
    }
    return out->vertex != nullptr && out->layout != nullptr && (!out->transparent || out->pixel != nullptr);
}

// The scene's global light as the deferred lighting takes it: the direction towards the
// light, the colour scaled by its intensity (an intensity of 0 counts as 1). None without a
// light or a direction.
EngineSurfaceLight CellDrawSceneLight(const vadrel::RenderView& view) {
    EngineSurfaceLight light;
    vadrel::RenderScene* scene = view.GetScene();
    const auto* global = scene != nullptr ? scene->Find<vadrel::SCGlobalLight>() : nullptr;
    if (global == nullptr) return light;
    vadrel::Float4 parameters[vadrel::SCGlobalLight::kParameterCount];
    global->GetLightParameters(parameters);
    const vadrel::Float4& direction = parameters[vadrel::SCGlobalLight::kDirection];
    const vadrel::Float4& colour = parameters[vadrel::SCGlobalLight::kColor];
    if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f) return light;
    const float intensity = colour.w != 0.0f ? colour.w : 1.0f;
    const float towards[4] = {direction.x, direction.y, direction.z, 0.0f};
    const float scaled[4] = {colour.x * intensity, colour.y * intensity, colour.z * intensity, 1.0f};
    std::memcpy(light.towards, towards, sizeof(light.towards));
    std::memcpy(light.colour, scaled, sizeof(light.colour));
    return light;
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

// A caster that tests its alpha reads its texture; one without keeps every texel (white).
void CellDrawBindAlphaTexture(vadrel::ImplGpu::RenderingContextGpu& context, const vadrel::RenderView& view,
                              const EngineDrawProgramEntry& entry) {
    vadrel::IRenderResource* texture = entry.alphaTexture;
    if (texture == nullptr) texture = view.manager->GetBuiltinTexture(vadrel::RenderManagerBase::kWhite);
    context.SetShaderResource(vadrel::ImplGpu::kStagePixel, kCellDrawAlphaTextureSlot, texture, true);
    context.SetSampler(vadrel::ImplGpu::kStagePixel, kCellDrawAlphaTextureSlot, &kCellDrawAlphaSampler, true);
}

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
        const EngineSurfaceValues surface = ReadEngineSurfaceValues(values);
        CellDrawCopy4(out->tail[0], surface.baseColour);
        // The fill reads the base colour's alpha as the shadow-receive switch.
        out->tail[0][3] = values.receivesShadows ? 1.0f : 0.0f;
        CellDrawCopy4(out->tail[1], surface.emission);
        CellDrawCopy4(out->tail[2], surface.surface);
        return;
    }
    // The caster's plane stays zero: the depth programs read only the alpha threshold.
    CellDrawCopy4(out->tail[1], kCellDrawPlanarLight);
    CellDrawCopy4(out->tail[2], kCellDrawPlanarColour);
    CellDrawCopy4(out->tail[3], kCellDrawPlanarParameter);
    out->tail[4][0] = entry.alphaThreshold;
}

uint32_t FillEngineSkinningPalette(const vadrel::ModelInstance& instance, EngineSkinningPalette* out) {
    uint32_t nodes = 0;
    const float* rows = instance.GetSkinningPalette(&nodes);
    if (rows == nullptr) nodes = 0;
    nodes = std::min(nodes, EngineSkinningPalette::kMostNodes);
    if (nodes != 0) std::memcpy(out->rows, rows, size_t{nodes} * sizeof(kCellDrawIdentityRows));
    for (uint32_t n = nodes; n < EngineSkinningPalette::kMostNodes; ++n) {
        std::memcpy(out->rows[n * EngineSkinningPalette::kRowsPerNode], kCellDrawIdentityRows,
                    sizeof(kCellDrawIdentityRows));
    }
    return nodes;
}

void FillEngineTransparentDrawConstants(const EngineDrawValues& values, const float viewProjection[16],
                                        const EngineSurfaceLight& light, EngineModelDrawConstants* out) {
    FillEngineModelDrawConstants(values, viewProjection, out);
    // The base colour keeps its own alpha, the surface's opacity.
    const EngineSurfaceValues surface = ReadEngineSurfaceValues(values);
    CellDrawCopy4(out->tail[0], surface.baseColour);
    CellDrawCopy4(out->tail[1], surface.emission);
    CellDrawCopy4(out->tail[2], light.towards);
    CellDrawCopy4(out->tail[3], light.colour);
    std::memset(out->tail[4], 0, sizeof(out->tail[4]));
}

EngineModelCellDrawer::~EngineModelCellDrawer() { ReleaseDeviceObjects(); }

void EngineModelCellDrawer::ReleaseDeviceObjects() {
    if (constants_ != nullptr) constants_->Release();
    constants_ = nullptr;
    if (palette_ != nullptr) palette_->Release();
    palette_ = nullptr;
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

bool EngineModelCellDrawer::EnsurePalette(vadrel::RenderView& view) {
    if (palette_ != nullptr) return true;
    vadrel::ImplGpu::RenderingDeviceGpu* device = view.manager->GetRenderingDevice();
    if (device == nullptr) return false;
    vadrel::BufferDesc desc;
    desc.size = sizeof(EngineSkinningPalette);
    desc.bindFlags = vadrel::kEngineBindConstantBuffer;
    palette_ = device->CreateConstantBuffer(desc);
    if (palette_ != nullptr) palette_->AddRef();
    return palette_ != nullptr;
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
    const EngineSurfaceLight light = CellDrawSceneLight(view);
    bool foreign = false;
    bool drew = false;
    std::unique_ptr<EngineSkinningPalette> palette;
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
        CellDrawChoice choice;
        if (geometry == nullptr || !CellDrawChoose(*values, share.passName, &choice) || !EnsureConstants(view)) continue;
        // The skinned fill reads the instance's nodes as they stand at this draw; without
        // the instance or the buffer it is not drawn rather than drawn unposed.
        const bool skinned = choice.transparent ? values->transparentSkinned : values->skinned;
        if (skinned && (values->instance == nullptr || !EnsurePalette(view))) continue;
        EngineModelDrawConstants constants;
        if (choice.transparent) {
            FillEngineTransparentDrawConstants(*values, viewProjection, light, &constants);
        } else {
            FillEngineModelDrawConstants(*values, viewProjection, &constants);
        }
        context->UpdateSubresource(constants_, 0, nullptr, &constants, 0, 0);
        const vadrel::ImplGpu::ProgramShadersBinding shaders{
            choice.vertex->GetShader(0), choice.pixel != nullptr ? choice.pixel->GetShader(0) : nullptr, choice.layout};
        context->BindProgramShaders(&shaders);
        context->SetConstantBuffer(vadrel::ImplGpu::kStageVertex, kCellDrawConstantSlot, constants_, true);
        context->SetConstantBuffer(vadrel::ImplGpu::kStagePixel, kCellDrawConstantSlot, constants_, true);
        if (values->entry->program == EngineDrawProgram::kShadowCaster && choice.pixel != nullptr) {
            CellDrawBindAlphaTexture(*context, view, *values->entry);
        }
        if (skinned) {
            // A whole constant block: too large for a worker's stack, made once a share.
            if (palette == nullptr) palette = std::make_unique<EngineSkinningPalette>();
            (void)FillEngineSkinningPalette(*values->instance, palette.get());
            context->UpdateSubresource(palette_, 0, nullptr, palette.get(), 0, 0);
            context->SetConstantBuffer(vadrel::ImplGpu::kStageVertex, kCellDrawPaletteSlot, palette_, true);
        }
        renderer->DrawGeometry(context, geometry);
        drew = true;
    }
    // A cell of draws another binding made is the manager's drawing's.
    if (foreign && !drew && fallback_ != nullptr) fallback_->DrawShare(view, gatherer, drawList, sortList, share);
}

}  // namespace rk::gfx
