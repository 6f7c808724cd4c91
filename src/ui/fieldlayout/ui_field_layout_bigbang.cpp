#include "src/ui/fieldlayout/ui_field_layout_bigbang.h"

#include <array>
#include <cstdio>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"

namespace app::ui::fieldlayout {
namespace {
// Named apart from the other layouts', with which the build may join this file.
namespace bigbang {

constexpr uint32_t kSides = 2;
constexpr uint32_t kKindBlobNext = 0;
constexpr uint32_t kKindBlobFrame = 1;
constexpr uint32_t kKindBlobHitPoints = 2;
constexpr uint32_t kKindBlobScore = 3;
constexpr uint32_t kKindKlotanNext = 8;
constexpr uint32_t kKindKlotanFrame = 9;
constexpr uint32_t kKindKlotanHitPoints = 10;
constexpr uint32_t kKindKlotanScore = 11;
constexpr uint32_t kKindPlate = 16;
// By style: blob, four-block, four-block beside a gauge (which big bang has not).
constexpr uint32_t kFrameKinds[] = {kKindBlobFrame, kKindKlotanFrame, kKindKlotanFrame};
constexpr uint32_t kNextKinds[] = {kKindBlobNext, kKindKlotanNext, kKindKlotanNext};
constexpr uint32_t kStyles = 3;
// The style layers, shown only for the style of their index.
constexpr uint32_t kStyleFrames[] = {kKindBlobFrame, kKindKlotanFrame};
constexpr uint32_t kStyleNexts[] = {kKindBlobNext, kKindKlotanNext};
constexpr uint32_t kStyleScores[] = {kKindBlobScore, kKindKlotanScore};
constexpr uint32_t kNumberedMain[] = {kKindBlobFrame, kKindKlotanFrame, kKindKlotanHitPoints};
constexpr uint32_t kNumberedNext[] = {kKindBlobNext, kKindKlotanNext};
constexpr const char* kHoldCover = "HoldDisable";
constexpr const char* kVoiceChatIcon = "voice_chat_icon";

bool InStory() { return GetGameState()->playContext == Gumo::kContextStory; }

// The score lines start hidden: a side's kinds repeat every four ids up to the plates.
constexpr uint32_t kKindsPerSide = 4;
bool IsScoreLine(uint32_t id) { return id < kKindPlate && id % kKindsPerSide == kKindBlobScore; }

uint32_t ByStyle(const uint32_t (&kinds)[kStyles], uint8_t style) { return kinds[style < kStyles ? style : kStyles - 1]; }

}  // namespace bigbang
}  // namespace

LayerKey UIFieldLayoutBigbang::LayerOf(uint32_t kind, uint32_t position) {
    const uint32_t id = BigbangLayerId(kind, position);
    return {BigbangLayerSprite(id), id, BigbangLayerName(id) != nullptr};
}

void UIFieldLayoutBigbang::OnAddedToWorld() {
    for (uint32_t id = 0; id < kBigbangLayerKinds; ++id) {
        view_->SetVisible(BigbangLayerSprite(id), id, !bigbang::IsScoreLine(id));
    }
    for (uint32_t p = 0; p < playerCount_; ++p) {
        const auto animation = PlayerNumberedName("typ_", GetPlayerNumber(p));
        const uint32_t position = GetPlayerPosition(p);
        const auto play = [&](uint32_t kind) {
            const LayerKey layer = LayerOf(kind, position);
            view_->Play(layer.sprite, layer.id, animation.data());
        };
        for (uint32_t kind : bigbang::kNumberedMain) play(kind);
        for (uint32_t kind : bigbang::kNumberedNext) play(kind);
        play(bigbang::kKindPlate);
        if (bigbang::InStory()) {
            for (uint32_t kind : bigbang::kStyleScores) play(kind);
        }
    }
    for (uint32_t p = 0; p < playerCount_; ++p) SetupPlayer(p);
    for (uint32_t side = 0; side < bigbang::kSides; ++side) {
        const LayerKey plate = LayerOf(bigbang::kKindPlate, side);
        view_->SetCastVisible(plate.sprite, plate.id, bigbang::kVoiceChatIcon, false);
    }
}

// The frame, next area (and in the story's battles the score line) of the player's style show;
// a four-block player beside a gauge has no frame of its own here.
void UIFieldLayoutBigbang::ChooseStyleLayers(uint32_t player, uint8_t style) {
    const uint32_t position = GetPlayerPosition(player);
    const auto choose = [&](const auto& kinds) {
        for (uint32_t index = 0; index < std::size(kinds); ++index) {
            const LayerKey layer = LayerOf(kinds[index], position);
            view_->SetVisible(layer.sprite, layer.id, index == style);
        }
    };
    choose(bigbang::kStyleFrames);
    choose(bigbang::kStyleNexts);
    for (uint32_t kind : {bigbang::kKindBlobHitPoints, bigbang::kKindKlotanHitPoints}) {
        const LayerKey layer = LayerOf(kind, position);
        view_->SetVisible(layer.sprite, layer.id, false);
    }
    if (bigbang::InStory()) choose(bigbang::kStyleScores);
    const LayerKey klotan = LayerOf(bigbang::kKindKlotanFrame, position);
    view_->SetCastVisible(klotan.sprite, klotan.id, bigbang::kHoldCover, true);
}

void UIFieldLayoutBigbang::SetupPlayer(uint32_t player) {
    const uint8_t style = GetPlayerStyle(player);
    ChooseStyleLayers(player, style);
    OnUpdateScore(player, 0);
    const uint32_t position = GetPlayerPosition(player);
    SetPlayerIcons2P(*view_, LayerOf(bigbang::kKindPlate, position), player);
    if (follows_.size() <= player) follows_.resize(player + 1);
    follows_[player] = FieldFrameFollow::Make(*view_, LayerOf(bigbang::ByStyle(bigbang::kFrameKinds, style), position),
                                              LayerOf(bigbang::ByStyle(bigbang::kNextKinds, style), position), false);
}

void UIFieldLayoutBigbang::Update() {
    for (uint32_t p = 0; p < follows_.size(); ++p) follows_[p].Update(*view_, p);
}

void UIFieldLayoutBigbang::OnUpdateScore(uint32_t player, uint32_t score) {
    if (!bigbang::InStory()) return;
    const ScoreText text = FormatScoreText(score);
    const auto cast = PlayerNumberedName("score_", GetPlayerNumber(player));
    for (uint32_t kind : bigbang::kStyleScores) {
        const LayerKey layer = LayerOf(kind, GetPlayerPosition(player));
        if (view_->IsVisible(layer.sprite, layer.id)) view_->SetCastText(layer.sprite, layer.id, cast.data(), text.data());
    }
}

void UIFieldLayoutBigbang::OnChangeStyle(uint32_t player) {
    if (player >= follows_.size()) return;
    const uint8_t style = GetPlayerStyle(player);
    ChooseStyleLayers(player, style);
    const uint32_t position = GetPlayerPosition(player);
    follows_[player].Rebind(*view_, LayerOf(bigbang::ByStyle(bigbang::kFrameKinds, style), position),
                            LayerOf(bigbang::ByStyle(bigbang::kNextKinds, style), position));
}

}  // namespace app::ui::fieldlayout
