#include "engine/render/gfx/visual/goc_visual_transformed.h"

#include "engine/core/transform/transform_frame.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/goc_transform.h"

namespace rk::gfx {
namespace {

// Scale first, then rotation, then the move: S × RT.
qel::math::Matrix44 VisualPlacementMatrix(const qel::math::Vector4& position, const qel::math::Quaternion& rotation,
                                          const qel::math::Vector4& scale) {
    return qel::math::MultiplyMatrix(qel::math::MakeRotationTranslationMatrix(position, rotation),
                                     qel::math::MakeScaleMatrix(scale.x, scale.y, scale.z));
}

void HoldVisualFrame(game::TransformFrame** slot, game::TransformFrame* frame) {
    if (frame != nullptr) frame->AddRef();
    if (*slot != nullptr) (*slot)->Release();
    *slot = frame;
}

}  // namespace

const game::ClassNode GOCVisualTransformed::kClassNode{&GOCVisual::kClassNode};

const game::GOComponentClass* GOCVisualTransformed::GetStaticClass() {
    static const game::GOComponentClass record("GOCVisualTransformed", &kClassNode, GOCVisual::GetStaticClass(),
                                               &GOCVisual::kFamily, sizeof(GOCVisualTransformed), nullptr, 16,
                                               nullptr);
    return &record;
}

GOCVisualTransformed::GOCVisualTransformed(qel::fnd::IAllocator* allocator) : GOCVisual(allocator, 0) {
    SetFlags(kEventSubscription);
    entry_.id = static_cast<uint16_t>(GetHandle());
    entry_.worldBox = &worldBox_;
}

GOCVisualTransformed::~GOCVisualTransformed() {
    // Detach has already unhooked the listener; only the references remain.
    HoldVisualFrame(&parentFrame_, nullptr);
    HoldVisualFrame(&descriptionFrame_, nullptr);
}

void GOCVisualTransformed::Setup(const void* setupRecord) {
    if (setupRecord != nullptr) SetupVisual(*static_cast<const Description*>(setupRecord));
}

void GOCVisualTransformed::SetupVisual(const Description& description) {
    HoldVisualFrame(&descriptionFrame_, description.frame);
    cullingEnabled_ = description.cullingEnabled != 0 ? 1 : 0;
}

void GOCVisualTransformed::SetLocalBounds(const qel::math::Aabb& box) {
    localBox_ = box;
    worldBox_ = qel::math::TransformAabb(world_, localBox_);
}

void GOCVisualTransformed::SetParentFrame(game::TransformFrame* frame) {
    if (parentFrame_ != nullptr) parentFrame_->RemoveListener(this);
    HoldVisualFrame(&parentFrame_, frame);
    if (parentFrame_ != nullptr) (void)parentFrame_->AddListener(this);
}

void GOCVisualTransformed::UpdateWorldTransform() {
    if (parentFrame_ == nullptr) return;
    const math::Transform& frameWorld = parentFrame_->GetWorld();
    const qel::math::Matrix44 local = VisualPlacementMatrix(localPosition_, localRotation_, localScale_);
    const qel::math::Matrix44 frame = VisualPlacementMatrix(frameWorld.position, frameWorld.rotation, frameWorld.scale);
    qel::math::MultiplyMatrix4x4(&world_, local, frame);
    worldBox_ = qel::math::TransformAabb(world_, localBox_);
}

void GOCVisualTransformed::Update(uint32_t phase, const game::StepTiming& timing) {
    (void)phase;
    (void)timing;
    UpdateWorldTransform();
    OnVisualChanged(kTransformChanged, 0, &world_);
}

void GOCVisualTransformed::OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) {
    (void)argument;
    if (event == kEventAttached) Attach(object);
    if (event == kEventDetached) Detach();
}

void GOCVisualTransformed::OnVisualChanged(uint32_t kind, uint32_t argument, const void* data) {
    (void)argument;
    (void)data;
    if (kind == kVisibilityChanged) entry_.visible = IsVisible() ? 1 : 0;
}

void GOCVisualTransformed::OnTransformChanged(game::TransformFrame* frame, bool worldChanged) {
    (void)frame;
    if (!worldChanged && refreshPending_ == 0) return;
    refreshPending_ = 0;
    UpdateWorldTransform();
    OnVisualChanged(kTransformChanged, 0, &world_);
}

void GOCVisualTransformed::Attach(game::GameObject* owner) {
    if (owner == nullptr) return;
    transform_ = static_cast<game::GOCTransform*>(owner->GetComponent(game::GOCTransform::GetStaticClass()));
    // A description frame counts only when it hangs under a frame of its own.
    game::TransformFrame* frame = descriptionFrame_ != nullptr && descriptionFrame_->GetParent() != nullptr
                                      ? descriptionFrame_
                                      : (transform_ != nullptr ? transform_->GetFrame() : nullptr);
    SetParentFrame(frame);
    visibility_ = static_cast<VisibilityManager*>(owner->GetService(VisibilityManager::GetStaticClass()));
    entry_.id = static_cast<uint16_t>(GetHandle());
    UpdateWorldTransform();
    if (cullingEnabled_ != 0 && visibility_ != nullptr) visibility_->Register(&entry_);
}

void GOCVisualTransformed::Detach() {
    if (parentFrame_ != nullptr) {
        parentFrame_->RemoveListener(this);
        HoldVisualFrame(&parentFrame_, nullptr);
    }
    if (cullingEnabled_ != 0 && visibility_ != nullptr) {
        visibility_->Unregister(&entry_);
        cullingEnabled_ = 0;
    }
}

}  // namespace rk::gfx
