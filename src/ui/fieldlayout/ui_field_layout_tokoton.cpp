#include "src/ui/fieldlayout/ui_field_layout_tokoton.h"

#include <array>
#include <cstdio>

#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/ui/fieldlayout/ui_field_layout_classic.h"

namespace app::ui::fieldlayout {
namespace {
// Named apart from the classic layout's, with which the build may join this file.
namespace endless {

constexpr uint32_t kSides = 2;
constexpr uint32_t kKindBlobNext = 0;
constexpr uint32_t kKindBlobFrame = 1;
constexpr uint32_t kKindKlotanNext = 6;
constexpr uint32_t kKindKlotanFrame = 7;
constexpr uint32_t kKindKlotanGauge = 8;
constexpr uint32_t kKindPlate = 14;
constexpr uint32_t kNumberedKinds[] = {kKindBlobNext, kKindBlobFrame, kKindKlotanNext,
                                       kKindKlotanFrame, kKindKlotanGauge, kKindPlate};
constexpr uint32_t kFrameKinds[] = {kKindBlobFrame, kKindKlotanFrame, kKindKlotanGauge};
constexpr uint32_t kNextKinds[] = {kKindBlobNext, kKindKlotanNext};
// The score lines of a side, by kind: blob and four-block, either side's scheme.
constexpr uint32_t kScoreKinds[] = {2, 5, 9, 13};
// One player: the left frames, next areas, score lines and plate.
constexpr std::array<uint32_t, 8> kShownAlone = {0, 1, 2, 6, 7, 8, 9, 14};
// More players: every frame and next area and both plates, no score line.
constexpr std::array<uint32_t, 12> kShownTogether = {0, 1, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15};
constexpr uint32_t kLeftPlateId = 14;
constexpr const char* kHoldCover = "HoldDisable";
constexpr const char* kVoiceChatIcon = "voice_chat_icon";

uint32_t PositionOf(uint32_t player) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    return manager != nullptr ? manager->GetDisplayPosition(player) % kSides : player % kSides;
}

bool InLesson() { return GetGameState()->playContext == Gumo::kContextLesson; }

LayerKey LayerOf(uint32_t kind, uint32_t position) { return UIFieldLayoutClassic::LayerOf(kind, position); }

}  // namespace endless
}  // namespace

bool UIFieldLayoutTokoton::IsShownAtStart(uint32_t id, uint32_t playerCount) {
    const auto contains = [id](const auto& ids) {
        for (uint32_t shown : ids) {
            if (shown == id) return true;
        }
        return false;
    };
    return playerCount <= 1 ? contains(endless::kShownAlone) : contains(endless::kShownTogether);
}

void UIFieldLayoutTokoton::OnAddedToWorld() {
    for (uint32_t id = 0; id < kClassicLayerKinds; ++id) {
        const bool shown = IsShownAtStart(id, playerCount_) && !(id == endless::kLeftPlateId && endless::InLesson());
        view_->SetVisible(ClassicLayerSprite(id), id, shown);
    }
    for (uint32_t p = 0; p < playerCount_; ++p) {
        const NumberedName animation = PlayerNumberedName("typ_", GetPlayerNumber(p));
        for (uint32_t kind : endless::kNumberedKinds) {
            if (kind == endless::kKindPlate && endless::InLesson()) continue;
            const LayerKey layer = endless::LayerOf(kind, endless::PositionOf(p));
            view_->Play(layer.sprite, layer.id, animation.data());
        }
    }
    for (uint32_t p = 0; p < playerCount_; ++p) SetupPlayer(p);
    for (uint32_t kind : endless::kScoreKinds) {
        const uint32_t id = ClassicLayerId(kind, endless::PositionOf(0));
        if (id < kClassicLayerKinds) view_->SetVisible(ClassicLayerSprite(id), id, false);
    }
    for (uint32_t side = 0; side < endless::kSides; ++side) {
        const LayerKey plate = endless::LayerOf(endless::kKindPlate, side);
        view_->SetCastVisible(plate.sprite, plate.id, endless::kVoiceChatIcon, false);
    }
}

void UIFieldLayoutTokoton::SetupPlayer(uint32_t player) {
    const uint8_t style = GetPlayerStyle(player);
    const uint32_t position = endless::PositionOf(player);
    const auto choose = [&](const auto& kinds, uint32_t chosen) {
        for (uint32_t kind : kinds) {
            const LayerKey layer = endless::LayerOf(kind, position);
            view_->SetVisible(layer.sprite, layer.id, kind == chosen);
        }
    };
    choose(endless::kFrameKinds, ClassicFrameKind(style));
    choose(endless::kNextKinds, ClassicNextKind(style));
    SetHoldCover(position, true);
    SetPlayerIcons2P(*view_, endless::LayerOf(endless::kKindPlate, position), player);
    if (follows_.size() <= player) follows_.resize(player + 1);
    follows_[player] = FieldFrameFollow::Make(*view_, endless::LayerOf(ClassicFrameKind(style), position),
                                              endless::LayerOf(ClassicNextKind(style), position), false);
}

void UIFieldLayoutTokoton::SetHoldCover(uint32_t position, bool enabled) {
    for (uint32_t kind : {endless::kKindKlotanFrame, endless::kKindKlotanGauge}) {
        const LayerKey layer = endless::LayerOf(kind, position);
        view_->SetCastVisible(layer.sprite, layer.id, endless::kHoldCover, !enabled);
    }
}

void UIFieldLayoutTokoton::Update() {
    for (uint32_t p = 0; p < playerCount_ && p < follows_.size(); ++p) follows_[p].Update(*view_, p);
}

void UIFieldLayoutTokoton::OnUpdateHold(bool enabled, int32_t player) {
    if (player >= 0) {
        SetHoldCover(endless::PositionOf(static_cast<uint32_t>(player)), enabled);
        return;
    }
    for (uint32_t p = 0; p < playerCount_; ++p) SetHoldCover(endless::PositionOf(p), enabled);
}

namespace {
namespace endless4p {

constexpr const char* kHoldCover = "HoldDisable";
constexpr const char* kScore = "score_4p";
constexpr const char* kVoiceChatIcon = "voice_chat_icon";

bool IsBlobEndlessKind(int32_t kind) {
    return kind == Gumo::kKindFever || kind == Gumo::kKindSmall || kind == Gumo::kKindNormal;
}

// The player's total score in the current match, 0 without one.
uint32_t ScoreOf(uint32_t player) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const Gumo::Player::GumoPlayerBase* rules = manager != nullptr ? manager->GetPlayerRaw(player) : nullptr;
    const Gumo::Score::IBase* score = rules != nullptr ? rules->GetScore() : nullptr;
    return score != nullptr ? score->GetScore() : 0;
}

}  // namespace endless4p
}  // namespace

UIFieldLayoutTokoton4p::UIFieldLayoutTokoton4p(FieldLayoutView* view, uint32_t playerCount)
    : view_(view), playerCount_(playerCount), blobEndless_(endless4p::IsBlobEndlessKind(GetGameState()->gameKind)) {}

void UIFieldLayoutTokoton4p::OnAddedToWorld() {
    for (uint32_t seat = 0; seat < kSeats; ++seat) {
        for (uint32_t sprite : {kSpriteFrames, kSpriteGrid, kSpriteUser}) view_->SetVisible(sprite, seat, seat < playerCount_);
        view_->SetCastVisible(kSpriteUser, seat, endless4p::kScore, blobEndless_);
    }
    for (uint32_t p = 0; p < playerCount_ && p < kSeats; ++p) SetupPlayer(p);
    for (uint32_t seat = playerCount_; seat < kSeats; ++seat) {
        for (uint32_t sprite : {kSpriteFrames, kSpriteGrid}) {
            view_->ApplyPattern(sprite, seat, "PRM_blank");
            view_->Play(sprite, seat, "loop");
        }
    }
    for (uint32_t& passed : passed_) passed = 0;
    for (uint32_t seat = 0; seat < kSeats; ++seat) view_->SetCastVisible(kSpriteUser, seat, endless4p::kVoiceChatIcon, false);
}

void UIFieldLayoutTokoton4p::SetupPlayer(uint32_t player) {
    const LayerKey frame{kSpriteFrames, player, true};
    const LayerKey grid{kSpriteGrid, player, true};
    view_->Play(frame.sprite, frame.id, "loop");
    view_->Play(frame.sprite, frame.id, blobEndless_ ? "PRM_gumo" : "PRM_klot");
    view_->Play(grid.sprite, grid.id, "loop");
    ApplyStylePattern(*view_, player, frame);
    ApplyStylePatternWithGauge(*view_, player, grid);
    view_->SetCastVisible(frame.sprite, frame.id, endless4p::kHoldCover, false);
    if (blobEndless_ && view_->IsVisible(kSpriteUser, player)) {
        view_->SetCastText(kSpriteUser, player, endless4p::kScore, FormatScoreText(0).data());
    }
    SetPlayerIcons4P(*view_, LayerKey{kSpriteUser, player, true}, player);
    // The team mark sits on the plate, where the party project carries it.
    ApplyTeamMark(*view_, LayerKey{kSpriteUser, player, true}, player);
    if (follows_.size() <= player) follows_.resize(player + 1);
    follows_[player] = FieldFrameFollow::Make(*view_, grid, LayerKey{}, true);
}

void UIFieldLayoutTokoton4p::Update() {
    for (uint32_t p = 0; p < playerCount_ && p < follows_.size(); ++p) {
        const LayerKey grid{kSpriteGrid, p, true};
        if (!view_->HasLayer(grid.sprite, grid.id)) continue;
        UpdateGaugeCells(*view_, p, grid);
        follows_[p].Update(*view_, p);
        if (blobEndless_) ShowScore(p, endless4p::ScoreOf(p));
    }
}

// A score that jumps past several steps at once plays "count" once.
void UIFieldLayoutTokoton4p::ShowScore(uint32_t player, uint32_t score) {
    if (player >= kSeats) return;
    const uint32_t steps = score / kCountStep;
    if (steps > passed_[player]) {
        passed_[player] = steps;
        view_->Play(kSpriteUser, player, "count");
    }
    if (view_->IsVisible(kSpriteUser, player)) {
        view_->SetCastText(kSpriteUser, player, endless4p::kScore, FormatScoreText(score).data());
    }
}

void UIFieldLayoutTokoton4p::OnUpdateHold(bool enabled, int32_t player) {
    for (uint32_t p = 0; p < playerCount_ && p < kSeats; ++p) {
        if (player < 0 || static_cast<uint32_t>(player) == p) {
            view_->SetCastVisible(kSpriteFrames, p, endless4p::kHoldCover, !enabled);
        }
    }
}

}  // namespace app::ui::fieldlayout
