#include "src/overlay/gumo2p/hud/action_log_sprite_view.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/game/match/main/main_services.h"
#include "src/game/mode/ability/ability_skill_text.h"
#include "src/game/state/game_state.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/record_format.h"

namespace Gumo::P2P {
namespace {

namespace layers = app::ui::menu_layers;

constexpr const char* kPanelLayer = "action_log";
constexpr const char* kDimmerLayer = "alpha_1";
constexpr const char* kTileLayer = "btn";
constexpr uint16_t kPanelId = 0;
constexpr uint16_t kDimmerId = 1;
constexpr uint16_t kFirstTileId = 2;
constexpr std::string_view kTileRest = "loop_off";
constexpr std::string_view kShowPrefix = "in_";
constexpr std::string_view kDimmerIn = "in";
constexpr const char* kTitleCast = "sysf_title";
constexpr const char* kTimeCast = "sysf_time";
constexpr const char* kTimeKey = "replay_time";
constexpr uint32_t kCountFormat = static_cast<uint32_t>(app::ui::RecordKind::kCount99);
constexpr uint32_t kThreePlayers = 3;
// The fourth column's casts, left out when three play.
constexpr const char* kFourthColumnCasts[] = {"bg_4p", "line_4p_4", "bar_4p", "sysf_log_4p"};
constexpr const char* kHeaderCasts[] = {"sysf_log_1p", "sysf_log_2p", "sysf_log_3p", "sysf_log_4p"};
constexpr const char* kHeaderKey = "watching_ingame_log";
constexpr const char* kKeyboardHeaderKey = "watching_ingame_log_pc";
constexpr uint32_t kKeyboardDevice = 1;
constexpr const char* kTitleIconCasts[] = {"pattern_icon_title_1", "pattern_icon_title_2", "pattern_icon_title_3",
                                           "pattern_icon_title_4", "pattern_icon_title_5"};
constexpr const char* kKlotanTitleCast = "pattern_icon_title_klotan_1";
constexpr const char* kEffectCast = "effect_icon";
constexpr const char* kCharacterCast = "pattern_character_icon";
constexpr const char* kGarbageCasts[ActionLogIcons::kGarbageSlots] = {
    "pattern_icon_ojyama_2", "pattern_icon_ojyama_3", "pattern_icon_ojyama_4",
    "pattern_icon_ojyama_5", "pattern_icon_ojyama_6", "pattern_icon_ojyama_7"};
constexpr const char* kKlotanGarbageCasts[ActionLogIcons::kGarbageSlots] = {
    "pattern_icon_ojyama_klotan_2", "pattern_icon_ojyama_klotan_3", "pattern_icon_ojyama_klotan_4",
    "pattern_icon_ojyama_klotan_5", "pattern_icon_ojyama_klotan_6", "pattern_icon_ojyama_klotan_7"};
// The setup word's bit that dresses the character in its other costume.
constexpr uint16_t kCostumeBit = 0x8000;
constexpr int32_t kMessageLayer = 3;

// A picture cast cropped to `crop`, or left out for a crop of -1.
void SetCrop(rk::ui::LayerController* layer, const char* cast, int32_t crop) {
    if (layer == nullptr) return;
    if (crop >= 0) layer->SetCastCropIndex(cast, 0, crop);
    layer->SetCastVisible(cast, crop >= 0);
}

// The view's object in the game: it hears of the device the user last touched.
class ActionLogObject final : public rk::game::GameObject {
public:
    ActionLogObject(qel::fnd::IAllocator* allocator, ActionLogSpriteView* view) : GameObject(allocator), view_(view) {
        SetLayer(kMessageLayer);
    }
    void Forget() { view_ = nullptr; }

    bool DispatchMessage(rk::fnd::Message& message) override {
        if (message.GetId() != app::input::MsgChangeLastInputDevice::kId) return GameObject::DispatchMessage(message);
        const uint32_t device = static_cast<const app::input::MsgChangeLastInputDevice&>(message).GetDevice();
        if (view_ != nullptr) view_->SetKeyboardHeader(device == kKeyboardDevice);
        return true;
    }

private:
    ActionLogSpriteView* view_;
};

std::string PlayerCast(const char* prefix, uint32_t player) {
    return std::string(prefix) + std::to_string(player + 1) + "p";
}

}  // namespace

std::unique_ptr<ActionLogSpriteView> ActionLogSpriteView::Make(rk::game::GameManager* game, uint32_t playerCount) {
    if (game == nullptr || rk::ui::GetProjectResource(kProject) == nullptr) return nullptr;
    std::unique_ptr<ActionLogSpriteView> view(new ActionLogSpriteView(playerCount));
    auto* object = new (game->GetAllocator()) ActionLogObject(game->GetAllocator(), view.get());
    if (object == nullptr) return nullptr;
    game->AddGameObject(object);
    view->object_ = rk::game::GameObjectHandle(object);
    return view;
}

ActionLogSpriteView::~ActionLogSpriteView() {
    if (rk::game::GameObject* object = object_.Get()) {
        static_cast<ActionLogObject*>(object)->Forget();
        object->Kill();
    }
}

void ActionLogSpriteView::Refresh() {
    rk::game::GameObject* object = object_.Get();
    if (!built_) {
        if (object == nullptr || !object->IsAdded()) return;
        built_ = true;
        Build();
        return;
    }
    if (!ReadColumns()) return;
    for (uint32_t slot = 0; slot < ActionLog::kTiles; ++slot) PlaceLayer(slot);
}

// The layers as the log's set-up leaves them (the panel posed and hidden, every tile resting
// and hidden), then whatever the log asked for before.
void ActionLogSpriteView::Build() {
    rk::ui::GOCSprite* sprite = layers::MakeSprite(object_.Get(), kProject, kDrawPriority);
    if (sprite == nullptr) return;
    panel_ = layers::MakeLayer(sprite, kProject, kPanelLayer, kPanelId, false);
    dimmer_ = layers::MakeLayer(sprite, kProject, kDimmerLayer, kDimmerId, false);
    BuildTiles(sprite);
    // The copies are in the project by now: their texts are found by their own names.
    composition_ = layers::MakeComposition(object_.Get(), sprite);
    if (composition_ != nullptr) composition_->StartElements();
    layers::Play(panel_, "loop");
    ApplyPanelPose();
    if (playerCount_ == kThreePlayers) {
        for (const char* cast : kFourthColumnCasts) layers::SetCastVisible(panel_, cast, false);
    }
    layers::Play(dimmer_, kDimmerIn);
    layers::SetVisible(panel_, false);
    layers::SetVisible(dimmer_, false);
    ReadColumns();
    WriteHeader();
    if (!panelAnimation_.empty()) PlayPanel(panelAnimation_, panelShown_);
    for (uint32_t slot = 0; slot < ActionLog::kTiles; ++slot) ApplySlot(slot);
}

void ActionLogSpriteView::BuildTiles(rk::ui::GOCSprite* sprite) {
    rk::ui::LayerController* first = layers::MakeLayer(sprite, kProject, kTileLayer, kFirstTileId, false);
    tiles_[0] = first;
    tileNames_[0] = kTileLayer;
    for (uint32_t slot = 1; slot < ActionLog::kTiles; ++slot) {
        char name[16];
        std::snprintf(name, sizeof name, "%s_%02u", kTileLayer, slot);
        tileNames_[slot] = name;
        rk::ui::LayerController* copy =
            first != nullptr ? sprite->DuplicateLayerOf(first, static_cast<uint16_t>(kFirstTileId + slot)) : nullptr;
        if (copy != nullptr && copy->GetLayer() != nullptr) copy->GetLayer()->SetName(tileNames_[slot]);
        tiles_[slot] = copy;
    }
    for (rk::ui::LayerController* tile : tiles_) {
        layers::Play(tile, kTileRest);
        layers::SetVisible(tile, false);
    }
}

void ActionLogSpriteView::ApplyPanelPose() {
    const std::string_view pose = Layout("typ_play_2p", "typ_play_4p");
    layers::ApplyPattern(panel_, pose);
    layers::ApplyPattern(dimmer_, pose);
}

// The top of each player's time line, where the newest tile of the column sits; true when a
// column moved.
bool ActionLogSpriteView::ReadColumns() {
    bool moved = false;
    for (uint32_t p = 0; p < ActionLog::kPlayers; ++p) {
        rk::ui::LayerController::Vector3 at{};
        if (panel_ == nullptr || !panel_->GetCastWorldPosition(PlayerCast("bar_", p), &at)) continue;
        const std::array<float, 2> column = {at[0], at[1]};
        moved = moved || column != columns_[p];
        columns_[p] = column;
    }
    return moved;
}

std::array<float, 2> ActionLogSpriteView::GetTilePosition(uint32_t slot) const {
    if (slot >= slots_.size()) return {};
    const Slot& s = slots_[slot];
    const std::array<float, 2>& column = columns_[s.player < ActionLog::kPlayers ? s.player : 0];
    return {column[0], column[1] - static_cast<float>(s.y) * kPixelsPerUnit};
}

void ActionLogSpriteView::PlaceLayer(uint32_t slot) {
    rk::ui::LayerController* layer = GetTileLayer(slot);
    if (layer == nullptr) return;
    const std::array<float, 2> at = GetTilePosition(slot);
    layer->SetLayerPosition({at[0], at[1], 0.0f});
}

void ActionLogSpriteView::ApplySlot(uint32_t slot) {
    rk::ui::LayerController* layer = GetTileLayer(slot);
    if (layer == nullptr) return;
    const Slot& s = slots_[slot];
    if (s.hasEvent) {
        if (!s.title.animation.empty()) layers::ApplyPattern(layer, s.title.animation);
        if (HasColumn(s.player)) layers::ApplyPattern(layer, PlayerCast("typ_useicon_", s.player));
        ApplyIcons(layer, s);
        (void)layer->ApplyAnimationAtFrame(Layout("length_groupline_2p", "length_groupline_4p"), s.groupLine);
        WriteTexts(slot);
    }
    if (!s.animation.empty()) layers::Play(layer, s.animation);
    PlaceLayer(slot);
    KeepVisibility(slot);
}

// Playing or posing a layer shows it: the slot's own state decides last.
void ActionLogSpriteView::KeepVisibility(uint32_t slot) {
    const Slot& s = slots_[slot];
    layers::SetVisible(GetTileLayer(slot), s.shown && s.hasEvent && HasColumn(s.player));
}

// The title with its count, the match time and the player's label.
void ActionLogSpriteView::WriteTexts(uint32_t slot) {
    const rk::ui::GOCUIComposition* composition = composition_;
    if (composition == nullptr) return;
    const Slot& s = slots_[slot];
    const std::string_view group = tileNames_[slot];
    WriteTitle(slot);
    if (rk::ui::UITextElement* time = FindTextCast(composition, group, kTimeCast)) {
        std::string minutes;
        std::string seconds;
        std::string hundredths;
        app::ui::FormatFrameTime(&minutes, &seconds, &hundredths, s.event.frame);
        time->SetVariable("replay_TIME_m", minutes);
        time->SetVariable("replay_TIME_s", seconds);
        time->SetVariable("replay_TIME_ms", hundredths);
        time->SetText(kTimeKey);
    }
    if (HasColumn(s.player)) {
        SetCompositionTextKey(composition, group, PlayerCast("sysf_usericon_", s.player), MatchPlayerLabelKey(s.player));
    }
}

// The kind's title with its count; a skill's tile is titled by the skill's name.
void ActionLogSpriteView::WriteTitle(uint32_t slot) {
    const Slot& s = slots_[slot];
    rk::ui::UITextElement* title = FindTextCast(composition_, tileNames_[slot], kTitleCast);
    if (title == nullptr) return;
    std::string skillKey;
    const bool skill = ActionLog::IconsOf(s.event).character && Ability::FormatSkillNameKey(&skillKey, s.event.extra[4]);
    const std::string_view key = skill ? std::string_view(skillKey) : s.title.key;
    if (key.empty()) {
        title->SetLiteralText("");
        return;
    }
    std::string count;
    if (s.title.count != 0 && app::ui::FormatRecordValue(&count, kCountFormat, s.title.count, false)) {
        title->SetVariable(key, count);
    }
    title->SetText(key);
}

void ActionLogSpriteView::ApplyIcons(rk::ui::LayerController* layer, const Slot& s) const {
    const ActionLogIcons icons = ActionLog::IconsOf(s.event);
    for (uint32_t c = 0; c < std::size(kTitleIconCasts); ++c) {
        layer->SetCastVisible(kTitleIconCasts[c], ((icons.colourBits >> c) & 1u) != 0);
    }
    SetCrop(layer, kKlotanTitleCast, icons.klotanTitle);
    SetCrop(layer, kEffectCast, icons.effect);
    SetCrop(layer, kCharacterCast, icons.character ? static_cast<int32_t>(CharacterIconOf(s.player)) : ActionLogIcons::kNone);
    for (uint32_t i = 0; i < ActionLogIcons::kGarbageSlots; ++i) {
        const int32_t crop = ActionLog::GarbageIconCrop(icons.garbage[i]);
        SetCrop(layer, kGarbageCasts[i], icons.fourBlockGarbage ? ActionLogIcons::kNone : crop);
        SetCrop(layer, kKlotanGarbageCasts[i], icons.fourBlockGarbage ? crop : ActionLogIcons::kNone);
    }
}

uint32_t ActionLogSpriteView::CharacterIconOf(uint32_t player) {
    const GameState& state = GameState::Get();
    if (player >= std::min<uint32_t>(state.matchSettings.playerCount, GameState::kPlayerCount)) return 0;
    const GameState::PlayerSetup& setup = state.playerSetups[player];
    return ActionLog::CharacterIconIndex(setup.characterId, (setup.klotLevel & kCostumeBit) != 0);
}

void ActionLogSpriteView::ChooseHeader() {
    SetKeyboardHeader(::Input::IsPlayerUsingKeyboard(static_cast<int32_t>(GameState::Get().matchSettings.localPlayerIndex)));
}

void ActionLogSpriteView::SetKeyboardHeader(bool keyboard) {
    keyboardHeader_ = keyboard;
    if (built_) WriteHeader();
}

void ActionLogSpriteView::WriteHeader() {
    for (const char* cast : kHeaderCasts) {
        SetCompositionTextKey(composition_, kPanelLayer, cast, keyboardHeader_ ? kKeyboardHeaderKey : kHeaderKey);
    }
}

void ActionLogSpriteView::ShowTile(uint32_t slot, const ActionRecord& event, const ActionLogTitle& title, bool visible) {
    if (slot >= slots_.size()) return;
    Slot& s = slots_[slot];
    s.hasEvent = true;
    s.event = event;
    s.title = title;
    s.player = event.playerIndex;
    s.shown = visible;
    s.groupLine = 0.0f;
    if (built_) ApplySlot(slot);
}

void ActionLogSpriteView::HideTile(uint32_t slot) {
    if (slot >= slots_.size()) return;
    slots_[slot].shown = false;
    layers::SetVisible(GetTileLayer(slot), false);
}

// A tile the log animates is on screen (the panel opening shows every tile that has a row).
void ActionLogSpriteView::PlayTile(uint32_t slot, std::string_view animation) {
    if (slot >= slots_.size()) return;
    Slot& s = slots_[slot];
    s.animation = animation;
    s.shown = s.hasEvent;
    layers::Play(GetTileLayer(slot), animation);
    KeepVisibility(slot);
}

void ActionLogSpriteView::PlaceTile(uint32_t slot, uint32_t player, int32_t y) {
    if (slot >= slots_.size()) return;
    slots_[slot].player = player;
    slots_[slot].y = y;
    PlaceLayer(slot);
}

void ActionLogSpriteView::SetGroupLine(uint32_t slot, float frame) {
    if (slot >= slots_.size()) return;
    slots_[slot].groupLine = frame;
    if (rk::ui::LayerController* layer = GetTileLayer(slot)) {
        (void)layer->ApplyAnimationAtFrame(Layout("length_groupline_2p", "length_groupline_4p"), frame);
        KeepVisibility(slot);
    }
}

void ActionLogSpriteView::PlayPanel(std::string_view animation, bool visible) {
    panelAnimation_ = animation;
    panelShown_ = visible;
    if (!built_) return;
    if (animation.starts_with(kShowPrefix)) {
        ApplyPanelPose();
        layers::Play(dimmer_, kDimmerIn);
    }
    layers::Play(panel_, animation);
    layers::SetVisible(panel_, visible);
    layers::SetVisible(dimmer_, visible);
}

bool ActionLogSpriteView::IsPanelAnimationEnded() const { return !built_ || layers::IsEnded(panel_); }

void ActionLogSpriteView::PlaySystemSound(uint32_t id) {
    Main::Services::Get().PlaySeByName(id == ActionLog::kOpenSound ? app::ui::kCueDecide : app::ui::kCueCancel);
}

}  // namespace Gumo::P2P
