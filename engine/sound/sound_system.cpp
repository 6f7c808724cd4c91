#include "engine/sound/sound_system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/sound/sound_backend_kit.h"
#include "platform/audio/audio_kit.h"

namespace rk::snd {
namespace {

SoundSystem* g_system = nullptr;

bool EndsInSeparator(const char* text) {
    const size_t length = std::strlen(text);
    return length != 0 && (text[length - 1] == '/' || text[length - 1] == '\\');
}

}  // namespace

SoundSystem* SoundSystem::GetInstance() { return g_system; }
void SoundSystem::SetInstance(SoundSystem* system) { g_system = system; }

void SoundSystem::SetFolder(const char* folder) {
    const char* text = folder != nullptr ? folder : "";
    const bool addSlash = text[0] != '\0' && !EndsInSeparator(text);
    std::snprintf(folder_, sizeof(folder_), "%s%s", text, addSlash ? "/" : "");
}

void SoundSystem::RemoveSettingsListener(SoundSettingsListener* listener) { std::erase(listeners_, listener); }

SoundSystemKit* SoundSystemKit::Create(qel::fnd::IAllocator* allocator, const SoundSystemDesc& desc) {
    if (platform::audio::AudioKit::Get() == nullptr) return nullptr;
    Destroy();
    auto* system = new SoundSystemKit(allocator);
    for (int32_t i = 0; i < desc.categoryCount; ++i) {
        const SoundCategoryDesc& d = desc.categories[i];
        SoundCategory category;
        category.index = d.index;
        category.name = d.name;
        category.playerPools.assign(d.playerPools, d.playerPools + d.playerPoolCount);
        category.voicePools.assign(d.voicePools, d.voicePools + d.voicePoolCount);
        system->categories_.push_back(std::move(category));
    }
    SoundBackendKit::CreateInstance(allocator, desc, system);
    SetInstance(system);
    return system;
}

void SoundSystemKit::Destroy() {
    SoundSystem* old = g_system;
    SetInstance(nullptr);
    delete old;
}

SoundSystemKit::~SoundSystemKit() {
    if (SoundBackendKit* backend = SoundBackendKit::GetInstance()) {
        RemoveSettingsListener(backend->GetSettingsListener());
    }
    SoundBackendKit::DestroyInstance();
}

void SoundSystemKit::SetFolder(const char* folder) {
    SoundSystem::SetFolder(folder);
    if (SoundBackendKit* backend = SoundBackendKit::GetInstance()) AddSettingsListener(backend->GetSettingsListener());
}

void SoundSystemKit::Update(float seconds) {
    // A kit without its own server thread mixes on the game's clock, one step at a time.
    if (platform::audio::AudioKit* kit = platform::audio::AudioKit::Get()) kit->AdvanceServer(seconds);
    if (SoundBackendKit* backend = SoundBackendKit::GetInstance()) backend->Update(seconds);
}

bool SoundSystemKit::RegisterSettings(const void* data, uint64_t size) {
    platform::audio::AudioKit* kit = platform::audio::AudioKit::Get();
    if (kit == nullptr) return false;
    platform::audio::AudioError error;
    if (!kit->RegisterSettings(data, size, &error)) {
        std::fprintf(stderr, "sound: settings refused: %s\n", error.text);
        return false;
    }
    if (const char* bus = kit->GetBusName()) kit->AttachBus(bus);
    for (SoundSettingsListener* listener : listeners_) listener->OnSettingsRegistered();
    return true;
}

void SoundSystemKit::UnregisterSettings() {
    for (SoundSettingsListener* listener : listeners_) listener->OnSettingsUnregistered();
    if (platform::audio::AudioKit* kit = platform::audio::AudioKit::Get()) {
        kit->DetachBus();
        kit->UnregisterSettings();
    }
}

const SoundCategory* SoundSystemKit::FindCategory(uint32_t index) const {
    for (const SoundCategory& category : categories_) {
        if (category.index == index) return &category;
    }
    return nullptr;
}

SoundCategory* SoundSystemKit::FindCategory(uint32_t index) {
    for (SoundCategory& category : categories_) {
        if (category.index == index) return &category;
    }
    return nullptr;
}

}  // namespace rk::snd
