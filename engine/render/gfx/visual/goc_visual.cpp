#include "engine/render/gfx/visual/goc_visual.h"

namespace rk::gfx {

const game::ClassNode GOCVisual::kClassNode{&game::GOComponent::kClassNode};
const game::GOComponentFamily GOCVisual::kFamily{"GOCVisual"};

const game::GOComponentClass* GOCVisual::GetStaticClass() {
    // Abstract: no factory.
    static const game::GOComponentClass record("GOCVisual", &kClassNode, nullptr, &kFamily, sizeof(GOCVisual),
                                               nullptr, 16, nullptr);
    return &record;
}

GOCVisual::GOCVisual(qel::fnd::IAllocator* allocator, uint8_t kind) : game::GOComponent(allocator), kind_(kind) {}

void GOCVisual::Update(uint32_t phase, const game::StepTiming& timing) {
    (void)phase;
    (void)timing;
}

bool GOCVisual::ProcessMessage(rk::fnd::Message& message) {
    (void)message;
    return false;
}

void GOCVisual::Setup(const void* setupRecord) { (void)setupRecord; }

void GOCVisual::OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) {
    (void)event;
    (void)object;
    (void)argument;
}

void GOCVisual::SetVisible(bool visible) {
    if (visible) {
        visualFlags_ |= kVisibleFlag;
    } else {
        visualFlags_ &= static_cast<uint8_t>(~kVisibleFlag);
    }
    OnVisualChanged(kVisibilityChanged, 0, nullptr);
}

}  // namespace rk::gfx
