#pragma once
#include <cstdint>

#include "engine/resource/resource/managed_resource.h"
#include "platform/audio/audio_kit.h"

namespace rk::snd {

// A cue sheet of the sound kit. Loading hands the bytes to the kit, which reads the waves
// its cues name from the sound folder; a sheet the kit refuses stays listed with no kit
// handle, answers no cue and plays nothing.
class ResCueSheet final : public fnd::ManagedResource {
public:
    static constexpr const char* kStreamExtension = ".awb";

    explicit ResCueSheet(qel::fnd::IAllocator* allocator) : fnd::ManagedResource(allocator) {}
    ~ResCueSheet() override;

    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    [[nodiscard]] platform::audio::CueSheetId GetKitHandle() const { return handle_; }
    bool GetCueInfo(const char* name, platform::audio::CueInfo* info) const;
    bool GetCueInfoById(int32_t id, platform::audio::CueInfo* info) const;
    // -1 when the kit has no data of this sheet.
    [[nodiscard]] int32_t GetCueCount() const;
    bool GetWaveformStreamed(const char* cueName, bool* streamed) const;

private:
    platform::audio::CueSheetId handle_ = 0;
};

// The kit's global settings: categories and the bus configuration.
class ResSoundSettings final : public fnd::ManagedResource {
public:
    static constexpr uint32_t kInfoSize = 272;

    explicit ResSoundSettings(qel::fnd::IAllocator* allocator) : fnd::ManagedResource(allocator) {}
    ~ResSoundSettings() override;

    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    [[nodiscard]] bool IsRegistered() const { return registered_; }
    // The bus configuration's name as the kit reports it ("" when none).
    [[nodiscard]] const char* GetBusName() const { return reinterpret_cast<const char*>(info_); }

private:
    uint8_t info_[kInfoSize] = {};
    bool registered_ = false;
};

}  // namespace rk::snd
