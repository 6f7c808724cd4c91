#include "engine/sound/goc_sound.h"

#include <algorithm>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/goc_transform.h"
#include "engine/sound/sound_backend.h"
#include "engine/sound/sound_manager.h"

namespace rk::snd {
namespace {

const game::GOComponentClass kSoundClass{"GOCSound", &GOCSound::kClassNode, nullptr, &game::kEngineComponentFamily,
                                         sizeof(GOCSound), &GOCSound::Create, 16, nullptr};

qel::math::Vector4 Add(const qel::math::Vector4& a, const qel::math::Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f};
}

template <class T>
void ReserveAtLeast(std::vector<T>& items, size_t wanted) {
    if (wanted > items.capacity()) items.reserve(std::max(wanted, items.capacity() * 2));
}

}  // namespace

const game::ClassNode GOCSound::kClassNode{&game::GOComponent::kClassNode};

const game::GOComponentClass* GOCSound::GetStaticClass() { return &kSoundClass; }

game::GOComponent* GOCSound::Create(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) GOCSound(allocator) : nullptr;
}

void GOCSound::Setup(const void* setupRecord) {
    if (setupRecord != nullptr) (void)Setup(*static_cast<const GOCSoundSetup*>(setupRecord));
}

bool GOCSound::Setup(const GOCSoundSetup& setup) {
    ReserveAtLeast(handles_, setup.handleCapacity);
    ReserveAtLeast(followers_, setup.followerCapacity);
    SetUpdatePhase(kPositionPhase, setup.noUpdate == 0);
    option_ = setup.option;
    return true;
}

void GOCSound::OnGOCEvent(uint32_t event, game::GameObject* object, void* /*argument*/) {
    if (event == kEventAttached) {
        service_ = static_cast<SoundManager*>(GetService(SoundManager::GetStaticClass()));
        const auto* transform = object != nullptr
                                    ? static_cast<const game::GOCTransform*>(object->GetComponent(game::GOCTransform::GetStaticClass()))
                                    : nullptr;
        positionSource_ = transform != nullptr ? &transform->GetLocalPosition() : nullptr;
        if (service_ != nullptr) service_->AddComponent(this);
    } else if (event == kEventDetached) {
        StopLoopingSounds(0.0f);
        if (service_ != nullptr) service_->RemoveComponent(this);
        service_ = nullptr;
    }
}

void GOCSound::Update(uint32_t phase, const game::StepTiming& /*timing*/) {
    if (phase != kPositionPhase) return;
    for (const PendingPosition& entry : pending_) {
        const qel::math::Vector4 place = entry.base != nullptr ? Add(entry.position, *entry.base) : entry.position;
        entry.handle.SetPosition(&place);
    }
    pending_.clear();
    for (const Follower& follower : followers_) {
        if (follower.followed == nullptr) continue;
        const bool addOffset = (follower.flags[1] & kFollowAddOffset) != 0;
        const qel::math::Vector4 place = addOffset ? Add(*follower.followed, follower.offset) : *follower.followed;
        follower.handle.SetPosition(&place);
    }
    std::erase_if(handles_, [](SoundHandle handle) { return !handle.IsPlaying(); });
    std::erase_if(followers_, [](const Follower& follower) { return !follower.handle.IsPlaying(); });
}

SoundHandle GOCSound::Play(const char* cue, float fadeInSeconds) {
    if (service_ == nullptr) return {};
    SoundPlayParam param;
    param.fadeIn = fadeInSeconds;
    const SoundHandle handle = service_->Play(kCategorySe, cue, &param);
    if (SoundBackend::Resolve(handle) != nullptr) handles_.push_back(handle);
    return handle;
}

void GOCSound::StopLoopingSounds(float fadeSeconds) {
    for (SoundHandle handle : handles_) {
        if (handle.IsPlaying() && handle.IsLoop()) handle.StopWithFade(fadeSeconds);
    }
}

void GOCSound::AddFollower(SoundHandle handle, const qel::math::Vector4* followed, const qel::math::Vector4& offset,
                           bool addOffset) {
    Follower follower;
    follower.offset = offset;
    follower.flags[1] = addOffset ? kFollowAddOffset : 0;
    follower.followed = followed;
    follower.handle = handle;
    followers_.push_back(follower);
}

void GOCSound::AddPendingPosition(SoundHandle handle, const qel::math::Vector4* base, const qel::math::Vector4& position) {
    pending_.push_back(PendingPosition{handle, base, position});
}

}  // namespace rk::snd
