#include "engine/devtools/anim/animator_edit_model.h"

#include <algorithm>

#include "engine/anim/resource/res_animation_pxd.h"
#include "engine/anim/resource/res_animator.h"
#include "engine/anim/resource/res_skeleton_pxd.h"

namespace rk::anim {

namespace {

template <class T>
T* ResourceOf(const HeldResource& held) {
    fnd::ManagedResource* resource = held.Get();
    return resource != nullptr && resource->GetTypeInfo() == T::GetTypeInfo() ? static_cast<T*>(resource) : nullptr;
}

}  // namespace

void HeldResource::Set(fnd::ManagedResource* resource) {
    if (resource != nullptr) resource->AddRef();
    if (resource_ != nullptr) resource_->Release();
    resource_ = resource;
}

ResSkeletonPxd* AnimatorModelItem::GetSkeleton() const { return ResourceOf<ResSkeletonPxd>(skeleton); }
ResAnimationPxd* AnimatorAnimationItem::GetAnimation() const { return ResourceOf<ResAnimationPxd>(animation); }
ResAnimator* AnimatorStateMachineItem::GetAnimator() const { return ResourceOf<ResAnimator>(animator); }

void AnimatorEditModel::Subscribe(Event event, const void* owner, Handler handler) {
    if (event < kEventCount) subscribers_[event].push_back({owner, std::move(handler)});
}

void AnimatorEditModel::Unsubscribe(const void* owner) {
    for (std::vector<Subscriber>& list : subscribers_) {
        list.erase(std::remove_if(list.begin(), list.end(), [owner](const Subscriber& s) { return s.owner == owner; }),
                   list.end());
    }
}

void AnimatorEditModel::Fire(Event event, AnimatorEditItem* item) {
    // A handler may subscribe or unsubscribe; walk a copy.
    const std::vector<Subscriber> list = subscribers_[event];
    for (const Subscriber& subscriber : list) subscriber.handler(this, item);
}

void AnimatorEditModel::SetModel(std::shared_ptr<AnimatorModelItem> model) {
    if (model_ != nullptr) Fire(kBeforeChange, model_.get());
    model_ = std::move(model);
    if (model_ != nullptr) Fire(kModelSet, model_.get());
}

void AnimatorEditModel::SetBinding(std::shared_ptr<AnimatorStateMachineItem> binding) {
    if (binding_ != nullptr) {
        Fire(kBeforeChange, binding_.get());
        variables_.clear();
    }
    binding_ = std::move(binding);
    if (binding_ == nullptr) return;
    Fire(kModelSet, binding_.get());
    if (const ResAnimator* animator = binding_->GetAnimator()) {
        for (int32_t i = 0; i < animator->GetVariableCount(); ++i) {
            const char* name = animator->GetVariableName(i);
            variables_.push_back(std::make_shared<AnimatorVariableItem>(name != nullptr ? name : ""));
        }
    }
}

void AnimatorEditModel::AddItem(std::shared_ptr<AnimatorEditItem> item) {
    if (item == nullptr) return;
    items_.push_back(std::move(item));
    Fire(kItemAdded, items_.back().get());
}

AnimatorEditItem* AnimatorEditModel::FindItem(const std::string& name) const {
    for (const std::shared_ptr<AnimatorEditItem>& item : items_) {
        if (item->GetName() == name) return item.get();
    }
    return nullptr;
}

void AnimatorEditModel::SetVariable(const std::string& name, float value) {
    for (const std::shared_ptr<AnimatorVariableItem>& variable : variables_) {
        if (variable->locked != 0 || variable->GetName() != name) continue;
        variable->value = value;
        Fire(kVariableChanged, variable.get());
        return;
    }
}

}  // namespace rk::anim
