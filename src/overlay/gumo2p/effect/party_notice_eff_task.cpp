#include "src/overlay/gumo2p/effect/party_notice_eff_task.h"

namespace Gumo::P2P {
namespace {

constexpr const char* kNoticeAnimation = "in";
// The layout's origin is the screen's centre; the player's vertical position counts upward.
constexpr Vec2 kNoticeCentre{960.0f, 540.0f};

}  // namespace

PartyNoticeEffTask::PartyNoticeEffTask(Field2PBase* display, rk::game::GameManager* game, const char* layout, Vec2 at,
                                       bool selfAdvancing)
    : EffectTask(display), point_(at), selfAdvancing_(selfAdvancing) {
    // The project and its one scene share the notice's name.
    if (display == nullptr || !layout_.Create(this, game, layout, layout)) return;
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    player->SetPriority(kDrawPriority);
    player->position[0] = at.x - kNoticeCentre.x;
    player->position[1] = kNoticeCentre.y - at.y;
    player->offset[0] = 0.0f;
    player->offset[1] = 0.0f;
    player->PlayAnimationAllByName(kNoticeAnimation, true);
    player->SetVisible(true);
    if (selfAdvancing_) player->flags |= OrvanitePlayerBase::kPaused;
}

PartyNoticeEffTask::~PartyNoticeEffTask() { layout_.Release(); }

bool PartyNoticeEffTask::Step(float /*speed*/) {
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    if (player == nullptr || player->AreAnimationsEnded()) return true;
    if (selfAdvancing_) player->Update();
    return false;
}

}  // namespace Gumo::P2P
