#include "src/overlay/gumo2p/effect/send_item_eff_task.h"

#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"

namespace Gumo::P2P {
namespace {

constexpr const char* kSendItemProject = "ui_party_eff_senditem";
constexpr const char* kSendItemScene = "ui_party_eff_senditem";
constexpr const char* kSendItemAnimation = "in";
// The layout's origin is the screen's centre and the player's vertical position counts
// upward; the first placement sits one pixel off it, until
// the first step places the scene on its path.
constexpr Vec2 kSendItemCentre{960.0f, 540.0f};
constexpr Vec2 kSetupCentre{959.0f, 539.0f};

float Accelerate(float distance, float speed, float frames) {
    return 2.0f * (distance - speed * frames) / (frames * frames);
}

}  // namespace

SendItemPath SendItemPath::Aim(Vec2 start, Vec2 target, uint8_t flight, uint16_t angle) {
    SendItemPath path;
    path.start = start;
    path.target = target;
    path.flight = flight;
    path.velocity = {kLaunchSpeed * Cos16(angle), kLaunchSpeed * Sin16(angle)};
    if (target.y > start.y) path.velocity.y = -path.velocity.y;
    // Without a flight the item is on its target at once and the acceleration is never read.
    if (flight != 0) {
        const auto n = static_cast<float>(flight);
        path.acceleration = {Accelerate(target.x - start.x, path.velocity.x, n),
                             Accelerate(target.y - start.y, path.velocity.y, n)};
    }
    return path;
}

Vec2 SendItemPath::At(float clock) const {
    if (clock >= static_cast<float>(flight)) return target;
    const float half = clock * clock / 2.0f;
    return {start.x + velocity.x * clock + acceleration.x * half, start.y + velocity.y * clock + acceleration.y * half};
}

SendItemEffTask::SendItemEffTask(Field2PBase* target, rk::game::GameManager* game)
    : EffectTask(target), target_(target), game_(game) {}

SendItemEffTask::~SendItemEffTask() { layout_.Release(); }

// Only one screen is ever shown, and the layout's player is made on it.
void SendItemEffTask::Setup(Vec2 start, uint8_t flight, uint8_t /*screen*/, uint16_t angle, uint32_t /*unused*/) {
    const Vec2 target = target_ != nullptr ? target_->GetAnchor() : start;
    path_ = SendItemPath::Aim(start, target, flight, angle);
    if (!layout_.Create(this, game_, kSendItemProject, kSendItemScene)) return;
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    player->SetPriority(kDrawPriority);
    player->position[0] = start.x - kSetupCentre.x;
    player->position[1] = kSetupCentre.y - start.y;
    player->PlayAnimationAllByName(kSendItemAnimation, true);
    player->SetVisible(true);
    // The task advances the scene itself.
    player->flags |= OrvanitePlayerBase::kPaused;
    constexpr float kNoSceneOffset[3] = {0.0f, 0.0f, 0.0f};
    player->SetSceneOffset(kNoSceneOffset);
}

bool SendItemEffTask::Step(float speed) {
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    if (player == nullptr) return true;
    clock_ += speed;
    const Vec2 at = path_.At(clock_);
    player->position[0] = at.x - kSendItemCentre.x;
    player->position[1] = kSendItemCentre.y - at.y;
    if (player->AreAnimationsEnded()) return true;
    player->Update();
    return false;
}

}  // namespace Gumo::P2P
