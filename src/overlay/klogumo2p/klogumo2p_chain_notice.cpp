#include "src/overlay/klogumo2p/klogumo2p_chain_notice.h"

#include <cstdio>

#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/klogumo2p/klogumo2p_field.h"
#include "src/overlay/klotan2p/klotan2p_effect.h"

namespace KloGumo::P2P {
namespace {

constexpr const char* kLoop = "loop";
constexpr const char* kOut = "out";
constexpr uint32_t kFewPlayers = 2;

uint32_t FieldsOf(uint32_t players) { return players <= kFewPlayers ? 2 : 4; }

}  // namespace

std::string ChainEffectTask::PlacingScene(uint32_t players) {
    char text[32];
    std::snprintf(text, sizeof(text), "Layout_mix_%up", FieldsOf(players));
    return text;
}

std::string ChainEffectTask::PlacingCast(uint32_t players, uint32_t displaySlot) {
    const uint32_t fields = FieldsOf(players);
    char text[32];
    std::snprintf(text, sizeof(text), "mix_%up_%up", fields, displaySlot % fields + 1);
    return text;
}

ChainEffectTask::ChainEffectTask(TaskBase* rulesPlayer, const KloGumoField2P& display, const float position[2],
                                 uint8_t chain, uint8_t lines, std::optional<Gumo::Vec2>* placing)
    : BaseChainEffectTask(rulesPlayer, position, chain, lines), rulesPlayer_(rulesPlayer) {
    if (!layout_.Create(this, Gumo::P2P::CurrentMatchPartMakers().uiGame, kProject, kScene) ||
        layout_.GetPlayer()->GetScene() == nullptr) {
        layout_.Release();
        return;
    }
    const GameState::MatchSettings* state = GetGameState();
    Place(display, state != nullptr ? state->playerCount : kFewPlayers, placing);
    ShowCount(kChainCast, chain);
    ShowCount(kLinesCast, lines);
}

ChainEffectTask::~ChainEffectTask() { layout_.Release(); }

void ChainEffectTask::Restart(const KloGumoField2P& display, const float position[2], uint8_t chain, uint8_t lines,
                              std::optional<Gumo::Vec2>* placing) {
    BeginTurn(position, chain, lines);
    parked_ = false;
    state_ = kStateIn;
    if (layout_.GetPlayer() == nullptr) return;
    const GameState::MatchSettings* state = GetGameState();
    Place(display, state != nullptr ? state->playerCount : kFewPlayers, placing);
    ShowCount(kChainCast, chain);
    ShowCount(kLinesCast, lines);
}

// The look-up reads a project made from the layout's data, thousands of allocations: a slot's
// point is read once.
void ChainEffectTask::Place(const KloGumoField2P& display, uint32_t players, std::optional<Gumo::Vec2>* placing) {
    std::optional<Gumo::Vec2> lookedUp;
    if (placing == nullptr) placing = &lookedUp;
    if (!placing->has_value()) {
        *placing = Klotan::P2P::NoticeEffTask::FindPlacingPoint(layout_.GetProject(), PlacingScene(players), kScene,
                                                                PlacingCast(players, display.GetDisplaySlot()));
    }
    Klotan::P2P::NoticeEffTask::StartOverDisplay(layout_, display, **placing, kScene, kPriority, players > kFewPlayers);
    layout_.GetPlayer()->SetVisible(true);
}

void ChainEffectTask::ShowCount(const char* cast, uint8_t count) {
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    if (player == nullptr) return;
    char text[4];
    std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(count));
    player->GetLayer(kScene).GetCast(cast).SetText(text);
}

void ChainEffectTask::EndOut() {
    if (!keptForReuse_) {
        TaskBase::Kill(this);
        return;
    }
    parked_ = true;
    if (OrvaniteScenePlayer* player = layout_.GetPlayer()) player->SetVisible(false);
}

void ChainEffectTask::Park() {
    BaseChainEffectTask::Finish();
    state_ = kStateOut;
    EndOut();
}

void ChainEffectTask::Update() {
    if (parked_) return;
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    if (player == nullptr) {
        // Nothing to show: the notice ends with the turn.
        if (IsFinished()) TaskBase::Kill(this);
        return;
    }
    if (player->AreAnimationsEnded()) {
        if (state_ == kStateIn) {
            state_ = kStateLoop;
            player->PlayAnimationAllByName(kLoop, true);
        } else if (state_ == kStateOut) {
            EndOut();
            return;
        }
    }
    player->scale[2] = Gumo::P2P::MatchSpeed();
    player->Update();
}

void ChainEffectTask::Finish() {
    BaseChainEffectTask::Finish();
    if (state_ == kStateOut) return;
    state_ = kStateOut;
    if (OrvaniteScenePlayer* player = layout_.GetPlayer()) player->PlayAnimationAllByName(kOut, true);
}

void ChainEffectTask::SetChain(uint8_t value) {
    BaseChainEffectTask::SetChain(value);
    ShowCount(kChainCast, value);
}

void ChainEffectTask::SetLines(uint8_t value) {
    BaseChainEffectTask::SetLines(value);
    ShowCount(kLinesCast, value);
}

}  // namespace KloGumo::P2P
