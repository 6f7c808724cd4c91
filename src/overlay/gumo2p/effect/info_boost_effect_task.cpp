#include "src/overlay/gumo2p/effect/info_boost_effect_task.h"

#include <cstdio>

#include "src/game/match/manager/gumo_manager.h"
#include "src/game/state/game_state.h"
#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/overlay/gumo2p/effect/effect_common.h"

namespace Gumo::P2P {
namespace {

constexpr const char* kBoostProject = "ui_info_boost";
constexpr const char* kBoostTemplate = "info_boost";
constexpr const char* kBoostNoticeRoot = "null_all";
constexpr uint32_t kTwoPlayerPositions = 2;
constexpr uint32_t kFourPlayerPositions = 4;
constexpr uint32_t kFewPlayers = 3;

}  // namespace

InfoBoostEffectTask::InfoBoostEffectTask(TaskBase* scene, rk::game::GameManager* game)
    : GameStartEffectBaseTask(scene) {
    if (CreateScene(game, kBoostProject)) Build();
}

// A copy of the notice layer for every player with a handicap, placed on the position cast of
// the player's side, in the form of the rules the player plays.
void InfoBoostEffectTask::Build() {
    OrvaniteScenePlayer* player = GetPlayer();
    const Manager* manager = Manager::GetCurrent();
    const uint32_t playerCount = manager != nullptr ? manager->GetPlayerCount() : 0;
    const bool few = playerCount < kFewPlayers;
    const OrvaniteLayerRef positions = player->GetLayer(few ? "pos_2p" : "pos_4p");
    const uint32_t castCount = few ? kTwoPlayerPositions : kFourPlayerPositions;
    OrvaniteLayerRef notice = player->GetLayer(kBoostTemplate);
    for (uint32_t p = 0; manager != nullptr && !notice.IsNull() && p < castCount && p < playerCount; ++p) {
        const GameState::PlayerSetup* setup = GetPlayerSetup(&p);
        if (setup == nullptr || (setup->leagueBits & kHandicapMask) == 0 || setup->characterId == kNoCharacter) continue;
        char name[16];
        std::snprintf(name, sizeof name, "info_boost_%u", p);
        OrvaniteLayerRef copy = player->CloneLayer(notice, name);
        if (copy.IsNull()) continue;
        const bool klotan = (setup->klotLevel & kKlotanSeatBit) != 0;
        player->ApplyLayerPoseAtStart(copy, klotan ? "PRM_klot" : "PRM_gumo");
        std::snprintf(name, sizeof name, "null_%up", static_cast<uint32_t>(manager->GetPlayerSide(p)) + 1);
        const OrvaniteCastRef at = positions.GetCast(name);
        if (!at.IsNull()) {
            float position[2];
            float scale[2];
            at.GetWorldTransform(position, scale);
            copy.GetCast(kBoostNoticeRoot).SetTransform(position, scale);
        }
        shown_ = copy;
        ++notices_;
        started_ = true;
    }
    player->ReleaseLayer(&notice);
    player->PlayAnimationAllByName("in", true);
    player->SetPriority(kDrawPriority);
    player->SetVisible(started_);
}

void InfoBoostEffectTask::Update() {
    if (!Step(MatchSpeed())) Kill(this);
}

bool InfoBoostEffectTask::Step(float speed) {
    OrvaniteScenePlayer* player = GetPlayer();
    if (!started_ || player == nullptr) return false;
    AdvanceScene(speed);
    const bool ended = shown_.IsNull() ? player->AreAnimationsEnded() : shown_.IsAnimationEnded();
    if (!ended) return true;
    player->SetVisible(false);
    return false;
}

}  // namespace Gumo::P2P
