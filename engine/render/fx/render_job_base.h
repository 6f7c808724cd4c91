#pragma once
#include <cstdint>
#include <string_view>

#include "engine/render/base/ref_count_object.h"

namespace rk::vadrel {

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

// The header every renderer job shares: its category word, the views it runs for and the
// bits the pipeline's filtered execution tests. Kinds, masks and filters are plain words;
// the current view mask is the render manager's and comes in as an argument.
class RenderJobBase : public RefCountObject {
public:
    RenderJobBase() = default;
    ~RenderJobBase() override = default;

    [[nodiscard]] virtual uint32_t GetKind() const { return kind_; }
    virtual void SetKind(uint32_t kind) { kind_ = kind; }

    // Runs once per frame before execution.
    virtual void BeginFrame(void* frameContext) { (void)frameContext; }
    // The job's drawing.
    virtual void ExecuteImpl(void* frameContext) { (void)frameContext; }
    void Execute(void* frameContext) { ExecuteImpl(frameContext); }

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

    // The filter bits of the pipeline's filtered execution.
    void SetUserData(uint64_t filterBits) { filterBits_ = filterBits; }
    [[nodiscard]] uint64_t GetUserData() const { return filterBits_; }
    // Whether a filtered execution asking for `flag` with `mask` runs this job.
    [[nodiscard]] bool PassesFilter(uint64_t mask, bool flag) const {
        return ((filterBits_ & mask) != 0) == flag;
    }

    [[nodiscard]] virtual uint32_t GetTypeId() const = 0;
    [[nodiscard]] virtual const char* GetName() const = 0;
    [[nodiscard]] virtual uint32_t GetSize() const = 0;

private:
    uint32_t kind_ = 0;
    uint32_t viewMask_ = CurrentViewMask::kAllViews;
    uint64_t filterBits_ = 0;
};

}  // namespace rk::vadrel
