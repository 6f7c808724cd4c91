#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rk::gfnd {
class ResTexture;
}
namespace rk::ui {
class GOCSprite;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The small player icons of one online screen: each icon is a layer of three image casts
// ("bg", "chara", "frame") whose textures are swapped for the player's chosen background,
// character and frame. Icons are copied from the icon template layer of the screen's project
// or taken over from icon casts the screen's layout already has; an icon's index is its place
// in creation order. The manager does not own the sprite: it lives no longer than its screen.
class PlayerIconManager {
public:
    static constexpr const char* kTemplateScene = "ui_playericon";
    static constexpr const char* kTemplateLayer = "ref_playericon";
    // The texture list the template's casts draw from, and its per-icon placeholder entries
    // (numbered from 01 by icon index).
    static constexpr const char* kTextureList = "ui_cmn_parts_playericon";
    // Copies are given controller ids from here on, clear of the ids a screen numbers its own
    // layers with from 0.
    static constexpr uint16_t kFirstIconId = 0xE000;
    static constexpr int32_t kFallbackNumber = 1;

    enum class Part : uint8_t { kBackground, kCharacter, kFrame };
    // The loaded texture of that name, or null; the resource manager's unless a test says.
    using TextureFinder = std::function<const rk::gfnd::ResTexture*(const std::string& name)>;

    PlayerIconManager() = default;
    PlayerIconManager(const PlayerIconManager&) = delete;
    PlayerIconManager& operator=(const PlayerIconManager&) = delete;

    void SetScene(rk::ui::GOCSprite* sprite) { sprite_ = sprite; }
    void SetTextureFinder(TextureFinder finder) { finder_ = std::move(finder); }

    // A hidden copy of the icon template appended as the next icon; null when the project has
    // no template.
    rk::ui::LayerController* ShowIcon();
    // The layer a reference cast of `layer` shows, hidden and appended as the next icon; null
    // when there is no such cast.
    rk::ui::LayerController* BindIconCasts(rk::ui::LayerController* layer, std::string_view castName);
    // A controller the screen already has, hidden and appended as the next icon.
    rk::ui::LayerController* AddIconCast(rk::ui::LayerController* icon);

    void SetIconVisible(int32_t index, bool visible);
    // The three textures of icon `index` from the zero-based choices; a choice whose texture
    // the image lacks shows the first one of its kind.
    void LoadIconTextures(int32_t index, int32_t background, int32_t character, int32_t frame);

    [[nodiscard]] int32_t GetIconCount() const { return static_cast<int32_t>(icons_.size()); }
    [[nodiscard]] rk::ui::LayerController* GetIcon(int32_t index) const;

    // "playericon_bg_003" for the zero-based background 2.
    [[nodiscard]] static std::string TextureName(Part part, int32_t number);
    // "uiMIRVEK_dummy_playericon_bg01" for icon 0.
    [[nodiscard]] static std::string PlaceholderName(Part part, int32_t iconIndex);
    // The texture a zero-based choice shows: its own, else number 001, else null.
    [[nodiscard]] static const rk::gfnd::ResTexture* ChooseTexture(Part part, int32_t choice,
                                                                  const TextureFinder& finder);

private:
    rk::ui::LayerController* Append(rk::ui::LayerController* icon);
    [[nodiscard]] uint16_t NextIconId() const { return static_cast<uint16_t>(kFirstIconId + icons_.size()); }

    rk::ui::GOCSprite* sprite_ = nullptr;
    std::vector<rk::ui::LayerController*> icons_;
    TextureFinder finder_;
};

}  // namespace app::ui
