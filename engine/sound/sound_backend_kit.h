#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/object/ref_by_handle_object.h"
#include "engine/sound/free_ring.h"
#include "engine/sound/sound_backend.h"
#include "engine/sound/sound_system.h"
#include "platform/audio/audio_kit.h"

namespace rk::snd {

struct PlayerPool;

// A kit player lent to one sound, with its 3D source and the pool it came from.
struct PlayerSlot {
    platform::audio::KitPlayer* player = nullptr;
    platform::audio::KitSource* source = nullptr;
    PlayerPool* pool = nullptr;
};

struct PlayerPool {
    uint32_t id = 0;
    uint16_t flag = 0;
    std::vector<platform::audio::KitPlayer*> players;
    FreeRing<platform::audio::KitPlayer*> free;
    int32_t highestInUse = 0;
};

struct VoicePool {
    VoicePoolDesc desc;
    uint32_t kitPool = 0;
};

// Everything the backend keeps of one running sound.
struct SoundPlayback {
    // Flag bits.
    static constexpr uint32_t kFlag3d = 0x1;
    static constexpr uint32_t kFlagDirty = 0x2;
    static constexpr uint32_t kFlagSourceChanged = 0x4;
    static constexpr uint32_t kFlagHasControls = 0x8;
    static constexpr uint32_t kFlagGlobalAisac = 0x10;
    static constexpr uint32_t kFlagLoops = 0x40;
    static constexpr uint32_t kPausedByCaller = 0x100;
    static constexpr uint32_t kPausedByCategory = 0x200;
    static constexpr uint32_t kPausedHeld = 0x800;
    static constexpr uint32_t kPausedOnce = 0x1000;
    static constexpr uint32_t kAnyPause = 0x1F00;

    // Status as the kit reports it.
    static constexpr int32_t kStatusReadying = 0;
    static constexpr int32_t kStatusPlaying = 1;
    static constexpr int32_t kStatusPaused = 2;
    static constexpr int32_t kStatusStopped = 3;
    static constexpr int32_t kStatusError = 4;

    // States.
    static constexpr int32_t kReleased = 0;
    static constexpr int32_t kHeldReady = 1;
    static constexpr int32_t kPlaying = 2;
    static constexpr int32_t kPaused = 4;
    static constexpr int32_t kFadingToPause = 5;
    static constexpr int32_t kFadingIn = 6;
    static constexpr int32_t kStopRequested = 7;
    static constexpr int32_t kStoppedAtOnce = 8;
    static constexpr int32_t kFadingToStop = 9;
    static constexpr int32_t kFailed = 10;

    SoundCategory* category = nullptr;
    PlayerSlot* player = nullptr;
    int32_t cueId = -1;
    platform::audio::CueSheetId cueSheet = 0;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    uint16_t blockCount = 0;
    uint8_t loops = 0;
    uint8_t streamed = 0;
    float position[3] = {};
    float velocity[3] = {};
    int32_t playbackId = -1;
    int32_t blockIndex = 0;
    const char* selector = nullptr;
    const char* label = nullptr;
    uint32_t nearestListener = 0;
    int32_t status = kStatusStopped;
    int32_t state = kReleased;
    float volume = 1.0f;
    FadeState fade;
    uint32_t userValue = 0;
    uint32_t flags = 0;
    uint32_t listenerGroup = 0;
    uint16_t categories[platform::audio::kMaxCategoriesPerCue] = {};
    const char* cueName = nullptr;
};

// A pooled sound, reached through its handle.
class SoundInstance final : public fnd::RefByHandleObject {
public:
    SoundPlayback playback;
    SoundEventHandler events;
    platform::audio::CueSheetId cueSheet = 0;
    uint16_t poolIndex = 0;
};

class SoundListenerObject final : public fnd::RefByHandleObject {
public:
    uint32_t index = 0;
};

struct ListenerState {
    platform::audio::KitListener* kit = nullptr;
    uint32_t changed = 0;
    uint32_t index = 0;
    uint32_t id = 0;
    uint32_t group = 0;
    float position[3] = {};
    float focusPoint[3] = {};
    float focusLevel = 0.0f;
    float effective[3] = {};
};

// A category of the kit's settings, kept sorted by kit id.
struct AcfCategory {
    FadeState level;
    float defaultVolume = 1.0f;
    uint32_t id = 0;
    uint32_t flags = 0;
};

struct CategoryControl {
    static constexpr uint32_t kFlagPush = 1;
    static constexpr uint32_t kFlagExtra = 4;
    static constexpr uint32_t kNameSize = 32;

    FadeState value;
    char name[kNameSize] = {};
    uint32_t flags = 0;
};

struct CategoryControlList {
    static constexpr uint32_t kCapacity = 8;

    uint32_t id = 0;
    std::vector<CategoryControl> controls;
};

// The backend over the sound kit: pooled sounds and players, fades, pauses, categories,
// 3D listeners and sources, and the settings' category controls.
class SoundBackendKit final : public SoundBackend, private SoundSettingsListener {
public:
    static constexpr uint32_t kListenerCount = 5;
    static constexpr uint32_t kMaxSettingsCategories = 32;
    static constexpr float kSilentLevel = 0.001f;

    // Makes the process-wide backend from the description (destroying an earlier one).
    static SoundBackendKit* CreateInstance(qel::fnd::IAllocator* allocator, const SoundSystemDesc& desc,
                                           SoundSystem* system);
    static void DestroyInstance();
    [[nodiscard]] static SoundBackendKit* GetInstance();

    ~SoundBackendKit() override;

    [[nodiscard]] SoundSettingsListener* GetSettingsListener() { return this; }

    SoundHandle Play(uint32_t category, const char* cue, const SoundPlayParam* param) override;
    SoundHandle Play3D(uint32_t category, const char* cue, const qel::math::Vector4* position,
                       const SoundPlayParam* param) override;
    void SetListenerIds(const uint32_t (&ids)[5]) override;
    void SetDefaultAttenuation(float min, float max) override;
    void SetMinDistance(SoundHandle h, float distance) override;
    void SetMaxDistance(SoundHandle h, float distance) override;
    void SetDistances(SoundHandle h, float min, float max) override;
    void SetCategoryVolume(uint32_t category, float volume) override;
    [[nodiscard]] float GetCategoryVolume(uint32_t category) const override;
    void PauseCategory(uint32_t category, bool pause) override;
    [[nodiscard]] bool IsCategoryPaused(uint32_t category) const override;
    void SetCategoryControl(uint32_t mask, const char* name, float value, bool flag) override;
    void RemoveCategoryControl(uint32_t mask, const char* name) override;
    void ClearCategoryControls(uint32_t mask) override;
    void OnSettingsRegistered() override;
    void OnSettingsUnregistered() override;
    void StopWithFade(SoundHandle h, float seconds) override;
    void Stop(SoundHandle h) override;
    void PauseFor(SoundHandle h, uint32_t reason) override;
    void SetPause(SoundHandle h, bool pause, float fadeSeconds) override;
    void Unpause(SoundHandle h, uint32_t reason) override;
    void SetVolume(SoundHandle h, float volume) override;
    [[nodiscard]] int32_t GetCueValue(SoundHandle h, int32_t argument) const override;
    void SetBlock(SoundHandle h, int32_t index) override;
    void SetBlockByName(SoundHandle h, const char* name) override;
    [[nodiscard]] int32_t GetPlaybackValue(SoundHandle h) const override;
    [[nodiscard]] uint16_t GetBlockCount(SoundHandle h) const override;
    void SetSelectorLabel(SoundHandle h, const char* selector, const char* label) override;
    [[nodiscard]] int32_t GetStatus(SoundHandle h) const override;
    [[nodiscard]] bool IsPaused(SoundHandle h) const override;
    [[nodiscard]] bool IsPlaying(SoundHandle h) const override;
    [[nodiscard]] bool IsLoop(SoundHandle h) const override;
    [[nodiscard]] qel::math::Vector4 GetPosition(SoundHandle h) const override;
    void SetPosition(SoundHandle h, const qel::math::Vector4* position) override;
    void SetVelocity(SoundHandle h, const qel::math::Vector4* velocity) override;
    [[nodiscard]] float GetListenerDistance(SoundHandle h, SoundListenerHandle l) const override;
    void SetSendLevel(SoundHandle h, uint32_t channel, int32_t speaker, float level) override;
    [[nodiscard]] float GetTime(SoundHandle h) const override;
    [[nodiscard]] int64_t GetPlaybackValue2(SoundHandle h) const override;
    [[nodiscard]] float GetCueLength(SoundHandle h) const override;
    [[nodiscard]] const char* GetCueName(SoundHandle h) const override;
    [[nodiscard]] uint32_t GetCategoryMask(SoundHandle h) const override;
    uint32_t GetInfo(SoundHandle h, SoundInfo* out, uint32_t flags) const override;
    [[nodiscard]] bool HasAisacControls(SoundHandle h) const override;
    void SetAisacControl(SoundHandle h, const char* name, float value) override;
    bool AttachGlobalAisac(SoundHandle h, const char* name, float value) override;
    bool DetachGlobalAisac(SoundHandle h, const char* name) override;
    bool DetachAllAisacs(SoundHandle h) override;

    void ResetListener(SoundListenerHandle l) override;
    [[nodiscard]] uint32_t GetListenerIndex(SoundListenerHandle l) const override;
    [[nodiscard]] uint32_t GetListenerId(SoundListenerHandle l) const override;
    [[nodiscard]] qel::math::Vector4 GetListenerPosition(SoundListenerHandle l) const override;
    void SetListenerPosition(SoundListenerHandle l, const qel::math::Vector4* position) override;
    void SetListenerVelocity(SoundListenerHandle l, const qel::math::Vector4* velocity) override;
    void SetListenerOrientation(SoundListenerHandle l, const qel::math::Vector4* front,
                                const qel::math::Vector4* top) override;
    void SetListenerDistanceScale(SoundListenerHandle l, float scale) override;
    void SetListenerFocusPoint(SoundListenerHandle l, const qel::math::Vector4* point) override;
    void SetListenerFocusLevel(SoundListenerHandle l, float level) override;
    void SetListenerDirectionFocusLevel(SoundListenerHandle l, float level) override;
    void SetListenerGroup(SoundListenerHandle l, uint32_t group) override;

    void SetCategoryPause(SoundInstance* instance, bool pause, float fadeSeconds) override;
    void MarkDirty(SoundInstance* instance) override;
    [[nodiscard]] bool CueInCategories(uint32_t mask, const uint16_t* categories) const override;

    // The per-step update.
    void Update(float seconds);
    [[nodiscard]] bool HasControlName(const char* name) const;

    // Stop on every active sound; release of every active sound the kit reports stopped.
    void StopAll();
    void ReleaseStoppedSounds();

    void SetActiveListenerCount(uint32_t count);
    [[nodiscard]] SoundListenerHandle GetListener(uint32_t index) const;
    void SetEventHandler(SoundHandle h, const SoundEventHandler& handler);

    // Read access for the tools and tests.
    [[nodiscard]] uint32_t GetActiveSoundCount() const { return static_cast<uint32_t>(active_.size()); }
    [[nodiscard]] uint32_t GetFreeInstanceCount() const { return freeInstances_.Count(); }
    [[nodiscard]] const SoundPlayback* GetPlayback(SoundHandle h) const;
    [[nodiscard]] const std::vector<AcfCategory>& GetSettingsCategories() const { return acfCategories_; }
    [[nodiscard]] const std::vector<CategoryControlList>& GetControlLists() const { return controlLists_; }
    void GetDefaultAttenuation(float* min, float* max) const;

private:
    SoundBackendKit(qel::fnd::IAllocator* allocator, const SoundSystemDesc& desc, SoundSystem* system);
    static void OnKitEvent(void* object, const platform::audio::SequenceEvent& event);
    void ReleaseTables();

    [[nodiscard]] SoundInstance* Find(SoundHandle h) const;
    [[nodiscard]] ListenerState* FindListener(SoundListenerHandle l) const;
    SoundInstance* CreateSound(uint32_t category, const char* cue);
    SoundHandle StartSound(SoundInstance* instance, const SoundPlayParam& param);
    PlayerSlot* AcquirePlayer(const SoundCategory& category, bool loops, bool streamed);
    void ReleasePlayer(SoundPlayback& playback);
    void ReturnInstance(SoundInstance* instance);
    void ReleaseActive(uint64_t index);
    void ApplyLevel(SoundPlayback& playback) const;
    void Pause(SoundPlayback& playback, float fade);
    void Resume(SoundPlayback& playback, float fade);
    void ChooseNearestListener(SoundPlayback& playback) const;
    void UpdateSource(SoundPlayback& playback) const;
    void RefreshStatus(SoundPlayback& playback) const;
    [[nodiscard]] float DistanceTo(const SoundPlayback& playback, const ListenerState& listener) const;
    [[nodiscard]] CategoryControlList* FindControlList(uint32_t id);
    [[nodiscard]] const char* KitCategoryName(uint32_t id) const;
    void UpdateListeners();
    void PushControls();
    void StepControls(float seconds);

    qel::fnd::IAllocator* allocator_;
    SoundSystem* system_;
    platform::audio::AudioKit* kit_;
    uint32_t maxSounds_;

    std::unique_ptr<SoundListenerObject[]> listeners_;
    ListenerState listenerStates_[kListenerCount];
    fnd::HandleManager* listenerTable_ = nullptr;
    uint32_t activeListeners_ = 0;

    std::unique_ptr<SoundInstance[]> instances_;
    FreeRing<uint16_t> freeInstances_;
    std::vector<SoundInstance*> active_;
    fnd::HandleManager* soundTable_ = nullptr;

    std::vector<platform::audio::KitSource*> sources_;
    FreeRing<platform::audio::KitSource*> freeSources_;
    std::vector<PlayerPool> playerPools_;
    std::vector<VoicePool> voicePools_;
    std::vector<PlayerSlot> slots_;
    FreeRing<PlayerSlot*> freeSlots_;
    float defaultMin_ = 1.0f;
    float defaultMax_ = 20.0f;

    std::vector<AcfCategory> acfCategories_;
    std::vector<CategoryControlList> controlLists_;

    std::mutex eventLock_;
    std::vector<SoundEvent> events_;
    std::vector<SoundEvent> delivering_;
};

}  // namespace rk::snd
