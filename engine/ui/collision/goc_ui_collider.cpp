#include "engine/ui/collision/goc_ui_collider.h"

#include <algorithm>

#include "engine/framework/game/go_component_class.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/collision/ui_shape.h"

namespace rk::ui {
namespace {

const rk::game::GOComponentClass kColliderClass{"GOCUICollider", &GOCUICollider::kClassNode, nullptr,
                                                &rk::game::kEngineComponentFamily, sizeof(GOCUICollider),
                                                &GOCUICollider::Create, 16, nullptr};

}  // namespace

const rk::game::ClassNode GOCUICollider::kClassNode{&rk::game::GOComponent::kClassNode};
const rk::game::GOComponentClass* GOCUICollider::GetStaticClass() { return &kColliderClass; }

rk::game::GOComponent* GOCUICollider::Create(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) GOCUICollider(allocator) : nullptr;
}

GOCUICollider::GOCUICollider(qel::fnd::IAllocator* allocator) : GOComponent(allocator), allocator_(allocator) {
    // Elements find the collider among their object's components by its record, however it
    // was made.
    SetClassRecord(&kColliderClass);
    SetFlags(kFlagAttachEvent | kFlagDetachEvent);
    SetUpdatePhase(kUpdatePhase, true);
}

GOCUICollider::~GOCUICollider() {
    UnregisterAll();
    for (UIShape* shape : shapes_) {
        shape->SetCollider(nullptr);
        shape->Release();
    }
}

void GOCUICollider::Update(uint32_t phase, const rk::game::StepTiming& /*timing*/) {
    if (phase == kUpdatePhase) UpdateShapes();
}

void GOCUICollider::OnGOCEvent(uint32_t event, rk::game::GameObject* /*object*/, void* /*argument*/) {
    if (event == kEventAttached) {
        SetWorld(static_cast<UICollisionWorld*>(GetService(UICollisionWorld::GetStaticClass())));
    } else if (event == kEventDetached) {
        // A detached object gets no more pointer messages.
        SetWorld(nullptr);
    }
}

void GOCUICollider::SetWorld(UICollisionWorld* world) {
    UnregisterAll();
    world_ = world;
    if (world_ == nullptr) return;
    for (UIShape* shape : shapes_) world_->AddShape(shape);
}

void GOCUICollider::ForgetWorld(const UICollisionWorld* world) {
    if (world_ == world) world_ = nullptr;
}

void GOCUICollider::UnregisterAll() {
    if (world_ == nullptr) return;
    for (UIShape* shape : shapes_) world_->RemoveShape(shape);
}

void GOCUICollider::AddShape(UIShape* shape) {
    if (shape == nullptr) return;
    shape->SetCollider(this);
    shape->AddRef();
    shapes_.push_back(shape);
    if (world_ != nullptr) world_->AddShape(shape);
}

CastQuadShape* GOCUICollider::AddCastQuadShape(uint32_t priority, Orvanite::Cast* cast) {
    auto* shape = new (allocator_) CastQuadShape(allocator_, priority, cast);
    AddShape(shape);
    return shape;
}

CastButtonShape* GOCUICollider::AddCastButtonShape(uint32_t priority, Orvanite::Cast* cast) {
    auto* shape = new (allocator_) CastButtonShape(allocator_, priority);
    if (shape == nullptr) return nullptr;
    shape->SetCast(nullptr, cast);
    AddShape(shape);
    return shape;
}

PolygonShape* GOCUICollider::AddPolygonShape(uint32_t priority, const UIPoint* points, uint32_t count) {
    auto* shape = new (allocator_) PolygonShape(allocator_, priority);
    if (shape != nullptr) shape->SetPoints(points, count);
    AddShape(shape);
    return shape;
}

void GOCUICollider::RemoveShape(UIShape* shape) {
    const size_t removed = std::erase(shapes_, shape);
    if (removed == 0) return;
    if (world_ != nullptr) world_->RemoveShape(shape);
    shape->SetCollider(nullptr);
    for (size_t i = 0; i < removed; ++i) shape->Release();
}

void GOCUICollider::UpdateShapes() {
    for (UIShape* shape : shapes_) shape->Update();
}

}  // namespace rk::ui
