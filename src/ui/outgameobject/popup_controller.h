#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "src/ui/outgameobject/orvanite_scene_player.h"
#include "src/ui/outgameobject/menu_pointer_rules.h"
#include "src/ui/outgameobject/obj_common_menu_ov.h"
#include "src/ui/outgameobject/outgame_object.h"
#include "src/ui/outgameobject/popup_controller_core.h"
#include "src/ui/outgameobject/popup_owner_core.h"

namespace app::ui {

// A window on a scene of its own that an owner menu opens over itself: its own items,
// cursor, navigation and results. While open it takes the owner's input; it reports a
// result through its result state and closes with its window's "out" animation. A pointer
// event beside its items but outside its window cancels it.
class PopupController : public PopupControllerCore {
public:
    PopupController(std::unique_ptr<OrvaniteScenePlayer> player, const NavigationTable* navigation, int32_t kind,
                    bool startClosed);

    void PlayWindowAnimation(bool open) override;
    void ShowScene(bool visible) override {
        if (player_ != nullptr) player_->SetVisibleAll(visible);
    }
    void OnPointer(const float point[2], int32_t kind) override;

    void SetupWindow();
    void ResetItems();
    void SetItemLayer(int32_t item, const OrvaniteCastRef& cast, bool holdRepeats);
    void SetItemCasts(int32_t item, const float topLeft[2], const float size[2], bool holdRepeats);
    void SetItemEnabled(int32_t item, bool enabled);
    void RequestAnimationByScene(SceneLayerRef layer, int32_t kind);
    void SetCursorWithCancel(int32_t item, int32_t mode);

    [[nodiscard]] OrvaniteScenePlayer* GetScenePlayer() const { return player_.get(); }
    [[nodiscard]] const NavigationTable* GetNavigationTable() const { return navigation_; }
    [[nodiscard]] int32_t GetKind() const { return kind_; }
    [[nodiscard]] bool IsPointerOutside() const { return pointerOutside_; }
    [[nodiscard]] bool HasWindow() const { return hasWindow_; }

protected:
    [[nodiscard]] bool IsWindowAnimationEnded() const override { return animatingLayer_.IsAnimationEnded(); }

private:
    [[nodiscard]] bool IsInsideWindow(const float pointer[2]) const;

    int32_t kind_;
    const NavigationTable* navigation_;
    std::unique_ptr<OrvaniteScenePlayer> player_;
    SceneLayerRef animatingLayer_;
    OrvaniteCastRef windowCast_;
    bool windowMeasured_ = false;
    bool pointerOutside_ = false;
    bool hasWindow_ = false;
};

// The layout-scene menu with up to 14 pop-ups. The open pop-up borrows the menu's cursor,
// navigation, buttons and pointer; the menu's own cursor is kept on a small stack and comes
// back when the last pop-up of a chain has closed.
class ObjCommonPopupOwnerMenu : public ObjCommonMenuOV, public PopupOwnerCore {
public:
    static constexpr int32_t kMaxPopups = 14;

    explicit ObjCommonPopupOwnerMenu(qel::fnd::IAllocator* allocator);

    void UpdateScreen(float dt) override;
    void DecideCurrent(int32_t action) override;
    void OnPointer(const float point[2], int32_t kind) override;
    [[nodiscard]] bool UpdatePendingAnimation() override;
    void OnScenePlayerUpdate(OrvaniteScenePlayer* player) override;
    [[nodiscard]] bool IsButtonInputEnabled() override;

    // Not owned until DeletePopups.
    void SetPopup(int32_t index, PopupController* popup) { StorePopup(index, popup); }
    void PlayPressAnimation();

protected:
    [[nodiscard]] int32_t OwnerCursor() const override { return GetCursor(); }
    void PlaceOwnerCursor(int32_t item) override { SetCursorIndex(item); }
    void SetOwnerCursorValue(int32_t item) override { SetCursorValue(item); }
    void LendNavigation(PopupControllerCore& popup) override;
    void RestoreNavigation() override { SetItemTable(savedNavigation_); }
    void SetOwnerInputEnabled(bool on) override { SetInputEnabled(on); }
    void OnPopupActivated(PopupControllerCore& popup) override;

private:
    [[nodiscard]] PopupController* ActivePopup() const { return static_cast<PopupController*>(PopupAt(GetActivePopup())); }
    void StepPopupInput(float dt, PopupController* popup);

    const NavigationTable* savedNavigation_ = nullptr;
};

}  // namespace app::ui
