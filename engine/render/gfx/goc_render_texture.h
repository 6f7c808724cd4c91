#pragma once
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/go_component_class.h"
#include "platform/gpu/gpu_object.h"

namespace rk::gfx {

// The render-texture component as its users see it: the colour texture its rendering ends
// in, held by reference. Rendering into it is not done here.
class GOCRenderTexture : public game::GOComponent {
public:
    static inline const game::ClassNode kClassNode{&game::GOComponent::kClassNode};
    static inline const game::GOComponentFamily kFamily{"GOCRenderTexture"};

    static GOComponent* Create(qel::fnd::IAllocator* allocator) { return new (allocator) GOCRenderTexture(allocator); }
    [[nodiscard]] static const game::GOComponentClass* GetStaticClass() {
        static const game::GOComponentClass record("GOCRenderTexture", &kClassNode, nullptr, &kFamily,
                                                   sizeof(GOCRenderTexture), &Create, 16, nullptr);
        return &record;
    }

    explicit GOCRenderTexture(qel::fnd::IAllocator* allocator) : game::GOComponent(allocator) {
        SetClassRecord(GetStaticClass());
    }
    ~GOCRenderTexture() override { platform::gpu::ReleaseObject(colorTexture_); }
    GOCRenderTexture(const GOCRenderTexture&) = delete;
    GOCRenderTexture& operator=(const GOCRenderTexture&) = delete;

    [[nodiscard]] const game::ClassNode* GetClass() const override { return &kClassNode; }

    // Takes a reference on the texture (null: none) and drops the one it held.
    void SetColorTexture(platform::gpu::ShaderResourceView* texture) { platform::gpu::AssignObject(colorTexture_, texture); }
    [[nodiscard]] platform::gpu::ShaderResourceView* GetColorTexture() const { return colorTexture_; }

private:
    platform::gpu::ShaderResourceView* colorTexture_ = nullptr;
};

}  // namespace rk::gfx
