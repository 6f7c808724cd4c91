#include "engine/ui/collision/ui_collision_world.h"

#include <algorithm>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/render/gfx/graphics.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/orvanite/camera.h"

namespace rk::ui {
namespace {

rk::game::GameService* MakeWorld(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) UICollisionWorld(allocator) : nullptr;
}
const rk::game::GameServiceClass kWorldClass{"UICollisionWorld", &MakeWorld};

}  // namespace

const rk::game::ClassNode UICollisionWorld::kClassNode{&rk::game::GameService::kClassNode};
const rk::game::GameServiceClass* UICollisionWorld::GetStaticClass() { return &kWorldClass; }
const void* UICollisionWorld::GetClass() const { return &kClassNode; }

UICollisionWorld::UICollisionWorld(qel::fnd::IAllocator* allocator) : GameService(allocator) {
    locks_.reserve(kLockReserve);
}

UICollisionWorld::~UICollisionWorld() {
    if (rk::fw::GetPointerBlockSource() == this) rk::fw::SetPointerBlockSource(nullptr);
    // Colliders that outlive the world must not reach back into it.
    for (UIShape* shape : shapes_) {
        if (GOCUICollider* collider = shape->GetCollider()) collider->ForgetWorld(this);
    }
}

void UICollisionWorld::OnAddedToGame() {
    if (rk::fw::GetPointerBlockSource() == nullptr) rk::fw::SetPointerBlockSource(this);
}

void UICollisionWorld::OnRemovedFromGame() {
    if (rk::fw::GetPointerBlockSource() == this) rk::fw::SetPointerBlockSource(nullptr);
}

void UICollisionWorld::UpdateService(const rk::game::StepTiming& timing) { Update(timing.deltaTime); }

void UICollisionWorld::SetViewSize(uint32_t width, uint32_t height) {
    viewWidth_ = width;
    viewHeight_ = height;
}

bool UICollisionWorld::GetViewSize(float* width, float* height) const {
    uint32_t w = viewWidth_;
    uint32_t h = viewHeight_;
    if ((w == 0 || h == 0) && rk::gfx::Graphics::GetInstance() != nullptr) {
        rk::gfx::Graphics::GetInstance()->GetRenderSize(&w, &h);
    }
    *width = static_cast<float>(w);
    *height = static_cast<float>(h);
    return w != 0 && h != 0;
}

void UICollisionWorld::Update(float deltaTime) {
    if (PruneLocks()) {
        LoseHover();
        return;
    }
    pointer_.Update(device_, deltaTime);
    float width = 0.0f;
    float height = 0.0f;
    UIShape* hit = nullptr;
    if (GetViewSize(&width, &height)) {
        normalisedPointer_ = ViewToLayout(pointer_.GetPosition(), static_cast<uint32_t>(width),
                                          static_cast<uint32_t>(height), layoutWidth_, layoutHeight_);
        hit = FindHit(normalisedPointer_);
    }
    const bool changed = hit == nullptr ? hovered_ != nullptr : !hit->IsSame(hovered_);
    if (changed) {
        LoseHover();
        // A pointer that cannot hover only takes a shape while it touches the screen.
        if (pointer_.GetDeviceType() != 0 || pointer_.IsHeld()) {
            hovered_ = hit;
            if (hovered_ != nullptr) Post(UIPointerMessage::kEntered, *hovered_);
        }
    }
    if (hovered_ == nullptr) return;
    if (pointer_.IsJustPressed()) Post(UIPointerMessage::kPressed, *hovered_);
    if (pointer_.IsTap()) Post(UIPointerMessage::kTapped, *hovered_);
}

void UICollisionWorld::AddShape(UIShape* shape) {
    if (shape == nullptr) return;
    const auto at = std::find_if(shapes_.begin(), shapes_.end(), [shape](const UIShape* other) {
        return other->GetPriority() <= shape->GetPriority();
    });
    shapes_.insert(at, shape);
}

void UICollisionWorld::RemoveShape(const UIShape* shape) {
    std::erase(shapes_, shape);
    if (hovered_ == shape) hovered_ = nullptr;
}

UIObjectDataRef UICollisionWorld::Lock() {
    // Tokens already let go leave first, so that taking and dropping tokens between two
    // updates does not grow the array.
    static_cast<void>(PruneLocks());
    UIObjectDataRef token = std::make_shared<UIObjectData>();
    locks_.push_back(token);
    return token;
}

bool UICollisionWorld::IsTarget(const UIShape* shape) const { return shape != nullptr && shape->IsSame(hovered_); }

bool UICollisionWorld::PruneLocks() {
    std::erase_if(locks_, [](const UIObjectDataRef& token) { return token.use_count() <= 1; });
    return !locks_.empty();
}

UIShape* UICollisionWorld::FindHit(UIPoint point) const {
    for (UIShape* shape : shapes_) {
        const GOCUICollider* collider = shape->GetCollider();
        if (!shape->IsEnabled() || collider == nullptr || !collider->IsEnabled()) continue;
        if (shape->HitTest(point)) return shape;
    }
    return nullptr;
}

void UICollisionWorld::LoseHover() {
    if (hovered_ == nullptr) return;
    UIShape* left = hovered_;
    hovered_ = nullptr;
    Post(UIPointerMessage::kLeft, *left);
    left->Reset();
}

void UICollisionWorld::Post(uint32_t id, const UIShape& shape) {
    const GOCUICollider* collider = shape.GetCollider();
    rk::game::GameObject* owner = collider != nullptr ? collider->GetOwner() : nullptr;
    if (owner == nullptr) return;
    UIPointerMessage message(id, shape);
    (void)SendMessage(owner->GetObjectHandle(), message);
}

}  // namespace rk::ui
