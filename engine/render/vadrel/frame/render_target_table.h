#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/device/device_types.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/render_target_handle.h"

namespace rk::vadrel {

namespace ImplGpu {
class RenderingDeviceGpu;
class RenderingContextGpu;
}  // namespace ImplGpu

struct TargetSize {
    uint32_t width = 0;
    uint32_t height = 0;
    bool operator==(const TargetSize&) const = default;
};

// How a target of the table takes its size.
enum class TargetSizeRule : uint8_t {
    kRender,
    kOutput,
    kBloom,
    kDepthOfField,
    kAmbientOcclusion,
    kHeightMap,
    kShadowMap,
    kTileGrid,
    kColumnTiles,
    kUnit,
    kPair,
};

struct ColorTargetRecord {
    TargetSizeRule rule;
    float scale;
    uint8_t format;
    uint32_t mipCount;  // 0: a full chain
    uint8_t set;
    bool created;
    bool unorderedAccess;
};

struct DepthTargetRecord {
    TargetSizeRule rule;
    float scale;
    uint8_t format;
    uint8_t set;
};

// Surface format codes the tables use.
inline constexpr uint8_t kFormatRgba8 = 1;
inline constexpr uint8_t kFormatDepth32Float = 10;
inline constexpr uint8_t kFormatRgba32Float = 13;
inline constexpr uint8_t kFormatRgba16Float = 15;
inline constexpr uint8_t kFormatR11G11B10Float = 16;
inline constexpr uint8_t kFormatRg8 = 18;
inline constexpr uint8_t kFormatR8 = 20;
inline constexpr uint8_t kFormatR16Float = 21;
inline constexpr uint8_t kFormatDepth16 = 25;

// Depth is reversed throughout the renderer: depth clears write 0 and opaque passes test
// greater-or-equal.
[[nodiscard]] bool IsReverseDepth();
// Comparison codes of the rendering context: 6 greater-or-equal, 3 less-or-equal.
[[nodiscard]] uint32_t GetDepthTestFunction();
[[nodiscard]] uint32_t GetDepthTestFunctionForward();

// Every intermediate image of a frame at the current resolution: 69 colour targets and 16
// depth-stencil targets described by two fixed tables, with their views, plus targets made
// on demand under a key. A target is made when it is first asked for (or all at once by
// CreateAll, which the frame does before its jobs run), at the sizes of the last Setup: a
// program that never paints a frame holds none of them.
class RenderTargetTable {
public:
    static constexpr uint32_t kColorTargetCount = 69;
    static constexpr uint32_t kDepthTargetCount = 16;
    static constexpr uint32_t kExtraTargetCount = 4;
    static constexpr uint32_t kGeometryTargetFirst = 51;
    static constexpr uint32_t kGeometryTargetCount = 4;
    static constexpr uint32_t kShadowCascadeSlot = 5;
    static constexpr uint32_t kShadowCascadeSlices = 4;
    static constexpr uint32_t kTileEdge = 20;
    static constexpr uint32_t kKeyedReserve = 8;

    struct ExtraTargetDescriptor {
        uint32_t colorSlot = 0;
        uint8_t format = 0;  // 0: empty
    };
    struct KeyedTarget {
        IRenderResource* texture = nullptr;
        IRenderResource* view = nullptr;
        uint32_t key = 0;
    };

    RenderTargetTable(uint32_t outputWidth, uint32_t outputHeight, uint32_t renderWidth, uint32_t renderHeight,
                      const FxParameterStack* stack);
    virtual ~RenderTargetTable();
    RenderTargetTable(const RenderTargetTable&) = delete;
    RenderTargetTable& operator=(const RenderTargetTable&) = delete;

    // A slot past the last answers a record that is never created.
    [[nodiscard]] static const ColorTargetRecord& GetColorRecord(uint32_t slot);
    [[nodiscard]] static const DepthTargetRecord& GetDepthRecord(uint32_t slot);

    // Drops every target and takes the sizes the targets are made at from now on; a null
    // context draws through the calling thread's. False without a device.
    bool Setup(ImplGpu::RenderingDeviceGpu* device, ImplGpu::RenderingContextGpu* context, uint32_t outputWidth,
               uint32_t outputHeight, uint32_t renderWidth, uint32_t renderHeight);
    // Makes every target not made yet. False when any target the tables ask for could not be
    // made (the slot stays null and is not asked for again until the next Setup; the others
    // are made all the same).
    bool CreateAll();
    void ReleaseAll();

    // The texture description Setup makes colour slot `slot` from, at the current sizes (an
    // empty description for a slot past the last).
    [[nodiscard]] TextureDesc DescribeColorTarget(uint32_t slot) const;
    [[nodiscard]] TargetSize EvaluateRule(TargetSizeRule rule) const;

    [[nodiscard]] IRenderResource* Get(const RenderTargetHandle& handle) const;
    [[nodiscard]] IRenderResource* GetView(const RenderTargetHandle& handle) const;
    [[nodiscard]] IRenderResource* GetDepthStencil(const RenderTargetHandle& handle) const;
    [[nodiscard]] IRenderResource* GetDepthStencilView(const RenderTargetHandle& handle) const;
    // Zero for a handle that resolves to nothing.
    [[nodiscard]] TargetSize GetSize(const RenderTargetHandle& handle) const;
    [[nodiscard]] uint32_t GetWidth(const RenderTargetHandle& handle) const { return GetSize(handle).width; }
    [[nodiscard]] uint32_t GetHeight(const RenderTargetHandle& handle) const { return GetSize(handle).height; }
    [[nodiscard]] uint64_t GetFormat(const RenderTargetHandle& handle) const;
    [[nodiscard]] TargetSize GetDepthStencilSize(const RenderTargetHandle& handle) const;

    [[nodiscard]] TargetSize GetRenderSize() const { return renderSize_; }
    [[nodiscard]] TargetSize GetOutputSize() const { return outputSize_; }
    [[nodiscard]] float GetRenderScaleX() const;
    [[nodiscard]] float GetRenderScaleY() const;
    [[nodiscard]] uint32_t GetMainColorIndex() const { return mainColorIndex_ == kNoIndex ? 0 : mainColorIndex_; }
    void SetFloatFormatOverride(uint8_t format) { floatFormatOverride_ = format; }
    void SetExtraTargetDescriptor(uint32_t j, const ExtraTargetDescriptor& descriptor);
    [[nodiscard]] IRenderResource* GetExtraTarget(uint32_t j) const;

    void SetClearColor(const float color[4]);
    void ClearTarget(const RenderTargetHandle& handle, const float color[4]);
    void ClearTargetDefault(const RenderTargetHandle& handle) { ClearTarget(handle, clearColor_); }
    void ClearDepthStencil(const RenderTargetHandle& handle, bool reversed);
    void ClearGeometryTargets(bool all);
    void BindGeometryTargets(bool setViewport);
    void Bind(const RenderTargetHandle& color, bool setViewport);
    void BindDepthOnly(const RenderTargetHandle& depth, bool setViewport);
    void BindWithDepth(const RenderTargetHandle& color, const RenderTargetHandle& depth, bool setViewport);

    // Makes sure a texture of the source target's size and format is kept under `key`.
    // False when the source resolves to nothing or the texture could not be made (no
    // record is kept then).
    bool EnsureKeyedTarget(ImplGpu::RenderingDeviceGpu* device, uint32_t key, const RenderTargetHandle& source);
    [[nodiscard]] const KeyedTarget* FindKeyedTarget(uint32_t key) const;

private:
    static constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

    // The slot made on first use: true when it exists. The shadow cascades are made together,
    // and so are the extra targets.
    bool EnsureColorTarget(uint32_t slot) const;
    bool EnsureDepthTarget(uint32_t slot) const;
    bool EnsureExtraTargets() const;
    bool CreateColorTarget(uint32_t slot) const;
    bool CreateDepthTarget(uint32_t slot) const;
    bool CreateShadowCascades() const;
    bool CreateExtraTargets() const;
    void CacheFxSizes();
    [[nodiscard]] TargetSize ScaledSize(TargetSizeRule rule, float scale) const;
    void SetViewportOf(const IRenderResource* target);
    // The context given to Setup, or with none, the one current on the calling thread.
    [[nodiscard]] ImplGpu::RenderingContextGpu* ActiveContext() const;

    ImplGpu::RenderingContextGpu* context_ = nullptr;
    ImplGpu::RenderingDeviceGpu* device_ = nullptr;
    const FxParameterStack* stack_;
    // Filled on first use; a slot tried once is not tried again until the next Setup, so a
    // target the device refuses costs one request, not one per frame.
    mutable IRenderResource* colorTargets_[kColorTargetCount] = {};
    mutable IRenderResource* colorViews_[kColorTargetCount] = {};
    mutable IRenderResource* depthTargets_[kDepthTargetCount] = {};
    mutable IRenderResource* depthViews_[kDepthTargetCount] = {};
    mutable bool colorTried_[kColorTargetCount] = {};
    mutable bool depthTried_[kDepthTargetCount] = {};
    mutable bool cascadesTried_ = false;
    mutable bool extrasTried_ = false;
    float clearColor_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    mutable IRenderResource* extraTargets_[kExtraTargetCount] = {};
    mutable IRenderResource* extraViews_[kExtraTargetCount] = {};
    ExtraTargetDescriptor extraDescriptors_[kExtraTargetCount];
    uint32_t mainColorIndex_ = kNoIndex;
    std::vector<KeyedTarget> keyed_;
    TargetSize renderSize_;
    TargetSize outputSize_;
    uint8_t floatFormatOverride_ = 0;
    TargetSize cachedBloom_;
    TargetSize cachedDof_;
    TargetSize cachedShadowMap_;
    TargetSize cachedHeightMap_;
    TargetSize cachedSsao_;
    bool sizesCached_ = false;
};

// Full mip chain length of a side: 1 plus the halvings that bring it to 1.
[[nodiscard]] uint32_t FullMipCount(uint32_t largerSide);

}  // namespace rk::vadrel
