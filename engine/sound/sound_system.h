#pragma once
#include <cstdint>
#include <vector>

namespace qel::fnd {
class IAllocator;
}

namespace rk::snd {

class SoundBackendKit;

struct PlayerPoolDesc {
    uint32_t id = 0;
    uint16_t players = 0;
    uint16_t flag = 0;  // 1: the pool plays looping cues
};

struct VoicePoolDesc {
    uint32_t identifier = 0;
    uint32_t kind = 1;
    uint32_t voices = 0;
    uint32_t channels = 0;
    uint32_t samplingRate = 0;
    uint8_t streaming = 0;
};

struct SoundCategoryDesc {
    uint32_t index = 0;
    const char* name = "";
    const uint32_t* playerPools = nullptr;
    uint32_t playerPoolCount = 0;
    const uint32_t* voicePools = nullptr;
    uint32_t voicePoolCount = 0;
};

// The application's sound configuration, read once when the set-up is made.
struct SoundSystemDesc {
    uint32_t maxSounds = 0;
    uint32_t sources3d = 0;
    const PlayerPoolDesc* playerPools = nullptr;
    int32_t playerPoolCount = 0;
    const VoicePoolDesc* voicePools = nullptr;
    int32_t voicePoolCount = 0;
    const SoundCategoryDesc* categories = nullptr;
    int32_t categoryCount = 0;
};

// An engine category: its volume, its pause and the pools its sounds play from.
struct SoundCategory {
    static constexpr uint32_t kFlagPaused = 1;

    float volume = 1.0f;
    uint32_t flags = 0;
    uint32_t index = 0;
    const char* name = "";  // the description's text
    std::vector<uint32_t> playerPools;
    std::vector<uint32_t> voicePools;

    [[nodiscard]] bool IsPaused() const { return (flags & kFlagPaused) != 0; }
};

// Told when the kit's global settings are registered and unregistered.
class SoundSettingsListener {
public:
    virtual ~SoundSettingsListener() = default;
    virtual void OnSettingsRegistered() = 0;
    virtual void OnSettingsUnregistered() = 0;
};

// The sound set-up: the folder of the cue sheets' stream files and the settings listeners.
class SoundSystem {
public:
    static constexpr uint32_t kFolderSize = 64;

    explicit SoundSystem(qel::fnd::IAllocator* allocator) : allocator_(allocator) {}
    virtual ~SoundSystem() = default;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // The process-wide set-up, or null.
    [[nodiscard]] static SoundSystem* GetInstance();

    // Copies the text, with '/' appended unless it is empty or ends in a separator, cut to
    // 63 characters.
    virtual void SetFolder(const char* folder);
    virtual void Update(float /*seconds*/) {}
    virtual bool RegisterSettings(const void* /*data*/, uint64_t /*size*/) { return false; }
    virtual void UnregisterSettings() {}
    [[nodiscard]] virtual const SoundCategory* FindCategory(uint32_t /*index*/) const { return nullptr; }
    [[nodiscard]] virtual SoundCategory* FindCategory(uint32_t /*index*/) { return nullptr; }

    [[nodiscard]] const char* GetFolder() const { return folder_; }
    void AddSettingsListener(SoundSettingsListener* listener) { listeners_.push_back(listener); }
    // Every occurrence.
    void RemoveSettingsListener(SoundSettingsListener* listener);

protected:
    static void SetInstance(SoundSystem* system);
    qel::fnd::IAllocator* allocator_;
    char folder_[kFolderSize] = {};
    std::vector<SoundSettingsListener*> listeners_;
};

// The set-up over the sound kit: the engine categories and the backend.
class SoundSystemKit final : public SoundSystem {
public:
    // Builds the categories and the backend (destroying an earlier backend) and becomes the
    // process-wide set-up, destroying an earlier one. Null when the kit is not running.
    static SoundSystemKit* Create(qel::fnd::IAllocator* allocator, const SoundSystemDesc& desc);
    // Destroys the process-wide set-up.
    static void Destroy();

    ~SoundSystemKit() override;

    void SetFolder(const char* folder) override;
    void Update(float seconds) override;
    // Registers the settings with the kit, attaches the bus of index 0 when they name one,
    // then tells the listeners. False when the kit refuses the data.
    bool RegisterSettings(const void* data, uint64_t size) override;
    void UnregisterSettings() override;
    [[nodiscard]] const SoundCategory* FindCategory(uint32_t index) const override;
    [[nodiscard]] SoundCategory* FindCategory(uint32_t index) override;

private:
    explicit SoundSystemKit(qel::fnd::IAllocator* allocator) : SoundSystem(allocator) {}

    std::vector<SoundCategory> categories_;
};

}  // namespace rk::snd
