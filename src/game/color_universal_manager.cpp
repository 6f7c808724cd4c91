#include "src/game/color_universal_manager.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_manager.h"
#include "src/game/state/app_heap_manager.h"
#include "src/game/state/game_state.h"
#include "src/graphic/tarvenol/color_filter_bridge.h"
#include "src/ui/menu_selection_state.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/field_filter_icon.h"

namespace {

constexpr uint32_t kLessonContext = 7;
constexpr uint32_t kTournamentContext = 4;
constexpr uint32_t kOnlineVersusContext = 2;
constexpr uint32_t kStoryContext = 8;
constexpr int32_t kSpecialRuleKind = 6;
constexpr uint32_t kNoFilterType = 0;
constexpr uint32_t kSilentFilterType = 4;  // rendered as type 1 but reported inactive
constexpr uint16_t kFlaggedPlayerOption = 0x4000;

constexpr uint32_t kTargetBits = 0x000F;
constexpr uint32_t kForcedOnShift = 4;
constexpr uint32_t kForcedOffShift = 8;
constexpr uint32_t kRegionFlagShift = DrawParam::kFirstComponentFlag;

// The four toggle buttons by their bit in the held-buttons byte.
constexpr uint32_t kToggleButtons[4] = {ColorUniversalManager::kLeftShoulder, ColorUniversalManager::kRightShoulder,
                                        ColorUniversalManager::kLeftTrigger, ColorUniversalManager::kRightTrigger};
constexpr uint8_t kHeldLeftShoulder = 1;
constexpr uint8_t kHeldRightShoulder = 2;
constexpr uint8_t kHeldLeftTrigger = 4;
constexpr uint8_t kHeldRightTrigger = 8;
constexpr uint8_t kHeldShoulders = kHeldLeftShoulder | kHeldRightShoulder;
constexpr uint8_t kHeldAll = 0xF;

constexpr const char* kMaskNames[ColorUniversalManager::kMaskCount] = {
    "color_icon_mask_2p", "color_icon_mask_3p", "color_icon_mask_4p",
    "option_color_mask",  "color_mask_2p",      "color_mask_4p"};

uint8_t ButtonsOf(uint32_t word) {
    uint8_t buttons = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        if ((word & kToggleButtons[i]) != 0) buttons |= static_cast<uint8_t>(1u << i);
    }
    return buttons;
}

bool IsFlaggedFirstPlayer(const GameState& state) {
    return (state.playerSetups[0].klotLevel & kFlaggedPlayerOption) != 0;
}

}  // namespace

ColorUniversalManager* ColorUniversalManager::Create(rk::game::GameManager* game, qel::fnd::IAllocator* allocator) {
    Destroy();
    auto* manager = new ColorUniversalManager();
    app::ui::OutgameContext::CurrentScreens().colorFilter = manager;
    if (game != nullptr) manager->AttachIndicator(game, allocator);
    return manager;
}

void ColorUniversalManager::AttachIndicator(rk::game::GameManager* game, qel::fnd::IAllocator* allocator) {
    if (game == nullptr) return;
    if (indicator_.Get() == nullptr) {
        if (allocator == nullptr) allocator = app::fnd::GetResidentAllocator();
        rk::game::GameObject* indicator = allocator != nullptr ? FieldFilterIcon::Create(allocator) : nullptr;
        if (indicator != nullptr) {
            game->AddGameObject(indicator);
            indicator_ = rk::game::GameObjectHandle(indicator);
            indicatorDirty_ = 1;
        }
    }
    LoadMask(0);
}

void ColorUniversalManager::Destroy() {
    ColorUniversalManager*& manager = app::ui::OutgameContext::CurrentScreens().colorFilter;
    if (manager != nullptr) {
        if (rk::game::GameObject* indicator = manager->indicator_.Get()) indicator->Kill();
    }
    delete manager;
    manager = nullptr;
}

const char* ColorUniversalManager::GetMaskTextureName(uint32_t mode) {
    return mode < kMaskCount ? kMaskNames[mode] : nullptr;
}

void ColorUniversalManager::LoadTextures() {
    for (uint32_t mode = 1; mode < kMaskCount; ++mode) LoadMask(mode);
}

void ColorUniversalManager::LoadMask(uint32_t mode) {
    if (masks_[mode] != nullptr) return;
    rk::fnd::ResourceManager* resources = rk::fnd::ResourceManager::GetInstance();
    const auto* texture = resources != nullptr ? static_cast<const rk::gfnd::ResTexture*>(resources->GetResource(
                                                     kMaskNames[mode], rk::gfnd::ResTexture::GetTypeInfo()))
                                               : nullptr;
    masks_[mode] = texture != nullptr ? texture->GetTexture() : nullptr;
}

FieldFilterIcon* ColorUniversalManager::GetIndicator() const {
    return static_cast<FieldFilterIcon*>(indicator_.Get());
}

ColorUniversalManager* ColorUniversalManager::GetInstance() {
    return app::ui::OutgameContext::CurrentScreens().colorFilter;
}

void ColorUniversalManager::SetSettings(bool filterOn, uint32_t type, int32_t strength) {
    filterOn_ = filterOn ? 1 : 0;
    param_.type = type;
    param_.strength = strength;
    contextDirty_ = 1;
    indicatorDirty_ = 1;
}

void ColorUniversalManager::ApplySavedSettings() {
    ColorUniversalManager* manager = GetInstance();
    const SaveMainBlock* main = GetPrimarySaveMain();
    if (manager == nullptr || main == nullptr) return;
    const int32_t strength = main->colorFilterStrength;
    manager->SetSettings(main->colorFilterOn != 0, static_cast<uint32_t>(static_cast<int32_t>(main->colorFilterType)),
                         strength == 0 ? kFullStrength : strength);
    manager->Refresh();
}

void ColorUniversalManager::Refresh() {
    settings_ = static_cast<uint16_t>(param_.type != kNoFilterType ? (settings_ | kTargetBits) : (settings_ & ~kTargetBits));
    ClearHold();
    refreshing_ = 1;
    ApplyContext();
    refreshing_ = 0;
}

void ColorUniversalManager::SetForcedOn(uint32_t player) {
    if (player < kPlayerCount) settings_ |= static_cast<uint16_t>(1u << (kForcedOnShift + player));
}
void ColorUniversalManager::SetForcedOff(uint32_t player) {
    if (player < kPlayerCount) settings_ |= static_cast<uint16_t>(1u << (kForcedOffShift + player));
}
void ColorUniversalManager::ClearStrengthBits() { settings_ &= static_cast<uint16_t>(~(kTargetBits << kForcedOnShift)); }
void ColorUniversalManager::ClearForcedOffBits() { settings_ &= static_cast<uint16_t>(~(kTargetBits << kForcedOffShift)); }

bool ColorUniversalManager::IsFilterActive() {
    const ColorUniversalManager* manager = GetInstance();
    if (manager == nullptr) return false;
    if (GameState::Get().matchSettings.playContext == static_cast<int32_t>(kLessonContext)) return false;
    return manager->IsFilterActiveForAnyPlayer();
}

bool ColorUniversalManager::IsFilterActiveForPlayer(uint32_t player) const {
    return player < kPlayerCount && IsOn() && (settings_ & (1u << player)) != 0 && param_.type != kNoFilterType &&
           param_.type != kSilentFilterType;
}

bool ColorUniversalManager::IsFilterActiveForAnyPlayer() const {
    return IsOn() && (settings_ & kTargetBits) != 0 && param_.type != kNoFilterType && param_.type != kSilentFilterType;
}

bool ColorUniversalManager::IsTargetOn(uint32_t player) const {
    return player < kPlayerCount && IsOn() && (settings_ & (1u << player)) != 0;
}

bool ColorUniversalManager::IsForcedOn(uint32_t player) const {
    return player < kPlayerCount && (settings_ & (1u << (kForcedOnShift + player))) != 0;
}

void ColorUniversalManager::AddDisplay(ColorUniversalFilterChangeListener* display) {
    if (display != nullptr) displays_.push_back(display);
}

void ColorUniversalManager::RemoveDisplay(ColorUniversalFilterChangeListener* display) {
    const auto found = std::find(displays_.begin(), displays_.end(), display);
    if (found != displays_.end()) displays_.erase(found);
}

void ColorUniversalManager::ApplyToDisplays() {
    if (!IsOn()) return;
    for (ColorUniversalFilterChangeListener* display : displays_) {
        for (uint32_t player = 0; player < kPlayerCount; ++player) {
            display->OnColorFilter(player, (settings_ & (1u << player)) != 0);
        }
    }
}

void ColorUniversalManager::SetContextFields(const Context& context) {
    enabled_ = context.enabled;
    iconsOn_ = context.iconsOn;
    toggleAllowed_ = context.toggleAllowed;
    singleMode_ = context.singleMode;
    drivingPlayer_ = context.drivingPlayer;
    iconLayout_ = context.iconLayout;
    contextMode_ = context.mode;
    contextDirty_ = 1;
    indicatorDirty_ = 1;
    ApplyContext();
}

void ColorUniversalManager::SetNeutralContext() { SetContextFields({0, 0, 0, 0, kEveryPlayer, 0, kNoMode}); }
void ColorUniversalManager::SetOffContext() { SetContextFields({1, 1, 0, 0, kEveryPlayer, 0, 0}); }
void ColorUniversalManager::SetOptionContext() { SetContextFields({1, 1, 1, 0, kEveryPlayer, 0, 3}); }
void ColorUniversalManager::SetContext(int32_t mode, uint8_t toggleAllowed, uint8_t singleMode) {
    SetContextFields({1, 1, toggleAllowed, singleMode, kEveryPlayer, mode, mode});
}
void ColorUniversalManager::SetPlayerContext(int32_t player) { SetContextFields({1, 0, 0, 0, player, 0, kNoMode}); }
void ColorUniversalManager::SetMatchContext(int32_t mode) {
    SetContextFields({1, 0, 0, 0, mode == kNoMode ? 0 : kEveryPlayer, 0, mode});
}
void ColorUniversalManager::SetFirstPlayerContext() { SetContextFields({1, 0, 0, 0, 0, 0, kNoMode}); }

void ColorUniversalManager::SetTypeAndStrength(uint8_t toggleAllowed, uint8_t singleMode) {
    toggleAllowed_ = toggleAllowed;
    singleMode_ = singleMode;
    indicatorDirty_ = 1;
}

void ColorUniversalManager::SetMaskTexture(uint32_t mode, void* texture) {
    if (mode < kMaskCount) masks_[mode] = texture;
}

void ColorUniversalManager::ApplyContext() {
    const bool hasMask = contextMode_ >= 0 && contextMode_ < static_cast<int32_t>(kMaskCount);
    param_.texture = hasMask ? masks_[static_cast<uint32_t>(contextMode_)] : nullptr;
    uint32_t flags = param_.flags & ~(DrawParam::kFlagValue | (kTargetBits << kRegionFlagShift));
    if (hasMask) {
        if (contextMode_ <= 3) flags |= DrawParam::kFlagValue;
        for (uint32_t p = 0; p < kPlayerCount && contextMode_ >= 3; ++p) {
            const bool forcedOn = (settings_ & (1u << (kForcedOnShift + p))) != 0;
            const bool forcedOff = (settings_ & (1u << (kForcedOffShift + p))) != 0;
            const bool target = (settings_ & (1u << p)) != 0;
            // The options preview filters the players that are off; a match filters the
            // regions of the players that are on by leaving them out of the mask.
            const bool region = contextMode_ == 3 ? (forcedOn || !target) : (forcedOn || (!forcedOff && !target));
            if (region) flags |= 1u << (kRegionFlagShift + p);
        }
    }
    param_.flags = flags;
    ApplyToDisplays();
}

void ColorUniversalManager::ClearHold() {
    heldButtons_ = 0;
    holdTimer_ = 0.0f;
}

void ColorUniversalManager::ToggleTarget(uint32_t player, bool respectLock) {
    if (respectLock && (toggleLocks_ & (1u << player)) != 0) return;
    settings_ ^= static_cast<uint16_t>(1u << player);
}

void ColorUniversalManager::ToggleAll() {
    if ((settings_ & kTargetBits) == 0) allToggled_ = 0;
    if ((settings_ & kTargetBits) == kTargetBits) allToggled_ = 1;
    if (allToggled_ == 0) {
        settings_ |= kTargetBits;
        allToggled_ = 1;
    } else {
        settings_ = 0;
        allToggled_ = 0;
    }
}

bool ColorUniversalManager::ActOnRecordedButtons() {
    const bool shoulders = (heldButtons_ & kHeldShoulders) == kHeldShoulders;
    if (shoulders && (heldButtons_ & kHeldRightTrigger) != 0) {
        ToggleTarget(2, true);
    } else if (shoulders && (heldButtons_ & kHeldLeftTrigger) != 0) {
        ToggleTarget(3, true);
    } else if (shoulders) {
        ToggleTarget(0, true);
    } else {
        ToggleTarget(1, true);
    }
    ClearHold();
    return true;
}

bool ColorUniversalManager::TestToggleInput(const ColorFilterToggleInput& input) {
    if (toggleAllowed_ == 0) {
        ClearHold();
        return false;
    }
    const uint8_t pressed = ButtonsOf(input.padPressed);
    const uint8_t held = ButtonsOf(input.padHeld);
    if (holdTimer_ == 0.0f) {
        const bool combination = singleMode_ != 0 ? held == kHeldAll
                                                  : ((held & kHeldShoulders) == kHeldShoulders ||
                                                     (held & (kHeldLeftTrigger | kHeldRightTrigger)) ==
                                                         (kHeldLeftTrigger | kHeldRightTrigger));
        if (pressed != 0 && combination) {
            heldButtons_ = held;
            holdTimer_ = kFrameSeconds;
            return false;
        }
    } else {
        const bool released = (heldButtons_ & ~held) != 0;
        const uint8_t added = static_cast<uint8_t>(pressed & ~heldButtons_);
        if (added != 0) {
            heldButtons_ |= added;
            holdTimer_ = 0.0f;
        }
        holdTimer_ += kFrameSeconds;
        if (heldButtons_ == kHeldAll && !released) {
            ToggleAll();
            ClearHold();
            return true;
        }
        if (released || holdTimer_ >= kHoldSeconds) return ActOnRecordedButtons();
        return false;
    }
    for (uint32_t player = 0; player < kPlayerCount; ++player) {
        if (!input.keyPressed[player]) continue;
        if (singleMode_ != 0 && player == 0) {
            ToggleAll();
        } else {
            ToggleTarget(player, false);
        }
        return true;
    }
    return false;
}

ColorFilterToggleInput ColorUniversalManager::ReadToggleInput() {
    ColorFilterToggleInput input;
    if (!Input::IsInitialized()) return input;
    input.padPressed = Input::GetTrigger(0);
    input.padHeld = Input::GetHold(0);
    if (const Input::InputPf* keyboard = Input::InputPf::GetPlatformInstance()) {
        for (uint32_t player = 0; player < kPlayerCount; ++player) {
            input.keyPressed[player] = keyboard->IsKeyPressed(kToggleKeys[player]);
        }
    }
    return input;
}

void ColorUniversalManager::Update(const ColorFilterToggleInput& input) {
    if (IsOn() && TestToggleInput(input)) {
        ClearHold();
        PlayIconStates();
        ApplyContext();
    }
    if (indicatorDirty_ != 0) {
        UpdateIcons();
        indicatorDirty_ = 0;
    }
    if (contextDirty_ != 0) {
        bool drive = false;
        if (IsOn()) {
            drive = drivingPlayer_ == kEveryPlayer ||
                    (drivingPlayer_ >= 0 && drivingPlayer_ < static_cast<int32_t>(kPlayerCount) &&
                     (settings_ & (1u << drivingPlayer_)) != 0);
        }
        param_.flags = drive ? (param_.flags | DrawParam::kFlagOn) : (param_.flags & ~DrawParam::kFlagOn);
        contextDirty_ = 0;
    }
    SubmitRenderView(GetRenderValues());
}

void ColorUniversalManager::PlayIconStates() {
    FieldFilterIcon* indicator = GetIndicator();
    if (indicator == nullptr) return;
    for (uint32_t player = 0; player < kPlayerCount; ++player) {
        indicator->PlayIconState(player, (settings_ & (1u << player)) != 0);
    }
}

void ColorUniversalManager::UpdateIcons() {
    FieldFilterIcon* indicator = GetIndicator();
    if (indicator == nullptr) return;
    if (IsOn() && iconsOn_ != 0) {
        const bool hint = toggleAllowed_ != 0 && refreshing_ == 0;
        indicator->ShowIcons(iconLayout_, static_cast<uint8_t>(settings_ & kTargetBits), hint);
    } else {
        indicator->HideIcons();
    }
}

ColorFilterValues ColorUniversalManager::GetRenderValues() const {
    ColorFilterValues values;
    DrawParam::ToRenderState(&values, param_);
    return values;
}

int32_t GetColorFilterModeIndex() {
    const GameState::MatchSettings& settings = GameState::Get().matchSettings;
    if (settings.playContext == static_cast<int32_t>(kTournamentContext)) return 0;
    if (settings.playerCount == 3) return 1;
    if (settings.playerCount == 4) return 2;
    return 0;
}

bool IsColorFilterAllowed() {
    const GameState& state = GameState::Get();
    const GameState::MatchSettings& settings = state.matchSettings;
    if (settings.playContext == static_cast<int32_t>(kStoryContext) || settings.gameKind == kSpecialRuleKind ||
        MenuSelectionState::GetMode() == 1) {
        return true;
    }
    if (settings.playContext == static_cast<int32_t>(kOnlineVersusContext) ||
        settings.playContext == static_cast<int32_t>(kTournamentContext)) {
        return false;
    }
    if (settings.gameKind == 0 || (settings.gameKind >= 10 && settings.gameKind <= 14)) return false;
    if (settings.playContext == static_cast<int32_t>(kLessonContext) && IsFlaggedFirstPlayer(state)) return false;
    return settings.playerCount == 1;
}

int32_t GetMatchColorFilterMode() {
    const GameState& state = GameState::Get();
    const GameState::MatchSettings& settings = state.matchSettings;
    if (settings.playContext == static_cast<int32_t>(kOnlineVersusContext) ||
        settings.playContext == static_cast<int32_t>(kTournamentContext) || settings.gameKind == kSpecialRuleKind ||
        (settings.playContext == static_cast<int32_t>(kLessonContext) && IsFlaggedFirstPlayer(state))) {
        return 4;
    }
    if (settings.playerCount == 1) return ColorUniversalManager::kNoMode;
    if (settings.playerCount == 3 || settings.playerCount == 4) return 5;
    return 4;
}

int32_t GetColorFilterIconLayout(int32_t playerCount) {
    if (playerCount == 3) return 1;
    if (playerCount == 4) return 2;
    return 0;
}

Tarvenol::ColorAccessibilityBlock MakeColorAccessibilityBlock(const ColorFilterValues& values) {
    Tarvenol::ColorAccessibilityBlock block;
    block.enable = values.strength > 0.0f;
    block.protanopiaFactor = values.channelRow[0];
    block.deuteranopiaFactor = values.channelRow[1];
    block.tritanopiaFactor = values.channelRow[2];
    block.daltonizeFactor = values.channelRow[3];
    block.brightness = values.channelRow[4];
    block.contrast = values.channelRow[5];
    block.maskIntensity[0] = values.value;
    for (uint32_t i = 0; i < 4; ++i) block.maskIntensity[i + 1] = values.components[i];
    block.simulationType = 0;
    return block;
}

void SubmitRenderView(const ColorFilterValues& values) {
    SetColorAccessibilityFilter(MakeColorAccessibilityBlock(values), values.texture);
}
