#pragma once
#include <cstdint>

#include "engine/framework/app/framework_module.h"
#include "engine/framework/run/framework_listener.h"

namespace rk::snd {

class SoundFileSystem;

// Where the kit's file system reads from: a root folder, and archives or folders bound
// under it with their priorities.
struct SoundFileLoaderConfig {
    static constexpr uint32_t kTextSize = 128;
    static constexpr uint32_t kBindingRoom = 5;

    struct Binding {
        char path[kTextSize] = {};
        uint32_t flags = 0;  // the bind's priority
    };

    char rootFolder[kTextSize] = {};
    uint64_t memorySize = 0xB00000;
    uint32_t word = 2;
    uint8_t archiveBinding = 1;
    uint8_t folderBinding = 0;
    Binding archiveBindings[kBindingRoom];
    uint32_t archiveBindingCount = 0;
    Binding folderBindings[kBindingRoom];
    uint32_t folderBindingCount = 0;
    // The last is the room of the list of binds in progress.
    uint32_t counts[4] = {4, 0, 0x10000, 16};

    void SetDefaults() { *this = SoundFileLoaderConfig{}; }
    // Copies the text, cut to fit; false when the list is full.
    bool AddFolderBinding(const char* path, uint32_t flags);
    bool AddArchiveBinding(const char* path, uint32_t flags);
    void SetRootFolder(const char* path);
};

// Makes the kit's file system over the image folder, binds its folders and registers the
// "cri:" device with the engine's file system.
class SoundFileLoaderModule final : public fw::FrameworkModule, public fw::FrameworkFrameListener {
public:
    static const fw::ModuleTypeRecord kType;  // "CriFsLoader"
    static constexpr uint32_t kReservedEntries = 32;

    explicit SoundFileLoaderModule(qel::fnd::IAllocator* allocator);
    ~SoundFileLoaderModule() override;

    // The module made last, or null.
    [[nodiscard]] static SoundFileLoaderModule* GetInstance();

    void SetConfig(const SoundFileLoaderConfig& config) { config_ = config; }
    [[nodiscard]] const SoundFileLoaderConfig& GetConfig() const { return config_; }

    void Initialize(fw::Application* application) override;
    void Finalize(fw::Application* application) override;

    [[nodiscard]] SoundFileSystem* GetFileSystem() const { return fileSystem_; }

private:
    qel::fnd::IAllocator* allocator_;
    SoundFileLoaderConfig config_;
    SoundFileSystem* fileSystem_ = nullptr;
    fw::FrameworkContext* listenedContext_ = nullptr;
};

}  // namespace rk::snd
