#include "engine/resource/load/file_system_customize_app_module.h"

#include <new>

#include "engine/framework/app/application.h"

namespace rk::fnd {

namespace {

fw::FrameworkModule* CreateModule(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) FileSystemCustomizeAppModule(allocator) : nullptr;
}

}  // namespace

const fw::ModuleTypeRecord FileSystemCustomizeAppModule::kType{"FileSystemCustomizeAppModule", &CreateModule};

FileLoaderSetupInfo FileSystemCustomizeAppModule::FindLoaderSetup(const fw::Application* application) {
    if (application != nullptr) {
        for (fw::FrameworkModule* module : application->GetModules()) {
            if (module != nullptr && module->GetTypeRecord() == &kType) {
                return static_cast<const FileSystemCustomizeAppModule*>(module)->GetLoaderSetup();
            }
        }
    }
    return FileLoaderSetupInfo{};
}

}  // namespace rk::fnd
