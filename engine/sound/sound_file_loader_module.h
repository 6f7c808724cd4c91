#pragma once
#include <cstdint>

#include "engine/framework/app/framework_module.h"

namespace rk::snd {

// Where the sound kit's file system reads from: a root folder, and archives or folders
// bound under it.
struct SoundFileLoaderConfig {
    static constexpr uint32_t kTextSize = 128;
    static constexpr uint32_t kBindingRoom = 5;

    struct Binding {
        char path[kTextSize] = {};
        uint32_t flags = 0;
    };

    char rootFolder[kTextSize] = {};
    uint32_t memorySize = 0xB00000;
    uint32_t word = 2;
    uint8_t archiveBinding = 1;
    uint8_t folderBinding = 0;
    Binding archiveBindings[kBindingRoom];
    uint32_t archiveBindingCount = 0;
    Binding folderBindings[kBindingRoom];
    uint32_t folderBindingCount = 0;
    uint32_t counts[4] = {4, 0, 0x10000, 16};

    void SetDefaults() { *this = SoundFileLoaderConfig{}; }
    // Copies the text, cut to fit; false when the list is full.
    bool AddFolderBinding(const char* path, uint32_t flags);
    void SetRootFolder(const char* path);
};

// The framework module of the sound kit's file system. It keeps its settings; the file
// system itself arrives with the sound system.
class SoundFileLoaderModule final : public fw::FrameworkModule {
public:
    static const fw::ModuleTypeRecord kType;  // "CriFsLoader"

    explicit SoundFileLoaderModule(qel::fnd::IAllocator* allocator)
        : fw::FrameworkModule(allocator) {}
    void SetConfig(const SoundFileLoaderConfig& config) { config_ = config; }
    [[nodiscard]] const SoundFileLoaderConfig& GetConfig() const { return config_; }

private:
    SoundFileLoaderConfig config_;
};

}  // namespace rk::snd
