#include "src/overlay/gumo2p/effect/game_start_effect_base_task.h"

namespace Gumo::P2P {

GameStartEffectBaseTask::~GameStartEffectBaseTask() { layout_.Release(); }

bool GameStartEffectBaseTask::CreateScene(rk::game::GameManager* game, const char* project) {
    if (!layout_.Create(this, game, project, project)) return false;
    layout_.GetPlayer()->flags |= OrvanitePlayerBase::kPaused;
    return true;
}

void GameStartEffectBaseTask::AdvanceScene(float speed) {
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    accumulator_ += speed;
    while (accumulator_ >= 1.0f) {
        accumulator_ -= 1.0f;
        if (player != nullptr) player->Update();
    }
}

}  // namespace Gumo::P2P
