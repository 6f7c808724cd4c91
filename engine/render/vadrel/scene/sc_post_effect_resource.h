#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/base/render_resource.h"
#include "engine/render/vadrel/scene/scene_component.h"

namespace rk::vadrel {

// A 1 x 1 float texture per attached view, kept across frames (the auto-exposure job keeps
// its adapted luminance there), and one shared post-effect texture.
class SCPostEffectResource final : public NamedSceneComponent<SCPostEffectResource> {
public:
    static constexpr const char* kTypeName = "SCPostEffectResource";
    static constexpr uint32_t kInlineViews = 32;
    static constexpr uint8_t kViewTextureFormat = 10;

    ~SCPostEffectResource() override;
    void Initialize(const SceneComponentContext& context) override;
    // The view keeps null textures when the device cannot make them.
    void OnViewAttached(const char* viewName) override;
    void OnViewDetached(const char* viewName) override;

    [[nodiscard]] IRenderResource* GetViewTexture(const char* viewName) const;
    [[nodiscard]] IRenderResource* GetViewTextureView(const char* viewName) const;
    [[nodiscard]] IRenderResource* GetSharedTexture() const { return shared_; }
    void SetSharedTexture(IRenderResource* texture);

private:
    struct ViewEntry {
        std::string name;
        IRenderResource* view = nullptr;
        IRenderResource* texture = nullptr;
    };
    [[nodiscard]] const ViewEntry* FindView(const char* viewName) const;

    ImplGpu::RenderingDeviceGpu* device_ = nullptr;
    std::vector<ViewEntry> views_;
    IRenderResource* shared_ = nullptr;
};

}  // namespace rk::vadrel
