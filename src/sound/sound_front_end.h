#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/sound/sound_types.h"

namespace rk::game {
class GameManager;
}

namespace rk::fnd {
class ResourceLoader;
}

namespace rk::snd {
class SoundManager;
}

namespace Sound {

inline constexpr uint32_t kNone = 0xFFFFFFFFu;
inline constexpr uint32_t kMusicSlots = 6;
inline constexpr uint32_t kVoiceSlots = 8;
inline constexpr uint32_t kEffectRoom = 128;
inline constexpr uint32_t kVoiceLanguageBit = 0x80000;
inline constexpr uint32_t kSettingsWordOffset = 80;

// Application categories, as SetCategoryVolume and PauseCategory take them.
enum AppCategory : uint32_t { kAppMusic = 0, kAppEffects = 1, kAppVoices = 2 };

// The application's one sound front end: six music slots, eight voice slots and the
// playing effects, all played through the game world's sound manager. Music and effects
// are named by id through fixed tables, voices by character, number and variant.
class SoundFrontEnd {
public:
    struct EffectEntry {
        uint32_t serial = kNone;
        rk::snd::SoundHandle handle;
        uint32_t values[2] = {kNone, kNone};
    };
    struct Slot {
        uint32_t serial = kNone;
        rk::snd::SoundHandle handle;
        uint32_t requested = kNone;
        uint32_t current = kNone;
    };

    void Attach(rk::game::GameManager* manager);
    void Attach(rk::snd::SoundManager* manager);
    void Detach();
    void Update();

    void SetBgm(uint32_t slot, uint32_t cue);
    uint32_t PlayBgm(uint32_t slot, uint32_t fadeFrames);
    uint32_t PlayBgmEx(uint32_t slot, uint32_t fadeFrames, float startSeconds);
    uint32_t PlayBgmIfChanged(uint32_t cue, uint32_t slot);
    [[nodiscard]] uint32_t GetBgmCue(uint32_t slot) const;
    [[nodiscard]] float GetBgmTime(uint32_t slot) const;
    [[nodiscard]] bool IsBgmPlaying(uint32_t slot) const;
    [[nodiscard]] bool IsBgmPaused(uint32_t slot) const;
    void PauseBgm(uint32_t slot, bool pause);
    void SetBgmVolume(uint32_t slot, float volume);
    void StopBgm(uint32_t slot, uint32_t fadeFrames);
    void StopAllBgm(uint32_t fadeFrames);

    uint32_t PlaySe(uint32_t id);
    uint32_t PlaySeByName(const char* name);
    [[nodiscard]] bool IsSePlaying(uint32_t serial) const;
    void StopSe(uint32_t serial, uint32_t fadeFrames);
    void StopAllSe();
    void StopAllSeFade(uint32_t fadeFrames);
    // Every effect but the one of `serial` stops at once (a screen going away lets the sound
    // of its leaving play out).
    void StopAllSeExcept(uint32_t serial);

    void PlayVoice(uint32_t slot, uint32_t character, uint32_t number, bool alternate);
    void PlayVoiceInSlot(uint32_t slot, const char* name);
    [[nodiscard]] bool IsVoicePlaying(uint32_t slot) const;
    [[nodiscard]] bool IsAnyVoicePlaying() const;
    void StopVoice(uint32_t slot, uint32_t fadeFrames);
    void StopAllVoices();
    void StopAllVoicesFade(uint32_t fadeFrames);

    void StopAll(uint32_t fadeFrames);
    void PauseAll(bool pause);
    void PauseVoices(bool pause);
    void PauseSeAndVoices(bool pause);
    [[nodiscard]] bool IsSeAndVoicePaused() const { return paused_ != 0; }
    void SetCategoryVolume(uint32_t appCategory, float volume);
    void PauseCategory(uint32_t appCategory, bool pause);
    void SetMuted(bool muted) { muted_ = muted ? 1 : 0; }
    [[nodiscard]] bool IsMuted() const { return muted_ != 0; }

    [[nodiscard]] rk::snd::SoundManager* GetManager() const { return manager_; }
    [[nodiscard]] const std::vector<EffectEntry>& GetEffects() const { return effects_; }
    [[nodiscard]] const Slot* GetMusicSlot(uint32_t slot) const { return slot < kMusicSlots ? &music_[slot] : nullptr; }
    [[nodiscard]] const Slot* GetVoiceSlot(uint32_t slot) const { return slot < kVoiceSlots ? &voices_[slot] : nullptr; }

private:
    rk::snd::SoundHandle PlayCue(uint32_t category, const char* name, uint32_t fadeFrames, int64_t startMs);
    uint32_t NextSerial();
    static void StopHandle(rk::snd::SoundHandle handle, uint32_t fadeFrames);
    [[nodiscard]] EffectEntry* FindEffect(uint32_t serial);
    [[nodiscard]] const EffectEntry* FindEffect(uint32_t serial) const;

    rk::snd::SoundManager* manager_ = nullptr;
    std::vector<EffectEntry> effects_;
    uint32_t serial_ = 0;
    Slot music_[kMusicSlots];
    Slot voices_[kVoiceSlots];
    uint8_t muted_ = 0;
    uint8_t paused_ = 0;
    std::set<std::string> reported_;  // cue names already reported as missing
};

// The free functions the application calls; each forwards to the one front end.
void Initialize();
void Terminate();
[[nodiscard]] SoundFrontEnd* GetFrontEnd();
void Attach(rk::game::GameManager* manager);
void Detach();
void Update();
void SetCategoryVolume(uint32_t appCategory, float volume);
void PauseAll(bool pause);
void SetMuted(bool muted);
void ApplyVoiceLanguageSetting();
void StopAllVoicesAndApplyLanguage();
// The sound settings kept with the save data apply again. Of them the save holds only the
// voices' language; the effects' mute is the replay seek's own and stays as it is.
void ApplyMuteSetting();
// What the menus call when their music changes: every voice stops and the sound settings (the
// voice language) apply again.
void StopAllVoicesAndApplySettings();

// Name builders; false (nothing built) for a character of 40 or more. `out` holds at least
// kNameSize bytes.
inline constexpr uint32_t kNameSize = 64;
bool BuildVoiceName(char* out, uint32_t character, uint32_t number, bool alternate);
bool BuildVoiceNameRound(char* out, uint32_t character, bool alternate);
bool BuildVoiceNameNumbered(char* out, uint32_t character, uint32_t number);
// Kinds 0 to 2 only.
bool BuildTitleCallName(char* out, uint32_t character, uint32_t kind);
inline constexpr uint32_t kSheetPathSize = 128;
// The title screen's voice sheet (loaded with the voice language after it) and its call.
inline constexpr const char* kTitleVoiceSheet = "sound/title_voice";
inline constexpr const char* kTitleCallCue = "title_call";
// A character's voice cue sheet without its language: "sound/<code>_00", "C" after it for the
// costume voices. `path` holds at least kSheetPathSize bytes.
bool BuildVoiceSheetPath(char* path, uint32_t character, bool alternate);
// The path and language of a character's voice cue sheet ("en" with the voice-language bit
// of the primary save set, else "ja").
bool BuildVoiceSheetRequest(char* path, uint32_t character, bool alternate, const char** language);
bool LoadCharacterVoiceSheet(rk::fnd::ResourceLoader* loader, uint32_t character, bool alternate);

// Makes the legacy layer's sound calls and the match's sound reach this front end.
void LinkToApplication();

}  // namespace Sound
