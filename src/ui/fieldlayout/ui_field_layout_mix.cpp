#include "src/ui/fieldlayout/ui_field_layout_mix.h"

#include <array>
#include <cstdio>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"

namespace app::ui::fieldlayout {
namespace {
// Named apart from the other layouts', with which the build may join this file.
namespace mixed {

constexpr uint32_t kSides = 2;
constexpr uint32_t kRight = 1;
constexpr uint32_t kSprites = 4;
constexpr uint32_t kUserLayers = 4;
constexpr const char* kLayerNames[kSprites][kUserLayers] = {
    {"mix_l", "mix_r", nullptr, nullptr},
    {"mix_l_next", "mix_r_next", nullptr, nullptr},
    {"mix_l_cover", "mix_r_cover", nullptr, nullptr},
    {"common_l", "common_r", "mix_l_score", "mix_r_score"},
};
constexpr const char* kHoldCover = "HoldDisable";
constexpr const char* kHoldPosition = "pos_hold";
constexpr const char* kNextPosition = "pos_next";
constexpr const char* kHoldBox = "hold";
constexpr const char* kAddMark = "add";
constexpr const char* kNextMark = "next";
constexpr const char* kVoiceChatIcon = "voice_chat_icon";
constexpr uint32_t kSideOfRules = 0;

bool InLesson() { return GetGameState()->playContext == Gumo::kContextLesson; }
bool InTeamBattle() { return GetGameState()->playContext == Gumo::kContextTeamBattle; }

}  // namespace mixed
}  // namespace

const char* UIFieldLayoutMix::LayerName(uint32_t sprite, uint32_t id) {
    return sprite < mixed::kSprites && id < mixed::kUserLayers ? mixed::kLayerNames[sprite][id] : nullptr;
}

void UIFieldLayoutMix::OnAddedToWorld() {
    for (uint32_t sprite = 0; sprite < mixed::kSprites; ++sprite) {
        for (uint32_t id = 0; id < mixed::kUserLayers; ++id) {
            if (LayerName(sprite, id) != nullptr) view_->SetVisible(sprite, id, true);
        }
    }
    if (mixed::InLesson()) {
        view_->SetVisible(kSpriteUser, 0, false);
        view_->SetVisible(kSpriteUser, kScoreIdOffset, false);
    }
    for (uint32_t p = 0; p < playerCount_ && !mixed::InLesson(); ++p) {
        const auto animation = PlayerNumberedName("typ_", GetPlayerNumber(p));
        const uint32_t position = GetPlayerPosition(p);
        view_->Play(kSpriteNext, position, animation.data());
        view_->Play(kSpriteCover, position, animation.data());
        view_->Play(kSpriteUser, position + kScoreIdOffset, animation.data());
        view_->Play(kSpriteUser, position, animation.data());
    }
    for (uint32_t p = 0; p < playerCount_ && p < kSlots; ++p) SetupPlayer(p);
    if (playerCount_ == 1 || mixed::InLesson()) {
        for (uint32_t sprite : {kSpriteMain, kSpriteNext, kSpriteCover, kSpriteUser}) {
            view_->SetVisible(sprite, mixed::kRight, false);
        }
        view_->SetVisible(kSpriteUser, mixed::kRight + kScoreIdOffset, false);
    }
    for (uint32_t side = 0; side < mixed::kSides; ++side) view_->SetCastVisible(kSpriteUser, side, mixed::kVoiceChatIcon, false);
}

void UIFieldLayoutMix::StartAgain() {
    startingAgain_ = true;
    OnAddedToWorld();
    startingAgain_ = false;
}

void UIFieldLayoutMix::SetupPlayer(uint32_t player) {
    const uint32_t position = GetPlayerPosition(player);
    view_->SetVisible(kSpriteMain, position, true);
    view_->SetVisible(kSpriteNext, position, true);
    view_->SetVisible(kSpriteUser, position + kScoreIdOffset, !mixed::InLesson());
    view_->SetCastVisible(kSpriteCover, position, mixed::kHoldCover, false);
    OnUpdateScore(player, 0);
    SetPlayerIcons2P(*view_, LayerKey{kSpriteUser, position, true}, player);
    if (startingAgain_) {
        follows_[player].StartAgain();
        PutHoldCoverBack(player);
        return;
    }
    follows_[player] = FieldFrameFollow::Make(*view_, LayerKey{kSpriteMain, position, true},
                                              LayerKey{kSpriteNext, position, true}, false);
    holdRest_[player] = view_->GetCastPosition(kSpriteCover, position, mixed::kHoldPosition);
    nextRest_[player] = view_->GetCastPosition(kSpriteCover, position, mixed::kNextPosition);
}

// The hold box and its marks as a layout made now shows them until its first update.
void UIFieldLayoutMix::PutHoldCoverBack(uint32_t player) {
    const uint32_t position = GetPlayerPosition(player);
    view_->SetCastPosition(kSpriteCover, position, mixed::kHoldPosition, holdRest_[player]);
    view_->SetCastTurn(kSpriteCover, position, mixed::kHoldPosition, FrameRotationOf(0), FrameFlipScaleOf(0));
    view_->SetCastPosition(kSpriteCover, position, mixed::kNextPosition, nextRest_[player]);
    for (const char* cast : {mixed::kHoldBox, mixed::kAddMark, mixed::kNextMark}) {
        view_->SetCastVisible(kSpriteCover, position, cast, true);
    }
}

void UIFieldLayoutMix::Update() {
    for (uint32_t p = 0; p < playerCount_ && p < kSlots; ++p) {
        follows_[p].Update(*view_, p);
        UpdateHoldCover(p);
    }
}

// The hold box moves with the frame and turns with the field; its marks show while the field
// does.
void UIFieldLayoutMix::UpdateHoldCover(uint32_t player) {
    const FieldFrameFollow& record = follows_[player];
    const uint32_t position = GetPlayerPosition(player);
    FollowPosition at = holdRest_[player];
    for (size_t i = 0; i < at.size(); ++i) at[i] += record.current[i] - record.base[i];
    view_->SetCastPosition(kSpriteCover, position, mixed::kHoldPosition, at);
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr) return;
    const Gumo::Player::GumoPlayerBase* rules = manager->GetPlayer(player, mixed::kSideOfRules);
    const Gumo::Field::GumoFieldBase* field = rules != nullptr ? rules->GetField() : nullptr;
    if (rules == nullptr) {
        if (!mixed::InTeamBattle()) return;
        for (const char* cast : {mixed::kHoldBox, mixed::kAddMark, mixed::kNextMark}) {
            view_->SetCastVisible(kSpriteCover, position, cast, false);
        }
        return;
    }
    if (field == nullptr) return;
    const uint16_t* turns = field->GetAnimationWords();
    view_->SetCastTurn(kSpriteCover, position, mixed::kHoldPosition, FrameRotationOf(turns[2]), FrameFlipScaleOf(turns[1]));
    view_->SetCastVisible(kSpriteCover, position, mixed::kHoldBox, field->IsVisible());
    view_->SetCastVisible(kSpriteCover, position, mixed::kAddMark, field->IsVisible());
    view_->SetCastVisible(kSpriteCover, position, mixed::kNextMark, true);
    if (!mixed::InTeamBattle()) return;
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    const Gumo::P2P::Field2PBase* display = scene != nullptr ? scene->GetField(static_cast<int32_t>(player)) : nullptr;
    if (display != nullptr && (display->GetPart() != nullptr || field->IsReentering())) {
        view_->SetCastPosition(kSpriteCover, position, mixed::kNextPosition, record.current);
    }
}

void UIFieldLayoutMix::OnUpdateHold(bool enabled, int32_t player) {
    for (uint32_t p = 0; p < playerCount_ && p < kSlots; ++p) {
        if (player < 0 || static_cast<uint32_t>(player) == p) {
            view_->SetCastVisible(kSpriteCover, GetPlayerPosition(p), mixed::kHoldCover, !enabled);
        }
    }
}

void UIFieldLayoutMix::WriteScoreText(uint32_t player, const char* text) {
    const uint32_t id = GetPlayerPosition(player) + kScoreIdOffset;
    if (!view_->IsVisible(kSpriteUser, id)) return;
    const auto cast = PlayerNumberedName("score_", GetPlayerNumber(player));
    view_->SetCastText(kSpriteUser, id, cast.data(), text);
}

void UIFieldLayoutMix::OnUpdateScore(uint32_t player, uint32_t score) {
    WriteScoreText(player, FormatScoreText(score).data());
}

void UIFieldLayoutMix::OnUpdateFormula(uint32_t player, uint32_t base, uint32_t magnification) {
    WriteScoreText(player, FormatFormulaText(base, magnification).data());
}

}  // namespace app::ui::fieldlayout
