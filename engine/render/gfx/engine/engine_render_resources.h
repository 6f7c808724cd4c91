#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::fnd {
class Packfile;
}
namespace rk::vadrel {
class FxParameterSet;
class PrimitiveRenderer;
class RenderManager;
}  // namespace rk::vadrel

namespace rk::gfx {

class EnginePackageListener;
class RenderableGroupSource;
class ShaderListTables;

// What the rendering engine shares with the renderer: the render manager it drives, the
// primitive renderer debug drawing uses and one source per render list of the graphics
// context, through which the lists' renderables reach the main scene.
class EngineRenderResources final : public fnd::ReferencedObject {
public:
    static constexpr uint32_t kRenderListCount = 10;
    static constexpr uint32_t kWorldPoolCount = 10;
    static constexpr uint32_t kWorldPoolCapacities[kWorldPoolCount] = {8192, 128, 256, 128, 128,
                                                                       128,  32,  32,  32,  32};

    explicit EngineRenderResources(qel::fnd::IAllocator* allocator) noexcept : fnd::ReferencedObject(allocator) {}
    ~EngineRenderResources() override;
    EngineRenderResources(const EngineRenderResources&) = delete;
    EngineRenderResources& operator=(const EngineRenderResources&) = delete;

    void SetRenderManager(vadrel::RenderManager* manager) { manager_ = manager; }
    [[nodiscard]] vadrel::RenderManager* GetRenderManager() const { return manager_; }

    // The render scale starts at 1; new (empty) shader-list tables replace older ones; a
    // new package listener, watching the graphics context's resource package, replaces an
    // older one and is registered with the resource manager (when there is one) for
    // packfiles. When that package is added, its default textures and shader lists are
    // bound (see BindEnginePackage).
    void Setup();
    // Removes the package listener from the resource manager and lets it go.
    void Shutdown();
    // The starting shadow-map (enabled) and colour-contrast values of `fx` (when given),
    // the main scene's world pools and global light, the primitive renderer and the ten
    // render list sources. Lists the graphics context cannot make stay without a source.
    void SetupDefaults(vadrel::FxParameterSet* fx);

    [[nodiscard]] vadrel::PrimitiveRenderer* GetPrimitiveRenderer() const { return primitiveRenderer_; }
    [[nodiscard]] ShaderListTables* GetShaderListTables() const { return shaderLists_; }
    [[nodiscard]] EnginePackageListener* GetPackageListener() const { return packageListener_; }
    [[nodiscard]] RenderableGroupSource* GetSource(uint32_t list) const {
        return list < kRenderListCount ? sources_[list] : nullptr;
    }

private:
    void ReleaseSources();
    void ReleasePackageListener();
    static void OnEnginePackage(void* owner, fnd::Packfile& package);

    vadrel::RenderManager* manager_ = nullptr;
    EnginePackageListener* packageListener_ = nullptr;
    ShaderListTables* shaderLists_ = nullptr;
    vadrel::PrimitiveRenderer* primitiveRenderer_ = nullptr;
    RenderableGroupSource* sources_[kRenderListCount] = {};
};

}  // namespace rk::gfx
