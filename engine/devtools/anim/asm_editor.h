#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/devtools/live_link/live_link_endpoint.h"

namespace rk::fnd {
class ByteStream;
class ManagedResource;
struct ResourceTypeInfo;
}  // namespace rk::fnd

namespace rk::anim {

class AsmViewerContext;

// The live-link endpoint of the external state-machine editor (channel "AsmEditor"): it
// decodes the editor's commands and hands them to the state-machine viewer context. The
// editor names files to load; only paths inside the resource roots are accepted.
class AsmEditor final : public dev::LiveLinkEndpoint {
public:
    static constexpr const char* kChannel = "AsmEditor";
    enum Command : uint32_t {
        kLoadPreview = 0,
        kPlayClip = 1,
        kChangeState = 2,
        kSetVariable = 3,
        kResetLayer = 5,
        kJumpToState = 6,
    };
    // Loads one resource by path and type (one reference for the caller); null on failure.
    using ResourceLoader = std::function<fnd::ManagedResource*(const std::string& path, const fnd::ResourceTypeInfo* type)>;
    using GarbageCollector = std::function<void()>;

    // Finds the viewer context in the viewer manager; the loader defaults to the resource
    // manager's.
    explicit AsmEditor(qel::fnd::IAllocator* allocator);
    ~AsmEditor() override;

    void SetResourceLoader(ResourceLoader loader) { loader_ = std::move(loader); }
    // The model's resource type; by default the registry's "ResModel".
    void SetModelType(const fnd::ResourceTypeInfo* type) { modelType_ = type; }
    void SetGarbageCollector(GarbageCollector collector) { collect_ = std::move(collector); }

    // Every waiting message; a lost connection clears the context's model.
    void Update() override;
    void HandleMessage(fnd::ByteStream* message);

    [[nodiscard]] AsmViewerContext* GetContext() const { return context_; }
    [[nodiscard]] bool WasConnected() const { return connected_ != 0; }

private:
    void LoadPreview(fnd::ByteStream* message);
    [[nodiscard]] fnd::ManagedResource* Load(const std::string& path, const fnd::ResourceTypeInfo* type) const;

    uint8_t connected_ = 0;
    AsmViewerContext* context_ = nullptr;
    qel::fnd::IAllocator* allocator_;
    class DependencyLoader;

    ResourceLoader loader_;
    GarbageCollector collect_;
    const fnd::ResourceTypeInfo* modelType_ = nullptr;
};

// The extension a resource type's files carry: the registry's, else the engine's own table
// for the animation files; null for a type without one.
[[nodiscard]] const char* GetResourceExtension(const fnd::ResourceTypeInfo* type);

// The text before the path's last '/', '\\' or ':' (empty when it has none).
[[nodiscard]] std::string GetPathDirectory(const std::string& path);

}  // namespace rk::anim
