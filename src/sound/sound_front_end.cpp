#include "src/sound/sound_front_end.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/framework/game/game_manager.h"
#include "engine/resource/loader/resource_loader.h"
#include "engine/resource/uri/uri.h"
#include "engine/sound/res_cue_sheet.h"
#include "engine/sound/sound_backend.h"
#include "engine/sound/sound_manager.h"
#include "src/game/state/game_state.h"
#include "src/sound/sound_cue_tables.h"
#include "src/system/app_alloc.h"
#include "src/system/file/voice_language.h"

namespace Sound {
namespace {

constexpr float kSecondsPerFrame = 1.0f / 60.0f;
constexpr const char* kSourceFile = "src/sound/sound_front_end";

SoundFrontEnd* g_frontEnd = nullptr;

float FramesToSeconds(uint32_t frames) { return static_cast<float>(frames) * kSecondsPerFrame; }

// Application category to the sound manager's: music 0 -> "BGM", effects 1 -> "SE",
// voices 2 -> "VOICE".
bool ManagerCategory(uint32_t appCategory, uint32_t* category) {
    static constexpr uint32_t kMap[] = {rk::snd::kCategoryBgm, rk::snd::kCategorySe, rk::snd::kCategoryVoice};
    if (appCategory >= 3) return false;
    *category = kMap[appCategory];
    return true;
}

uint32_t SettingsWord() {
    const auto* block = reinterpret_cast<const uint8_t*>(GetPrimarySaveMain());
    if (block == nullptr) return 0;
    const uint8_t* word = block + kSettingsWordOffset;
    return static_cast<uint32_t>(word[0]) | (static_cast<uint32_t>(word[1]) << 8) |
           (static_cast<uint32_t>(word[2]) << 16) | (static_cast<uint32_t>(word[3]) << 24);
}

}  // namespace

// --- Binding --------------------------------------------------------------------------------

void SoundFrontEnd::Attach(rk::game::GameManager* manager) {
    auto* service = manager != nullptr
                        ? static_cast<rk::snd::SoundManager*>(manager->GetService(rk::snd::SoundManager::GetStaticClass()))
                        : nullptr;
    Attach(service);
}

void SoundFrontEnd::Attach(rk::snd::SoundManager* manager) {
    manager_ = manager;
    effects_.clear();
    effects_.reserve(kEffectRoom);
}

void SoundFrontEnd::Detach() {
    manager_ = nullptr;
    effects_.clear();
}

void SoundFrontEnd::Update() {
    std::erase_if(effects_, [](const EffectEntry& entry) { return !entry.handle.IsPlaying(); });
}

uint32_t SoundFrontEnd::NextSerial() {
    const uint32_t serial = serial_;
    serial_ = serial_ + 1 == kNone ? 0 : serial_ + 1;
    return serial;
}

rk::snd::SoundHandle SoundFrontEnd::PlayCue(uint32_t category, const char* name, uint32_t fadeFrames, int64_t startMs) {
    if (manager_ == nullptr || name == nullptr) return {};
    rk::snd::SoundPlayParam param;
    param.fadeIn = FramesToSeconds(fadeFrames);
    param.startMs = startMs;
    const rk::snd::SoundHandle handle = manager_->Play(category, name, &param);
    if (handle.IsNull() && name[0] != '\0' && reported_.insert(name).second) {
        std::fprintf(stderr, "sound: no cue named %s could be played\n", name);
    }
    return handle;
}

void SoundFrontEnd::StopHandle(rk::snd::SoundHandle handle, uint32_t fadeFrames) {
    if (fadeFrames == 0) {
        handle.Stop();
    } else {
        handle.StopWithFade(FramesToSeconds(fadeFrames));
    }
}

// --- Music ----------------------------------------------------------------------------------

void SoundFrontEnd::SetBgm(uint32_t slot, uint32_t cue) {
    if (slot >= kMusicSlots) return;
    Slot& s = music_[slot];
    if (s.current != kNone && s.current == cue) return;
    s.handle.Stop();
    s.requested = cue;
}

uint32_t SoundFrontEnd::PlayBgm(uint32_t slot, uint32_t fadeFrames) { return PlayBgmEx(slot, fadeFrames, 0.0f); }

uint32_t SoundFrontEnd::PlayBgmEx(uint32_t slot, uint32_t fadeFrames, float startSeconds) {
    if (slot >= kMusicSlots) return kNone;
    Slot& s = music_[slot];
    if (s.requested == kNone || s.requested == s.current) return s.requested;
    s.handle.Stop();
    s.current = s.requested;
    const char* name = FindMusicName(s.requested);
    if (name == nullptr) return 0;
    s.handle = PlayCue(rk::snd::kCategoryBgm, name, fadeFrames, static_cast<int64_t>(startSeconds * 1000.0f));
    s.serial = NextSerial();
    return s.serial;
}

uint32_t SoundFrontEnd::PlayBgmIfChanged(uint32_t cue, uint32_t slot) {
    if (GetBgmCue(slot) == cue && IsBgmPlaying(slot)) return 1;
    SetBgm(slot, cue);
    return PlayBgm(slot, 0);
}

uint32_t SoundFrontEnd::GetBgmCue(uint32_t slot) const {
    if (slot >= kMusicSlots) return kNone;
    return rk::snd::SoundBackend::Resolve(music_[slot].handle) != nullptr ? music_[slot].current : kNone;
}

float SoundFrontEnd::GetBgmTime(uint32_t slot) const { return slot < kMusicSlots ? music_[slot].handle.GetTime() : 0.0f; }
bool SoundFrontEnd::IsBgmPlaying(uint32_t slot) const { return slot < kMusicSlots && music_[slot].handle.IsPlaying(); }
bool SoundFrontEnd::IsBgmPaused(uint32_t slot) const { return slot < kMusicSlots && music_[slot].handle.IsPaused(); }

void SoundFrontEnd::PauseBgm(uint32_t slot, bool pause) {
    if (slot < kMusicSlots) music_[slot].handle.SetPause(pause, 0.0f);
}

void SoundFrontEnd::SetBgmVolume(uint32_t slot, float volume) {
    if (slot < kMusicSlots) music_[slot].handle.SetVolume(volume);
}

void SoundFrontEnd::StopBgm(uint32_t slot, uint32_t fadeFrames) {
    if (slot >= kMusicSlots) return;
    StopHandle(music_[slot].handle, fadeFrames);
    music_[slot].current = kNone;
}

void SoundFrontEnd::StopAllBgm(uint32_t fadeFrames) {
    for (uint32_t slot = 0; slot < kMusicSlots; ++slot) StopBgm(slot, fadeFrames);
}

// --- Effects --------------------------------------------------------------------------------

uint32_t SoundFrontEnd::PlaySe(uint32_t id) {
    if (muted_ != 0) return kNone;
    return PlaySeByName(FindEffectName(id));
}

uint32_t SoundFrontEnd::PlaySeByName(const char* name) {
    if (muted_ != 0 || name == nullptr) return kNone;
    EffectEntry entry;
    entry.handle = PlayCue(rk::snd::kCategorySe, name, 0, 0);
    entry.serial = NextSerial();
    // Kept even when nothing started: the next Update drops it.
    effects_.push_back(entry);
    return entry.serial;
}

SoundFrontEnd::EffectEntry* SoundFrontEnd::FindEffect(uint32_t serial) {
    for (EffectEntry& entry : effects_) {
        if (entry.serial == serial) return &entry;
    }
    return nullptr;
}

const SoundFrontEnd::EffectEntry* SoundFrontEnd::FindEffect(uint32_t serial) const {
    for (const EffectEntry& entry : effects_) {
        if (entry.serial == serial) return &entry;
    }
    return nullptr;
}

bool SoundFrontEnd::IsSePlaying(uint32_t serial) const {
    const EffectEntry* entry = FindEffect(serial);
    return entry != nullptr && entry->handle.IsPlaying();
}

void SoundFrontEnd::StopSe(uint32_t serial, uint32_t fadeFrames) {
    if (EffectEntry* entry = FindEffect(serial)) StopHandle(entry->handle, fadeFrames);
}

void SoundFrontEnd::StopAllSe() { StopAllSeFade(0); }

void SoundFrontEnd::StopAllSeExcept(uint32_t serial) {
    for (const EffectEntry& entry : effects_) {
        if (entry.serial != serial && entry.handle.IsPlaying()) StopHandle(entry.handle, 0);
    }
}

void SoundFrontEnd::StopAllSeFade(uint32_t fadeFrames) {
    for (const EffectEntry& entry : effects_) {
        if (entry.handle.IsPlaying()) StopHandle(entry.handle, fadeFrames);
    }
}

// --- Voices ---------------------------------------------------------------------------------

void SoundFrontEnd::PlayVoice(uint32_t slot, uint32_t character, uint32_t number, bool alternate) {
    char name[kNameSize] = {};
    (void)BuildVoiceName(name, character, number, alternate);  // an empty name plays nothing
    PlayVoiceInSlot(slot, name);
}

void SoundFrontEnd::PlayVoiceInSlot(uint32_t slot, const char* name) {
    if (slot >= kVoiceSlots || name == nullptr) return;
    Slot& s = voices_[slot];
    s.handle.Stop();
    s.handle = PlayCue(rk::snd::kCategoryVoice, name, 0, 0);
    if (rk::snd::SoundBackend::Resolve(s.handle) != nullptr) s.serial = NextSerial();
}

bool SoundFrontEnd::IsVoicePlaying(uint32_t slot) const { return slot < kVoiceSlots && voices_[slot].handle.IsPlaying(); }

bool SoundFrontEnd::IsAnyVoicePlaying() const {
    for (uint32_t slot = 0; slot < kVoiceSlots; ++slot) {
        if (IsVoicePlaying(slot)) return true;
    }
    return false;
}

void SoundFrontEnd::StopVoice(uint32_t slot, uint32_t fadeFrames) {
    if (slot >= kVoiceSlots) return;
    StopHandle(voices_[slot].handle, fadeFrames);
    voices_[slot].requested = kNone;
    voices_[slot].current = kNone;
}

void SoundFrontEnd::StopAllVoices() { StopAllVoicesFade(0); }

void SoundFrontEnd::StopAllVoicesFade(uint32_t fadeFrames) {
    for (uint32_t slot = 0; slot < kVoiceSlots; ++slot) StopVoice(slot, fadeFrames);
}

// --- Everything -----------------------------------------------------------------------------

void SoundFrontEnd::StopAll(uint32_t fadeFrames) {
    StopAllBgm(fadeFrames);
    StopAllSeFade(fadeFrames);
    StopAllVoicesFade(fadeFrames);
}

void SoundFrontEnd::PauseAll(bool pause) {
    if (manager_ == nullptr) return;
    for (uint32_t category : {rk::snd::kCategoryBgm, rk::snd::kCategoryVoice, rk::snd::kCategorySe}) {
        manager_->PauseCategory(category, pause);
    }
}

void SoundFrontEnd::PauseVoices(bool pause) { PauseCategory(kAppVoices, pause); }

void SoundFrontEnd::PauseSeAndVoices(bool pause) {
    for (const EffectEntry& entry : effects_) entry.handle.SetPause(pause, 0.0f);
    for (const Slot& slot : voices_) slot.handle.SetPause(pause, 0.0f);
    paused_ = pause ? 1 : 0;
}

void SoundFrontEnd::SetCategoryVolume(uint32_t appCategory, float volume) {
    uint32_t category = 0;
    if (manager_ != nullptr && ManagerCategory(appCategory, &category)) manager_->SetCategoryVolume(category, volume);
}

void SoundFrontEnd::PauseCategory(uint32_t appCategory, bool pause) {
    uint32_t category = 0;
    if (manager_ != nullptr && ManagerCategory(appCategory, &category)) manager_->PauseCategory(category, pause);
}

// --- Free functions -------------------------------------------------------------------------

void Initialize() {
    if (g_frontEnd != nullptr) return;
    void* storage = AppAlloc(sizeof(SoundFrontEnd), kSourceFile, __LINE__);
    if (storage != nullptr) g_frontEnd = new (storage) SoundFrontEnd();
}

void Terminate() {
    if (g_frontEnd == nullptr) return;
    g_frontEnd->~SoundFrontEnd();
    AppFree(g_frontEnd);
    g_frontEnd = nullptr;
}

SoundFrontEnd* GetFrontEnd() { return g_frontEnd; }

void Attach(rk::game::GameManager* manager) {
    if (g_frontEnd != nullptr) g_frontEnd->Attach(manager);
}

void Detach() {
    if (g_frontEnd != nullptr) g_frontEnd->Detach();
}

void Update() {
    if (g_frontEnd != nullptr) g_frontEnd->Update();
}

void SetCategoryVolume(uint32_t appCategory, float volume) {
    if (g_frontEnd != nullptr) g_frontEnd->SetCategoryVolume(appCategory, volume);
}

void PauseAll(bool pause) {
    if (g_frontEnd != nullptr) g_frontEnd->PauseAll(pause);
}

void SetMuted(bool muted) {
    if (g_frontEnd != nullptr) g_frontEnd->SetMuted(muted);
}

void ApplyVoiceLanguageSetting() { File::SetVoiceLanguageFlag(SettingsWord() & kVoiceLanguageBit); }

void StopAllVoicesAndApplyLanguage() {
    if (g_frontEnd != nullptr) g_frontEnd->StopAllVoices();
    ApplyVoiceLanguageSetting();
}

void ApplyMuteSetting() { ApplyVoiceLanguageSetting(); }

void StopAllVoicesAndApplySettings() {
    if (g_frontEnd != nullptr) g_frontEnd->StopAllVoices();
    ApplyMuteSetting();
}

// --- Names ----------------------------------------------------------------------------------

bool BuildVoiceName(char* out, uint32_t character, uint32_t number, bool alternate) {
    const char* code = GetCharacterCode(character);
    if (code == nullptr) return false;
    std::snprintf(out, kNameSize, "V_%s%s_%02u", code, alternate ? "2" : "", number);
    return true;
}

bool BuildVoiceNameRound(char* out, uint32_t character, bool alternate) {
    const char* code = GetCharacterCode(character);
    if (code == nullptr) return false;
    std::snprintf(out, kNameSize, "V_%s%s_12", code, alternate ? "2" : "");
    return true;
}

bool BuildVoiceNameNumbered(char* out, uint32_t character, uint32_t number) {
    const char* code = GetCharacterCode(character);
    if (code == nullptr) return false;
    std::snprintf(out, kNameSize, "V_%s_%u", code, number + 45);
    return true;
}

bool BuildTitleCallName(char* out, uint32_t character, uint32_t kind) {
    static constexpr const char* kFormats[] = {"VUSK_call_%s", "KLOTAN_call_%s", "title_call_%s"};
    const char* code = GetCharacterCode(character);
    if (code == nullptr || kind >= 3) return false;
    std::snprintf(out, kNameSize, kFormats[kind], code);
    return true;
}

bool BuildVoiceSheetPath(char* path, uint32_t character, bool alternate) {
    const char* code = GetCharacterCode(character);
    if (code == nullptr) return false;
    std::snprintf(path, kSheetPathSize, "sound/%s_00%s", code, alternate ? "C" : "");
    return true;
}

bool BuildVoiceSheetRequest(char* path, uint32_t character, bool alternate, const char** language) {
    if (!BuildVoiceSheetPath(path, character, alternate)) return false;
    *language = (SettingsWord() & kVoiceLanguageBit) != 0 ? "en" : "ja";
    return true;
}

bool LoadCharacterVoiceSheet(rk::fnd::ResourceLoader* loader, uint32_t character, bool alternate) {
    char path[kSheetPathSize] = {};
    const char* language = nullptr;
    if (loader == nullptr || !BuildVoiceSheetRequest(path, character, alternate, &language)) return false;
    rk::fnd::ResourceLoadOptions options;
    options.checkManagerFirst = 1;
    options.language = language;
    loader->LoadResource(rk::fnd::InplaceTempUri<kSheetPathSize>(path), rk::snd::ResCueSheet::GetTypeInfo(), 0,
                         rk::fnd::ResourceLoader::kModeAsync, options);
    return true;
}

}  // namespace Sound
