#include "engine/sound/sound_file_loader_module.h"

#include <cstdio>

namespace rk::snd {
namespace {

fw::FrameworkModule* CreateModule(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) SoundFileLoaderModule(allocator) : nullptr;
}

}  // namespace

const fw::ModuleTypeRecord SoundFileLoaderModule::kType{"CriFsLoader", &CreateModule};

bool SoundFileLoaderConfig::AddFolderBinding(const char* path, uint32_t flags) {
    if (folderBindingCount >= kBindingRoom) {
        return false;
    }
    Binding& binding = folderBindings[folderBindingCount++];
    std::snprintf(binding.path, sizeof(binding.path), "%s", path != nullptr ? path : "");
    binding.flags = flags;
    return true;
}

void SoundFileLoaderConfig::SetRootFolder(const char* path) {
    std::snprintf(rootFolder, sizeof(rootFolder), "%s", path != nullptr ? path : "");
}

}  // namespace rk::snd
