#pragma once
#include <cstdint>
#include <vector>

#include "platform/gpu/gpu_object.h"

namespace platform::gpu {
class Device;
class DeviceContext;
}  // namespace platform::gpu

namespace Orvanite {

// The layer masks: one single-channel target of the render size per slot. A layer that cuts
// others is drawn into its slot; the layers it applies to read the slot's texture.
class LayerMask {
public:
    struct Entry {
        platform::gpu::Texture* texture = nullptr;
        platform::gpu::RenderTargetView* target = nullptr;
        platform::gpu::ShaderResourceView* view = nullptr;
    };

    LayerMask(platform::gpu::Device* device, uint32_t slotCount, uint32_t width, uint32_t height);
    ~LayerMask();
    LayerMask(const LayerMask&) = delete;
    LayerMask& operator=(const LayerMask&) = delete;

    // Remakes every slot at the new render size (their contents are lost). A slot the device
    // refuses stays empty.
    void Recreate(uint32_t width, uint32_t height);
    // Makes the slot the context's only render target, without depth; with `clear` it is first
    // cleared to 1 for mode 2 and to 0 otherwise. False for a slot out of range or empty.
    bool BindTarget(platform::gpu::DeviceContext* context, uint32_t slot, uint32_t mode, bool clear) const;

    [[nodiscard]] uint32_t GetSlotCount() const { return static_cast<uint32_t>(entries_.size()); }
    [[nodiscard]] uint32_t GetWidth() const { return width_; }
    [[nodiscard]] uint32_t GetHeight() const { return height_; }
    // Null for a slot out of range.
    [[nodiscard]] const Entry* GetEntry(uint32_t slot) const {
        return slot < entries_.size() ? &entries_[slot] : nullptr;
    }

private:
    void ReleaseEntry(Entry& entry);

    platform::gpu::Device* device_;
    std::vector<Entry> entries_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
};

}  // namespace Orvanite
