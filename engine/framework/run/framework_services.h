#pragma once
#include <cstdint>

// The services of the subsystems above the framework that its run and main loop drive:
// input devices, user information, files and resources. Each subsystem fills its
// entry when it starts (its singleton, or the program's start-up for the parts built on the
// lower subsystems); an empty entry is skipped, so the framework runs with what is linked.
namespace rk::fw {

class Application;
class InputSource;

// The input device manager.
class InputDeviceService {
public:
    virtual void Initialize() = 0;
    virtual void Update(float deltaTime) = 0;
    [[nodiscard]] virtual int32_t GetPortCount() const = 0;
    // A negative user stores "no user".
    virtual void SetPortUser(int32_t port, int32_t user) = 0;
    // Looks for device changes soon (a device arrived or went).
    virtual void RequestRescan() = 0;
    // The devices the framework's input services read; null when absent.
    [[nodiscard]] virtual InputSource* GetSourceByPort(uint32_t /*port*/) const { return nullptr; }
    [[nodiscard]] virtual InputSource* GetKeyboardSource() const { return nullptr; }
    [[nodiscard]] virtual InputSource* GetMouseSource() const { return nullptr; }

protected:
    ~InputDeviceService() = default;
};

// The developer tools' user information manager.
class UserInfoService {
public:
    virtual void SetUserInfo(const char* text) = 0;
    virtual void Update() = 0;
    // The text handed over by SetUserInfo.
    [[nodiscard]] virtual const char* GetUserInfoText() const { return ""; }

protected:
    ~UserInfoService() = default;
};

// The file system, file loader, resource loaders and resource manager.
class ResourceService {
public:
    // Adds a root that the default device searches, with its priority.
    virtual void AddSearchRoot(const char* root, int32_t priority) = 0;
    [[nodiscard]] virtual bool FileExists(const char* path) = 0;
    virtual void InitializeResourceManager() = 0;
    // Whether a resource loader list exists; the loop updates and cancels only then.
    [[nodiscard]] virtual bool HasLoaderList() = 0;
    virtual void UpdateLoaders() = 0;
    // Cancels the pending requests and runs the loaders to completion.
    virtual void CancelAndFinishLoaders() = 0;
    virtual void CollectGarbage() = 0;
    // Starts the loader with its defaults, overlaid by the application's file-loader
    // module when it has one.
    virtual void StartFileLoader(Application* application) = 0;
    virtual void ShutdownFileLoader() = 0;

protected:
    ~ResourceService() = default;
};

struct FrameworkServices {
    InputDeviceService* input = nullptr;
    UserInfoService* userInfo = nullptr;
    ResourceService* resource = nullptr;
};

// The process-wide entries; main thread only.
[[nodiscard]] FrameworkServices& GetFrameworkServices();

}  // namespace rk::fw
