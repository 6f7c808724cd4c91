#include "engine/render/vadrel/frame/render_target_table.h"

#include <algorithm>
#include <array>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/thread_context_slot.h"

namespace rk::vadrel {
namespace {

using Rule = TargetSizeRule;
using ImplGpu::RenderingContextGpu;
using ImplGpu::RenderingDeviceGpu;

constexpr uint32_t kBindColor = kEngineBindShaderResource | kEngineBindRenderTarget;
constexpr uint32_t kBindDepth = kEngineBindShaderResource | kEngineBindDepthStencil;
constexpr uint32_t kClearDepthAndStencil = 3;
constexpr uint32_t kCompareGreaterEqual = 6;
constexpr uint32_t kCompareLessEqual = 3;
constexpr bool kReverseDepth = true;

constexpr ColorTargetRecord Color(Rule rule, float scale, uint8_t format, uint32_t mips = 1, uint8_t set = 0,
                                  bool created = true, bool unordered = false) {
    return ColorTargetRecord{rule, scale, format, mips, set, created, unordered};
}

constexpr ColorTargetRecord kRgba16Eighth = Color(Rule::kRender, 0.125f, kFormatRgba16Float);

constexpr std::array<ColorTargetRecord, RenderTargetTable::kColorTargetCount> kColorRecords = {
    Color(Rule::kRender, 1.0f, kFormatRgba16Float, 1, 0, true, true),  // 0: the scene colour
    Color(Rule::kRender, 1.0f, kFormatRgba8),
    Color(Rule::kRender, 0.25f, kFormatRgba16Float),
    Color(Rule::kRender, 1.0f, kFormatRgba16Float, 1, 0, true, true),
    Color(Rule::kRender, 0.5f, kFormatRgba16Float),
    Color(Rule::kRender, 0.5f, kFormatRgba16Float),
    Color(Rule::kRender, 0.25f, kFormatRgba16Float, 1, 0, false),
    Color(Rule::kRender, 0.125f, kFormatRgba16Float, 1, 0, false),
    Color(Rule::kRender, 1.0f, kFormatRgba16Float),
    Color(Rule::kUnit, 64.0f, kFormatR16Float),  // 9 to 12: luminance reduction
    Color(Rule::kUnit, 16.0f, kFormatR16Float),
    Color(Rule::kUnit, 4.0f, kFormatR16Float),
    Color(Rule::kUnit, 1.0f, kFormatR16Float),
    Color(Rule::kPair, 1.0f, kFormatR16Float),
    Color(Rule::kRender, 0.25f, kFormatR11G11B10Float),
    Color(Rule::kBloom, 1.0f, kFormatR11G11B10Float),
    Color(Rule::kBloom, 1.0f, kFormatR11G11B10Float),
    kRgba16Eighth, kRgba16Eighth, kRgba16Eighth, kRgba16Eighth, kRgba16Eighth, kRgba16Eighth,  // 17 to 30
    kRgba16Eighth, kRgba16Eighth, kRgba16Eighth, kRgba16Eighth, kRgba16Eighth, kRgba16Eighth,
    kRgba16Eighth, kRgba16Eighth,
    Color(Rule::kAmbientOcclusion, 1.0f, kFormatRgba8, 1, 0, true, true),  // 31
    Color(Rule::kAmbientOcclusion, 1.0f, kFormatRgba8),
    Color(Rule::kAmbientOcclusion, 1.0f, kFormatRgba8),
    Color(Rule::kRender, 1.0f, kFormatRgba16Float),  // 34
    Color(Rule::kDepthOfField, 1.0f, kFormatRgba16Float),  // 35 to 38
    Color(Rule::kDepthOfField, 1.0f, kFormatRgba16Float),
    Color(Rule::kDepthOfField, 1.0f, kFormatRgba16Float),
    Color(Rule::kDepthOfField, 1.0f, kFormatRgba16Float),
    Color(Rule::kHeightMap, 1.0f, kFormatR8),  // 39 to 45
    Color(Rule::kHeightMap, 1.0f, kFormatR8),
    Color(Rule::kHeightMap, 1.0f, kFormatR8),
    Color(Rule::kHeightMap, 1.0f, kFormatR8),
    Color(Rule::kHeightMap, 1.0f, kFormatR8),
    Color(Rule::kHeightMap, 1.0f, kFormatR8),
    Color(Rule::kHeightMap, 1.0f, kFormatR8),
    Color(Rule::kHeightMap, 1.0f, kFormatRg8),  // 46
    Color(Rule::kRender, 1.0f, kFormatRgba16Float, 6),  // 47
    Color(Rule::kRender, 0.25f, kFormatR11G11B10Float),  // 48 to 50
    Color(Rule::kRender, 0.25f, kFormatR11G11B10Float),
    Color(Rule::kRender, 0.25f, kFormatR11G11B10Float),
    Color(Rule::kRender, 1.0f, kFormatRgba8, 1, 1),  // 51 to 54: the geometry pass
    Color(Rule::kRender, 1.0f, kFormatRgba16Float, 1, 1),
    Color(Rule::kRender, 1.0f, kFormatRgba16Float, 1, 1),
    Color(Rule::kRender, 1.0f, kFormatRgba8, 1, 1),
    Color(Rule::kOutput, 1.0f, kFormatRgba8),  // 55, 56
    Color(Rule::kOutput, 1.0f, kFormatRgba8),
    Color(Rule::kRender, 1.0f, kFormatRgba8),  // 57 to 59
    Color(Rule::kRender, 1.0f, kFormatRgba8),
    Color(Rule::kRender, 1.0f, kFormatRgba8),
    Color(Rule::kOutput, 1.0f, kFormatRgba8),  // 60
    Color(Rule::kRender, 1.0f, kFormatRgba8, 1, 1),  // 61, 62
    Color(Rule::kRender, 1.0f, kFormatRgba8, 1, 1),
    Color(Rule::kRender, 1.0f, kFormatRgba16Float, 1, 1),  // 63, 64
    Color(Rule::kRender, 1.0f, kFormatRgba16Float, 1, 1),
    Color(Rule::kRender, 1.0f, kFormatRgba8, 1, 0, false),  // 65
    Color(Rule::kColumnTiles, 1.0f, kFormatRgba8),  // 66
    Color(Rule::kTileGrid, 1.0f, kFormatRgba8),  // 67, 68
    Color(Rule::kTileGrid, 1.0f, kFormatRgba8),
};

constexpr std::array<DepthTargetRecord, RenderTargetTable::kDepthTargetCount> kDepthRecords = {{
    {Rule::kRender, 1.0f, kFormatDepth32Float, 1},  // 0: the main depth
    {Rule::kRender, 1.0f, kFormatDepth32Float, 0},
    {Rule::kRender, 0.5f, kFormatDepth32Float, 0},
    {Rule::kRender, 1.0f, kFormatDepth32Float, 0},
    {Rule::kRender, 1.0f, kFormatDepth32Float, 0},
    {Rule::kShadowMap, 1.0f, kFormatDepth32Float, 0},  // 5: the shadow cascade array
    {Rule::kShadowMap, 1.0f, kFormatDepth32Float, 0},  // 6 to 9: its slices
    {Rule::kShadowMap, 1.0f, kFormatDepth32Float, 0},
    {Rule::kShadowMap, 1.0f, kFormatDepth32Float, 0},
    {Rule::kShadowMap, 1.0f, kFormatDepth32Float, 0},
    {Rule::kShadowMap, 3.0f, kFormatDepth16, 0},  // 10 to 15
    {Rule::kShadowMap, 3.0f, kFormatDepth16, 0},
    {Rule::kShadowMap, 3.0f, kFormatDepth16, 0},
    {Rule::kShadowMap, 3.0f, kFormatDepth16, 0},
    {Rule::kShadowMap, 3.0f, kFormatDepth16, 0},
    {Rule::kShadowMap, 3.0f, kFormatDepth16, 0},
}};

constexpr float kBloomScales[3] = {0.25f, 0.125f, 0.0625f};
constexpr float kHalvingScales[3] = {1.0f, 0.5f, 0.25f};

TargetSize ScaleBySetting(TargetSize size, const float (&scales)[3], int32_t setting) {
    const float scale = scales[std::clamp(setting, 0, 2)];
    return {static_cast<uint32_t>(static_cast<float>(size.width) * scale),
            static_cast<uint32_t>(static_cast<float>(size.height) * scale)};
}

void Replace(IRenderResource*& slot, IRenderResource* object) {
    if (object != nullptr) object->AddRef();
    if (slot != nullptr) slot->Release();
    slot = object;
}

void Drop(IRenderResource*& slot) { Replace(slot, nullptr); }

const TextureInfo* RenderTargetTableInfoOf(const IRenderResource* object) {
    const auto* view = dynamic_cast<const ImplGpu::ViewObjectGpu*>(object);
    return view != nullptr ? &view->Info() : nullptr;
}

}  // namespace

ImplGpu::RenderingContextGpu* RenderTargetTable::ActiveContext() const {
    return context_ != nullptr ? context_ : GetCurrentThreadContext();
}

bool IsReverseDepth() { return kReverseDepth; }
uint32_t GetDepthTestFunction() { return IsReverseDepth() ? kCompareGreaterEqual : kCompareLessEqual; }
uint32_t GetDepthTestFunctionForward() { return GetDepthTestFunction(); }

uint32_t FullMipCount(uint32_t largerSide) {
    uint32_t mips = 1;
    while (largerSide > 1) {
        largerSide >>= 1;
        ++mips;
    }
    return mips;
}

RenderTargetTable::RenderTargetTable(uint32_t outputWidth, uint32_t outputHeight, uint32_t renderWidth,
                                     uint32_t renderHeight, const FxParameterStack* stack)
    : stack_(stack), renderSize_{renderWidth, renderHeight}, outputSize_{outputWidth, outputHeight} {
    keyed_.reserve(kKeyedReserve);
}

RenderTargetTable::~RenderTargetTable() {
    ReleaseAll();
    for (auto it = keyed_.rbegin(); it != keyed_.rend(); ++it) {
        Drop(it->view);
        Drop(it->texture);
    }
}

const ColorTargetRecord& RenderTargetTable::GetColorRecord(uint32_t slot) {
    static constexpr ColorTargetRecord kNoRecord = Color(Rule::kUnit, 0.0f, 0, 1, 0, false);
    return slot < kColorTargetCount ? kColorRecords[slot] : kNoRecord;
}

const DepthTargetRecord& RenderTargetTable::GetDepthRecord(uint32_t slot) {
    static constexpr DepthTargetRecord kNoRecord{Rule::kUnit, 0.0f, 0, 0};
    return slot < kDepthTargetCount ? kDepthRecords[slot] : kNoRecord;
}

void RenderTargetTable::ReleaseAll() {
    std::fill(std::begin(colorTried_), std::end(colorTried_), false);
    std::fill(std::begin(depthTried_), std::end(depthTried_), false);
    cascadesTried_ = false;
    extrasTried_ = false;
    for (uint32_t i = 0; i < kColorTargetCount; ++i) {
        Drop(colorViews_[i]);
        Drop(colorTargets_[i]);
    }
    for (uint32_t i = 0; i < kDepthTargetCount; ++i) {
        Drop(depthViews_[i]);
        Drop(depthTargets_[i]);
    }
    for (uint32_t j = 0; j < kExtraTargetCount; ++j) {
        Drop(extraViews_[j]);
        Drop(extraTargets_[j]);
    }
}

bool RenderTargetTable::Setup(RenderingDeviceGpu* device, RenderingContextGpu* context, uint32_t outputWidth,
                              uint32_t outputHeight, uint32_t renderWidth, uint32_t renderHeight) {
    ReleaseAll();
    renderSize_ = {renderWidth, renderHeight};
    outputSize_ = {outputWidth, outputHeight};
    context_ = context;
    device_ = device;
    if (ImplGpu::RenderingContextGpu* active = ActiveContext()) active->InvalidateStates();
    // The sizes the FX parameters ask for now are the ones the targets get when they are made.
    CacheFxSizes();
    return device != nullptr;
}

bool RenderTargetTable::CreateAll() {
    bool complete = true;
    for (uint32_t i = 0; i < kColorTargetCount; ++i) {
        if (kColorRecords[i].created) complete = EnsureColorTarget(i) && complete;
    }
    for (uint32_t i = 0; i < kDepthTargetCount; ++i) complete = EnsureDepthTarget(i) && complete;
    return EnsureExtraTargets() && complete;
}

bool RenderTargetTable::EnsureColorTarget(uint32_t slot) const {
    if (slot >= kColorTargetCount || !kColorRecords[slot].created) return false;
    if (!colorTried_[slot]) {
        colorTried_[slot] = true;
        CreateColorTarget(slot);
    }
    return colorTargets_[slot] != nullptr && colorViews_[slot] != nullptr;
}

bool RenderTargetTable::EnsureDepthTarget(uint32_t slot) const {
    if (slot >= kDepthTargetCount) return false;
    const bool cascade = slot >= kShadowCascadeSlot && slot < kShadowCascadeSlot + 1 + kShadowCascadeSlices;
    if (cascade) {
        if (!cascadesTried_) {
            cascadesTried_ = true;
            CreateShadowCascades();
        }
    } else if (!depthTried_[slot]) {
        depthTried_[slot] = true;
        CreateDepthTarget(slot);
    }
    return depthTargets_[slot] != nullptr && depthViews_[slot] != nullptr;
}

bool RenderTargetTable::EnsureExtraTargets() const {
    if (!extrasTried_) {
        extrasTried_ = true;
        CreateExtraTargets();
    }
    for (uint32_t j = 0; j < kExtraTargetCount; ++j) {
        if (extraDescriptors_[j].format != 0 && (extraTargets_[j] == nullptr || extraViews_[j] == nullptr)) return false;
    }
    return true;
}

TargetSize RenderTargetTable::EvaluateRule(TargetSizeRule rule) const {
    const FxParameterReader* fx = stack_ != nullptr ? stack_->GetTop() : nullptr;
    switch (rule) {
        case Rule::kRender:
            return renderSize_;
        case Rule::kOutput:
            return outputSize_;
        case Rule::kTileGrid:
            return {(renderSize_.width + kTileEdge - 1) / kTileEdge, (renderSize_.height + kTileEdge - 1) / kTileEdge};
        case Rule::kColumnTiles:
            return {(renderSize_.width + kTileEdge - 1) / kTileEdge, renderSize_.height};
        case Rule::kUnit:
            return {1, 1};
        case Rule::kPair:
            return {2, 1};
        default:
            break;
    }
    if (sizesCached_) {
        switch (rule) {
            case Rule::kBloom: return cachedBloom_;
            case Rule::kDepthOfField: return cachedDof_;
            case Rule::kAmbientOcclusion: return cachedSsao_;
            case Rule::kHeightMap: return cachedHeightMap_;
            default: return cachedShadowMap_;
        }
    }
    if (fx == nullptr) return {};
    const FxTargetSizeParameters sizes = fx->GetTargetSizes();
    switch (rule) {
        case Rule::kBloom:
            return ScaleBySetting(renderSize_, kBloomScales, sizes.bloomRenderTargetSize);
        case Rule::kDepthOfField:
            return ScaleBySetting(renderSize_, kHalvingScales, sizes.dofRtScale);
        case Rule::kAmbientOcclusion:
            return ScaleBySetting(renderSize_, kHalvingScales, sizes.ssaoRenderTargetSize);
        case Rule::kHeightMap:
            return {sizes.heightMapWidth, sizes.heightMapHeight};
        default:
            return {sizes.shadowMapWidth, sizes.shadowMapHeight};
    }
}

void RenderTargetTable::CacheFxSizes() {
    sizesCached_ = false;
    cachedBloom_ = EvaluateRule(Rule::kBloom);
    cachedDof_ = EvaluateRule(Rule::kDepthOfField);
    cachedShadowMap_ = EvaluateRule(Rule::kShadowMap);
    cachedHeightMap_ = EvaluateRule(Rule::kHeightMap);
    cachedSsao_ = EvaluateRule(Rule::kAmbientOcclusion);
    sizesCached_ = true;
}

TargetSize RenderTargetTable::ScaledSize(TargetSizeRule rule, float scale) const {
    const TargetSize size = EvaluateRule(rule);
    return {std::max(1u, static_cast<uint32_t>(static_cast<float>(size.width) * scale)),
            std::max(1u, static_cast<uint32_t>(static_cast<float>(size.height) * scale))};
}

TextureDesc RenderTargetTable::DescribeColorTarget(uint32_t slot) const {
    if (slot >= kColorTargetCount) return TextureDesc{};
    const ColorTargetRecord& record = kColorRecords[slot];
    uint8_t format = record.format;
    if (floatFormatOverride_ != 0 && (format == kFormatRgba16Float || format == kFormatR11G11B10Float)) {
        format = floatFormatOverride_;
    }
    const TargetSize size = ScaledSize(record.rule, record.scale);
    // A record's fixed chain is cut to what the size has: at small outputs a 6-level chain
    // would ask the device for levels below 1 x 1, which it refuses.
    const uint32_t fullMips = FullMipCount(std::max(size.width, size.height));
    const uint32_t mips = record.mipCount == 0 ? fullMips : std::min(record.mipCount, fullMips);
    TextureDesc desc;
    desc.dimension = kDimensionTexture2D;
    desc.surfaceFormat = format;
    desc.width = size.width;
    desc.height = size.height;
    desc.depth = 1;
    desc.mipLevels = std::max(1u, mips);
    desc.bindFlags = kBindColor | (record.unorderedAccess ? kEngineBindUnorderedAccess : 0);
    desc.miscFlags = desc.mipLevels > 1 ? kEngineMiscGenerateMips : 0;
    return desc;
}

bool RenderTargetTable::CreateColorTarget(uint32_t slot) const {
    RenderingDeviceGpu* device = device_;
    const TextureDesc desc = DescribeColorTarget(slot);
    IRenderResource* target = device != nullptr ? device->CreateRenderTarget(desc) : nullptr;
    Replace(colorTargets_[slot], target);
    ViewDesc view;
    view.surfaceFormat = desc.surfaceFormat;
    view.kind = kDimensionTexture2D;
    view.mipCount = desc.mipLevels;
    IRenderResource* textureView = target != nullptr ? device->CreateTextureView(view, target) : nullptr;
    Replace(colorViews_[slot], textureView);
    if (target != nullptr && ActiveContext() != nullptr) {
        const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        ActiveContext()->ClearRenderTarget(target, zero);
    }
    return target != nullptr && textureView != nullptr;
}

bool RenderTargetTable::CreateDepthTarget(uint32_t slot) const {
    RenderingDeviceGpu* device = device_;
    const DepthTargetRecord& record = kDepthRecords[slot];
    const TargetSize size = ScaledSize(record.rule, record.scale);
    TextureDesc desc;
    desc.dimension = kDimensionTexture2D;
    desc.surfaceFormat = record.format;
    desc.width = size.width;
    desc.height = size.height;
    desc.bindFlags = kBindDepth;
    IRenderResource* target = device != nullptr ? device->CreateDepthStencil(desc) : nullptr;
    Replace(depthTargets_[slot], target);
    // No format: the view reads the depth target's own storage (a depth texture can only
    // be viewed in its own format on every device we run on).
    ViewDesc view;
    view.kind = kDimensionTexture2D;
    IRenderResource* textureView = target != nullptr ? device->CreateTextureView(view, target) : nullptr;
    Replace(depthViews_[slot], textureView);
    if (target != nullptr && ActiveContext() != nullptr) ActiveContext()->ClearDepthStencil(target, kClearDepthAndStencil, 0.0f, 0);
    return target != nullptr && textureView != nullptr;
}

bool RenderTargetTable::CreateShadowCascades() const {
    RenderingDeviceGpu* device = device_;
    const DepthTargetRecord& record = kDepthRecords[kShadowCascadeSlot];
    const TargetSize size = ScaledSize(record.rule, record.scale);
    TextureDesc desc;
    desc.dimension = kDimensionTexture2DArray;
    desc.surfaceFormat = record.format;
    desc.width = size.width;
    desc.height = size.height;
    desc.arraySize = kShadowCascadeSlices;
    desc.bindFlags = kBindDepth;
    IRenderResource* cascades = device != nullptr ? device->CreateDepthStencil(desc) : nullptr;
    Replace(depthTargets_[kShadowCascadeSlot], cascades);
    if (cascades == nullptr) return false;
    ViewDesc whole;
    whole.kind = kDimensionTexture2DArray;
    whole.sliceCount = kShadowCascadeSlices;
    IRenderResource* wholeView = device->CreateTextureView(whole, cascades);
    Replace(depthViews_[kShadowCascadeSlot], wholeView);
    bool complete = wholeView != nullptr;
    for (uint32_t k = 0; k < kShadowCascadeSlices; ++k) {
        ViewDesc slice = whole;
        slice.firstSlice = k;
        slice.sliceCount = 1;
        IRenderResource* target = device->CreateDepthStencilView(slice, cascades);
        IRenderResource* view = device->CreateTextureView(slice, cascades);
        Replace(depthTargets_[kShadowCascadeSlot + 1 + k], target);
        Replace(depthViews_[kShadowCascadeSlot + 1 + k], view);
        complete = complete && target != nullptr && view != nullptr;
    }
    return complete;
}

bool RenderTargetTable::CreateExtraTargets() const {
    RenderingDeviceGpu* device = device_;
    bool complete = true;
    for (uint32_t j = 0; j < kExtraTargetCount; ++j) {
        const ExtraTargetDescriptor& extra = extraDescriptors_[j];
        if (extra.format == 0) continue;
        TextureDesc desc;
        desc.dimension = kDimensionTexture2D;
        desc.surfaceFormat = extra.format;
        desc.width = std::max(1u, renderSize_.width);
        desc.height = std::max(1u, renderSize_.height);
        desc.bindFlags = kBindColor;
        IRenderResource* target = device != nullptr ? device->CreateRenderTarget(desc) : nullptr;
        Replace(extraTargets_[j], target);
        ViewDesc view;
        view.surfaceFormat = extra.format;
        view.kind = kDimensionTexture2D;
        Replace(extraViews_[j], target != nullptr ? device->CreateTextureView(view, target) : nullptr);
        complete = complete && target != nullptr && extraViews_[j] != nullptr;
    }
    return complete;
}

void RenderTargetTable::SetExtraTargetDescriptor(uint32_t j, const ExtraTargetDescriptor& descriptor) {
    if (j < kExtraTargetCount) extraDescriptors_[j] = descriptor;
}

IRenderResource* RenderTargetTable::GetExtraTarget(uint32_t j) const {
    if (j >= kExtraTargetCount) return nullptr;
    (void)EnsureExtraTargets();
    return extraTargets_[j];
}

IRenderResource* RenderTargetTable::Get(const RenderTargetHandle& handle) const {
    if (handle.GetKind() == RenderTargetHandle::kKindObject) return handle.GetObject();
    if (handle.GetKind() != RenderTargetHandle::kKindIndex || handle.GetIndex() >= kColorTargetCount) return nullptr;
    (void)EnsureColorTarget(handle.GetIndex());
    return colorTargets_[handle.GetIndex()];
}

IRenderResource* RenderTargetTable::GetView(const RenderTargetHandle& handle) const {
    if (handle.GetKind() != RenderTargetHandle::kKindIndex || handle.GetIndex() >= kColorTargetCount) return nullptr;
    (void)EnsureColorTarget(handle.GetIndex());
    return colorViews_[handle.GetIndex()];
}

IRenderResource* RenderTargetTable::GetDepthStencil(const RenderTargetHandle& handle) const {
    if (handle.GetKind() == RenderTargetHandle::kKindObject) return handle.GetObject();
    if (handle.GetKind() != RenderTargetHandle::kKindIndex || handle.GetIndex() >= kDepthTargetCount) return nullptr;
    (void)EnsureDepthTarget(handle.GetIndex());
    return depthTargets_[handle.GetIndex()];
}

IRenderResource* RenderTargetTable::GetDepthStencilView(const RenderTargetHandle& handle) const {
    if (handle.GetKind() != RenderTargetHandle::kKindIndex || handle.GetIndex() >= kDepthTargetCount) return nullptr;
    (void)EnsureDepthTarget(handle.GetIndex());
    return depthViews_[handle.GetIndex()];
}

TargetSize RenderTargetTable::GetSize(const RenderTargetHandle& handle) const {
    const TextureInfo* info = RenderTargetTableInfoOf(Get(handle));
    return info != nullptr ? TargetSize{info->width, info->height} : TargetSize{};
}

uint64_t RenderTargetTable::GetFormat(const RenderTargetHandle& handle) const {
    const TextureInfo* info = RenderTargetTableInfoOf(Get(handle));
    return info != nullptr ? info->surfaceFormat : 0;
}

TargetSize RenderTargetTable::GetDepthStencilSize(const RenderTargetHandle& handle) const {
    const TextureInfo* info = RenderTargetTableInfoOf(GetDepthStencil(handle));
    return info != nullptr ? TargetSize{info->width, info->height} : TargetSize{};
}

float RenderTargetTable::GetRenderScaleX() const {
    return outputSize_.width == 0 ? 0.0f
                                  : static_cast<float>(renderSize_.width) / static_cast<float>(outputSize_.width);
}

float RenderTargetTable::GetRenderScaleY() const {
    return outputSize_.height == 0 ? 0.0f
                                   : static_cast<float>(renderSize_.height) / static_cast<float>(outputSize_.height);
}

void RenderTargetTable::SetClearColor(const float color[4]) { std::copy(color, color + 4, clearColor_); }

void RenderTargetTable::ClearTarget(const RenderTargetHandle& handle, const float color[4]) {
    if (ActiveContext() != nullptr) ActiveContext()->ClearRenderTarget(Get(handle), color);
}

void RenderTargetTable::ClearDepthStencil(const RenderTargetHandle& handle, bool reversed) {
    if (ActiveContext() != nullptr) {
        ActiveContext()->ClearDepthStencil(GetDepthStencil(handle), kClearDepthAndStencil, reversed ? 0.0f : 1.0f, 0);
    }
}

void RenderTargetTable::ClearGeometryTargets(bool all) {
    ImplGpu::RenderingContextGpu* context = ActiveContext();
    if (context == nullptr) return;
    const float color[4] = {clearColor_[0], clearColor_[1], clearColor_[2], 0.0f};
    const uint32_t count = all ? kGeometryTargetCount : 2;
    for (uint32_t i = 0; i < count; ++i) context->ClearRenderTarget(Get(RenderTargetHandle(kGeometryTargetFirst + i)), color);
    (void)EnsureExtraTargets();
    for (IRenderResource* extra : extraTargets_) {
        if (extra != nullptr) context->ClearRenderTarget(extra, color);
    }
}

void RenderTargetTable::SetViewportOf(const IRenderResource* target) {
    const TextureInfo* info = RenderTargetTableInfoOf(target);
    const Viewport viewport(info != nullptr ? info->width : 0, info != nullptr ? info->height : 0);
    ActiveContext()->SetViewports(&viewport, 1);
}

void RenderTargetTable::BindGeometryTargets(bool setViewport) {
    ImplGpu::RenderingContextGpu* context = ActiveContext();
    if (context == nullptr) return;
    RenderTargetSetDesc targets;
    targets.depthStencil = GetDepthStencil(RenderTargetHandle(0));
    targets.colorTargetCount = kGeometryTargetCount;
    (void)EnsureExtraTargets();
    for (uint32_t j = 0; j < kGeometryTargetCount; ++j) {
        IRenderResource* extra = extraDescriptors_[j].format != 0 ? extraTargets_[j] : nullptr;
        targets.colorTargets[j] = extra != nullptr ? extra : Get(RenderTargetHandle(kGeometryTargetFirst + j));
    }
    context->SetRenderTargets(targets);
    if (setViewport) SetViewportOf(Get(RenderTargetHandle(kGeometryTargetFirst)));
}

void RenderTargetTable::Bind(const RenderTargetHandle& color, bool setViewport) {
    ImplGpu::RenderingContextGpu* context = ActiveContext();
    if (context == nullptr) return;
    RenderTargetSetDesc targets;
    targets.Set(Get(color), nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    if (setViewport) SetViewportOf(Get(color));
}

void RenderTargetTable::BindDepthOnly(const RenderTargetHandle& depth, bool setViewport) {
    ImplGpu::RenderingContextGpu* context = ActiveContext();
    if (context == nullptr) return;
    RenderTargetSetDesc targets;
    targets.Set(nullptr, GetDepthStencil(depth));
    targets.colorTargetCount = 0;
    context->SetRenderTargets(targets);
    if (setViewport) SetViewportOf(GetDepthStencil(depth));
}

void RenderTargetTable::BindWithDepth(const RenderTargetHandle& color, const RenderTargetHandle& depth,
                                      bool setViewport) {
    ImplGpu::RenderingContextGpu* context = ActiveContext();
    if (context == nullptr) return;
    RenderTargetSetDesc targets;
    targets.Set(Get(color), GetDepthStencil(depth));
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    if (setViewport) SetViewportOf(GetDepthStencil(depth));
}

bool RenderTargetTable::EnsureKeyedTarget(RenderingDeviceGpu* device, uint32_t key, const RenderTargetHandle& source) {
    const TextureInfo* info = RenderTargetTableInfoOf(Get(source));
    if (info == nullptr || device == nullptr) return false;
    auto found = std::find_if(keyed_.begin(), keyed_.end(), [key](const KeyedTarget& k) { return k.key == key; });
    if (found != keyed_.end()) {
        const TextureInfo* kept = RenderTargetTableInfoOf(found->texture);
        if (kept != nullptr && kept->width == info->width && kept->height == info->height) return true;
        Drop(found->view);
        Drop(found->texture);
        keyed_.erase(found);
    }
    TextureDesc desc;
    desc.dimension = kDimensionTexture2D;
    desc.surfaceFormat = info->surfaceFormat;
    desc.width = info->width;
    desc.height = info->height;
    desc.bindFlags = kBindColor;
    KeyedTarget record;
    record.key = key;
    Replace(record.texture, device->CreateRenderTarget(desc));
    ViewDesc view;
    view.surfaceFormat = info->surfaceFormat;
    view.kind = kDimensionTexture2D;
    Replace(record.view, record.texture != nullptr ? device->CreateTextureView(view, record.texture) : nullptr);
    if (record.texture == nullptr || record.view == nullptr) {
        Drop(record.view);
        Drop(record.texture);
        return false;
    }
    keyed_.push_back(record);
    return true;
}

const RenderTargetTable::KeyedTarget* RenderTargetTable::FindKeyedTarget(uint32_t key) const {
    for (const KeyedTarget& record : keyed_) {
        if (record.key == key) return &record;
    }
    return nullptr;
}

}  // namespace rk::vadrel
