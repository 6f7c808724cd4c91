#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/framework/run/graphics_interface.h"
#include "engine/render/fx/fx_parameter_set.h"
#include "engine/render/fx/ggx_cubemap_prefilter.h"
#include "engine/render/fx/post_effect_chain_builder.h"
#include "engine/render/fx/scene_debug_primitive_drawer.h"
#include "engine/render/fx/vadrel_fx_parameter.h"
#include "engine/render/fx/view_scene_constants.h"
#include "engine/render/gfx/debug/debug_draw_registry.h"
#include "engine/render/gfx/engine/builtin_shader_library.h"
#include "engine/render/gfx/engine/engine_component_host.h"
#include "engine/render/gfx/pipeline/engine_model_cell_drawer.h"
#include "engine/render/gfx/pipeline/shadow_cascade_layer.h"
#include "engine/render/vadrel/frame/render_manager.h"

namespace platform::gpu {
class Device;
}

namespace rk::gfnd {
class Renderable;
}

namespace rk::vadrel {
class CopyToBackBufferJob;
class CustomViewRenderer;
class ModelData;
class VisualModelInstance;
class ViewRenderer;
struct CustomViewRendererDesc;
}  // namespace rk::vadrel

namespace rk::gfx {

class EngineRenderResources;
class ShaderListTables;
class RenderTextureProvider;
class MainRenderingPipeline;
struct ModelDescription;
struct RenderFrameDesc;

// The FX settings that decide render-target sizes and the anti-aliasing method.
struct RenderQuality {
    uint8_t bloomRenderTargetSize = 2;
    uint32_t dofRenderTargetScale = 2;
    uint32_t shadowMapWidth = 1024;
    uint32_t shadowMapHeight = 1024;
    uint8_t antiAliasingType = 0;
    float detailDistance = 150.0f;
    float detailFadeRange = 30.0f;
};

// What the graphics object's start-up hands the engine: the shader package name, the
// aspect ratio, the window, the output and render sizes and three device settings.
using GraphicsSetupDesc = fw::GraphicsInterface::InitializeRecord;

// The engine side of the renderer: it owns the render manager, makes the device and the
// main view "MainScene" with the main pipeline, holds the engine components and the shared
// render resources and keeps the FX parameters the application hands it.
class RenderingEngine final : public EngineComponentHost {
public:
    static constexpr uint32_t kMemoryRequirement = 0x1800000;
    static constexpr int32_t kDebugViewReset = 1;

    explicit RenderingEngine(qel::fnd::IAllocator* allocator) noexcept;
    ~RenderingEngine() override;

    [[nodiscard]] uint32_t GetMemoryRequirement() const override { return kMemoryRequirement; }

    // The GPU device the engine's device is made on. Without one, SetResolution makes a
    // headless device of its own. Held with a reference.
    void SetNativeDevice(platform::gpu::Device* device);
    // The folder of the built-in shader containers; the device's start-up reads them from
    // there. Without one the passes that need them draw nothing.
    void SetBuiltinShaderDirectory(std::string directory) { shaderDirectory_ = std::move(directory); }
    [[nodiscard]] const BuiltinShaderLibrary& GetBuiltinShaders() const { return shaders_; }
    // Makes the device (once) and the render buffers for the description's sizes. False
    // when the device or the buffers could not be made; the engine then draws nothing.
    bool SetResolution(const GraphicsSetupDesc& desc);
    // Re-creates the render buffers and the output for new sizes.
    bool ResizeBuffers(uint32_t outputWidth, uint32_t outputHeight, uint32_t renderWidth, uint32_t renderHeight);

    void BeginRender(const RenderFrameDesc& desc) { (void)desc; }
    // Renders every view of the frame into the output; false when there is no device.
    bool RenderView(const RenderFrameDesc& desc);
    void EndRender(const RenderFrameDesc& desc) { (void)desc; }

    [[nodiscard]] vadrel::RenderManager& GetRenderManager() { return manager_; }
    [[nodiscard]] const vadrel::RenderManager& GetRenderManager() const { return manager_; }
    [[nodiscard]] vadrel::ImplGpu::RenderingDeviceGpu* GetRenderingDevice() const { return manager_.GetRenderingDevice(); }
    // The GPU device the rendering device was made on; null before SetResolution made one.
    [[nodiscard]] platform::gpu::Device* GetDeviceHandle() const {
        return manager_.GetRenderingDevice() != nullptr ? native_.device : nullptr;
    }
    [[nodiscard]] vadrel::ImplGpu::RenderingContextGpu* GetRenderingContext() const {
        return manager_.GetImmediateContext();
    }
    [[nodiscard]] EngineRenderResources* GetResources() const { return resources_; }
    // The shader lists model creation looks up; null before the set-up.
    [[nodiscard]] ShaderListTables* GetShaderListTables() const;
    // Hands the colour-vision filter its mask texture (held by the filter job); nothing
    // happens while the main pipeline holds no such job.
    void SetColorAccessibilityMask(vadrel::IRenderResource* texture);
    // Made by the set-up; the graphics object starts and stops it.
    [[nodiscard]] RenderTextureProvider* GetRenderTextureProvider() const { return textureProvider_; }
    [[nodiscard]] MainRenderingPipeline* GetMainPipeline() const { return mainPipeline_; }
    [[nodiscard]] vadrel::ViewRenderer* GetMainViewRenderer() const { return mainView_; }
    [[nodiscard]] const char* GetSceneName() const { return sceneName_; }
    // The presented picture of the last frame (output size); null without a device.
    [[nodiscard]] vadrel::IRenderResource* GetPresentedImage() const { return manager_.GetOutputColorTarget(); }

    // The FX exchange works on the set on top of the render buffers' parameter stack, or on
    // the main view's set between frames; without either it does nothing.
    // Writes the record into the blocks; the render-quality values and `effect` and
    // `density` are not taken from it. `flag` has no effect.
    void SetFxParameter(const vadrel::VadrelFxParameter& parameter, uint32_t flag);
    // Copies the blocks into the record; `effect` and `density` keep the caller's values.
    void GetFxParameterSnapshot(vadrel::VadrelFxParameter* parameter) const;
    // A snapshot into a default record.
    [[nodiscard]] vadrel::VadrelFxParameter GetFxParameter() const;
    void SetRenderQuality(const RenderQuality& quality);
    void GetRenderQuality(RenderQuality* quality) const;
    // The set the exchange works on, or null.
    [[nodiscard]] vadrel::FxParameterSet* GetFxParameterSet() const;

    // A view of its own scene; its renderables come through AttachRenderable. Null when the
    // render manager cannot make it.
    vadrel::CustomViewRenderer* CreateView(const vadrel::CustomViewRendererDesc& desc);
    void DestroyView(const vadrel::CustomViewRendererDesc& desc);
    // The model object of a description: the drawable model data of its model, its draw
    // items made by the render manager's instance factory with the hooks and switches the
    // description's properties ask for, bound to the model's material map. Shared by equal
    // descriptions; one reference for the caller; null without a model or memory.
    [[nodiscard]] vadrel::ModelData* CreateModelInstance(const ModelDescription& description);
    // A visual model instance of a model object, its matrix histories stamped with the
    // render manager's frame count. One reference for the caller; null without a model
    // object or memory.
    [[nodiscard]] vadrel::VisualModelInstance* CreateModel(vadrel::ModelData* model, const ModelDescription& description);
    // Moves the renderable into the view's own group, so only that view draws it.
    void AttachRenderable(vadrel::ViewRenderer* view, gfnd::Renderable* renderable);
    // 1 resets the debug view, 2 steps forward, 3 back; others and steps out of range do
    // nothing. Returns the debug view.
    int32_t StepDebugView(int32_t command);
    [[nodiscard]] int32_t GetDebugView() const { return debugView_; }
    // Debug drawing: the factories the developer tools register, the clients that draw
    // each frame and the meshes and pipeline set made through the factories.
    [[nodiscard]] DebugDrawRegistry& GetDebugDraw() { return debugDraw_; }
    [[nodiscard]] vadrel::RefCountObject* const* GetWorldItemPools() const;

    void CreateMainView();
    // Waits until the device has finished what was drawn so far (a one-texel read-back of
    // the presented image), so that nothing is still being drawn when the engine goes.
    void WaitForDrawing();

    RenderingEngine(const RenderingEngine&) = delete;
    RenderingEngine& operator=(const RenderingEngine&) = delete;

protected:
    void Setup() override;
    void Shutdown() override;

private:
    // Declared before the render manager so that the device outlives everything made on it.
    struct NativeDeviceHold {
        platform::gpu::Device* device = nullptr;
        NativeDeviceHold() = default;
        ~NativeDeviceHold();
        NativeDeviceHold(const NativeDeviceHold&) = delete;
        NativeDeviceHold& operator=(const NativeDeviceHold&) = delete;
    };

    // Re-makes the render buffers at the output size when a change handler asked for it.
    void RebuildBuffersIfRaised();

    NativeDeviceHold native_;
    // Declared before the render manager: the views' sets are made through it, and the
    // manager points into the shader containers' bytes.
    vadrel::DefaultFxParameterSetFactory fxSetFactory_;
    vadrel::DefaultPostEffectChainBuilder postEffectBuilder_;
    vadrel::DefaultDebugPrimitiveDrawerFactory debugDrawerFactory_;
    EngineShadowCascadeLayer shadowCascades_;
    vadrel::ViewSceneConstantsBuilder sceneConstants_;
    vadrel::GgxCubemapPrefilterFactory prefilterFactory_;
    BuiltinShaderLibrary shaders_;
    std::string shaderDirectory_;
    vadrel::RenderManager manager_;
    // The model jobs' cell drawing, which knows the engine's model programs; it goes before
    // the manager, whose device made its constant block.
    EngineModelCellDrawer modelCells_{nullptr};
    // After the manager: its pipeline set is made on the manager's device.
    DebugDrawRegistry debugDraw_{*this};
    EngineRenderResources* resources_ = nullptr;
    vadrel::ViewRenderer* mainView_ = nullptr;
    MainRenderingPipeline* mainPipeline_ = nullptr;
    RenderTextureProvider* textureProvider_ = nullptr;
    vadrel::CopyToBackBufferJob* copyJob_ = nullptr;
    const char* sceneName_ = nullptr;
    int32_t debugView_ = 0;
};

}  // namespace rk::gfx
