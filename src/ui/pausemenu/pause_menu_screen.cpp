#include "src/ui/pausemenu/pause_menu_screen.h"

#include <cstdio>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/state/game_state.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/pausemenu/pause_menu.h"

namespace Gumo {
namespace {

namespace layers = app::ui::menu_layers;

constexpr const char* kPanelTemplate = "pause_panel";
constexpr const char* kReplayPanel = "replay_panel";
constexpr const char* kTimeLayer = "time";
constexpr const char* kTextOn = "sysf_font_on";
constexpr const char* kTextOff = "sysf_font_off";
constexpr uint32_t kFewestEntries = 2;
constexpr uint32_t kMostEntries = 6;
constexpr uint16_t kIndexId = 0;
constexpr uint16_t kTemplateId = 1;
constexpr uint16_t kTimeId = 2;
constexpr uint16_t kFirstPanelId = 8;
constexpr uint32_t kDigitBase = 10;

void PlayThenLoop(rk::ui::LayerController* layer, const char* first, const char* loop) {
    layers::PlaySequence(layer, first, loop);
}

}  // namespace

// The text elements of the shown scene only: both scenes name their layers alike.
rk::ui::GOCUIComposition* PauseMenuScreen::MakeComposition(rk::game::GameObject* object, const char* scene) {
    auto* composition =
        static_cast<rk::ui::GOCUIComposition*>(object->CreateComponent(rk::ui::GOCUIComposition::GetStaticClass()));
    if (composition == nullptr) return nullptr;
    composition->Setup(rk::ui::GOCUIComposition::SetupDesc{});
    object->AddComponent(composition);
    composition->BuildSceneElements(sprite_->GetProject(), scene);
    composition->StartElements();
    return composition;
}

PauseMenuScreen::~PauseMenuScreen() { Release(); }

uint32_t PauseMenuScreen::IndexLayerCount(uint32_t entries) {
    if (entries < kFewestEntries) return kFewestEntries;
    return entries > kMostEntries ? kMostEntries : entries;
}

PauseMenuScreen::AnimationName PauseMenuScreen::PanelAnimation(const char* base, bool refused) {
    AnimationName name{};
    std::snprintf(name.data(), name.size(), refused ? "%s2" : "%s", base);
    return name;
}

rk::game::GameObject* PauseMenuScreen::GetObject() const { return object_.Get(); }

void PauseMenuScreen::Release() {
    if (rk::game::GameObject* object = object_.Get()) object->Kill();
    object_ = rk::game::GameObjectHandle();
    sprite_ = nullptr;
    composition_ = nullptr;
    index_ = nullptr;
    time_ = nullptr;
    panels_ = {};
    panelCount_ = 0;
    pending_ = false;
}

void PauseMenuScreen::Build(const PauseMenu& /*menu*/) {
    Release();
    if (game_ == nullptr) return;
    auto* object = new (game_->GetAllocator()) rk::game::GameObject(game_->GetAllocator());
    if (object == nullptr) return;
    game_->AddGameObject(object);
    object_ = rk::game::GameObjectHandle(object);
    pending_ = true;
}

// The window is made once the game has taken its object in (a game adds the objects asked
// for during its step after the step), from the menu as it stands then.
bool PauseMenuScreen::MakeWindow(const PauseMenu& menu) {
    rk::game::GameObject* object = object_.Get();
    if (!pending_ || object == nullptr) return sprite_ != nullptr;
    if (!object->IsAdded()) return false;
    pending_ = false;
    sprite_ = layers::MakeSprite(object, kProject, kDrawPriority);
    if (sprite_ == nullptr) return false;
    const char* scene = menu.IsResultStyleKind() ? kResultScene : kPauseScene;
    BuildPanels(menu, scene);
    composition_ = MakeComposition(object, scene);
    WriteTexts(menu);
    decisionShown_ = false;
    secondsShown_ = 0xFF;
    shown_ = {};
    for (uint32_t i = 0; i < panelCount_; ++i) {
        const bool selected = static_cast<int32_t>(i) == menu.GetCursor();
        const bool refused = menu.IsEntryDisabled(menu.GetEntry(i));
        shown_[i] = {selected, refused};
        PlayThenLoop(panels_[i], PanelAnimation(selected ? "in_on" : "in_off", refused).data(),
                     PanelAnimation(selected ? "loop_on" : "loop_off", refused).data());
    }
    PlayThenLoop(index_, "in", "loop");
    return true;
}

// The index layer of the entry count, a panel per entry at the entry's place (a copy of the
// panel layer, or the replay panel for the replay-save entry), and the time layer of a result
// menu.
void PauseMenuScreen::BuildPanels(const PauseMenu& menu, const char* scene) {
    char name[32];
    const uint32_t count = IndexLayerCount(menu.GetEntryCount());
    std::snprintf(name, sizeof name, "pause_index_%u", count);
    index_ = layers::MakeLayer(sprite_, scene, name, kIndexId, true);
    rk::ui::LayerController* panel = layers::MakeLayer(sprite_, scene, kPanelTemplate, kTemplateId, false);
    panelCount_ = menu.GetEntryCount() < kMaxPanels ? menu.GetEntryCount() : kMaxPanels;
    for (uint32_t i = 0; i < panelCount_; ++i) {
        const bool replay = menu.GetEntry(i) == kPauseEntrySaveReplay;
        rk::ui::LayerController* copy = nullptr;
        if (replay) {
            copy = layers::MakeLayer(sprite_, scene, kReplayPanel, static_cast<uint16_t>(kFirstPanelId + i), true);
        } else if (panel != nullptr) {
            copy = sprite_->DuplicateLayerOf(panel, static_cast<uint16_t>(kFirstPanelId + i));
            std::snprintf(name, sizeof name, "%s_%u", kPanelTemplate, i);
            if (copy != nullptr) copy->SetDuplicatedLayerName(name);
        }
        panels_[i] = copy;
        if (copy == nullptr || index_ == nullptr) continue;
        std::snprintf(name, sizeof name, "lay_panel_%u", i + 1);
        if (Orvanite::Layer* layer = index_->GetLayer()) copy->SetFollowCastFrom(layer->FindCast(name));
        layers::SetVisible(copy, true);
    }
    if (menu.IsResultStyleKind()) {
        time_ = layers::MakeLayer(sprite_, scene, kTimeLayer, kTimeId, false);
    }
}

void PauseMenuScreen::WriteTexts(const PauseMenu& menu) {
    const int32_t context = GetGameState()->playContext;
    const PauseMenuKind& kind = GetPauseMenuKind(menu.GetKind());
    for (uint32_t i = 0; i < panelCount_; ++i) {
        const char* key = GetPauseEntryTextKey(menu.GetEntry(i), context, kind);
        if (key == nullptr || panels_[i] == nullptr) continue;
        const Orvanite::Layer* layer = panels_[i]->GetLayer();
        const std::string_view group = layer != nullptr ? std::string_view(layer->GetName()) : std::string_view();
        layers::SetTextPreferIn(composition_, group, kTextOn, key);
        layers::SetTextPreferIn(composition_, group, kTextOff, key);
    }
}

void PauseMenuScreen::Show(const PauseMenu& menu) {
    if (!MakeWindow(menu)) return;
    if (menu.GetPhase() == PauseMenu::kClosed) {
        // The result menu waits closed while the replay is saved.
        layers::SetVisible(index_, false);
        for (uint32_t i = 0; i < panelCount_; ++i) layers::SetVisible(panels_[i], false);
        layers::SetVisible(time_, false);
        return;
    }
    if (menu.GetPhase() == PauseMenu::kDecided) {
        ShowDecision(menu);
        return;
    }
    for (uint32_t i = 0; i < panelCount_; ++i) {
        ShowPanel(i, static_cast<int32_t>(i) == menu.GetCursor(), menu.IsEntryDisabled(menu.GetEntry(i)));
    }
    ShowSeconds(menu);
}

void PauseMenuScreen::ShowPanel(uint32_t index, bool selected, bool refused) {
    PanelState& shown = shown_[index];
    if (shown.selected == selected && shown.refused == refused) return;
    shown = {selected, refused};
    PlayThenLoop(panels_[index], PanelAnimation(selected ? "on" : "off", refused).data(),
                 PanelAnimation(selected ? "loop_on" : "loop_off", refused).data());
}

void PauseMenuScreen::ShowDecision(const PauseMenu& menu) {
    if (decisionShown_) return;
    decisionShown_ = true;
    for (uint32_t i = 0; i < panelCount_; ++i) {
        const bool chosen = static_cast<int32_t>(i) == menu.GetCursor();
        const bool refused = shown_[i].refused;
        if (chosen) {
            PlayThenLoop(panels_[i], PanelAnimation("press", refused).data(), PanelAnimation("out_on", refused).data());
        } else {
            layers::Play(panels_[i], PanelAnimation("out_off", refused).data());
        }
    }
    layers::Play(index_, "out");
    if (layers::IsVisible(time_)) layers::Play(time_, "out");
}

// The seconds in two digits, the tens hidden while they are 0.
void PauseMenuScreen::ShowSeconds(const PauseMenu& menu) {
    if (time_ == nullptr || !menu.IsCounting() || menu.GetSecondsLeft() == secondsShown_) return;
    const uint8_t seconds = menu.GetSecondsLeft();
    if (secondsShown_ == 0xFF) PlayThenLoop(time_, "in", "loop");
    secondsShown_ = seconds;
    const int32_t tens = (seconds / kDigitBase) % kDigitBase;
    time_->SetCastCropIndex("time_number0", 0, tens);
    time_->SetCastVisible("time_number0", tens != 0);
    time_->SetCastCropIndex("time_number1", 0, static_cast<int32_t>(seconds % kDigitBase));
}

}  // namespace Gumo
