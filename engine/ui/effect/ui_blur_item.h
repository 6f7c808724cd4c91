#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/framework/game/game_listeners.h"
#include "engine/ui/effect/ui_sprite_project_watch.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/manager/ui_manager_item.h"
#include "engine/ui/render/orvanite_blur_hook.h"
#include "engine/ui/render/orvanite_blur_pass.h"

namespace Orvanite {
class Project;
}

namespace platform::gpu {
class Device;
}

namespace rk::ui {

// How the screen blur is made: the render group, flag and option of its pass, and the size of
// its blurred copy relative to the screen.
struct UIBlurSettings {
    static constexpr uint32_t kDefaultRenderGroup = 6;
    static constexpr uint32_t kDefaultRenderOption = 1;
    static constexpr float kDefaultResolutionScale = 0.5f;

    uint32_t renderGroup = kDefaultRenderGroup;
    uint8_t flag = 0;
    uint32_t renderOption = kDefaultRenderOption;
    float resolutionScale = kDefaultResolutionScale;
};

// The screen blur behind casts whose user data holds "BLUR" true: such casts become windows
// onto a blurred copy of what was drawn before the layouts. The item watches the sprites the
// manager makes; before each step it scans every project a sprite has newly taken (sprites
// get theirs after they are added, and again on a reload), hangs a blur window in each blurred
// cast, and asks for a copy only on steps where a live sprite shows one.
class UIBlurItem final : public UIManagerItem, public UIManagerListener, public rk::game::GameStepListener,
                         public OrvaniteBlurSource {
public:
    static constexpr float kDefaultAmount = 0.5f;
    static constexpr int32_t kLastVariant = 7;

    // The device the blurred copy is made on (null: none is made) must outlive the item.
    explicit UIBlurItem(qel::fnd::IAllocator* allocator, platform::gpu::Device* device = nullptr);
    ~UIBlurItem() override;

    // Takes the settings, makes the blur's programs and turns the blur on.
    void SetSettings(const UIBlurSettings& settings);
    [[nodiscard]] const UIBlurSettings& GetSettings() const { return settings_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool IsEnabled() const { return enabled_; }
    // The blur's strength from 0 to 1; it picks one of the eight kernels.
    void SetAmount(float amount);
    [[nodiscard]] int32_t GetVariant() const { return variant_; }

    // Hangs a blur window in every cast (reference casts searched through) whose user data
    // holds "BLUR" true; true when there was one.
    bool FindBlurCasts(Orvanite::Project& project);
    // Takes this item's windows back out of the project's casts.
    void DropBlurCasts(const Orvanite::Project& project);

    // The size of the blurred copy for a screen of that size: the screen scaled by the
    // resolution scale, truncated, never below 1.
    [[nodiscard]] static std::array<uint32_t, 2> TargetSize(uint32_t screenWidth, uint32_t screenHeight, float scale);
    [[nodiscard]] bool IsRenderRequested() const { return renderRequested_; }
    // The sprites whose projects, as last scanned, hold blurred casts.
    [[nodiscard]] std::vector<GOCSprite*> GetSprites() const;

    void OnAttach(UIManager& manager) override;
    void OnDetach(UIManager& manager) override;
    void OnSpriteAdded(GOCSprite* sprite) override;
    void OnSpriteRemoved(GOCSprite* sprite) override;
    void PreGameStep(rk::game::GameManager* manager, const rk::game::GameStepContext& context) override;
    // Before the first project drawn after a step that asked for it: blurs what the target
    // shows so far into the copy the windows show.
    void OnPreDraw(const UIDrawContext& context) override;
    // Makes the blurred copy of the target now; false when none could be made.
    bool RenderBlur(const OrvaniteDrawTarget& target);
    // Sizes the blur's work images for a screen of that size (TargetSize); false when the
    // item has no blur pass or an image could not be made.
    bool EnsureTargets(uint32_t screenWidth, uint32_t screenHeight);
    // Makes the blur pass (its programs and states) on the item's device again; false when
    // there is no device or the pass could not be made.
    bool CreateRenderHook();
    [[nodiscard]] const OrvaniteBlurPass& GetPass() const { return pass_; }

    // The blurred copy; null until a pass made one.
    [[nodiscard]] platform::gpu::ShaderResourceView* GetBlurTexture() const override { return blurTexture_; }
    [[nodiscard]] bool IsBlurEnabled() const override { return enabled_; }
    // Where the pass puts its copy (null: none; a reference is taken).
    void SetBlurTexture(platform::gpu::ShaderResourceView* texture);

private:
    // Scans the sprites whose projects changed since their last scan.
    void ScanSprites();

    UIBlurSettings settings_;
    UISpriteProjectWatch sprites_;
    // One window serves every blurred cast: it only points back at this item.
    OrvaniteBlurHook hook_{this};
    bool enabled_ = false;
    bool renderRequested_ = false;
    float amount_ = kDefaultAmount;
    int32_t variant_ = 4;
    // Set by the step, taken by the draw, which may run on the render thread.
    std::atomic<bool> copyPending_{false};
    rk::game::GameManager* game_ = nullptr;
    platform::gpu::Device* device_;
    OrvaniteBlurPass pass_;
    platform::gpu::ShaderResourceView* blurTexture_ = nullptr;
};

}  // namespace rk::ui
