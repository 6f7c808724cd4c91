#include "engine/sound/sound_file_loader_module.h"

#include <cstdio>

#include "engine/framework/app/application.h"
#include "engine/framework/run/base_framework.h"
#include "engine/resource/file/file_system.h"
#include "engine/sound/sound_file_device.h"
#include "engine/sound/sound_file_system.h"

namespace rk::snd {
namespace {

SoundFileLoaderModule* g_module = nullptr;

fw::FrameworkModule* CreateModule(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) SoundFileLoaderModule(allocator) : nullptr;
}

bool AddBinding(SoundFileLoaderConfig::Binding* list, uint32_t* count, const char* path, uint32_t flags) {
    if (*count >= SoundFileLoaderConfig::kBindingRoom) return false;
    SoundFileLoaderConfig::Binding& binding = list[(*count)++];
    std::snprintf(binding.path, sizeof(binding.path), "%s", path != nullptr ? path : "");
    binding.flags = flags;
    return true;
}

}  // namespace

const fw::ModuleTypeRecord SoundFileLoaderModule::kType{"CriFsLoader", &CreateModule};

bool SoundFileLoaderConfig::AddFolderBinding(const char* path, uint32_t flags) {
    return AddBinding(folderBindings, &folderBindingCount, path, flags);
}

bool SoundFileLoaderConfig::AddArchiveBinding(const char* path, uint32_t flags) {
    return AddBinding(archiveBindings, &archiveBindingCount, path, flags);
}

void SoundFileLoaderConfig::SetRootFolder(const char* path) {
    std::snprintf(rootFolder, sizeof(rootFolder), "%s", path != nullptr ? path : "");
}

SoundFileLoaderModule::SoundFileLoaderModule(qel::fnd::IAllocator* allocator)
    : fw::FrameworkModule(allocator), allocator_(allocator) {
    g_module = this;
}

SoundFileLoaderModule::~SoundFileLoaderModule() {
    if (fileSystem_ != nullptr) fileSystem_->Release();
    if (g_module == this) g_module = nullptr;
}

SoundFileLoaderModule* SoundFileLoaderModule::GetInstance() { return g_module; }

void SoundFileLoaderModule::Initialize(fw::Application* application) {
    auto* fileSystem = new (allocator_) SoundFileSystem(allocator_, config_.counts[3]);
    if (fileSystem == nullptr) return;
    fileSystem->AddRef();
    if (fileSystem_ != nullptr) fileSystem_->Release();
    fileSystem_ = fileSystem;

    if (fnd::FileSystem* engineFiles = fnd::FileSystem::GetInstance()) {
        auto* device = new (allocator_) SoundFileDevice(allocator_, fileSystem_);
        if (device != nullptr) {
            device->AddRef();
            (void)engineFiles->RegisterDevice(SoundFileDevice::kScheme, device);
            device->Release();  // the file system holds it
        }
    }
    listenedContext_ = application != nullptr ? application->GetContext() : nullptr;
    if (listenedContext_ != nullptr) fw::BaseFramework::AddFrameworkListener(listenedContext_, this);

    fileSystem_->Init(config_.rootFolder);
    if (config_.archiveBinding != 0) {
        for (uint32_t i = 0; i < config_.archiveBindingCount; ++i) {
            const auto& binding = config_.archiveBindings[i];
            (void)fileSystem_->BindArchive(binding.path, static_cast<int32_t>(binding.flags), false, false);
        }
    }
    if (config_.folderBinding != 0) {
        for (uint32_t i = 0; i < config_.folderBindingCount; ++i) {
            const auto& binding = config_.folderBindings[i];
            (void)fileSystem_->BindFolder(binding.path, static_cast<int32_t>(binding.flags), false);
        }
    }
    fileSystem_->WaitAllBinds();
}

void SoundFileLoaderModule::Finalize(fw::Application* /*application*/) {
    if (listenedContext_ != nullptr) fw::BaseFramework::RemoveFrameworkListener(listenedContext_, this);
    listenedContext_ = nullptr;
    if (fileSystem_ != nullptr) fileSystem_->Shutdown();
}

}  // namespace rk::snd
