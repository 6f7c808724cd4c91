#include "engine/anim/component/goc_animator.h"

#include <algorithm>

#include "engine/anim/asm/animator_binding.h"
#include "engine/anim/resource/res_animator.h"
#include "engine/framework/game/game_object.h"

namespace rk::anim {

namespace {
constexpr uint16_t kAnimatorFlags = 0x6007;
constexpr uint32_t kBitsPerWord = 32;
}  // namespace

const game::ClassNode GOCAnimator::kClassNode{&GOCAnimationSingle::kClassNode};

const game::GOComponentClass* GOCAnimator::GetStaticClass() {
    static const game::GOComponentClass record("GOCAnimator", &kClassNode, GOCAnimationSingle::GetStaticClass(),
                                               &GOCAnimation::kFamily, sizeof(GOCAnimator), &Create, 16, nullptr);
    return &record;
}

game::GOComponent* GOCAnimator::Create(qel::fnd::IAllocator* allocator) { return new (allocator) GOCAnimator(allocator); }

GOCAnimator::GOCAnimator(qel::fnd::IAllocator* allocator) : GOCAnimationSingle(allocator) {
    SetClassRecord(GetStaticClass());
    SetFlags(kAnimatorFlags);
}

GOCAnimator::~GOCAnimator() { DropInstance(); }

void GOCAnimator::Setup(const AnimatorSetupInfo& info) {
    GOCAnimationSingle::Setup(info);
    binding_ = info.binding;
    updateMode_ = info.updateMode;
    setupFlag_ = info.setupFlag;
}

void GOCAnimator::MakeInstance() {
    if (instance_ != nullptr || binding_ == nullptr || binding_->GetAnimator() == nullptr || GetMixer() == nullptr) return;
    instance_ = std::make_unique<AsmInstance>(GetAllocator(), binding_, GetMixer());
    instance_->AddLoopListener(this);
}

void GOCAnimator::DropInstance() {
    if (instance_ == nullptr) return;
    instance_->RemoveLoopListener(this);
    instance_->Teardown();
    instance_.reset();
    subscribed_ = 0;
}

bool GOCAnimator::BindingUses(const void* resource) const {
    if (binding_ == nullptr || resource == nullptr) return false;
    if (resource == binding_->GetAnimator()) return true;
    const AsmfHeader* header = binding_->GetAnimator()->GetHeader();
    const int32_t clips = header != nullptr ? header->clipCount : 0;
    for (int32_t i = 0; i < clips; ++i) {
        const AnimatorBinding::Clip* clip = binding_->GetClip(i);
        if (clip != nullptr && clip->animation == resource) return true;
    }
    return false;
}

void GOCAnimator::OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) {
    switch (event) {
        case kEventAttached:
            GOCAnimationSingle::OnGOCEvent(event, object, argument);
            MakeInstance();
            return;
        case kEventDetached:
            DropInstance();
            break;
        case kEventResourceAdded:
            // The resource is about to go away.
            if (instance_ != nullptr && BindingUses(argument)) instance_->OnResourceUnloaded(argument);
            break;
        case kEventResourceRemoved:
            // The resource was loaded again.
            if (instance_ != nullptr && BindingUses(argument)) instance_->OnResourceReloaded(argument);
            break;
        default:
            break;
    }
    GOCAnimationSingle::OnGOCEvent(event, object, argument);
}

void GOCAnimator::OnModelBound() { MakeInstance(); }

void GOCAnimator::OnModelUnbound() {
    if (instance_ != nullptr) instance_->Reset();
}

bool GOCAnimator::GetRootMotion(Transform* out) {
    if (instance_ == nullptr || (updateMode_ == kUpdateSeek && !seekDone_)) return false;
    return instance_->GetRootMotion(out);
}

bool GOCAnimator::Advance(float deltaTime) {
    stateNotice_ = false;
    finishedLayers_ = 0;
    if ((GetFlags8() & kFlagSetUp) == 0 || instance_ == nullptr) return false;
    if (updateMode_ == kUpdateNormal) {
        // The instance delivers what its update queued and passes the weights on itself.
        instance_->Update(deltaTime);
        return false;
    }
    seekDone_ = false;
    if (instance_->GetLayerCount() == 0) return false;
    const StateTime* time = instance_->GetCurrentTime(0);
    if (time == nullptr) return false;
    seekTime_ = std::min(seekTime_, time->duration);
    if (time->localTime < seekTime_) {
        instance_->Update(seekTime_ - time->localTime);
        seekDone_ = true;
    }
    return false;
}

bool GOCAnimator::ChangeState(std::string_view name) { return instance_ != nullptr && instance_->ChangeState(name); }

bool GOCAnimator::JumpToState(std::string_view name) { return instance_ != nullptr && instance_->JumpToState(name); }

void GOCAnimator::ResetLayer(int32_t layer) {
    if (instance_ != nullptr) instance_->ResetLayer(layer);
}

bool GOCAnimator::SetVariable(std::string_view name, float value) {
    return instance_ != nullptr && instance_->SetVariable(name, value);
}

void GOCAnimator::SetEventSubscription(std::string_view event, bool on) {
    if (instance_ == nullptr) return;
    const int32_t index = instance_->FindEvent(event);
    if (index < 0) return;
    const uint32_t bit = 1u << (static_cast<uint32_t>(index) % kBitsPerWord);
    const bool subscribed = (subscribed_ & bit) != 0;
    if (on == subscribed) return;
    if (on) {
        instance_->AddEventListener(event, this);
        subscribed_ |= bit;
    } else {
        instance_->RemoveEventListener(event, this);
        subscribed_ &= ~bit;
    }
}

void GOCAnimator::Deliver(fnd::Message& message) {
    if (GetOwner() != nullptr) GetOwner()->ProcessMessage(message);
}

void GOCAnimator::OnTrigger(AsmInstance* instance, const TriggerHit& hit) {
    (void)instance;
    MsgAnimationEvent message;
    message.triggerKind = static_cast<uint8_t>(hit.kind);
    message.event = hit.event;
    message.value = hit.value;
    message.parameter = hit.parameter;
    message.frame = hit.frame;
    message.length = hit.length;
    Deliver(message);
}

void GOCAnimator::OnLoop(AsmInstance* instance, int32_t layer, const AsmRunningState& state, int32_t loops) {
    if (loops < 1 || (state.stateFlags & AsmInstance::kStateFlagLoopNotice) == 0) return;
    const AsmState* record = binding_->GetAnimator()->GetState(state.index);
    const int32_t maxCycles = record != nullptr ? record->maxCycles : 0;
    if (state.time != nullptr && state.time->loopCount >= maxCycles) {
        finishedLayers_ |= 1u << (static_cast<uint32_t>(layer) % kBitsPerWord);
    }
    if (instance->GetCurrentState(layer) == state.index) stateNotice_ = true;
    MsgAnimationState message;
    message.state = &state;
    Deliver(message);
}

}  // namespace rk::anim
