#pragma once
#include <cstdint>

#include "engine/core/math/vector.h"
#include "engine/sound/sound_types.h"

namespace rk::fnd {
class HandleManager;
}

namespace rk::snd {

class SoundInstance;

// A listener handle: generation << 16 | index of one of the five pooled listeners.
struct SoundListenerHandle {
    uint32_t value = 0;
};

// Called with the sound's handle for every event of its cue's sequence.
struct SoundEventHandler {
    void (*function)(void* user, SoundHandle handle, const SoundEvent& event) = nullptr;
    void* user = nullptr;
};

// The interface through which sounds are played, with neutral answers for every operation.
// The process has one backend; SoundBackendKit implements it over the sound kit.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;

    // The process-wide backend and its sound handle table, or null.
    [[nodiscard]] static SoundBackend* GetInstance();
    [[nodiscard]] static fnd::HandleManager* GetSoundHandleTable();
    // The instance a handle stands for while its sound exists, else null.
    [[nodiscard]] static SoundInstance* Resolve(SoundHandle handle);

    virtual SoundHandle Play(uint32_t /*category*/, const char* /*cue*/, const SoundPlayParam* /*param*/) { return {}; }
    virtual SoundHandle Play3D(uint32_t /*category*/, const char* /*cue*/, const qel::math::Vector4* /*position*/,
                               const SoundPlayParam* /*param*/) {
        return {};
    }
    virtual void SetListenerIds(const uint32_t (&/*ids*/)[5]) {}
    virtual void SetDefaultAttenuation(float /*min*/, float /*max*/) {}
    virtual void SetMinDistance(SoundHandle /*h*/, float /*distance*/) {}
    virtual void SetMaxDistance(SoundHandle /*h*/, float /*distance*/) {}
    virtual void SetDistances(SoundHandle /*h*/, float /*min*/, float /*max*/) {}
    virtual void SetCategoryVolume(uint32_t /*category*/, float /*volume*/) {}
    [[nodiscard]] virtual float GetCategoryVolume(uint32_t /*category*/) const { return 0.0f; }
    virtual void PauseCategory(uint32_t /*category*/, bool /*pause*/) {}
    [[nodiscard]] virtual bool IsCategoryPaused(uint32_t /*category*/) const { return false; }
    virtual void SetCategoryControl(uint32_t /*mask*/, const char* /*name*/, float /*value*/, bool /*flag*/) {}
    virtual void RemoveCategoryControl(uint32_t /*mask*/, const char* /*name*/) {}
    virtual void ClearCategoryControls(uint32_t /*mask*/) {}
    virtual void OnSettingsRegistered() {}
    virtual void OnSettingsUnregistered() {}
    virtual void StopWithFade(SoundHandle /*h*/, float /*seconds*/) {}
    virtual void Stop(SoundHandle /*h*/) {}
    virtual void PauseFor(SoundHandle /*h*/, uint32_t /*reason*/) {}
    virtual void SetPause(SoundHandle /*h*/, bool /*pause*/, float /*fadeSeconds*/) {}
    virtual void Unpause(SoundHandle /*h*/, uint32_t /*reason*/) {}
    virtual void SetVolume(SoundHandle /*h*/, float /*volume*/) {}
    [[nodiscard]] virtual int32_t GetCueValue(SoundHandle /*h*/, int32_t /*argument*/) const { return -1; }
    virtual void SetBlock(SoundHandle /*h*/, int32_t /*index*/) {}
    virtual void SetBlockByName(SoundHandle /*h*/, const char* /*name*/) {}
    [[nodiscard]] virtual int32_t GetPlaybackValue(SoundHandle /*h*/) const { return -1; }
    [[nodiscard]] virtual uint16_t GetBlockCount(SoundHandle /*h*/) const { return 0; }
    virtual void SetSelectorLabel(SoundHandle /*h*/, const char* /*selector*/, const char* /*label*/) {}
    [[nodiscard]] virtual int32_t GetStatus(SoundHandle /*h*/) const { return 3; }
    [[nodiscard]] virtual bool IsPaused(SoundHandle /*h*/) const { return false; }
    [[nodiscard]] virtual bool IsPlaying(SoundHandle /*h*/) const { return false; }
    [[nodiscard]] virtual bool IsLoop(SoundHandle /*h*/) const { return false; }
    [[nodiscard]] virtual qel::math::Vector4 GetPosition(SoundHandle /*h*/) const { return {}; }
    virtual void SetPosition(SoundHandle /*h*/, const qel::math::Vector4* /*position*/) {}
    virtual void SetVelocity(SoundHandle /*h*/, const qel::math::Vector4* /*velocity*/) {}
    [[nodiscard]] virtual float GetListenerDistance(SoundHandle /*h*/, SoundListenerHandle /*l*/) const { return -1.0f; }
    virtual void SetSendLevel(SoundHandle /*h*/, uint32_t /*channel*/, int32_t /*speaker*/, float /*level*/) {}
    [[nodiscard]] virtual float GetTime(SoundHandle /*h*/) const { return 0.0f; }
    [[nodiscard]] virtual int64_t GetPlaybackValue2(SoundHandle /*h*/) const { return 0; }
    [[nodiscard]] virtual float GetCueLength(SoundHandle /*h*/) const { return 0.0f; }
    [[nodiscard]] virtual const char* GetCueName(SoundHandle /*h*/) const { return nullptr; }
    [[nodiscard]] virtual uint32_t GetCategoryMask(SoundHandle /*h*/) const { return 0; }
    virtual uint32_t GetInfo(SoundHandle /*h*/, SoundInfo* /*out*/, uint32_t /*flags*/) const { return 0; }
    [[nodiscard]] virtual bool HasAisacControls(SoundHandle /*h*/) const { return false; }
    virtual void SetAisacControl(SoundHandle /*h*/, const char* /*name*/, float /*value*/) {}
    virtual bool AttachGlobalAisac(SoundHandle /*h*/, const char* /*name*/, float /*value*/) { return false; }
    virtual bool DetachGlobalAisac(SoundHandle /*h*/, const char* /*name*/) { return false; }
    virtual bool DetachAllAisacs(SoundHandle /*h*/) { return false; }

    virtual void ResetListener(SoundListenerHandle /*l*/) {}
    [[nodiscard]] virtual uint32_t GetListenerIndex(SoundListenerHandle /*l*/) const { return 0; }
    [[nodiscard]] virtual uint32_t GetListenerId(SoundListenerHandle /*l*/) const { return 0; }
    [[nodiscard]] virtual qel::math::Vector4 GetListenerPosition(SoundListenerHandle /*l*/) const { return {}; }
    virtual void SetListenerPosition(SoundListenerHandle /*l*/, const qel::math::Vector4* /*position*/) {}
    virtual void SetListenerVelocity(SoundListenerHandle /*l*/, const qel::math::Vector4* /*velocity*/) {}
    virtual void SetListenerOrientation(SoundListenerHandle /*l*/, const qel::math::Vector4* /*front*/,
                                        const qel::math::Vector4* /*top*/) {}
    virtual void SetListenerDistanceScale(SoundListenerHandle /*l*/, float /*scale*/) {}
    virtual void SetListenerFocusPoint(SoundListenerHandle /*l*/, const qel::math::Vector4* /*point*/) {}
    virtual void SetListenerFocusLevel(SoundListenerHandle /*l*/, float /*level*/) {}
    virtual void SetListenerDirectionFocusLevel(SoundListenerHandle /*l*/, float /*level*/) {}
    virtual void SetListenerGroup(SoundListenerHandle /*l*/, uint32_t /*group*/) {}

    virtual void SetCategoryPause(SoundInstance* /*instance*/, bool /*pause*/, float /*fadeSeconds*/) {}
    virtual void MarkDirty(SoundInstance* /*instance*/) {}
    [[nodiscard]] virtual bool CueInCategories(uint32_t /*mask*/, const uint16_t* /*categories*/) const { return false; }

protected:
    static void SetInstance(SoundBackend* backend, fnd::HandleManager* table);
};

}  // namespace rk::snd
