#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/referenced_object.h"

namespace rk::fnd {
class ManagedResource;
}

namespace rk::anim {

class ResAnimationPxd;
class ResAnimator;
class ResSkeletonPxd;

// One entry of an edit model: what the editor loaded, by kind. Resources are held with one
// reference each; a resource that failed to load stays null.
class AnimatorEditItem {
public:
    enum Kind : uint8_t { kModel = 0, kAnimation = 1, kAnimator = 2, kVariable = 3 };

    AnimatorEditItem(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
    virtual ~AnimatorEditItem() = default;
    AnimatorEditItem(const AnimatorEditItem&) = delete;
    AnimatorEditItem& operator=(const AnimatorEditItem&) = delete;

    [[nodiscard]] Kind GetKind() const { return kind_; }
    [[nodiscard]] const std::string& GetName() const { return name_; }

private:
    Kind kind_;
    std::string name_;
};

// Holds a reference to a resource for as long as the item lives.
class HeldResource {
public:
    HeldResource() = default;
    ~HeldResource() { Set(nullptr); }
    HeldResource(const HeldResource&) = delete;
    HeldResource& operator=(const HeldResource&) = delete;
    void Set(fnd::ManagedResource* resource);
    [[nodiscard]] fnd::ManagedResource* Get() const { return resource_; }

private:
    fnd::ManagedResource* resource_ = nullptr;
};

class AnimatorModelItem final : public AnimatorEditItem {
public:
    explicit AnimatorModelItem(std::string name) : AnimatorEditItem(kModel, std::move(name)) {}
    HeldResource model;
    HeldResource skeleton;
    // What the model depends on, loaded with it.
    std::vector<std::unique_ptr<HeldResource>> dependencies;
    [[nodiscard]] ResSkeletonPxd* GetSkeleton() const;
};

class AnimatorAnimationItem final : public AnimatorEditItem {
public:
    explicit AnimatorAnimationItem(std::string name) : AnimatorEditItem(kAnimation, std::move(name)) {}
    HeldResource animation;
    float speed = 1.0f;
    [[nodiscard]] ResAnimationPxd* GetAnimation() const;
};

class AnimatorStateMachineItem final : public AnimatorEditItem {
public:
    explicit AnimatorStateMachineItem(std::string name) : AnimatorEditItem(kAnimator, std::move(name)) {}
    HeldResource animator;
    [[nodiscard]] ResAnimator* GetAnimator() const;
};

// One variable of the state machine as the editor sets it.
class AnimatorVariableItem final : public AnimatorEditItem {
public:
    explicit AnimatorVariableItem(std::string name) : AnimatorEditItem(kVariable, std::move(name)) {}
    uint8_t locked = 0;
    float value = 0.0f;
};

// The document an animation editor works on: the model, the state machine it is bound to,
// the clips and the state machine's variables. Viewers subscribe to its four events.
class AnimatorEditModel final : public fnd::ReferencedObject {
public:
    enum Event : uint8_t { kModelSet = 0, kBeforeChange, kItemAdded, kVariableChanged, kEventCount };
    using Handler = std::function<void(AnimatorEditModel* model, AnimatorEditItem* item)>;

    explicit AnimatorEditModel(qel::fnd::IAllocator* allocator = nullptr) noexcept : ReferencedObject(allocator) {}

    // `owner` names the subscription for Unsubscribe.
    void Subscribe(Event event, const void* owner, Handler handler);
    void Unsubscribe(const void* owner);

    void SetModel(std::shared_ptr<AnimatorModelItem> model);
    void SetBinding(std::shared_ptr<AnimatorStateMachineItem> binding);
    void AddItem(std::shared_ptr<AnimatorEditItem> item);
    [[nodiscard]] AnimatorEditItem* FindItem(const std::string& name) const;
    // The first unlocked variable of that name takes the value.
    void SetVariable(const std::string& name, float value);

    void SetDirectory(std::string directory) { directory_ = std::move(directory); }
    [[nodiscard]] const std::string& GetDirectory() const { return directory_; }
    [[nodiscard]] AnimatorModelItem* GetModel() const { return model_.get(); }
    [[nodiscard]] AnimatorStateMachineItem* GetBinding() const { return binding_.get(); }
    [[nodiscard]] const std::vector<std::shared_ptr<AnimatorEditItem>>& GetItems() const { return items_; }
    [[nodiscard]] const std::vector<std::shared_ptr<AnimatorVariableItem>>& GetVariables() const { return variables_; }

private:
    struct Subscriber {
        const void* owner;
        Handler handler;
    };
    void Fire(Event event, AnimatorEditItem* item);

    std::vector<Subscriber> subscribers_[kEventCount];
    std::shared_ptr<AnimatorModelItem> model_;
    std::shared_ptr<AnimatorStateMachineItem> binding_;
    std::vector<std::shared_ptr<AnimatorEditItem>> items_;
    std::vector<std::shared_ptr<AnimatorVariableItem>> variables_;
    std::string directory_;
};

}  // namespace rk::anim
