#include "engine/framework/game/goc_transform.h"

#include <cmath>

#include "engine/core/math/matrix.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/transform/transform_frame.h"
#include "engine/core/transform/transform_frame_listener.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/transform_layer_lists.h"

namespace rk::game {
namespace {

GOComponent* MakeTransform(qel::fnd::IAllocator* allocator) { return GOCTransform::Create(allocator); }

const GOComponentClass kTransformClass{"GOCTransform", &GOCTransform::kClassNode, nullptr,
                                       &kEngineComponentFamily, sizeof(GOCTransform), &MakeTransform,
                                       16, nullptr};

// Transforms update ahead of every other component of their phase.
constexpr int8_t kTransformPriority = static_cast<int8_t>(-128);

qel::math::Quaternion NormalizeQuaternion(const qel::math::Quaternion& q) {
    const float squared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (std::isinf(squared)) {
        return {NAN, NAN, NAN, NAN};
    }
    const float length = std::sqrt(squared);
    if (length == 0.0f) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// The rotation of a matrix whose rows 0 to 2 are the images of the axes (points are row
// vectors), as a quaternion.
qel::math::Quaternion QuaternionFromRows(const qel::math::Matrix44& m) {
    const float trace = m.m[0][0] + m.m[1][1] + m.m[2][2];
    qel::math::Quaternion q{};
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m.m[1][2] - m.m[2][1]) / s, (m.m[2][0] - m.m[0][2]) / s, (m.m[0][1] - m.m[1][0]) / s, 0.25f * s};
    } else if (m.m[0][0] > m.m[1][1] && m.m[0][0] > m.m[2][2]) {
        const float s = std::sqrt(1.0f + m.m[0][0] - m.m[1][1] - m.m[2][2]) * 2.0f;
        q = {0.25f * s, (m.m[1][0] + m.m[0][1]) / s, (m.m[2][0] + m.m[0][2]) / s, (m.m[1][2] - m.m[2][1]) / s};
    } else if (m.m[1][1] > m.m[2][2]) {
        const float s = std::sqrt(1.0f + m.m[1][1] - m.m[0][0] - m.m[2][2]) * 2.0f;
        q = {(m.m[1][0] + m.m[0][1]) / s, 0.25f * s, (m.m[2][1] + m.m[1][2]) / s, (m.m[2][0] - m.m[0][2]) / s};
    } else {
        const float s = std::sqrt(1.0f + m.m[2][2] - m.m[0][0] - m.m[1][1]) * 2.0f;
        q = {(m.m[2][0] + m.m[0][2]) / s, (m.m[2][1] + m.m[1][2]) / s, 0.25f * s, (m.m[0][1] - m.m[1][0]) / s};
    }
    return q;
}

}  // namespace

const ClassNode GOCTransform::kClassNode{&GOComponent::kClassNode};

const GOComponentClass* GOCTransform::GetStaticClass() { return &kTransformClass; }

GOComponent* GOCTransform::Create(qel::fnd::IAllocator* allocator) {
    auto* component = new (allocator) GOCTransform(allocator);
    if (component != nullptr) {
        component->SetClassRecord(&kTransformClass);
    }
    return component;
}

GOCTransform::GOCTransform(qel::fnd::IAllocator* allocator) : GOComponent(allocator) {
    children_.SetLinkOffset(OffsetOf(childLink_));
    qel::fnd::IAllocator* frameAllocator = allocator != nullptr ? allocator : rk::fnd::GetGlobalAllocator();
    frame_ = TransformFrame::Create(frameAllocator);
    if (frame_ != nullptr) {
        frame_->AddRef();
    }
    SetFlags(kComponentFlags);
    SetUpdatePhase(1, true);
    SetUpdatePhase(2, true);
    SetUpdatePriority(1, kTransformPriority);
    SetUpdatePriority(2, kTransformPriority);
}

GOCTransform::~GOCTransform() {
    if (frame_ != nullptr) {
        if (frame_->GetOwner() == this) {
            frame_->SetOwner(nullptr);
        }
        frame_->Release();
        frame_ = nullptr;
    }
}

const ClassNode* GOCTransform::GetClass() const { return &kClassNode; }

void GOCTransform::Setup(const GOCTransformDesc& desc) {
    parent_ = desc.parent;
    position_ = desc.position;
    rotation_ = desc.rotation;
    mode_ = desc.mode;
}

void GOCTransform::RefreshFrame() {
    if (parent_ == nullptr || frame_ == nullptr || parent_->frame_ == nullptr) {
        return;
    }
    const rk::math::Transform local{position_, rotation_, scale_};
    rk::math::Transform composed;
    rk::math::Transform::Compose(&composed, parent_->frame_->GetWorld(), local);
    const uint16_t flags = frame_->GetFlags();
    const bool inheritPosition = (flags & TransformFrame::kInheritPosition) != 0;
    const bool inheritRotation = (flags & TransformFrame::kInheritRotation) != 0;
    rk::math::Transform result = local;
    if (inheritPosition && inheritRotation) {
        result = composed;
    } else if (inheritPosition) {
        result = {composed.position, local.rotation, composed.scale};
    } else if (inheritRotation) {
        result = {local.position, composed.rotation, composed.scale};
    }
    frame_->SetLocal(result);
}

void GOCTransform::ScheduleUpdate(uint32_t phase, const StepTiming& /*timing*/, GameUpdatePass& /*pass*/) {
    if (frame_ == nullptr) {
        return;
    }
    if (phase == 2 && (stateFlags_ & kStateRefreshHeld) != 0) {
        frame_->MarkHeldDirty();
    }
    RefreshFrame();
    TransformFrame::Changed inlineChanged[TransformFrame::kInlineChanged];
    TransformFrame::ChangedList changed(inlineChanged, 0, TransformFrame::kInlineChanged, GetAllocator());
    frame_->UpdateSubtree(&changed, phase == 2);
    for (const TransformFrame::Changed& entry : changed) {
        entry.frame->NotifyListeners(entry.worldChanged);
    }
}

void GOCTransform::OnGOCEvent(uint32_t event, GameObject* object, void* argument) {
    switch (event) {
        case kEventAttached: {
            registry_ = TransformLayerLists::GetInstance();
            if (registry_ != nullptr && object != nullptr) {
                registry_->AddToLayer(this, object->GetLayer());
            }
            if (frame_ == nullptr) {
                return;
            }
            frame_->SetOwner(this);
            frame_->SetLocalPosition(position_);
            frame_->SetLocalRotation(rotation_);
            if (parent_ != nullptr && !childLink_.IsLinked()) {
                parent_->children_.PushBack(this);
            }
            RefreshFrame();
            frame_->UpdateAndNotify();
            break;
        }
        case kEventDetached:
            if (parent_ != nullptr) {
                if (childLink_.IsLinked()) {
                    parent_->children_.Erase(this);
                }
                parent_ = nullptr;
            }
            if (registry_ != nullptr && object != nullptr) {
                registry_->RemoveFromLayer(this, object->GetLayer());
            }
            registry_ = nullptr;
            DetachChildren();
            break;
        case kEventLayerChanged:
            if (registry_ != nullptr && object != nullptr) {
                registry_->RemoveFromLayer(this, LayerArgument(argument));
                registry_->AddToLayer(this, object->GetLayer());
            }
            break;
        default:
            break;
    }
}

void GOCTransform::DetachChildren() {
    while (GOCTransform* child = children_.Front()) {
        children_.Erase(child);
        child->parent_ = nullptr;
        if (child->frame_ == nullptr) {
            continue;
        }
        // The child stays where it is: its current world placement becomes its local one.
        const rk::math::Transform placed = DecomposeThroughMatrix(child->frame_->GetWorld());
        child->position_ = placed.position;
        child->rotation_ = placed.rotation;
        child->scale_ = placed.scale;
        child->frame_->SetLocal(placed);
    }
}

rk::math::Transform GOCTransform::DecomposeThroughMatrix(const rk::math::Transform& world) {
    const qel::math::Matrix44 matrix =
        qel::math::ScaleMatrix(qel::math::MakeRotationTranslationMatrix(world.position, world.rotation), world.scale);
    rk::math::Transform out;
    out.position = qel::math::GetTranslation(matrix);
    out.position.w = 0.0f;
    qel::math::Matrix44 rotation = matrix;
    float lengths[3];
    for (int row = 0; row < 3; ++row) {
        const qel::math::Vector4 axis{matrix.m[row][0], matrix.m[row][1], matrix.m[row][2], 0.0f};
        lengths[row] = qel::math::Length(axis);
        for (int column = 0; column < 3; ++column) {
            rotation.m[row][column] = lengths[row] > 0.0f ? matrix.m[row][column] / lengths[row] : 0.0f;
        }
    }
    out.rotation = NormalizeQuaternion(QuaternionFromRows(rotation));
    out.scale = {lengths[0], lengths[1], lengths[2], 0.0f};
    return out;
}

}  // namespace rk::game
