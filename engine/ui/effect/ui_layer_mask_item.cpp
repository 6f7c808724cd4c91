#include "engine/ui/effect/ui_layer_mask_item.h"

#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/render/layer_mask.h"

namespace rk::ui {

UILayerMaskItem::UILayerMaskItem(qel::fnd::IAllocator* allocator, platform::gpu::Device* device)
    : UIManagerItem(allocator), device_(device) {}

UILayerMaskItem::~UILayerMaskItem() = default;

void UILayerMaskItem::OnAttach(UIManager& manager) {
    const Orvanite::ScreenSize screen = manager.GetScreenSize();
    pool_ = std::make_unique<Orvanite::LayerMask>(device_, poolSize_, screen.width, screen.height);
    manager.SetLayerMasks(pool_.get());
}

void UILayerMaskItem::OnDetach(UIManager& manager) {
    if (manager.GetLayerMasks() == pool_.get()) manager.SetLayerMasks(nullptr);
    pool_.reset();
}

}  // namespace rk::ui
