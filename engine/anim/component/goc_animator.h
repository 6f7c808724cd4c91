#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/anim/asm/asm_instance.h"
#include "engine/anim/component/goc_animation_single.h"
#include "engine/core/message/message.h"

namespace rk::anim {

class AnimatorBinding;

struct AnimatorSetupInfo : AnimationSetupInfo {
    const AnimatorBinding* binding = nullptr;  // outlives the component
    uint8_t updateMode = 0;                    // 0 normal, 1 seek
    uint8_t setupFlag = 0;
};

// A trigger hit the owner object listens to.
class MsgAnimationEvent final : public fnd::Message {
public:
    static constexpr uint32_t kId = 1024;
    MsgAnimationEvent() : fnd::Message(kId) {}
    [[nodiscard]] fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return fnd::CloneMessage(*this, allocator);
    }
    uint8_t triggerKind = 0;
    uint16_t event = 0;
    uint64_t value = 0;
    const char* parameter = nullptr;
    float frame = 0.0f;
    float length = 0.0f;
};

// A state that asked for it completed cycles.
class MsgAnimationState final : public fnd::Message {
public:
    static constexpr uint32_t kId = 1025;
    MsgAnimationState() : fnd::Message(kId) {}
    [[nodiscard]] fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return fnd::CloneMessage(*this, allocator);
    }
    const AsmRunningState* state = nullptr;
};

// The animation component that drives a state machine: its instance plays the binding's
// states into the component's mixer, and the events and state notices it reports reach the
// owner object as messages.
class GOCAnimator final : public GOCAnimationSingle, private AsmEventListener, private AsmLoopListener {
public:
    static constexpr uint8_t kUpdateNormal = 0;
    static constexpr uint8_t kUpdateSeek = 1;
    static const game::ClassNode kClassNode;
    [[nodiscard]] static const game::GOComponentClass* GetStaticClass();
    static game::GOComponent* Create(qel::fnd::IAllocator* allocator);

    explicit GOCAnimator(qel::fnd::IAllocator* allocator);
    ~GOCAnimator() override;
    [[nodiscard]] const game::ClassNode* GetClass() const override { return &kClassNode; }

    void Setup(const AnimatorSetupInfo& info);
    void OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) override;
    bool GetRootMotion(Transform* out) override;
    void OnModelBound() override;
    void OnModelUnbound() override;
    bool Advance(float deltaTime) override;

    bool ChangeState(std::string_view name);
    bool JumpToState(std::string_view name);
    void ResetLayer(int32_t layer);
    bool SetVariable(std::string_view name, float value);
    // Idempotent per event; events whose indexes differ by 32 share one subscription.
    void SetEventSubscription(std::string_view event, bool on);
    // Where update mode 1 moves layer 0's state to.
    void SetSeekTime(float time) { seekTime_ = time; }

    // Null until a model gave the component its mixer.
    [[nodiscard]] AsmInstance* GetInstance() const { return instance_.get(); }
    [[nodiscard]] uint32_t GetSubscribedEvents() const { return subscribed_; }
    [[nodiscard]] uint32_t GetFinishedLayers() const { return finishedLayers_; }
    [[nodiscard]] bool HasStateNotice() const { return stateNotice_; }
    [[nodiscard]] bool IsSeekDone() const { return seekDone_; }

private:
    void OnTrigger(AsmInstance* instance, const TriggerHit& hit) override;
    void OnLoop(AsmInstance* instance, int32_t layer, const AsmRunningState& state, int32_t loops) override;
    void MakeInstance();
    void DropInstance();
    [[nodiscard]] bool BindingUses(const void* resource) const;
    void Deliver(fnd::Message& message);

    std::unique_ptr<AsmInstance> instance_;
    const AnimatorBinding* binding_ = nullptr;
    uint32_t subscribed_ = 0;
    bool stateNotice_ = false;
    bool seekDone_ = false;
    uint8_t setupFlag_ = 0;
    uint8_t updateMode_ = kUpdateNormal;
    uint32_t finishedLayers_ = 0;
    float seekTime_ = 0.0f;
};

}  // namespace rk::anim
