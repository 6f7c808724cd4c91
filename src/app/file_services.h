#pragma once

#include "engine/framework/run/framework_services.h"

namespace app {

// What the framework asks of files and resources, served by the engine's file system,
// resource manager, resource loader list and file loader.
class FileServices final : public rk::fw::ResourceService {
public:
    void AddSearchRoot(const char* root, int32_t priority) override;
    [[nodiscard]] bool FileExists(const char* path) override;
    void InitializeResourceManager() override;
    [[nodiscard]] bool HasLoaderList() override;
    void UpdateLoaders() override;
    void CancelAndFinishLoaders() override;
    void CollectGarbage() override;
    void StartFileLoader(rk::fw::Application* application) override;
    void ShutdownFileLoader() override;

    // Makes the program's file services the framework's.
    static void Install();
};

}  // namespace app
