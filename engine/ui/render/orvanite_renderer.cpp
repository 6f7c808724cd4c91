#include "engine/ui/render/orvanite_renderer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/text/text_quad_batch.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/orvanite_blur_hook.h"
#include "engine/ui/render/orvanite_custom_shader.h"
#include "engine/ui/render/layer_mask.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "platform/gpu/gpu_device.h"

namespace rk::ui {

namespace gpu = platform::gpu;
namespace math = qel::math;

namespace {

constexpr uint32_t kForcedCopyFlags = 0x200;
constexpr uint32_t kForcedCopyMask = 0x600;
constexpr uint32_t kForcedCopyBlendMode = 5;
constexpr uint32_t kMultiplyBlendMode = 3;
constexpr uint32_t kFilterBit = 0x2000;
constexpr uint32_t kCombineMask = 0x40003;
constexpr uint32_t kCombineSecondOnly = 1;
constexpr uint32_t kCombineFirstOnly = 0;
constexpr uint32_t kCombineFirstAlpha = 0x40000;
constexpr uint32_t kVariantFirstAlpha = 4;
constexpr uint32_t kMaskSlot = 2;
constexpr uint32_t kTextBlendMode = 0;

void CopyMatrix(float* out, const math::Matrix44& m) { std::memcpy(out, &m.m[0][0], sizeof(float) * 16); }

bool UsesFirstCoordinates(uint32_t combine) { return combine == 0 || combine == 2 || combine == 3 || combine == kCombineFirstAlpha; }
// Alpha is the top byte of a vertex colour.
uint32_t ScaleAlpha(uint32_t color, uint8_t alpha) {
    if (alpha == 255) return color;
    const uint32_t scaled = ((color >> 24) * alpha + 127) / 255;
    return (color & 0x00FFFFFFu) | (scaled << 24);
}

bool UsesSecondCoordinates(uint32_t combine) { return combine == 1 || combine == 2 || combine == 3; }

}  // namespace

OrvaniteRenderer::OrvaniteRenderer(const OrvaniteShaderSet& shaders, const Orvanite::LayerMask* masks)
    : shaders_(shaders), masks_(masks) {
    const math::Matrix44 identity = math::IdentityMatrix();
    CopyMatrix(vertexConstants_.world, identity);
    CopyMatrix(vertexConstants_.view, identity);
    CopyMatrix(vertexConstants_.projection, identity);
}

OrvaniteRenderer::~OrvaniteRenderer() {
    if (target_.context != nullptr) End();
}

void OrvaniteRenderer::SetSizeOverride(uint32_t width, uint32_t height) {
    sizeOverrideWidth_ = width;
    sizeOverrideHeight_ = height;
    sizeOverride_ = true;
}

bool OrvaniteRenderer::Begin(const OrvaniteDrawTarget& target) {
    if (target.context == nullptr || !shaders_.IsReady()) {
        return false;
    }
    target_ = target;
    // The context's viewport is someone else's until this renderer sets its own.
    viewportWidth_ = kUnknownSize;
    viewportHeight_ = kUnknownSize;
    gpu::DeviceContext* context = target_.context;
    if (target_.view != nullptr) {
        gpu::RenderTargetView* views[1] = {target_.view};
        context->SetRenderTargets(1, views, nullptr);
    }
    context->SetInputLayout(shaders_.GetInputLayout());
    if (lentStorage_ == nullptr && quadCount_ == 0) {
        lentStorage_ = shaders_.LendBatchStorage();
        if (lentStorage_ != nullptr) {
            batch_ = lentStorage_;
            batchCapacity_ = kOrvaniteQuadsPerBatch;
        }
    }
    BindVertexBuffer(shaders_.GetVertexBuffer());
    context->SetIndexBuffer(shaders_.GetIndexBuffer(), gpu::kFormatR16Uint, 0);
    context->SetPrimitiveTopology(gpu::PrimitiveTopology::kTriangleList);
    context->SetRasterizerState(shaders_.GetRasterizer());
    context->SetDepthStencilState(nullptr, 0);
    gpu::Buffer* vertexConstants = shaders_.GetVertexConstants();
    gpu::Buffer* pixelConstants = shaders_.GetPixelConstants();
    context->SetConstantBuffers(gpu::ShaderStage::kVertex, 0, 1, &vertexConstants);
    context->SetConstantBuffers(gpu::ShaderStage::kPixel, 0, 1, &pixelConstants);
    gpu::SamplerState* maskSampler = shaders_.GetMaskSampler();
    context->SetSamplers(gpu::ShaderStage::kPixel, kMaskSlot, 1, &maskSampler);
    const Orvanite::ScreenSize screen = screen_;
    if (sizeOverride_) {
        SetViewport(sizeOverrideWidth_, sizeOverrideHeight_);
    } else if (screen.width != 0 && screen.height != 0) {
        SetViewport(screen.width, screen.height);
    } else {
        SetViewport(target_.width, target_.height);
    }
    return true;
}

void OrvaniteRenderer::End() {
    if (target_.context == nullptr) {
        return;
    }
    Flush();
    gpu::DeviceContext* context = target_.context;
    if (scissorDepth_ > 0) context->SetRasterizerState(shaders_.GetRasterizer());
    scissorDepth_ = 0;
    refusedScissors_ = 0;
    blendMode_ = kNoBlendMode;
    context->SetBlendState(nullptr, nullptr, 0xFFFFFFFFu);
    context->SetShader(gpu::ShaderStage::kVertex, nullptr);
    context->SetShader(gpu::ShaderStage::kPixel, nullptr);
    gpu::ShaderResourceView* none[3] = {};
    context->SetShaderResources(gpu::ShaderStage::kPixel, 0, 3, none);
    boundVertex_ = nullptr;
    boundPixel_ = nullptr;
    textures_ = {};
    target_ = {};
    if (lentStorage_ != nullptr) {
        shaders_.ReturnBatchStorage(lentStorage_);
        lentStorage_ = nullptr;
        batch_ = vertices_.data();
        batchCapacity_ = kOrvaniteQuadsPerDraw;
    }
}

void OrvaniteRenderer::BindVertexBuffer(gpu::Buffer* buffer) {
    const uint32_t stride = sizeof(OrvaniteVertex);
    const uint32_t offset = 0;
    target_.context->SetVertexBuffers(0, 1, &buffer, &stride, &offset);
    boundVertexBuffer_ = buffer;
}

void OrvaniteRenderer::BeginScene(void*, const Orvanite::Scene& scene) {
    cleanMasks_ = 0xFF;
    sceneWidth_ = scene.GetWidth();
    sceneHeight_ = scene.GetHeight();
    if (target_.context != nullptr && viewportWidth_ != kUnknownSize) SetViewport(viewportWidth_, viewportHeight_);
}

void OrvaniteRenderer::EndScene(void*, const Orvanite::Scene&) {
    sceneWidth_ = 0.0f;
    sceneHeight_ = 0.0f;
    if (target_.context != nullptr && viewportWidth_ != kUnknownSize) SetViewport(viewportWidth_, viewportHeight_);
}

uint32_t OrvaniteRenderer::MaskWriteMode(uint32_t layerFlags) {
    switch ((layerFlags >> 4) & 0xF) {
        case 0x1:
            return 1;
        case 0x2:
            return 2;
        default:
            return 0;
    }
}

int32_t OrvaniteRenderer::MaskReadIndex(uint32_t layerFlags) {
    const uint32_t reads = (layerFlags >> 16) & 0xFF;
    return reads == 0 ? -1 : std::countr_zero(reads);
}

uint32_t OrvaniteRenderer::ProgramVariantOf(uint32_t combine, uint32_t blendMode) {
    uint32_t variant = 5;
    if (combine <= 3) {
        variant = combine;
    } else if (combine == kCombineFirstAlpha) {
        variant = kVariantFirstAlpha;
    }
    return blendMode == kMultiplyBlendMode ? variant + OrvaniteShaderSet::kProgramMultiplyFirst : variant;
}

// A layer boundary alone changes no state, so quads of plain layers keep filling one draw;
// only what a layer really changes (its mask, viewport or camera) flushes.
void OrvaniteRenderer::BeginLayer(void*, const Orvanite::Layer& layer) {
    const uint32_t flags = layer.GetFlags();
    // Drawing into a mask needs the colour target back afterwards: without one named, mask
    // writing layers draw nothing of their masks.
    const bool maskWriter = masks_ != nullptr && WritesMask(flags);
    const bool writes = maskWriter && target_.view != nullptr;
    const int32_t reads = masks_ != nullptr && !maskWriter ? MaskReadIndex(flags) : -1;
    uint32_t width = target_.width;
    uint32_t height = target_.height;
    if (writes) {
        const uint32_t index = MaskWriteIndex(flags);
        const uint32_t bit = index < 32 ? 1u << index : 0u;
        const bool clear = (cleanMasks_ & bit) != 0;
        Flush();
        if (masks_->BindTarget(target_.context, index, MaskWriteMode(flags), clear)) {
            cleanMasks_ &= ~bit;
            writing_ = true;
            // Mode 1 writes the colour's red, mode 2 one minus it; mode 0 keeps the coefficients.
            static constexpr float kCoefficients[2][4] = {{1.0f, 0.0f, 0.0f, 0.0f}, {-1.0f, 1.0f, 0.0f, 0.0f}};
            const uint32_t mode = MaskWriteMode(flags);
            if (mode != 0) {
                std::memcpy(pixelConstants_.maskCoeff, kCoefficients[mode - 1], sizeof(pixelConstants_.maskCoeff));
                constantsDirty_ = true;
            }
            width = masks_->GetWidth();
            height = masks_->GetHeight();
        }
    } else if (reads >= 0) {
        const Orvanite::LayerMask::Entry* entry = masks_->GetEntry(static_cast<uint32_t>(reads));
        if (maskDepth_ < kMaskStackDepth) {
            Flush();
            maskStack_[maskDepth_++] = entry != nullptr ? entry->view : nullptr;
            BindMaskForReading();
        } else {
            // Deeper nesting keeps the deepest mask the stack holds.
            ++refusedDepth_;
            ++stats_.refusedMasks;
        }
    }
    if (!writes) {
        const Orvanite::ScreenSize screen = screen_;
        if (sizeOverride_) {
            width = sizeOverrideWidth_;
            height = sizeOverrideHeight_;
        } else if (screen.width != 0 && screen.height != 0) {
            width = screen.width;
            height = screen.height;
        }
    }
    SetViewport(width, height);
    if (layer.Is3D()) {
        SetLayerCamera(layer, width, height);
    }
}

void OrvaniteRenderer::EndLayer(void*, const Orvanite::Layer& layer) {
    const uint32_t flags = layer.GetFlags();
    if (masks_ == nullptr) {
        return;
    }
    if (WritesMask(flags)) {
        if (writing_) {
            Flush();
            writing_ = false;
            if (target_.view != nullptr) {
                gpu::RenderTargetView* views[1] = {target_.view};
                target_.context->SetRenderTargets(1, views, nullptr);
            }
            const Orvanite::ScreenSize screen = screen_;
            SetViewport(screen.width != 0 ? screen.width : target_.width,
                        screen.height != 0 ? screen.height : target_.height);
        }
    } else if (MaskReadIndex(flags) >= 0) {
        if (refusedDepth_ > 0) {
            --refusedDepth_;
        } else if (maskDepth_ > 0) {
            Flush();
            maskStack_[--maskDepth_] = nullptr;
            BindMaskForReading();
        }
    }
}

void OrvaniteRenderer::BindMaskForReading() {
    gpu::ShaderResourceView* mask =
        maskDepth_ > 0 ? const_cast<gpu::ShaderResourceView*>(maskStack_[maskDepth_ - 1]) : nullptr;
    target_.context->SetShaderResources(gpu::ShaderStage::kPixel, kMaskSlot, 1, &mask);
}

void OrvaniteRenderer::SetLayerCamera(const Orvanite::Layer& layer, uint32_t width, uint32_t height) {
    const Orvanite::Camera& camera = layer.GetScene()->GetCameraObject();
    const Orvanite::CameraRecord& record = camera.GetRecord();
    math::Matrix44 projection;
    if (camera.IsOrthographic()) {
        projection = math::MakeOrthographicMatrix(camera.GetHeight() * 0.5f, -camera.GetHeight() * 0.5f,
                                                  -camera.GetWidth() * 0.5f, camera.GetWidth() * 0.5f,
                                                  record.nearPlane, record.farPlane);
    } else {
        // The scene is fitted with its proportions kept, so its own proportions are the view's.
        const Orvanite::ScreenRect fitted = Orvanite::FitToScreen(width, height, sceneWidth_, sceneHeight_);
        const float aspect =
            fitted.height != 0 ? static_cast<float>(fitted.width) / static_cast<float>(fitted.height) : 1.0f;
        projection = math::MakePerspectiveMatrix(static_cast<float>(record.fieldOfView) * Orvanite::kRadiansPerTurnUnit,
                                                 aspect, record.nearPlane, record.farPlane);
    }
    SetMatrix(vertexConstants_.view, camera.GetView());
    SetMatrix(vertexConstants_.projection, projection);
}

void OrvaniteRenderer::SetMatrix(float* constants, const math::Matrix44& matrix) {
    if (std::memcmp(constants, &matrix.m[0][0], sizeof(float) * 16) == 0) {
        return;
    }
    Flush();
    CopyMatrix(constants, matrix);
    constantsDirty_ = true;
}

void OrvaniteRenderer::DrawQuads2D(void*, const Orvanite::Cast* cast, const Orvanite::DrawRecord* records,
                                   int32_t count, const std::vector<Orvanite::TextureList>&, uint32_t blendMode) {
    DrawQuads(cast, records, count, blendMode, kProgramSet2D);
}

void OrvaniteRenderer::DrawQuads3D(void*, const Orvanite::Cast* cast, const Orvanite::DrawRecord* records,
                                   int32_t count, const std::vector<Orvanite::TextureList>&, uint32_t blendMode) {
    DrawQuads(cast, records, count, blendMode, kProgramSet3D);
}

void OrvaniteRenderer::DrawQuads(const Orvanite::Cast* cast, const Orvanite::DrawRecord* records, int32_t count,
                                 uint32_t blendMode, uint32_t set) {
    if (target_.context == nullptr || records == nullptr) {
        return;
    }
    if (const auto* blur = cast != nullptr ? dynamic_cast<const OrvaniteBlurHook*>(cast->GetExtension()) : nullptr) {
        DrawBlurWindow(blur->GetTexture(), records, count, blendMode, set);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const Orvanite::DrawRecord& record = records[i];
        const bool textured = IsTextured(record);
        const uint32_t combine = ApplyRecordStates(cast, record, blendMode, set);
        WriteQuad(record, combine, textured, set);
        if (cast != nullptr && cast->GetDrawHook() != nullptr) {
            cast->GetDrawHook()->OnNotify(*cast, *this, nullptr);
        }
        CountQuad();
        if (alphaValue_ != 0.0f) {
            SetAlphaValue(0.0f);
        }
    }
}

bool OrvaniteRenderer::IsTextured(const Orvanite::DrawRecord& record) {
    return record.slots[0].list >= 0 && record.slots[0].texture >= 0;
}

uint32_t OrvaniteRenderer::ApplyRecordStates(const Orvanite::Cast* cast, const Orvanite::DrawRecord& record,
                                             uint32_t blendMode, uint32_t set) {
    const bool forcedCopy = (record.flags & kForcedCopyMask) == kForcedCopyFlags;
    SetBlendMode(forcedCopy ? kForcedCopyBlendMode : blendMode);
    uint32_t combine = (record.flags >> 11) & kCombineMask;
    if (!IsTextured(record)) {
        SetProgram(set, OrvaniteShaderSet::kProgramColor);
    } else {
        SetFilter((record.flags & kFilterBit) != 0);
        combine = BindRecordTextures(record, combine);
        SetProgram(set, ProgramVariantOf(combine, blendMode_));
    }
    ApplyCastShader(cast, set);
    return combine;
}

void OrvaniteRenderer::WarmUpScene(const Orvanite::Scene& scene) {
    if (target_.context == nullptr) return;
    for (const auto& layer : scene.GetLayers()) WarmUpLayer(*layer);
    Flush();
}

void OrvaniteRenderer::WarmUpLayer(const Orvanite::Layer& layer) {
    for (const auto& cast : layer.GetCasts()) {
        if (const Orvanite::Layer* shown = cast->GetShownLayer()) {
            WarmUpLayer(*shown);
        } else if (!cast->ShowsText() &&
                   dynamic_cast<const OrvaniteBlurHook*>(cast->GetExtension()) == nullptr) {
            WarmUpCast(*cast);
        }
    }
}

void OrvaniteRenderer::WarmUpCast(const Orvanite::Cast& cast) {
    Orvanite::DrawRecord record;
    record.flags = cast.GetQuadFlags();
    uint32_t count = 0;
    if (const Orvanite::CropRef* cells = cast.GetSliceCropRefs(&count)) {
        WarmUpCrops(cast, record, 0, cells, count);
        return;
    }
    // Each crop of a slot beside the other slot's first: the kind of texture a slot shows
    // tells the programs apart, not which two are paired.
    for (int32_t slot = 0; slot < 2; ++slot) {
        const Orvanite::CropRef* crops = cast.GetCropRefs(slot, &count);
        if (!cast.UsesSlot(slot) || crops == nullptr) continue;
        const int32_t otherSlot = 1 - slot;
        uint32_t otherCount = 0;
        const Orvanite::CropRef* other = cast.GetCropRefs(otherSlot, &otherCount);
        record.slots[otherSlot] = {};
        if (cast.UsesSlot(otherSlot) && other != nullptr && otherCount > 0) {
            record.slots[otherSlot].list = other[0].list;
            record.slots[otherSlot].texture = other[0].texture;
        }
        WarmUpCrops(cast, record, slot, crops, count);
    }
}

void OrvaniteRenderer::WarmUpCrops(const Orvanite::Cast& cast, Orvanite::DrawRecord record, int32_t slot,
                                   const Orvanite::CropRef* crops, uint32_t count) {
    const uint32_t set = cast.Is3D() ? kProgramSet3D : kProgramSet2D;
    const uint32_t blendMode = cast.BlendModeOf(record.flags);
    for (uint32_t i = 0; i < count; ++i) {
        record.slots[slot].list = crops[i].list;
        record.slots[slot].texture = crops[i].texture;
        const uint32_t combine = ApplyRecordStates(&cast, record, blendMode, set);
        // The record's corners are all at the origin: its quad covers no pixel.
        WriteQuad(record, combine, IsTextured(record), set);
        CountQuad();
    }
}

uint32_t OrvaniteRenderer::BindRecordTextures(const Orvanite::DrawRecord& record, uint32_t combine) {
    for (uint32_t slot = 0; slot < 2; ++slot) {
        if ((combine == kCombineSecondOnly && slot == 0) ||
            ((combine == kCombineFirstOnly || combine == kCombineFirstAlpha) && slot == 1)) {
            continue;
        }
        uint32_t flags = 0;
        gpu::ShaderResourceView* texture =
            LookUpTexture(record.slots[slot].list, record.slots[slot].texture, &flags);
        if (texture == nullptr) {
            combine = slot == 0 ? kCombineSecondOnly : kCombineFirstOnly;
            continue;
        }
        SetTexture(slot, texture);
        SetSamplerAddress(flags, slot);
    }
    return combine;
}

gpu::ShaderResourceView* OrvaniteRenderer::LookUpTexture(int16_t list, int16_t texture, uint32_t* flags) const {
    if (list < 0 || texture < 0 || static_cast<uint32_t>(list) >= tableCount_ || tables_[list] == nullptr) {
        return nullptr;
    }
    *flags = tables_[list]->GetFlags(static_cast<uint32_t>(texture));
    return tables_[list]->GetTexture(static_cast<uint32_t>(texture));
}

void OrvaniteRenderer::WriteQuad(const Orvanite::DrawRecord& record, uint32_t combine, bool textured, uint32_t set) {
    OrvaniteVertex* quad = &batch_[quadCount_ * 4];
    for (uint32_t n = 0; n < 4; ++n) {
        OrvaniteVertex& vertex = quad[n];
        vertex.x = record.corners[n][0];
        vertex.y = record.corners[n][1];
        vertex.z = set == kProgramSet2D ? kDepth2D : record.corners[n][2];
        vertex.color = record.vertexColors[n];
        vertex.color2 = record.color2;
        const bool first = textured && UsesFirstCoordinates(combine);
        const bool second = textured && UsesSecondCoordinates(combine);
        vertex.u0 = first ? record.slots[0].uv[n][0] : 0.0f;
        vertex.v0 = first ? record.slots[0].uv[n][1] : 0.0f;
        vertex.u1 = second ? record.slots[1].uv[n][0] : 0.0f;
        vertex.v1 = second ? record.slots[1].uv[n][1] : 0.0f;
    }
}

void OrvaniteRenderer::CountQuad() {
    ++quadCount_;
    ++stats_.quads;
    if (quadCount_ == batchCapacity_) {
        Flush();
    }
}

void OrvaniteRenderer::DrawTextQuads(const font::TextVertex* vertices, uint32_t vertexCount,
                                     gpu::ShaderResourceView* page, float x, float y, uint8_t alpha,
                                     float unitsPerPixel) {
    if (target_.context == nullptr || vertices == nullptr || page == nullptr) {
        return;
    }
    SetBatchMode(page, OrvaniteShaderSet::kProgramText);
    EmitTextQuads(vertices, vertexCount, x, y, alpha, unitsPerPixel);
}

void OrvaniteRenderer::SetBatchMode(gpu::ShaderResourceView* texture, uint32_t pixelProgram) {
    SetBlendMode(kTextBlendMode);
    SetFilter(true);
    SetTexture(0, texture);
    SetSamplerAddress(0, 0);
    SetProgram(kProgramSet2D, pixelProgram);
}

void OrvaniteRenderer::EmitTextQuads(const font::TextVertex* vertices, uint32_t vertexCount, float x, float y,
                                     uint8_t alpha, float unitsPerPixel) {
    for (uint32_t first = 0; first + 4 <= vertexCount; first += 4) {
        OrvaniteVertex* quad = &batch_[quadCount_ * 4];
        for (uint32_t n = 0; n < 4; ++n) {
            const font::TextVertex& from = vertices[first + n];
            quad[n] = {from.x * unitsPerPixel + x, from.y * unitsPerPixel + y, kDepth2D, ScaleAlpha(from.color, alpha), 0,
                       from.u, from.v, 0.0f, 0.0f};
        }
        CountQuad();
    }
}

void OrvaniteRenderer::EmitQuad(const OrvaniteVertex* corners) {
    if (target_.context == nullptr || corners == nullptr) {
        return;
    }
    std::copy(corners, corners + 4, &batch_[quadCount_ * 4]);
    CountQuad();
}

void OrvaniteRenderer::DrawTextureQuad(gpu::ShaderResourceView* texture, float x, float y, float width,
                                       float height) {
    if (target_.context == nullptr || texture == nullptr) {
        return;
    }
    SetBatchMode(texture, OrvaniteShaderSet::kProgramTextDeco);
    SetCustomPipeline(nullptr);
    constexpr uint32_t kWhiteColor = 0xFFFFFFFFu;
    // Top-left, top-right, bottom-left, bottom-right, as glyph quads come.
    OrvaniteVertex* quad = &batch_[quadCount_ * 4];
    quad[0] = {x, y, kDepth2D, kWhiteColor, 0, 0.0f, 0.0f, 0.0f, 0.0f};
    quad[1] = {x + width, y, kDepth2D, kWhiteColor, 0, 1.0f, 0.0f, 0.0f, 0.0f};
    quad[2] = {x, y + height, kDepth2D, kWhiteColor, 0, 0.0f, 1.0f, 0.0f, 0.0f};
    quad[3] = {x + width, y + height, kDepth2D, kWhiteColor, 0, 1.0f, 1.0f, 0.0f, 0.0f};
    CountQuad();
}

void OrvaniteRenderer::Resume() {
    if (target_.context == nullptr || writing_) {
        return;
    }
    const OrvaniteDrawTarget target = target_;
    blendMode_ = kNoBlendMode;
    programSet_ = 0xFFFFFFFFu;
    programVariant_ = 0xFFFFFFFFu;
    filter_ = 0xFFFFFFFFu;
    address_ = {0xFFFFFFFFu, 0xFFFFFFFFu};
    textures_ = {};
    boundVertex_ = nullptr;
    boundPixel_ = nullptr;
    customPipeline_ = nullptr;
    constantsDirty_ = true;
    (void)Begin(target);
    if (maskDepth_ > 0) {
        BindMaskForReading();
    }
    ApplyScissor();
}

void OrvaniteRenderer::PushScissor(float left, float top, float right, float bottom) {
    if (target_.context == nullptr) return;
    if (scissorDepth_ >= kScissorStackDepth) {
        ++refusedScissors_;
        ++stats_.refusedScissors;
        return;
    }
    // Scene units to target pixels through the viewport the scene is fitted into.
    const Orvanite::ScreenRect fitted = Orvanite::FitToScreen(viewportWidth_ == kUnknownSize ? target_.width : viewportWidth_,
                                                              viewportHeight_ == kUnknownSize ? target_.height : viewportHeight_,
                                                              sceneWidth_, sceneHeight_);
    const float unitsWide = vertexConstants_.screenSize[0];
    const float unitsHigh = vertexConstants_.screenSize[1];
    const float sx = unitsWide > 0.0f ? static_cast<float>(fitted.width) / unitsWide : 1.0f;
    const float sy = unitsHigh > 0.0f ? static_cast<float>(fitted.height) / unitsHigh : 1.0f;
    const auto toPixel = [](float origin, float units, float scale) {
        return static_cast<int32_t>(std::max(0.0f, origin + units * scale + 0.5f));
    };
    gpu::Rect rect{toPixel(static_cast<float>(fitted.x), left, sx), toPixel(static_cast<float>(fitted.y), top, sy),
                   toPixel(static_cast<float>(fitted.x), right, sx), toPixel(static_cast<float>(fitted.y), bottom, sy)};
    if (scissorDepth_ > 0) {
        const gpu::Rect& outer = scissorStack_[scissorDepth_ - 1];
        rect = {std::max(rect.left, outer.left), std::max(rect.top, outer.top), std::min(rect.right, outer.right),
                std::min(rect.bottom, outer.bottom)};
    }
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
    Flush();
    scissorStack_[scissorDepth_++] = rect;
    ApplyScissor();
}

void OrvaniteRenderer::PopScissor() {
    if (refusedScissors_ > 0) {
        --refusedScissors_;
        return;
    }
    if (scissorDepth_ == 0 || target_.context == nullptr) return;
    Flush();
    --scissorDepth_;
    ApplyScissor();
}

gpu::Rect OrvaniteRenderer::GetScissorRect() const {
    return scissorDepth_ > 0 ? scissorStack_[scissorDepth_ - 1] : gpu::Rect{};
}

void OrvaniteRenderer::ApplyScissor() {
    if (target_.context == nullptr) return;
    if (scissorDepth_ == 0) {
        target_.context->SetRasterizerState(shaders_.GetRasterizer());
        return;
    }
    target_.context->SetScissorRects(1, &scissorStack_[scissorDepth_ - 1]);
    target_.context->SetRasterizerState(shaders_.GetScissorRasterizer());
}

void OrvaniteRenderer::Flush() {
    if (quadCount_ == 0 || target_.context == nullptr) {
        quadCount_ = 0;
        return;
    }
    gpu::DeviceContext* context = target_.context;
    ApplyConstants();
    ApplyShaders();
    // A batch that fits the small buffer goes there: discarding the large one for a few
    // quads would cost the driver a large new block each time.
    gpu::Buffer* buffer =
        quadCount_ <= kOrvaniteQuadsPerDraw ? shaders_.GetVertexBuffer() : shaders_.GetBatchVertexBuffer();
    if (buffer != boundVertexBuffer_) BindVertexBuffer(buffer);
    // Only the batch's own vertices go up: mapping the buffer would hand the driver all of
    // it, most of it unused by a batch of a few quads.
    const auto bytes = static_cast<uint32_t>(size_t{quadCount_} * 4 * sizeof(OrvaniteVertex));
    const gpu::Box written{0, 0, 0, bytes, 1, 1};
    context->UpdateSubresource(buffer, 0, &written, batch_, 0, 0);
    context->DrawIndexed(quadCount_ * 6, 0, 0);
    ++stats_.drawCalls;
    quadCount_ = 0;
}

void OrvaniteRenderer::ApplyConstants() {
    if (!constantsDirty_) {
        return;
    }
    gpu::DeviceContext* context = target_.context;
    gpu::MappedSubresource mapped;
    if (gpu::IsOk(context->Map(shaders_.GetVertexConstants(), 0, gpu::MapMode::kWriteDiscard, 0, &mapped))) {
        std::memcpy(mapped.data, &vertexConstants_, sizeof(vertexConstants_));
        context->Unmap(shaders_.GetVertexConstants(), 0);
    }
    if (gpu::IsOk(context->Map(shaders_.GetPixelConstants(), 0, gpu::MapMode::kWriteDiscard, 0, &mapped))) {
        std::memcpy(mapped.data, &pixelConstants_, sizeof(pixelConstants_));
        context->Unmap(shaders_.GetPixelConstants(), 0);
    }
    constantsDirty_ = false;
}

void OrvaniteRenderer::DrawBlurWindow(gpu::ShaderResourceView* blurred, const Orvanite::DrawRecord* records,
                                      int32_t count, uint32_t blendMode, uint32_t set) {
    // Only 2D corners are screen pixels, which is what the copy is sampled by.
    if (blurred == nullptr || set != kProgramSet2D) {
        return;
    }
    // The first crop's program at full alpha (the colour offset takes the copy's alpha to 1).
    constexpr uint32_t kFirstCropProgram = 0;
    constexpr float kFullAlpha = 1.0f;
    const float width = vertexConstants_.screenSize[0];
    const float height = vertexConstants_.screenSize[1];
    for (int32_t i = 0; i < count; ++i) {
        SetBlendMode(blendMode);
        SetFilter(true);
        SetTexture(0, blurred);
        SetSamplerAddress(0, 0);
        SetProgram(set, ProgramVariantOf(kFirstCropProgram, blendMode_));
        SetCustomPipeline(nullptr);
        SetAlphaValue(kFullAlpha);
        WriteQuad(records[i], 0, false, set);
        // Each corner samples the copy where it lies on the screen.
        OrvaniteVertex* quad = &batch_[quadCount_ * 4];
        for (uint32_t n = 0; n < 4; ++n) {
            quad[n].u0 = width > 0.0f ? quad[n].x / width : 0.0f;
            quad[n].v0 = height > 0.0f ? quad[n].y / height : 0.0f;
        }
        CountQuad();
    }
    SetAlphaValue(0.0f);
}

void OrvaniteRenderer::ApplyCastShader(const Orvanite::Cast* cast, uint32_t set) {
    const auto* custom = cast != nullptr ? dynamic_cast<const OrvaniteCustomShader*>(cast->GetExtension()) : nullptr;
    const OrvanitePipeline* pipeline = custom != nullptr ? custom->GetPipeline(set) : nullptr;
    SetCustomPipeline(pipeline);
    if (pipeline != nullptr) SetUserParams(custom->GetUserParams());
}

void OrvaniteRenderer::SetCustomPipeline(const OrvanitePipeline* pipeline) {
    if (pipeline == customPipeline_) {
        return;
    }
    Flush();
    customPipeline_ = pipeline;
}

void OrvaniteRenderer::SetUserParams(const std::array<float, 4>& params) {
    if (std::equal(params.begin(), params.end(), pixelConstants_.userParams)) {
        return;
    }
    Flush();
    std::copy(params.begin(), params.end(), pixelConstants_.userParams);
    constantsDirty_ = true;
}

void OrvaniteRenderer::ApplyShaders() {
    const OrvanitePipeline* pipeline =
        customPipeline_ != nullptr ? customPipeline_ : shaders_.GetPipeline(programSet_, programVariant_);
    if (pipeline == nullptr) {
        return;
    }
    gpu::Shader* vertex = pipeline->vertex;
    gpu::Shader* pixel = pipeline->PixelVariant(maskDepth_ > 0 && !writing_, writing_);
    if (vertex != boundVertex_) {
        target_.context->SetShader(gpu::ShaderStage::kVertex, vertex);
        boundVertex_ = vertex;
    }
    if (pixel != boundPixel_) {
        target_.context->SetShader(gpu::ShaderStage::kPixel, pixel);
        boundPixel_ = pixel;
    }
}

void OrvaniteRenderer::SetBlendMode(uint32_t mode) {
    if (mode == blendMode_) {
        return;
    }
    Flush();
    blendMode_ = mode;
    target_.context->SetBlendState(shaders_.GetBlendState(mode), nullptr, 0xFFFFFFFFu);
}

void OrvaniteRenderer::SetTexture(uint32_t slot, gpu::ShaderResourceView* texture) {
    if (slot >= textures_.size() || textures_[slot] == texture) {
        return;
    }
    Flush();
    textures_[slot] = texture;
    target_.context->SetShaderResources(gpu::ShaderStage::kPixel, slot, 1, &texture);
}

void OrvaniteRenderer::SetFilter(bool linear) {
    const uint32_t filter = linear ? 1u : 0u;
    if (filter == filter_) {
        return;
    }
    Flush();
    filter_ = filter;
    // Both slots take the new filter with the address modes they have.
    for (uint32_t slot = 0; slot < 2; ++slot) {
        const uint32_t address = address_[slot] == 0xFFFFFFFFu ? 0 : address_[slot];
        gpu::SamplerState* sampler = shaders_.GetSampler(linear, address >> 4, address & 0xF);
        target_.context->SetSamplers(gpu::ShaderStage::kPixel, slot, 1, &sampler);
    }
}

void OrvaniteRenderer::SetSamplerAddress(uint32_t textureFlags, uint32_t slot) {
    if (slot >= address_.size()) {
        return;
    }
    const uint32_t address =
        (OrvaniteTextureTable::AddressU(textureFlags) << 4) | OrvaniteTextureTable::AddressV(textureFlags);
    if (address == address_[slot]) {
        return;
    }
    Flush();
    address_[slot] = address;
    gpu::SamplerState* sampler = shaders_.GetSampler(filter_ == 1, address >> 4, address & 0xF);
    target_.context->SetSamplers(gpu::ShaderStage::kPixel, slot, 1, &sampler);
}

void OrvaniteRenderer::SetProgram(uint32_t set, uint32_t variant) {
    if (set == programSet_ && variant == programVariant_) {
        return;
    }
    Flush();
    programSet_ = set;
    programVariant_ = variant;
}

void OrvaniteRenderer::SetViewport(uint32_t width, uint32_t height) {
    if (width == viewportWidth_ && height == viewportHeight_ && sceneWidth_ == fittedSceneWidth_ &&
        sceneHeight_ == fittedSceneHeight_) {
        return;
    }
    Flush();
    viewportWidth_ = width;
    viewportHeight_ = height;
    fittedSceneWidth_ = sceneWidth_;
    fittedSceneHeight_ = sceneHeight_;
    const Orvanite::ScreenRect fitted = Orvanite::FitToScreen(width, height, sceneWidth_, sceneHeight_);
    const bool inScene = sceneWidth_ > 0.0f && sceneHeight_ > 0.0f;
    const float unitsWide = inScene ? sceneWidth_ : static_cast<float>(width);
    const float unitsHigh = inScene ? sceneHeight_ : static_cast<float>(height);
    vertexConstants_.screenSize[0] = unitsWide;
    vertexConstants_.screenSize[1] = unitsHigh;
    vertexConstants_.screenSize[2] = unitsWide != 0.0f ? 1.0f / unitsWide : 0.0f;
    vertexConstants_.screenSize[3] = unitsHigh != 0.0f ? 1.0f / unitsHigh : 0.0f;
    constantsDirty_ = true;
    gpu::Viewport viewport;
    viewport.topLeftX = static_cast<float>(fitted.x);
    viewport.topLeftY = static_cast<float>(fitted.y);
    viewport.width = static_cast<float>(fitted.width);
    viewport.height = static_cast<float>(fitted.height);
    target_.context->SetViewports(1, &viewport);
}

void OrvaniteRenderer::SetViewProjection(const math::Matrix44& matrix) { SetMatrix(vertexConstants_.projection, matrix); }

void OrvaniteRenderer::SetTransform(const math::Matrix44& matrix) { SetMatrix(vertexConstants_.world, matrix); }

void OrvaniteRenderer::SetAlphaValue(float value) {
    if (value == alphaValue_) {
        return;
    }
    Flush();
    alphaValue_ = value;
    pixelConstants_.texColorOffset[3] = value;
    constantsDirty_ = true;
}

}  // namespace rk::ui
