#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/vadrel/frame/hooked_draw_item_builder.h"
#include "engine/render/vadrel/frame/model_instance_factory.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"

namespace rk::vadrel {

class CustomViewRenderer;
class IBindingFactory;
class MeshResource;
class ModelData;
class ViewRenderer;
struct LightFieldSettings;
struct CustomViewRendererDesc;

// A capture the post-effect layer renders for the developer tools: the scene drawn into a
// new texture of `size` texels a side, held in *out. False when nothing could be captured.
class SceneCapture {
public:
    virtual ~SceneCapture() = default;
    virtual bool Capture(RefPtr<IRenderResource>* out, RenderManagerBase& manager, uint32_t size) = 0;
};

// The renderer object the engine's render integration holds: it keeps the ordered list of
// view renderers and renders every view each frame, recording into a deferred context
// whose command list runs on the immediate context.
class RenderManager final : public RenderManagerBase {
public:
    static constexpr uint32_t kUserParameters = 4;
    static constexpr uint32_t kNoCurrentView = 0xFFFFFFFFu;

    ~RenderManager() override;

    // Creates and adds the "MainScene" scene; a second call finds it listed. New buffers
    // get the main view's FX set as the bottom of their parameter stack.
    void Initialize(RenderBufferSet* buffers) override;
    // Renders every view in list order; always true.
    bool Render(void* frame, IRenderResource* colorTarget) override;
    // Copies the output colour target into the output's back buffer and presents it; after
    // a present that succeeded the drawing context lets go of every binding and the
    // immediate context marks the frame's start. Needs an output.
    bool FrameStart() override;
    // The base's clock and scenes, then every view's begin-frame.
    void UpdateFrame(float timeStep, int32_t count, uint64_t items) override;

    [[nodiscard]] bool HasMainScene() const { return FindScene(nullptr) != nullptr; }
    void GetOutputAndRenderSize(uint32_t* outputWidth, uint32_t* outputHeight, uint32_t* renderWidth,
                                uint32_t* renderHeight) const;

    // Makes a custom view and lists it (the list holds it). Null when memory runs out.
    CustomViewRenderer* CreateViewRenderer(const CustomViewRendererDesc& desc);
    // Lists a view its creator keeps holding.
    void AddViewRenderer(ViewRenderer* view);
    void RemoveViewRendererByScene(const char* sceneName);
    void UnlinkViewRenderer(ViewRenderer* view);
    [[nodiscard]] ViewRenderer* FindViewRenderer(const char* name) const;
    [[nodiscard]] ViewRenderer* GetMainViewRenderer() const { return FindViewRenderer(GetMainSceneName()); }
    [[nodiscard]] const std::vector<ViewRenderer*>& GetViewRenderers() const { return views_; }
    // The frame data the views render next (cameras and clear colour).
    void SetFrameData(const ViewFrameData& frame) { frame_ = frame; }
    // 1 << i while view i builds its frame, 0 while jobs run, all ones outside Render.
    [[nodiscard]] uint32_t GetCurrentViewBit() const { return currentViewBit_; }

    // Re-creates the render buffers and sets every view's pipeline jobs up again; a
    // negative size keeps the current one.
    bool SetResolution(int32_t outputWidth, int32_t outputHeight, int32_t renderWidth, int32_t renderHeight);
    void SetSuspendMode(uint32_t mode);
    [[nodiscard]] uint32_t GetSuspendMode() const;
    // Index 0 to 3; others are ignored (read as zero).
    void SetUserParameter(uint32_t index, const float value[4]);
    void GetUserParameter(uint32_t index, float out[4]) const;
    // The one user texture the post effects bind (index 0; null for others or unless set).
    // A reference is taken on the new texture and the old one released.
    void SetUserTexture(uint32_t index, IRenderResource* texture);
    [[nodiscard]] IRenderResource* GetUserTexture(uint32_t index) const { return index == 0 ? userTexture_ : nullptr; }

    // The hooks the model instances it creates may take.
    [[nodiscard]] ModelInstanceHooks& GetInstanceHooks() { return instanceHooks_; }
    // The draw-item builder of a new model instance of description flags `flags` whose
    // model has the keys `keys` (null: none set).
    [[nodiscard]] std::unique_ptr<HookedDrawItemBuilder> MakeDrawItemBuilder(uint32_t flags,
                                                                            const ModelKeyTable* keys) const;
    // The model data of a new model instance: its model's draw items with the hooks its
    // flags and its model's keys (`keys` null: none set) ask for, made by the instance
    // factory with the renderer's model instance renderer. *out holds one reference, or
    // null; true when it is set.
    bool CreateModelInstance(ModelData** out, const InstanceDescription& description, const MeshResource* model,
                             const ModelKeyTable* keys, IBindingFactory* device, bool privateData);
    // A new instance's shadow-receive switch, kept in its model data's material map when
    // the map has none yet: instances that share the data share the first one's switch.
    static void StoreShadowReceive(ModelData& model, bool receives);
    // A new instance's slot layout, kept in its model data's material map when the map has
    // none yet: the per-model inputs of the instance's variant (global illumination or not,
    // by the description's flags).
    static void StoreSlotLayout(ModelData& model, uint32_t descriptionFlags);
    // The light field settings of the named scene (null: the main scene); null when the
    // scene or its light field component is missing.
    [[nodiscard]] LightFieldSettings* GetLightFieldSettings(const char* sceneName) const;
    // Writes a capture as "<name>.dds". False, writing nothing, without a name or when the
    // capture cannot be read back.
    static bool SaveCapture(ImplGpu::RenderingContextGpu* context, IRenderResource* capture, const char* name);
    // Renders `capture` as tall as the render size into *out and writes it as "<name>.dds".
    // True only when the capture was made and its file written whole; a failed or short
    // write leaves any file of that name as it was.
    bool CaptureToFile(RefPtr<IRenderResource>* out, SceneCapture& capture, const char* name);

private:
    void Insert(ViewRenderer* view, bool held);
    void Unlink(ViewRenderer* view, bool release);
    // Makes the listed main view's FX set the bottom entry of the buffers' parameter stack.
    void SyncFxStackBottom(RenderBufferSet* buffers) const;
    void RenderOneView(ViewRenderer* view, uint32_t index);

    std::vector<ViewRenderer*> views_;
    std::vector<bool> held_;
    ViewFrameData frame_;
    uint32_t currentViewBit_ = kNoCurrentView;
    float userParameters_[kUserParameters][4] = {};
    IRenderResource* userTexture_ = nullptr;  // held
    ModelInstanceHooks instanceHooks_;
    InstanceLayoutRegistry instanceLayouts_;
};

}  // namespace rk::vadrel
