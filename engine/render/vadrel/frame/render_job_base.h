#pragma once
#include <cstdint>
#include <string_view>

#include "engine/render/base/ref_count_object.h"

namespace rk::vadrel {

struct PipelineSetupDesc;
struct RenderView;

// The 31-bit id of a job or scene-component class: h = h * 31 + c over the name's bytes
// read as signed characters, starting from 0, masked to 31 bits. Evaluated at compile time
// where the name is a constant, so the ids exist before the program starts.
[[nodiscard]] constexpr uint32_t ClassNameHash(std::string_view name) {
    uint32_t hash = 0;
    for (const char character : name) {
        hash = hash * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(character)));
    }
    return hash & 0x7FFFFFFFu;
}

// The view mask the render manager publishes while it renders: all views outside view
// rendering, the one bit of the view being set up, none in between.
struct CurrentViewMask {
    static constexpr uint32_t kAllViews = 0xFFFFFFFFu;
    static constexpr uint32_t kNoView = 0;

    [[nodiscard]] static constexpr uint32_t ForView(uint32_t viewIndex) { return 1u << (viewIndex % 32u); }
};

// One step of a pipeline, the header every renderer job shares: its category word, the
// views it runs for and the bits the pipeline's filtered execution tests. The pipeline
// sets it up once per render buffer set, begins and executes it every frame and
// finalises it when the buffers go away. The current view mask is the render manager's
// and comes in as an argument.
class RenderJobBase : public RefCountObject {
public:
    RenderJobBase() = default;
    ~RenderJobBase() override = default;

    [[nodiscard]] virtual uint32_t GetKind() const { return kind_; }
    virtual void SetKind(uint32_t kind) { kind_ = kind; }

    // The synchronisation points that must be ready before the job runs, written to `out`
    // when given; their count.
    virtual uint32_t GetDependencies(RenderView& view, void** out) {
        (void)view;
        (void)out;
        return 0;
    }
    virtual void Setup(const PipelineSetupDesc& desc) { (void)desc; }
    virtual void Finalize() {}
    // Runs once per frame before execution.
    virtual void BeginFrame(RenderView& view) { (void)view; }
    // The job's drawing.
    virtual void ExecuteImpl(RenderView& view) { (void)view; }
    virtual void Execute(RenderView& view) { ExecuteImpl(view); }

    // True when the view mask and the bits share a set bit.
    [[nodiscard]] bool HasFlags(uint32_t bits) const { return (viewMask_ & bits) != 0; }
    [[nodiscard]] bool IsEnabledForCurrentView(uint32_t currentViewMask) const {
        return (viewMask_ & currentViewMask) != 0;
    }
    // Sets or clears the current view's bits, leaving the others.
    void SetEnabledForCurrentView(bool enabled, uint32_t currentViewMask) {
        viewMask_ = (enabled ? currentViewMask : 0u) | (viewMask_ & ~currentViewMask);
    }
    [[nodiscard]] uint32_t GetViewMask() const { return viewMask_; }
    void SetViewMask(uint32_t mask) { viewMask_ = mask; }

    // The filter bits of the pipeline's filtered execution.
    void SetUserData(uint64_t filterBits) { filterBits_ = filterBits; }
    [[nodiscard]] uint64_t GetUserData() const { return filterBits_; }
    // Whether a filtered execution asking for `flag` with `mask` runs this job.
    [[nodiscard]] bool PassesFilter(uint64_t mask, bool flag) const {
        return ((filterBits_ & mask) != 0) == flag;
    }

    // The class id (ClassNameHash of the class name), the class name and the concrete
    // size. Every named job answers its own; the base answers for an unnamed one.
    [[nodiscard]] virtual uint32_t GetTypeId() const { return 0; }
    [[nodiscard]] virtual const char* GetName() const { return ""; }
    [[nodiscard]] virtual uint32_t GetSize() const { return sizeof(RenderJobBase); }

private:
    uint32_t kind_ = 0;
    uint32_t viewMask_ = CurrentViewMask::kAllViews;
    uint64_t filterBits_ = 0;
};

}  // namespace rk::vadrel
