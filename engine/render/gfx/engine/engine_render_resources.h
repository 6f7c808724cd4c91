#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::vadrel {
class FxParameterSet;
class PrimitiveRenderer;
class RenderManager;
}  // namespace rk::vadrel

namespace rk::gfx {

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

    // The render scale starts at 1; new (empty) shader-list tables replace older ones.
    void Setup();
    // The starting shadow-map (enabled) and colour-contrast values of `fx` (when given),
    // the main scene's world pools and global light, the primitive renderer and the ten
    // render list sources. Lists the graphics context cannot make stay without a source.
    void SetupDefaults(vadrel::FxParameterSet* fx);

    [[nodiscard]] vadrel::PrimitiveRenderer* GetPrimitiveRenderer() const { return primitiveRenderer_; }
    [[nodiscard]] ShaderListTables* GetShaderListTables() const { return shaderLists_; }
    [[nodiscard]] RenderableGroupSource* GetSource(uint32_t list) const {
        return list < kRenderListCount ? sources_[list] : nullptr;
    }

private:
    void ReleaseSources();

    vadrel::RenderManager* manager_ = nullptr;
    ShaderListTables* shaderLists_ = nullptr;
    vadrel::PrimitiveRenderer* primitiveRenderer_ = nullptr;
    RenderableGroupSource* sources_[kRenderListCount] = {};
};

}  // namespace rk::gfx
