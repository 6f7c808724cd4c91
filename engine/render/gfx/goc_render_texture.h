#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/game/go_component.h"
#include "engine/framework/game/go_component_class.h"
#include "engine/render/gfnd/render_view_info.h"
#include "engine/render/vadrel/frame/custom_view_renderer.h"
#include "platform/gpu/gpu_object.h"

namespace rk::gfx {

class RenderingEngine;

// A game-object component that owns an extra view of the renderer: a custom view with its
// own camera, size and targets, whose picture can be shown as a texture (3D content inside
// the user interface, for one). The view exists while the component is attached; the
// camera system hands it the camera each frame.
class GOCRenderTexture : public game::GOComponent {
public:
    static inline const game::ClassNode kClassNode{&game::GOComponent::kClassNode};
    static inline const game::GOComponentFamily kFamily{"GOCRenderTexture"};
    // Attach and detach.
    static constexpr uint16_t kEventSubscription = 0x5;
    // Asks for the geometry-buffer layout: four targets with the formats of the main
    // geometry-buffer targets instead of one colour target.
    static constexpr uint32_t kGeometryBufferLayout = 0x4;
    static constexpr uint8_t kPlainColorFormat = 1;
    static constexpr uint32_t kGeometryTargetCount = 4;

    static GOComponent* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const game::GOComponentClass* GetStaticClass();

    explicit GOCRenderTexture(qel::fnd::IAllocator* allocator);
    ~GOCRenderTexture() override;
    GOCRenderTexture(const GOCRenderTexture&) = delete;
    GOCRenderTexture& operator=(const GOCRenderTexture&) = delete;

    [[nodiscard]] const game::ClassNode* GetClass() const override { return &kClassNode; }
    void OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) override;

    // Set before attach: what the view is made with.
    void SetSize(float width, float height) {
        width_ = width;
        height_ = height;
    }
    void SetViewFlags(uint32_t flags) { viewFlags_ = flags; }
    void SetClearColor(const float color[4]);
    // Direction and colour of the view scene's directional light.
    void SetLight(const float direction[4], const float color[4]);
    // The view's name; its scene takes the same name. Empty: the render manager picks one.
    void SetName(const char* name) { name_ = name != nullptr ? name : ""; }

    // Only while attached: copies the information, gives the view its view and projection
    // matrices and sizes the view from the information's viewport. False without a view.
    bool SetViewParameters(const gfnd::RenderViewInfo& info);
    // Draws the view again from the start of its count; nothing before attach.
    void RequestRedraw();

    [[nodiscard]] vadrel::CustomViewRenderer* GetView() const { return view_; }
    [[nodiscard]] const gfnd::RenderViewInfo& GetViewInfo() const { return viewInfo_; }
    [[nodiscard]] const float* GetClearColor() const { return clearColor_; }
    [[nodiscard]] uint32_t GetViewFlags() const { return viewFlags_; }
    // The target formats the view is made with (the list attach builds).
    [[nodiscard]] uint32_t GetTargetFormats(vadrel::ColorTargetFormat (&out)[kGeometryTargetCount]) const;

    // The colour texture its users show, held by reference (null: none).
    void SetColorTexture(platform::gpu::ShaderResourceView* texture) { platform::gpu::AssignObject(colorTexture_, texture); }
    [[nodiscard]] platform::gpu::ShaderResourceView* GetColorTexture() const { return colorTexture_; }

private:
    void Attach();
    void Detach();
    [[nodiscard]] vadrel::CustomViewRendererDesc MakeViewDescription(
        const vadrel::ColorTargetFormat (&formats)[kGeometryTargetCount], uint32_t count) const;
    void ApplyCamera();
    void ApplyLight() const;

    vadrel::CustomViewRenderer* view_ = nullptr;  // listed by the render manager while attached
    RenderingEngine* engine_ = nullptr;
    float width_ = 0.0f;
    float height_ = 0.0f;
    gfnd::RenderViewInfo viewInfo_;
    float lightDirection_[4] = {0.0f, -1.0f, 0.0f, 0.0f};
    float lightColor_[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    float clearColor_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t viewFlags_ = 0;
    std::string name_;
    std::string sceneName_;
    platform::gpu::ShaderResourceView* colorTexture_ = nullptr;
};

}  // namespace rk::gfx
