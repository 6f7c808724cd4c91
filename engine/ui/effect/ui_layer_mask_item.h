#pragma once

#include <cstdint>
#include <memory>

#include "engine/ui/manager/ui_manager_item.h"

namespace platform::gpu {
class Device;
}

namespace Orvanite {
class LayerMask;
}

namespace rk::ui {

// The layer masks as a manager item: attached, it makes the mask pool of its size at the
// layout screen's size and gives it to the manager's project draws; detached, it takes it
// back and drops it.
class UILayerMaskItem final : public UIManagerItem {
public:
    // The device (null makes empty slots) must outlive the item.
    UILayerMaskItem(qel::fnd::IAllocator* allocator, platform::gpu::Device* device);
    ~UILayerMaskItem() override;

    void SetPoolSize(uint32_t size) { poolSize_ = size; }
    [[nodiscard]] uint32_t GetPoolSize() const { return poolSize_; }
    [[nodiscard]] const Orvanite::LayerMask* GetPool() const { return pool_.get(); }

    void OnAttach(UIManager& manager) override;
    void OnDetach(UIManager& manager) override;

private:
    platform::gpu::Device* device_;
    std::unique_ptr<Orvanite::LayerMask> pool_;
    uint32_t poolSize_ = 0;
};

}  // namespace rk::ui
