#include "src/ui/fieldlayout/ui_field_layout_tokoton.h"

#include <array>
#include <cstdio>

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
        std::array<char, 16> animation{};
        std::snprintf(animation.data(), animation.size(), "typ_%dp", GetPlayerNumber(p));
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

}  // namespace app::ui::fieldlayout
