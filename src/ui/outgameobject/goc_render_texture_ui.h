#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/render/gfx/goc_render_texture.h"
#include "engine/ui/sprite/goc_sprite_listener.h"
#include "engine/ui/sprite/orvanite_handle.h"

namespace rk::ui {
class GOCSprite;
}  // namespace rk::ui

namespace app::ui {

// Shows what the render texture renders inside a layout: it puts the colour texture into one
// entry of a texture list of its object's sprite, so that an image cast using that entry
// displays the rendered picture. It follows the sprite's additions, removals and project
// replacements (a new project instance starts from the resource's own textures, so the entry
// is written again).
class GOCRenderTextureUI final : public rk::gfx::GOCRenderTexture, private rk::ui::GOCSpriteListener {
public:
    static inline const rk::game::ClassNode kClassNode{&rk::gfx::GOCRenderTexture::kClassNode};
    // Attach, detach and the other components' additions and removals.
    static constexpr uint16_t kFlags = kFlagAttachEvent | kFlagDetachEvent | kFlagSiblingEvents;
    static_assert(kFlags == 0x2005);

    struct Target {
        // The name hash of the sprite to write into; 0 takes an unnamed sprite.
        uint32_t spriteName = 0;
        // Empty: nothing is written.
        std::string textureListName;
        uint16_t entryIndex = 0;
    };

    [[nodiscard]] static rk::game::GOComponent* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GOComponentClass* GetStaticClass();

    explicit GOCRenderTextureUI(qel::fnd::IAllocator* allocator);
    ~GOCRenderTextureUI() override;

    [[nodiscard]] const rk::game::ClassNode* GetClass() const override { return &kClassNode; }
    // Read when a sprite is bound: set it before the component is added.
    void SetTarget(Target target) { target_ = std::move(target); }
    [[nodiscard]] const Target& GetTarget() const { return target_; }

    void OnGOCEvent(uint32_t event, rk::game::GameObject* object, void* argument) override;

    [[nodiscard]] rk::ui::GOCSprite* GetBoundSprite() const { return sprite_; }
    [[nodiscard]] const rk::ui::OrvaniteProjectHandle& GetProjectHandle() const { return project_; }

private:
    [[nodiscard]] bool Matches(const rk::ui::GOCSprite& sprite) const;
    void BindFirstMatch(const rk::game::GameObject& object);
    void Bind(rk::ui::GOCSprite* sprite);
    void Unbind();
    // Writes the texture into the entry of the named list (null: clears it).
    void WriteEntry(platform::gpu::ShaderResourceView* texture) const;

    void OnProjectChanged(rk::ui::GOCSprite* sprite) override;
    void OnSpriteUpdated(rk::ui::GOCSprite* sprite) override;
    void OnSpriteDestroyed(rk::ui::GOCSprite* sprite) override;

    rk::ui::OrvaniteProjectHandle project_;
    rk::ui::GOCSprite* sprite_ = nullptr;
    Target target_;
};

}  // namespace app::ui
