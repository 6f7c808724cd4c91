#pragma once

#include "engine/framework/run/framework_services.h"

namespace app {

// What the framework asks of files, served by the engine's file system. The file loader,
// the resource loaders and the resource manager are not part of the program yet, so their
// steps do nothing.
class FileServices final : public rk::fw::ResourceService {
public:
    void AddSearchRoot(const char* root, int32_t priority) override;
    [[nodiscard]] bool FileExists(const char* path) override;
    void InitializeResourceManager() override {}
    [[nodiscard]] bool HasLoaderList() override { return false; }
    void UpdateLoaders() override {}
    void CancelAndFinishLoaders() override {}
    void CollectGarbage() override {}
    void StartFileLoader(rk::fw::Application* application) override { (void)application; }
    void ShutdownFileLoader() override {}

    // Makes the program's file services the framework's.
    static void Install();
};

}  // namespace app
