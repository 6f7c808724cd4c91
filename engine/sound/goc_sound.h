#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/go_component_class.h"
#include "engine/sound/sound_types.h"

namespace rk::snd {

class SoundManager;

struct GOCSoundSetup {
    uint32_t handleCapacity = 0;
    uint32_t followerCapacity = 0;
    uint32_t option = 0;
    uint8_t noUpdate = 0;
};

// Plays sound effects for its game object: keeps their handles, stops its looping sounds
// when it leaves the object, and can keep sounds placed at a position it follows.
class alignas(16) GOCSound final : public game::GOComponent {
public:
    static constexpr uint32_t kPositionPhase = 2;
    static constexpr uint8_t kFollowAddOffset = 0x2;  // in the second flag byte

    struct Follower {
        qel::math::Vector4 offset;
        uint8_t flags[2] = {};
        const qel::math::Vector4* followed = nullptr;
        SoundHandle handle;
    };
    struct PendingPosition {
        SoundHandle handle;
        const qel::math::Vector4* base = nullptr;
        qel::math::Vector4 position;
    };

    static const game::ClassNode kClassNode;
    [[nodiscard]] static const game::GOComponentClass* GetStaticClass();
    [[nodiscard]] static game::GOComponent* Create(qel::fnd::IAllocator* allocator);

    explicit GOCSound(qel::fnd::IAllocator* allocator) : game::GOComponent(allocator) {
        SetFlags(kFlagAttachEvent | kFlagDetachEvent);
    }
    ~GOCSound() override = default;

    [[nodiscard]] const game::ClassNode* GetClass() const override { return &kClassNode; }
    void Setup(const void* setupRecord) override;
    bool Setup(const GOCSoundSetup& setup);
    void OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) override;
    // Phase 2: places the pending and followed sounds, then drops the handles of sounds
    // that ended.
    void Update(uint32_t phase, const game::StepTiming& timing) override;

    // Plays an effect in the "SE" category; a sound that started is kept.
    SoundHandle Play(const char* cue, float fadeInSeconds);
    void StopLoopingSounds(float fadeSeconds);

    // The sound follows `followed` (plus the offset when addOffset is set) every update.
    void AddFollower(SoundHandle handle, const qel::math::Vector4* followed, const qel::math::Vector4& offset,
                     bool addOffset);
    // The sound is placed once at the next update: at `position`, plus `base` when given.
    void AddPendingPosition(SoundHandle handle, const qel::math::Vector4* base, const qel::math::Vector4& position);

    [[nodiscard]] SoundManager* GetSoundManager() const { return service_; }
    [[nodiscard]] const std::vector<SoundHandle>& GetHandles() const { return handles_; }
    [[nodiscard]] const qel::math::Vector4* GetPositionSource() const { return positionSource_; }

private:
    SoundManager* service_ = nullptr;
    const qel::math::Vector4* positionSource_ = nullptr;
    uint32_t option_ = 0;
    std::vector<SoundHandle> handles_;
    std::vector<Follower> followers_;
    std::vector<PendingPosition> pending_;
};

}  // namespace rk::snd
