#include "engine/render/fx/deferred_shading_job.h"

#include <algorithm>
#include <cstring>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/device/surface_format_table.h"
#include "engine/render/fx/fx_lighting_parameters.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/scene_parameter_listener.h"
#include "engine/render/vadrel/scene/default_scene_components.h"

namespace rk::vadrel {
namespace {

constexpr const char* kDeferredLightingPrograms[DeferredShadingJob::kVariantCount] = {
    "deferred_ps", "deferred_ps_ssao", "deferred_ps_rlr", "deferred_ps_ssao_rlr"};
constexpr const char* kTiledLightingPrograms[DeferredShadingJob::kVariantCount] = {
    "tiled_deferred_rendering", "tiled_deferred_rendering_ssao", "tiled_deferred_rendering_rlr",
    "tiled_deferred_rendering_ssao_rlr"};
// The tiled lighting's writable bindings: the tiles' light lists and the lit colour.
constexpr uint32_t kTiledLightIndexSlot = 0;
constexpr uint32_t kTiledOutputSlot = 1;
constexpr uint32_t kDeferredInputCount = 8;
constexpr uint32_t kDeferredGBufferFirstTarget = 51;
constexpr uint32_t kDeferredResolvedDepthTarget = 1;
constexpr uint32_t kDeferredOcclusionTarget = 33;
constexpr uint32_t kDeferredShadowMapTarget = 5;
constexpr uint32_t kDeferredReflectionTarget = 47;
constexpr float kDeferredSkyAlpha = 0.0f;
constexpr uint32_t kDeferredFirstLightFieldInput = kDeferredInputCount;
constexpr uint32_t kDeferredEnvironmentInput = kDeferredFirstLightFieldInput + DeferredLightingConstants::kLightFieldSlots;
constexpr uint32_t kDeferredLightIndexInput = kDeferredEnvironmentInput + 1;
constexpr const char* kDeferredEnvironmentCube = "s_IBL";
// Trilinear across the cube's prefiltered levels.
constexpr SamplerDescription kDeferredEnvironmentSampler{1, 1, 1, 2, 2, 2, 0, 0.0f};

// Copies up to `rows` float4 of the named value.
void ReadLightingRows(const ParameterValueSet& set, const char* name, float* out, uint32_t rows) {
    const NameSymbol symbol(name);
    const uint32_t index = set.FindIndex(symbol.GetEntry());
    const float* data = index < set.GetCount(kParameterConstants) ? set.GetFloat4ArrayData(index) : nullptr;
    if (data == nullptr) return;
    const uint32_t count = std::min(rows, set.GetFloat4ArrayCount(index));
    std::memcpy(out, data, sizeof(float) * 4 * count);
}

uint32_t DeferredTilesOver(uint32_t pixels) {
    return (pixels + LightTileGrid::kTileSize - 1) / LightTileGrid::kTileSize;
}

}  // namespace

void ReadDeferredLightingConstants(const ParameterValueSet& set, DeferredLightingConstants* out) {
    ReadLightingRows(set, "inv_view_proj_matrix", out->invViewProj, 4);
    ReadLightingRows(set, "shadow_view_matrix", out->shadowView, 4);
    ReadLightingRows(set, "shadow_camera_view_matrix_third_row", out->shadowCameraViewThirdRow, 1);
    ReadLightingRows(set, "shadow_map_parameter", &out->shadowMapParameter[0][0], 2);
    ReadLightingRows(set, "shadow_map_size", out->shadowMapSize, 1);
    ReadLightingRows(set, "shadow_cascade_offset", &out->shadowCascadeOffset[0][0], 4);
    ReadLightingRows(set, "shadow_cascade_scale", &out->shadowCascadeScale[0][0], 4);
    ReadLightingRows(set, "shadow_cascade_frustums_eye_space_depth", out->shadowCascadeFarEyeDepth, 1);
    ReadLightingRows(set, "shadow_cascade_transition_scale", out->shadowCascadeTransitionScale, 1);
    ReadLightingRows(set, "u_lightDirection", out->lightDirection, 1);
    ReadLightingRows(set, "u_lightColor", out->lightColor, 1);
    ReadLightingRows(set, "u_cameraPosition", out->cameraPosition, 1);
    ReadLightingRows(set, "u_viewport_info", out->viewportInfo, 1);
    ReadLightingRows(set, "clear_color", out->clearColor, 1);
    // Where nothing was drawn the lit colour stays transparent, as the geometry targets are
    // cleared: the world is laid over the output by its alpha, and the output shows there.
    out->clearColor[3] = kDeferredSkyAlpha;
    ReadLightingRows(set, "g_debug_option", out->debugOption, 1);
    ReadLightingRows(set, "u_ssao_param", out->ssaoParam, 1);
    ReadLightingRows(set, SCLightField::kConstantName, &out->lightField[0][0], DeferredLightingConstants::kLightFieldRows);
    ReadLightingRows(set, "u_ibl_param", out->iblParam, 1);
    ReadLightingRows(set, "view_matrix", out->viewMatrix, 4);
    ReadLightingRows(set, "proj_matrix", out->projMatrix, 4);
}

IRenderResource* ReadDeferredEnvironmentCube(const ParameterValueSet& set) {
    const NameSymbol name(kDeferredEnvironmentCube);
    for (uint32_t i = 0; i < set.GetCount(kParameterTexture); ++i) {
        if (set.GetName(kParameterTexture, i) == name.GetEntry()) return set.GetTexture(i);
    }
    return nullptr;
}

void ReadDeferredLightFieldTextures(const ParameterValueSet& set,
                                    IRenderResource* out[DeferredLightingConstants::kLightFieldSlots]) {
    for (uint32_t slot = 0; slot < DeferredLightingConstants::kLightFieldSlots; ++slot) {
        const NameSymbol name(SCLightField::kTextureNames[slot]);
        out[slot] = nullptr;
        for (uint32_t i = 0; i < set.GetCount(kParameterTexture); ++i) {
            if (set.GetName(kParameterTexture, i) == name.GetEntry()) {
                out[slot] = set.GetTexture(i);
                break;
            }
        }
    }
}

void ReadDeferredLocalLightBuffers(const ParameterValueSet& set, DeferredLocalLightBuffers* out) {
    const char* const names[DeferredLocalLightBuffers::kCount] = {SCLocalLight::kContextBuffer, SCLocalLight::kIndexBuffer,
                                                                  SCLocalLight::kTileBuffer};
    for (uint32_t k = 0; k < DeferredLocalLightBuffers::kCount; ++k) {
        const NameSymbol name(names[k]);
        for (uint32_t i = 0; i < set.GetCount(kParameterBufferObject); ++i) {
            if (set.GetName(kParameterBufferObject, i) != name.GetEntry()) continue;
            if (IRenderResource* buffer = set.GetBufferObject(i)) out->buffers[k] = buffer;
            break;
        }
    }
}

LightTileGrid LightTileGrid::Of(uint32_t width, uint32_t height) {
    return {DeferredTilesOver(width), DeferredTilesOver(height)};
}

DeferredShadingPath DeferredShadingPathOf(int8_t localLightCullingType) {
    switch (localLightCullingType) {
    case FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_NONE:
    case FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_CPU_TILE:
        return DeferredShadingPath::kPixelPass;
    case FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_GPU_TILE:
    case FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_GPU_CLUSTER:
        return DeferredShadingPath::kComputeTiles;
    default:
        return DeferredShadingPath::kNone;
    }
}

TargetSize ClampDeferredLitArea(TargetSize lit, TargetSize output) {
    if (lit.width > output.width && lit.height <= output.height) return output;
    return lit;
}

uint32_t DeferredLightingVariant(bool occlusion, bool reflections) {
    return (occlusion ? 1u : 0u) | (reflections ? 2u : 0u);
}

DeferredShadingJob::DeferredShadingJob(uint32_t viewIndex, uint32_t globalParameterIndex)
    : viewIndex_(viewIndex), globalParameterIndex_(globalParameterIndex) {}

DeferredShadingJob::~DeferredShadingJob() { DeferredShadingJob::OnFinalize(); }

void DeferredShadingJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    for (uint32_t i = 0; i < kVariantCount; ++i) passes_[i] = MakePass(desc, kDeferredLightingPrograms[i]);
    if (desc.manager != nullptr && desc.device != nullptr) {
        for (uint32_t i = 0; i < kVariantCount; ++i) {
            const BuiltinContainer container = desc.manager->FindBuiltinContainer(kTiledLightingPrograms[i]);
            if (container.data == nullptr) continue;
            computePrograms_[i] = desc.manager->GetShaderCache().GetComputeShader(container.data, container.size);
            if (computePrograms_[i] != nullptr) computePrograms_[i]->AddRef();
        }
        BufferDesc constants;
        constants.size = PostEffectBindings::kMaxConstantBytes;
        constants.bindFlags = kEngineBindConstantBuffer;
        computeConstants_ = desc.device->CreateConstantBuffer(constants);
        if (computeConstants_ != nullptr) computeConstants_->AddRef();
    }
    if (bindingsFromTable_) BindTableTargets();
    EnsureLightIndexBuffer();
}

void DeferredShadingJob::OnFinalize() {
    for (PostEffectDrawPass*& pass : passes_) ReleasePass(pass);
    if (outputView_ != nullptr) outputView_->Release();
    outputView_ = nullptr;
    outputViewSource_ = nullptr;
    ReleaseLightIndexBuffer();
    for (ImplGpu::ShaderObjectGpu*& program : computePrograms_) {
        if (program != nullptr) program->Release();
        program = nullptr;
    }
    if (computeConstants_ != nullptr) computeConstants_->Release();
    computeConstants_ = nullptr;
}

void DeferredShadingJob::EnsureOutputView() {
    IRenderResource* output = GetOutput(0);
    if (output == outputViewSource_) return;
    if (outputView_ != nullptr) outputView_->Release();
    outputView_ = nullptr;
    outputViewSource_ = output;
    if (output == nullptr || setup_.device == nullptr) return;
    ViewDesc desc;
    desc.kind = kDimensionTexture2D;
    outputView_ = setup_.device->CreateUnorderedAccessView(desc, output);
    if (outputView_ != nullptr) outputView_->AddRef();
}

void DeferredShadingJob::BindTableTargets() {
    RenderTargetTable* table = Table();
    if (table == nullptr) return;
    for (uint32_t i = 0; i < 4; ++i) SetInput(i, table->GetView(RenderTargetHandle(kDeferredGBufferFirstTarget + i)));
    SetInput(4, table->GetDepthStencilView(RenderTargetHandle(kDeferredResolvedDepthTarget)));
    SetInput(5, table->GetView(RenderTargetHandle(kDeferredOcclusionTarget)));
    SetInput(6, table->GetDepthStencilView(RenderTargetHandle(kDeferredShadowMapTarget)));
    SetInput(7, table->GetView(RenderTargetHandle(kDeferredReflectionTarget)));
    SetOutput(0, table->Get(RenderTargetHandle(table->GetMainColorIndex())));
}

void DeferredShadingJob::ReleaseLightIndexBuffer() {
    if (lightIndexView_ != nullptr) lightIndexView_->Release();
    if (lightIndexBuffer_ != nullptr) lightIndexBuffer_->Release();
    lightIndexView_ = nullptr;
    lightIndexBuffer_ = nullptr;
    lightGrid_ = {};
}

TargetSize DeferredShadingJob::OutputSize() const {
    IRenderResource* output = GetOutput(0);
    if (output == nullptr || Table() == nullptr) return {};
    return Table()->GetSize(RenderTargetHandle::FromObject(output));
}

void DeferredShadingJob::EnsureLightIndexBuffer() {
    const TargetSize output = OutputSize();
    const LightTileGrid grid = LightTileGrid::Of(output.width, output.height);
    if (lightIndexBuffer_ != nullptr && grid == lightGrid_) return;
    ReleaseLightIndexBuffer();
    ImplGpu::RenderingDeviceGpu* device = setup_.device;
    if (device == nullptr || grid.TileCount() == 0) return;
    TextureDesc desc;
    desc.dimension = kDimensionBuffer;
    desc.width = LightTileGrid::kSlotBytes;
    desc.arraySize = grid.BufferBytes();
    desc.bindFlags = kEngineBindShaderResource | kEngineBindUnorderedAccess;
    desc.miscFlags = kEngineMiscRawViews;
    desc.debugName = "DeferredLightIndices";
    IRenderResource* buffer = device->CreateTexture(desc);
    if (buffer == nullptr) return;
    buffer->AddRef();
    ViewDesc view;
    view.surfaceFormat = kSurfaceFormatRawBuffer;
    view.kind = kDimensionBuffer;
    view.firstSlice = 0;
    view.sliceCount = grid.BufferBytes();  // bytes: the raw view counts a quarter of them
    IRenderResource* access = device->CreateUnorderedAccessView(view, buffer);
    if (access != nullptr) access->AddRef();
    lightIndexBuffer_ = buffer;
    lightIndexView_ = access;
    lightGrid_ = grid;
}

void DeferredShadingJob::ExecuteImpl(RenderView& view) {
    const FxRenderOption& option = Fx<FxRenderOption>(view);
    ImplGpu::RenderingContextGpu* context = Context();
    if (context == nullptr || GetOutput(0) == nullptr) return;
    const DeferredShadingPath path = DeferredShadingPathOf(option.localLightCullingType);
    if (path == DeferredShadingPath::kNone) return;
    // A resized output brings a light index buffer of its own tile count.
    EnsureLightIndexBuffer();
    context->SetMarker(">DeferredShadingJob");
    SetBlend(false, PostBlend::kOne, PostBlend::kZero);
    context->SetDepthTestEnable(false);
    context->SetDepthWriteEnable(false);
    context->SetColorWriteEnable(true);
    const TargetSize output = OutputSize();
    TargetSize lit = ViewSizeOf(view);
    if (viewportCallback_ != nullptr) viewportCallback_(view, viewportUser_, &lit.width, &lit.height);
    lit = ClampDeferredLitArea(lit, output);
    const auto* set = dynamic_cast<const FxParameterSet*>(view.fx);
    const auto* ssao = set != nullptr ? set->Find<FxSSAOParameter>() : nullptr;
    const auto* capsule = set != nullptr ? set->Find<FxOcclusionCapsuleParameter>() : nullptr;
    const bool occlusion = (ssao != nullptr && ssao->enabled) || (capsule != nullptr && capsule->enabled);
    const uint32_t variant = DeferredLightingVariant(occlusion, GetInput(7) != nullptr);
    if (path == DeferredShadingPath::kPixelPass) {
        DrawPixelPass(view, lit, variant);
        return;
    }
    DispatchTiles(view, lit, variant);
}

void DeferredShadingJob::DispatchTiles(RenderView& view, TargetSize lit, uint32_t variant) {
    ImplGpu::RenderingContextGpu* context = Context();
    context->UnbindAll();
    EnsureOutputView();
    ImplGpu::ShaderObjectGpu* program = computePrograms_[variant];
    if (program != nullptr && computeConstants_ != nullptr) {
        LightingInputs inputs;
        GatherInputs(view, lit, &inputs);
        const platform::gpu::Box range{0, 0, 0, sizeof(inputs.constants), 1, 1};
        context->UpdateSubresource(computeConstants_, 0, &range, &inputs.constants, 0, 0);
        context->SetComputeShader(program);
        context->SetConstantBuffer(ImplGpu::kStageCompute, 0, computeConstants_, true);
        if (inputs.bindings.extraConstantBuffers[0] != nullptr) {
            context->SetConstantBuffer(ImplGpu::kStageCompute, 1, inputs.bindings.extraConstantBuffers[0], true);
        }
        // The tiled lighting writes the light lists rather than reading them.
        for (uint32_t i = 0; i < std::min(inputs.bindings.textureCount, kDeferredLightIndexInput); ++i) {
            context->SetShaderResource(ImplGpu::kStageCompute, i, inputs.bindings.textures[i], true);
            if (inputs.bindings.samplers[i] != nullptr) {
                context->SetSampler(ImplGpu::kStageCompute, i, inputs.bindings.samplers[i], true);
            }
        }
        (void)context->SetUnorderedAccessView(kTiledLightIndexSlot, lightIndexView_);
        (void)context->SetUnorderedAccessView(kTiledOutputSlot, outputView_);
        const LightTileGrid groups = LightTileGrid::Of(lit.width, lit.height);
        if (groups.TileCount() != 0) context->Dispatch(groups.columns, groups.rows, 1);
    }
    context->UnbindAll();
}

void DeferredShadingJob::DrawPixelPass(RenderView& view, TargetSize lit, uint32_t variant) {
    PostEffectDrawPass* pass = passes_[variant];
    if (pass == nullptr) return;
    LightingInputs inputs;
    GatherInputs(view, lit, &inputs);
    SetScissor(lit.width, lit.height);
    (void)DrawIntoTexture(GetOutput(0), pass, inputs.bindings);
    Context()->SetScissorEnable(false);
}

void DeferredShadingJob::GatherInputs(RenderView& view, TargetSize lit, LightingInputs* inputs) const {
    DeferredLightingConstants& constants = inputs->constants;
    constants = constants_;
    IRenderResource* lightField[DeferredLightingConstants::kLightFieldSlots] = {};
    std::copy(std::begin(lightFieldTextures_), std::end(lightFieldTextures_), lightField);
    const ParameterValueSet* scene =
        view.sceneParameters != nullptr ? view.sceneParameters->Find(globalParameterIndex_) : nullptr;
    DeferredLocalLightBuffers localLights = localLights_;
    IRenderResource* environment = environmentCube_;
    if (scene != nullptr) {
        ReadDeferredLightingConstants(*scene, &constants);
        ReadDeferredLightFieldTextures(*scene, lightField);
        ReadDeferredLocalLightBuffers(*scene, &localLights);
        environment = ReadDeferredEnvironmentCube(*scene);
    }
    constants.iblBound[0] = environment != nullptr ? 1.0f : 0.0f;
    for (uint32_t slot = 0; slot < DeferredLightingConstants::kLightFieldSlots; ++slot) {
        constants.lightFieldSlots[slot] = lightField[slot] != nullptr ? 1.0f : 0.0f;
    }
    constants.viewportInfo[0] = static_cast<float>(lit.width);
    constants.viewportInfo[1] = static_cast<float>(lit.height);
    if (constants.viewportInfo[2] == 0.0f && constants.viewportInfo[3] == 0.0f) {
        constants.viewportInfo[2] = 1.0f;
        constants.viewportInfo[3] = 1.0f;
    }
    constants.debugOption[0] = static_cast<float>(Fx<FxRenderOption>(view).debugViewType);
    PostEffectBindings& bindings = inputs->bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    for (uint32_t i = 0; i < kDeferredInputCount; ++i) {
        bindings.textures[i] = GetInput(i);
        bindings.samplers[i] = &kPostPointClamp;
    }
    for (uint32_t slot = 0; slot < DeferredLightingConstants::kLightFieldSlots; ++slot) {
        bindings.textures[kDeferredFirstLightFieldInput + slot] = lightField[slot];
        bindings.samplers[kDeferredFirstLightFieldInput + slot] = &kPostLinearClamp;
    }
    bindings.textures[kDeferredEnvironmentInput] = environment;
    bindings.samplers[kDeferredEnvironmentInput] = &kDeferredEnvironmentSampler;
    // The tiles' lists as the tiled lighting of an earlier frame or view left them.
    bindings.textures[kDeferredLightIndexInput] = lightIndexBuffer_;
    bindings.samplers[kDeferredLightIndexInput] = &kPostPointClamp;
    bindings.textureCount = kDeferredLightIndexInput + 1;
    for (uint32_t k = 0; k < DeferredLocalLightBuffers::kCount; ++k) {
        bindings.extraConstantBuffers[k] = localLights.buffers[k];
    }
    constants.localLightsBound[0] = localLights.buffers[0] != nullptr ? 1.0f : 0.0f;
    const bool cellLists = localLights.buffers[1] != nullptr && localLights.buffers[2] != nullptr;
    constants.localLightsBound[1] = cellLists ? 1.0f : 0.0f;
    constants.localLightsBound[2] = lightIndexBuffer_ != nullptr ? 1.0f : 0.0f;
    // The tiles are counted over the whole output, as the tiled lighting counts them.
    const TargetSize output = OutputSize();
    constants.screenInfo[0] = static_cast<float>(output.width);
    constants.screenInfo[1] = static_cast<float>(output.height);
}

}  // namespace rk::vadrel
