#include "engine/render/gfx/visual/goc_visual_user_model.h"

#include <cstring>

#include "engine/render/vadrel/frame/visual_model_instance.h"

namespace rk::gfx {

const game::ClassNode GOCVisualUserModel::kClassNode{&GOCVisualTransformed::kClassNode};

const game::GOComponentClass* GOCVisualUserModel::GetStaticClass() {
    static const game::GOComponentClass record("GOCVisualUserModel", &kClassNode,
                                               GOCVisualTransformed::GetStaticClass(), &GOCVisual::kFamily,
                                               sizeof(GOCVisualUserModel), &GOCVisualUserModel::Create, 16, nullptr);
    return &record;
}

game::GOComponent* GOCVisualUserModel::Create(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) GOCVisualUserModel(allocator) : nullptr;
}

GOCVisualUserModel::GOCVisualUserModel(qel::fnd::IAllocator* allocator) : GOCVisualTransformed(allocator) {
    SetClassRecord(GetStaticClass());
    SetFlags(static_cast<uint16_t>(GetFlags() | kExtraEvents));
}

GOCVisualUserModel::~GOCVisualUserModel() { SetModelInstance(nullptr); }

void GOCVisualUserModel::SetModelInstance(vadrel::VisualModelInstance* instance) {
    if (instance != nullptr) instance->AddRef();
    if (instance_ != nullptr) {
        // The instance must not keep reading bounds that go with this component.
        if (instance_->bounds == bounds_) instance_->bounds = nullptr;
        instance_->Release();
    }
    instance_ = instance;
}

void GOCVisualUserModel::OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) {
    GOCVisualTransformed::OnGOCEvent(event, object, argument);
    if (event != kEventAttached) return;
    // World transform and world bounds are valid from the moment of attach.
    Update(0, game::StepTiming{});
    SetLocalBounds(GetLocalBounds());
}

void GOCVisualUserModel::HandBounds(bool world) { instance_->SetBounds(bounds_, world); }

void GOCVisualUserModel::OnVisualChanged(uint32_t kind, uint32_t argument, const void* data) {
    GOCVisualTransformed::OnVisualChanged(kind, argument, data);
    if (instance_ == nullptr) return;
    if (kind == kVisibilityChanged) {
        instance_->SetVisible(IsVisible());
    } else if (kind == kTransformChanged && data != nullptr) {
        const auto* world = static_cast<const qel::math::Matrix44*>(data);
        instance_->SetWorldMatrix(&world->m[0][0]);
        if (!IsCullingEnabled()) return;
        const qel::math::Aabb& box = GetLocalBounds();
        const float move[3] = {world->m[3][0], world->m[3][1], world->m[3][2]};
        const float corners[6] = {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z};
        for (int i = 0; i < 6; ++i) bounds_[i] = corners[i] + move[i % 3];
        // Already moved into the world: the gather must not move them again.
        HandBounds(true);
    } else if (kind == kBoundsOriginChanged && data != nullptr) {
        std::memcpy(bounds_, data, sizeof(bounds_));
        HandBounds(false);
    }
}

}  // namespace rk::gfx
