#pragma once
#include <cstdint>

#include "engine/render/vadrel/frame/render_job_base.h"
#include "engine/render/gfx/engine/engine_component.h"

namespace rk::fnd {
class Packfile;
}
namespace rk::vadrel {
class RenderManager;
}

namespace rk::gfx {

class EnginePackageListener;

// While started, binds the "OcclusionLUT" texture of each added shader package (the
// graphics context's resource package) as the main scene's occlusion-capsule look-up
// texture. A package without it changes nothing.
class OcclusionCapsuleComponent final : public EngineComponent {
public:
    static constexpr const char* kName = "OcclusionCapsuleComponent";
    static constexpr uint32_t kTypeId = vadrel::ClassNameHash("OcclusionCapsuleComponent");
    static constexpr const char* kLookupTextureName = "OcclusionLUT";

    OcclusionCapsuleComponent(qel::fnd::IAllocator* allocator, vadrel::RenderManager* manager) noexcept
        : EngineComponent(allocator), manager_(manager) {}
    ~OcclusionCapsuleComponent() override;

    // Registers a package listener with the resource manager (when there is one), replacing
    // an earlier listener.
    void Start() override;
    // Removes the listener and lets it go.
    void Stop() override;
    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    [[nodiscard]] EnginePackageListener* GetPackageListener() const { return listener_; }

private:
    static void OnPackage(void* owner, fnd::Packfile& package);

    vadrel::RenderManager* manager_;
    EnginePackageListener* listener_ = nullptr;
};

// Makes the god-ray feature findable on the engine; it has nothing to start or stop.
class GodRayComponent final : public EngineComponent {
public:
    static constexpr const char* kName = "GodRayComponent";
    static constexpr uint32_t kTypeId = vadrel::ClassNameHash("GodRayComponent");

    using EngineComponent::EngineComponent;

    void Start() override {}
    void Stop() override {}
    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
};

// One screenshot request: the file to write and the two capture operations the engine's
// set-up fills in.
struct ScreenShotRequest {
    static constexpr uint32_t kPathCapacity = 260;
    using CaptureFunction = void (*)(void* renderingObject);

    uint64_t words[2] = {};
    char fileName[kPathCapacity] = ".";
    char16_t wideFileName[kPathCapacity] = {};
    uint32_t values[3] = {};
    CaptureFunction captureFunctions[2] = {};
};

class ScreenShotComponent final : public EngineComponent {
public:
    static constexpr const char* kName = "ScreenShotComponent";
    static constexpr uint32_t kTypeId = vadrel::ClassNameHash("ScreenShotComponent");

    ScreenShotComponent() noexcept { SetFlags(kUpdateFlag); }
    explicit ScreenShotComponent(qel::fnd::IAllocator* allocator) noexcept : EngineComponent(allocator) {
        SetFlags(kUpdateFlag);
    }

    void Start() override {}
    void Stop() override {}
    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }

    // Stores the name, cut to fit the request with its terminator; null is an empty name.
    void SetFileName(const char* fileName);
    ScreenShotRequest* SetCaptureFunctions(ScreenShotRequest::CaptureFunction first,
                                           ScreenShotRequest::CaptureFunction second);
    [[nodiscard]] const ScreenShotRequest& GetRequest() const { return request_; }

private:
    ScreenShotRequest request_;
};

}  // namespace rk::gfx
