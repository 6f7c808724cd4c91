#include "engine/sound/res_cue_sheet.h"

#include <cstdio>
#include <string>

#include "engine/resource/resource/resource_type_registry.h"
#include "engine/sound/sound_file_loader_module.h"
#include "engine/sound/sound_file_system.h"
#include "engine/sound/sound_system.h"

namespace rk::snd {
namespace {

// The type names are the data's own; the file extensions are this kit's.
const fnd::ResourceTypeInfo kCueSheetType{"ResAtomCueSheet", "ResAtomCueSheet", sizeof(ResCueSheet), 0,
                                          &fnd::CreateResourceObject<ResCueSheet>};
const fnd::ResourceTypeInfo kSettingsType{"ResAtomConfig", "ResAtomConfig", sizeof(ResSoundSettings), 0,
                                          &fnd::CreateResourceObject<ResSoundSettings>};
fnd::ResourceTypeRegistration gCueSheetRegistration{&kCueSheetType, "cues"};
fnd::ResourceTypeRegistrationEntry gCueSheetEntry(gCueSheetRegistration);
fnd::ResourceTypeRegistration gSettingsRegistration{&kSettingsType, "snds"};
fnd::ResourceTypeRegistrationEntry gSettingsEntry(gSettingsRegistration);

platform::audio::AudioKit* Kit() { return platform::audio::AudioKit::Get(); }

}  // namespace

const fnd::ResourceTypeInfo* ResCueSheet::GetTypeInfo() { return &kCueSheetType; }
const fnd::ResourceTypeInfo* ResSoundSettings::GetTypeInfo() { return &kSettingsType; }

ResCueSheet::~ResCueSheet() {
    if (handle_ != 0 && Kit() != nullptr) Kit()->ReleaseCueSheet(handle_);
    FreeOwnedBuffer();
}

ResSoundSettings::~ResSoundSettings() { FreeOwnedBuffer(); }

void ResCueSheet::OnLoad(void* data, uint64_t size, void* /*context*/) {
    if (Kit() == nullptr || data == nullptr) return;
    const SoundSystem* system = SoundSystem::GetInstance();
    const std::string stream = std::string(system != nullptr ? system->GetFolder() : "") + GetName() + kStreamExtension;
    SoundFileLoaderModule* loader = SoundFileLoaderModule::GetInstance();
    const platform::audio::KitBinder* binder =
        loader != nullptr && loader->GetFileSystem() != nullptr ? loader->GetFileSystem()->GetBinder() : nullptr;
    platform::audio::AudioError error;
    handle_ = Kit()->LoadCueSheet(data, size, binder, stream.c_str(), &error);
    if (handle_ == 0) {
        std::fprintf(stderr, "sound: cue sheet %s refused: %s\n", GetName(), error.text);
        return;
    }
    // The kit answers from its own copy of the sheet: file bytes this sheet owns go back now
    // instead of lying unread beside the copy for the sheet's whole life.
    if (data == GetOwnedBuffer()) {
        FreeOwnedBuffer();
        SetData(nullptr);
        SetSize(0);
    }
}

void ResCueSheet::OnUnload(void* /*data*/, uint64_t /*size*/) {
    if (handle_ != 0 && Kit() != nullptr) Kit()->ReleaseCueSheet(handle_);
    handle_ = 0;
}

bool ResCueSheet::GetCueInfo(const char* name, platform::audio::CueInfo* info) const {
    return handle_ != 0 && Kit() != nullptr && Kit()->GetCueInfo(handle_, name, info);
}

bool ResCueSheet::GetCueInfoById(int32_t id, platform::audio::CueInfo* info) const {
    return handle_ != 0 && Kit() != nullptr && Kit()->GetCueInfoById(handle_, id, info);
}

int32_t ResCueSheet::GetCueCount() const {
    return handle_ != 0 && Kit() != nullptr ? Kit()->GetCueCount(handle_) : -1;
}

bool ResCueSheet::GetWaveformStreamed(const char* cueName, bool* streamed) const {
    return handle_ != 0 && Kit() != nullptr && Kit()->IsCueStreamed(handle_, cueName, streamed);
}

void ResSoundSettings::OnLoad(void* data, uint64_t size, void* /*context*/) {
    SoundSystem* system = SoundSystem::GetInstance();
    registered_ = system != nullptr && data != nullptr && system->RegisterSettings(data, size);
    if (registered_ && Kit() != nullptr && Kit()->GetBusName() != nullptr) {
        std::snprintf(reinterpret_cast<char*>(info_), sizeof(info_), "%s", Kit()->GetBusName());
    }
}

void ResSoundSettings::OnUnload(void* /*data*/, uint64_t /*size*/) {
    if (registered_) {
        if (SoundSystem* system = SoundSystem::GetInstance()) system->UnregisterSettings();
    }
    registered_ = false;
}

}  // namespace rk::snd
