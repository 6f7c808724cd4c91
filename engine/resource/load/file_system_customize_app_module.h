#pragma once

#include "engine/framework/app/framework_module.h"
#include "engine/resource/load/file_loader.h"

namespace rk::fnd {

// The application's way to size the file loader: the framework starts the loader with this
// module's set-up when the application chose the module, else with the loader's defaults.
class FileSystemCustomizeAppModule final : public fw::FrameworkModule {
public:
    static const fw::ModuleTypeRecord kType;  // "FileSystemCustomizeAppModule"

    explicit FileSystemCustomizeAppModule(qel::fnd::IAllocator* allocator) : fw::FrameworkModule(allocator) {}

    void SetLoaderSetup(const FileLoaderSetupInfo& setup) { loaderSetup_ = setup; }
    [[nodiscard]] const FileLoaderSetupInfo& GetLoaderSetup() const { return loaderSetup_; }

    // The set-up of the application's module, or the loader's defaults without one.
    [[nodiscard]] static FileLoaderSetupInfo FindLoaderSetup(const fw::Application* application);

private:
    FileLoaderSetupInfo loaderSetup_;
};

}  // namespace rk::fnd
