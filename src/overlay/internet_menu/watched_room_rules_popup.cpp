#include "src/overlay/internet_menu/watched_room_rules_popup.h"

#include <cstdio>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

using SpectatorInfoPopup = InternetSpectatorGameSettingInfoPopup;

constexpr const char* kInfoPopupActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                          "MenuDown",    "MenuLeft", "MenuRight"};

const rk::game::GameObjectClass kInfoPopupClass("InternetSpectatorGameSettingInfoPopup", sizeof(SpectatorInfoPopup), nullptr);

std::string InfoPopupRowName(int32_t row) {
    char name[32];
    std::snprintf(name, sizeof name, "gamesetting_list%02d", static_cast<int>(row + 1));
    return name;
}

}  // namespace

rk::game::GameObject* SpectatorInfoPopup::Create(qel::fnd::IAllocator* allocator) { return new (allocator) SpectatorInfoPopup(allocator); }

const rk::game::GameObjectClass* SpectatorInfoPopup::GetStaticClass() { return &kInfoPopupClass; }

SpectatorInfoPopup::InternetSpectatorGameSettingInfoPopup(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(TopMenuScreen::kLayer);
    // Without an update phase of its own the game never steps the pop-up.
    SetOwnPhaseMask(kMenuUpdatePhase);
}

void SpectatorInfoPopup::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    input_ = layers::MakeInput(this, kInfoPopupActions, action::kCount, true);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    uint16_t id = 0;
    window_ = layers::MakeLayer(sprite_, kScene, "popup", id++, true);
    for (int32_t row = 0; row < kGameSettingInfoLines; ++row) {
        rows_[row] = layers::MakeLayer(sprite_, kScene, InfoPopupRowName(row).c_str(), id++, true);
    }
    button_ = layers::MakeLayer(sprite_, kScene, "gamesetting_button", id++, true);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    Open();
}

void SpectatorInfoPopup::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(layers::PressedSlots(input_)); }

void SpectatorInfoPopup::SetGameSettingInfo(const OnlineRoomSettings& room) {
    lines_ = GameSettingInfoLines(room);
    if (sprite_ != nullptr && phase_ != Phase::kClosed) ShowLines();
}

void SpectatorInfoPopup::ShowLines() {
    for (int32_t row = 0; row < kGameSettingInfoLines; ++row) {
        rk::ui::LayerController* layer = rows_[row];
        const GameSettingInfoLine& line = lines_[row];
        layers::SetVisible(layer, true);
        layers::Play(layer, line.on ? "PRM_on" : "PRM_off");
        if (!line.on) continue;
        const std::string group = InfoPopupRowName(row);
        layers::SetTextPreferIn(composition_, group, "sysf_rule_info", line.nameKey.c_str());
        if (line.literal) {
            layers::SetLiteralPreferIn(composition_, group, "sysf_rule_mode", line.value);
        } else {
            layers::SetTextPreferIn(composition_, group, "sysf_rule_mode", line.value.c_str());
        }
    }
}

void SpectatorInfoPopup::Open() {
    layers::SetInputEnabled(input_, true);
    layers::SetVisible(window_, true);
    layers::Play(window_, "in");
    layers::SetVisible(button_, true);
    layers::Play(button_, "act_loop");
    ShowLines();
    phase_ = Phase::kOpening;
}

void SpectatorInfoPopup::Step(uint32_t pressedSlots) {
    switch (phase_) {
        case Phase::kOpening:
            if (!layers::IsEnded(window_)) return;
            layers::Play(window_, "loop");
            phase_ = Phase::kOpen;
            return;
        case Phase::kOpen:
            if (action::Pressed(pressedSlots, action::kAdvance)) {
                layers::Play(button_, "press_in");
                PlayMenuCue(sounds_, kCueDecide);
                phase_ = Phase::kPressing;
            } else if (action::Pressed(pressedSlots, action::kBack)) {
                Close();
            }
            return;
        case Phase::kPressing:
            // The window stays until the press has been seen.
            if (layers::IsEnded(button_)) Close();
            return;
        case Phase::kClosing:
            if (!layers::IsEnded(window_)) return;
            layers::SetVisible(window_, false);
            layers::SetInputEnabled(input_, false);
            phase_ = Phase::kClosed;
            return;
        case Phase::kClosed: return;
    }
}

void SpectatorInfoPopup::Close() {
    layers::SetInputEnabled(input_, false);
    layers::Play(window_, "out");
    for (rk::ui::LayerController* row : rows_) layers::SetVisible(row, false);
    layers::SetVisible(button_, false);
    phase_ = Phase::kClosing;
}

}  // namespace app::ui
