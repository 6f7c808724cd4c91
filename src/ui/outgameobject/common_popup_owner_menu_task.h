#pragma once
#include <cstdint>
#include <memory>

#include "src/graphic/layout/orvanite_layer_ref.h"
#include "src/graphic/layout/orvanite_scene_player.h"
#include "src/ui/outgameobject/common_menu_ov_task.h"
#include "src/ui/outgameobject/popup_controller_core.h"
#include "src/ui/outgameobject/popup_owner_core.h"

class MessageManager;
class OrvaniteCastRef;

// A task screen's pop-up: a window on a legacy scene player of its own with items, cursor,
// navigation and results, as the object screens' pop-up but without a window around its
// items (a point beside them does nothing) and with casts that size its message texts.
class PopupController : public app::ui::PopupControllerCore {
public:
    static constexpr const char* kFontTypeKey = "font_type";

    // The kind is the object pop-ups'; a task pop-up has none.
    PopupController(std::unique_ptr<OrvaniteScenePlayer> player, const OutgameNavTable* navigation, int32_t kind,
                    bool startClosed);

    void PlayWindowAnimation(bool open) override;
    void ShowScene(bool visible) override {
        if (player_ != nullptr) player_->SetVisible(visible);
    }
    // The cast's width on screen becomes the message's scale; nothing else of the cast.
    virtual void ApplyCastText(MessageManager* text, const OrvaniteCastRef& cast);
    // Reads the cast's font type and applies nothing.
    virtual void ApplyCastFont(MessageManager* text, const OrvaniteCastRef& cast);

    [[nodiscard]] OrvaniteScenePlayer* GetScenePlayer() const { return player_.get(); }
    [[nodiscard]] const OutgameNavTable* GetNavigationTable() const { return navigation_; }

protected:
    [[nodiscard]] bool IsWindowAnimationEnded() const override;

private:
    const OutgameNavTable* navigation_;
    std::unique_ptr<OrvaniteScenePlayer> player_;
    OrvaniteLayerRef animatingLayer_;
};

// The task twin of the pop-up-owner menu: up to nine pop-ups on ten entries. The open pop-up
// borrows the menu's cursor, navigation and pad buttons (the task side reads no pointer for
// it); the menu's own cursor waits on a small stack until the last pop-up of a chain has
// closed. It never touches the return button.
class CommonPopupOwnerMenuTask : public CommonMenuOVTask, public app::ui::PopupOwnerCore {
public:
    static constexpr int32_t kPopupEntries = 10;

    explicit CommonPopupOwnerMenuTask(TaskBase* parent) : CommonMenuOVTask(parent), PopupOwnerCore(kPopupEntries) {}

    void Update() override;
    void DecideCurrent(int32_t action) override;
    void OnPointer(const float point[2], int32_t kind) override;
    [[nodiscard]] bool UpdatePendingAnimation() override;
    void OnScenePlayerUpdate(OrvaniteScenePlayer* player) override;
    [[nodiscard]] bool IsButtonInputEnabled() override;

    // Not owned until DeletePopups; its scene is hidden.
    void SetPopup(int32_t index, PopupController* popup) { StorePopup(index, popup); }

protected:
    [[nodiscard]] int32_t OwnerCursor() const override { return GetCursor(); }
    void PlaceOwnerCursor(int32_t item) override { SetCursorIndex(item); }
    void SetOwnerCursorValue(int32_t item) override { SetCursorValue(item); }
    void LendNavigation(app::ui::PopupControllerCore& popup) override;
    void RestoreNavigation() override { SetNavigationTable(savedNavigation_); }
    void SetOwnerInputEnabled(bool on) override { SetInputEnabled(on); }

private:
    [[nodiscard]] PopupController* ActivePopup() const { return static_cast<PopupController*>(PopupAt(GetActivePopup())); }
    void StepPopupPad(PopupController* popup);

    const OutgameNavTable* savedNavigation_ = nullptr;
};
