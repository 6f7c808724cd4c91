#include "src/ui/fieldlayout/ui_field_layout_classic.h"

#include <array>
#include <cstdio>

#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/ability/ability_manager.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/param/ui_ability_duel_param.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"

namespace app::ui::fieldlayout {
namespace {

constexpr uint32_t kSides = 2;
constexpr uint32_t kKindBlobNext = 0;
constexpr uint32_t kKindBlobFrame = 1;
constexpr uint32_t kKindBlobScore = 2;
constexpr uint32_t kKindKlotanNext = 6;
constexpr uint32_t kKindKlotanFrame = 7;
constexpr uint32_t kKindKlotanGauge = 8;
constexpr uint32_t kKindKlotanScore = 9;
constexpr uint32_t kKindPlate = 14;
constexpr uint32_t kFrameLayerKinds[] = {kKindBlobFrame, kKindKlotanFrame, kKindKlotanGauge};
constexpr uint32_t kNextLayerKinds[] = {kKindBlobNext, kKindKlotanNext};
constexpr uint32_t kScoreLayerKinds[] = {kKindBlobScore, kKindKlotanScore};
constexpr uint32_t kNumberedKinds[] = {kKindBlobFrame, kKindKlotanFrame, kKindKlotanGauge, kKindBlobNext,
                                       kKindKlotanNext, kKindPlate,      kKindBlobScore,   kKindKlotanScore};
constexpr const char* kHoldCover = "HoldDisable";
constexpr const char* kVoiceChatIcon = "voice_chat_icon";
constexpr const char* kHitPoints = "hp";

uint32_t PositionOf(uint32_t player) { return GetPlayerPosition(player); }

// A player's HP fraction in the running skill battle; full without one.
float HpFractionOf(uint32_t player) {
    const Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
    const Ability::GameMode::AbilityManager* battle = mode != nullptr ? mode->GetMember() : nullptr;
    return battle != nullptr ? battle->GetHpRatio(static_cast<uint8_t>(player)) : 1.0f;
}

// A skill battle of one player or a lesson keeps the left-hand frames and next areas only.
constexpr uint32_t kRightHandIds[] = {2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15};

}  // namespace

LayerKey UIFieldLayoutClassic::LayerOf(uint32_t kind, uint32_t position) {
    const uint32_t id = ClassicLayerId(kind, position);
    return {ClassicLayerSprite(id), id, ClassicLayerName(id) != nullptr};
}

void UIFieldLayoutClassic::OnAddedToWorld() {
    for (uint32_t id = 0; id < kClassicLayerKinds; ++id) view_->SetVisible(ClassicLayerSprite(id), id, true);
    for (uint32_t p = 0; p < playerCount_; ++p) {
        const auto animation = PlayerNumberedName("typ_", GetPlayerNumber(p));
        for (uint32_t kind : kNumberedKinds) {
            const LayerKey layer = LayerOf(kind, PositionOf(p));
            view_->Play(layer.sprite, layer.id, animation.data());
        }
    }
    for (uint32_t p = 0; p < playerCount_; ++p) SetupPlayer(p);
    if (skillBattle_) HideRightHandSide();
    HideVoiceChatIcons();
}

bool UIFieldLayoutClassic::CanStartAgain() const {
    if (follows_.size() != playerCount_ || playerCount_ > kSides) return false;
    for (uint32_t p = 0; p < playerCount_; ++p) {
        if (GetPlayerStyle(p) != startStyles_[p]) return false;
    }
    return true;
}

void UIFieldLayoutClassic::StartAgain() {
    startingAgain_ = true;
    OnAddedToWorld();
    startingAgain_ = false;
}

void UIFieldLayoutClassic::HideRightHandSide() {
    if (playerCount_ != 1 && GetGameState()->playContext != Gumo::kContextLesson) return;
    for (uint32_t id : kRightHandIds) view_->SetVisible(ClassicLayerSprite(id), id, false);
}

void UIFieldLayoutClassic::HideVoiceChatIcons() {
    const bool bossBattle = skillBattle_ && GetGameState()->gameKind == Gumo::kKindSkillBattleBoss;
    for (uint32_t side = 0; side < (bossBattle ? 1u : kSides); ++side) {
        const LayerKey plate = LayerOf(kKindPlate, side);
        view_->SetCastVisible(plate.sprite, plate.id, kVoiceChatIcon, false);
    }
}

void UIFieldLayoutClassic::ChooseStyleLayers(uint32_t player, uint8_t style) {
    const uint32_t position = PositionOf(player);
    const auto choose = [&](const auto& kinds, uint32_t chosen) {
        for (uint32_t kind : kinds) {
            const LayerKey layer = LayerOf(kind, position);
            view_->SetVisible(layer.sprite, layer.id, kind == chosen);
        }
    };
    choose(kFrameLayerKinds, ClassicFrameKind(style));
    choose(kNextLayerKinds, ClassicNextKind(style));
    choose(kScoreLayerKinds, ClassicScoreKind(style));
    SetHoldCover(position, true);
}

void UIFieldLayoutClassic::SetupPlayer(uint32_t player) {
    const uint8_t style = GetPlayerStyle(player);
    ChooseStyleLayers(player, style);
    OnUpdateScore(player, 0);
    const uint32_t position = PositionOf(player);
    SetPlayerIcons2P(*view_, LayerOf(kKindPlate, position), player);
    if (startingAgain_) {
        follows_[player].StartAgain();
        return;
    }
    if (player < kSides) startStyles_[player] = style;
    if (follows_.size() <= player) follows_.resize(player + 1);
    // A skill battle's next areas stay where they are authored.
    const LayerKey next = skillBattle_ ? LayerKey{} : LayerOf(ClassicNextKind(style), position);
    follows_[player] = FieldFrameFollow::Make(*view_, LayerOf(ClassicFrameKind(style), position), next, false);
}

void UIFieldLayoutClassic::SetHoldCover(uint32_t position, bool enabled) {
    for (uint32_t kind : {kKindKlotanFrame, kKindKlotanGauge}) {
        const LayerKey layer = LayerOf(kind, position);
        view_->SetCastVisible(layer.sprite, layer.id, kHoldCover, !enabled);
    }
}

void UIFieldLayoutClassic::Update() {
    for (uint32_t p = 0; p < follows_.size(); ++p) {
        UpdateGaugeCells(*view_, p, LayerOf(kKindKlotanGauge, PositionOf(p)));
        follows_[p].Update(*view_, p);
    }
}

void UIFieldLayoutClassic::OnUpdateHold(bool enabled, int32_t player) {
    if (player >= 0) {
        SetHoldCover(PositionOf(static_cast<uint32_t>(player)), enabled);
        return;
    }
    for (uint32_t p = 0; p < playerCount_; ++p) SetHoldCover(PositionOf(p), enabled);
}

// Both score lines take the text; only the one the style shows has it seen.
void UIFieldLayoutClassic::WriteScoreText(uint32_t player, uint32_t kind, const char* text) {
    const LayerKey layer = LayerOf(kind, PositionOf(player));
    if (!view_->IsVisible(layer.sprite, layer.id)) return;
    const auto cast = PlayerNumberedName("score_", GetPlayerNumber(player));
    view_->SetCastText(layer.sprite, layer.id, cast.data(), text);
}

void UIFieldLayoutClassic::OnUpdateScore(uint32_t player, uint32_t score) {
    const ScoreText text = FormatScoreText(score);
    for (uint32_t kind : kScoreLayerKinds) WriteScoreText(player, kind, text.data());
}

void UIFieldLayoutClassic::OnUpdateFormula(uint32_t player, uint32_t base, uint32_t magnification) {
    const ScoreText text = FormatFormulaText(base, magnification);
    for (uint32_t kind : kScoreLayerKinds) WriteScoreText(player, kind, text.data());
}

void UIFieldLayoutClassic::OnChangeStyle(uint32_t player) {
    if (player >= follows_.size()) return;
    const uint8_t style = GetPlayerStyle(player);
    ChooseStyleLayers(player, style);
    const uint32_t position = PositionOf(player);
    follows_[player].Rebind(*view_, LayerOf(ClassicFrameKind(style), position), LayerOf(ClassicNextKind(style), position));
}

void UIFieldLayoutClassic4p::OnAddedToWorld() {
    for (uint32_t seat = 0; seat < kSeats; ++seat) {
        view_->SetVisible(kSpriteFrames, seat, true);
        view_->SetVisible(kSpriteFrames, seat + kGridIdOffset, true);
        view_->SetVisible(kSpriteUser, seat, true);
    }
    for (uint32_t p = 0; p < playerCount_ && p < kSeats; ++p) SetupPlayer(p);
    for (uint32_t seat = playerCount_; seat < kSeats; ++seat) {
        const LayerKey grid{kSpriteFrames, seat + kGridIdOffset, true};
        for (const LayerKey layer : {LayerKey{kSpriteFrames, seat, true}, grid, LayerKey{kSpriteUser, seat, true}}) {
            if (mixed_ && layer.id == grid.id && layer.sprite == grid.sprite) {
                view_->Play(layer.sprite, layer.id, "PRM_blank");
                continue;
            }
            view_->ApplyPattern(layer.sprite, layer.id, "PRM_blank");
            view_->Play(layer.sprite, layer.id, "loop");
        }
    }
    for (uint32_t seat = 0; seat < kSeats; ++seat) view_->SetCastVisible(kSpriteUser, seat, kVoiceChatIcon, false);
}

void UIFieldLayoutClassic4p::SetupPlayer(uint32_t player) {
    const LayerKey frame{kSpriteFrames, player, true};
    const LayerKey grid{kSpriteFrames, player + kGridIdOffset, true};
    const LayerKey user{kSpriteUser, player, true};
    for (const LayerKey& layer : {frame, grid, user}) view_->Play(layer.sprite, layer.id, "loop");
    if (!mixed_) {
        ApplyStylePattern(*view_, player, frame);
        ApplyStylePatternWithGauge(*view_, player, grid);
        ApplyStylePatternWithGauge(*view_, player, user);
    }
    view_->SetCastVisible(frame.sprite, frame.id, kHoldCover, false);
    OnUpdateScore(player, 0);
    SetPlayerIcons4P(*view_, user, player);
    ApplyTeamMark(*view_, user, player);
    if (startingAgain_ && player < follows_.size()) {
        follows_[player].StartAgain();
        return;
    }
    if (follows_.size() <= player) follows_.resize(player + 1);
    follows_[player] = FieldFrameFollow::Make(*view_, grid, LayerKey{}, true);
}

void UIFieldLayoutClassic4p::StartAgain() {
    startingAgain_ = true;
    OnAddedToWorld();
    startingAgain_ = false;
}

void UIFieldLayoutClassic4p::Update() {
    for (uint32_t p = 0; p < follows_.size(); ++p) {
        const LayerKey grid{kSpriteFrames, p + kGridIdOffset, true};
        if (!view_->HasLayer(grid.sprite, grid.id)) continue;
        if (!mixed_) UpdateGaugeCells(*view_, p, grid);
        follows_[p].Update(*view_, p);
    }
}

void UIFieldLayoutClassic4p::OnUpdateHold(bool enabled, int32_t player) {
    for (uint32_t p = 0; p < playerCount_ && p < kSeats; ++p) {
        if (player < 0 || static_cast<uint32_t>(player) == p) view_->SetCastVisible(kSpriteFrames, p, kHoldCover, !enabled);
    }
}

void UIFieldLayoutClassic4p::OnUpdateScore(uint32_t player, uint32_t score) {
    if (player >= kSeats || !view_->IsVisible(kSpriteUser, player)) return;
    SetScoreText4P(*view_, LayerKey{kSpriteUser, player, true}, score);
}

void UIFieldLayoutClassic4p::OnUpdateFormula(uint32_t player, uint32_t base, uint32_t magnification) {
    if (player >= kSeats || !view_->IsVisible(kSpriteUser, player)) return;
    SetFormulaText4P(*view_, LayerKey{kSpriteUser, player, true}, base, magnification);
}

void UIFieldLayoutBigbang4p::OnAddedToWorld() {
    for (uint32_t seat = 0; seat < kSeats; ++seat) {
        for (uint32_t sprite : {kSpriteFrames, kSpriteGrid, kSpriteUser}) view_->SetVisible(sprite, seat, true);
    }
    for (uint32_t p = 0; p < playerCount_ && p < kSeats; ++p) SetupPlayer(p);
    for (uint32_t seat = playerCount_; seat < kSeats; ++seat) {
        for (uint32_t sprite : {kSpriteFrames, kSpriteGrid, kSpriteUser}) {
            view_->ApplyPattern(sprite, seat, "PRM_blank");
            view_->Play(sprite, seat, "loop");
        }
    }
    for (uint32_t seat = 0; seat < kSeats; ++seat) view_->SetCastVisible(kSpriteUser, seat, kVoiceChatIcon, false);
}

// Nobody holds a piece in a big-bang match, and its plates carry no score.
void UIFieldLayoutBigbang4p::SetupPlayer(uint32_t player) {
    const LayerKey frame{kSpriteFrames, player, true};
    const LayerKey grid{kSpriteGrid, player, true};
    const LayerKey user{kSpriteUser, player, true};
    for (const LayerKey& layer : {frame, grid, user}) view_->Play(layer.sprite, layer.id, "loop");
    ApplyStylePattern(*view_, player, frame);
    ApplyStylePatternWithGauge(*view_, player, grid);
    ApplyStylePatternWithGauge(*view_, player, user);
    view_->SetCastVisible(frame.sprite, frame.id, kHoldCover, true);
    SetPlayerIcons4P(*view_, user, player);
    ApplyTeamMark(*view_, user, player);
    view_->SetCastVisible(user.sprite, user.id, kHitPoints, false);
    if (follows_.size() <= player) follows_.resize(player + 1);
    follows_[player] = FieldFrameFollow::Make(*view_, grid, LayerKey{}, true);
}

void UIFieldLayoutBigbang4p::Update() {
    for (uint32_t p = 0; p < follows_.size(); ++p) {
        if (view_->HasLayer(kSpriteGrid, p)) follows_[p].Update(*view_, p);
    }
}

int32_t UIFieldLayoutAbilityDuel::FindAlertLevel(const app::rfl::UIAbilityDuelParam* param, float fraction) {
    if (param == nullptr) return -1;
    for (int32_t level = 0; level < static_cast<int32_t>(std::size(param->alertParams)); ++level) {
        if (param->alertParams[level].hpRateBoarder >= fraction) return level;
    }
    return -1;
}

void UIFieldLayoutAbilityDuel::OnAddedToWorld() {
    UIFieldLayoutClassic::OnAddedToWorld();
    if (param_ == nullptr) return;
    for (uint32_t p = 0; p < playerCount_; ++p) {
        const int32_t level = FindAlertLevel(param_, HpFractionOf(p));
        if (level < 0) continue;
        const LayerKey frame = LayerOf(ClassicFrameKind(GetPlayerStyle(p)), PositionOf(p));
        view_->Play(frame.sprite, frame.id, param_->alertParams[level].animationName.GetCString());
    }
}

}  // namespace app::ui::fieldlayout
