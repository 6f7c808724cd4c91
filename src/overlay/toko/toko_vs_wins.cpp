#include "src/overlay/toko/toko_vs_wins.h"

#include "src/game/mode/match_sound.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/toko/toko_streak_layout.h"
#include "src/ui/outgameobject/legacy_layout.h"

namespace Gumo::P2P {
namespace {

constexpr const char* kOpenerScene = "ui_tournament_opener";
constexpr const char* kOpenerLayer = "opener_anime";
constexpr const char* kOpenerCast = "num_opener";

}  // namespace

TokoVsWinsDisp::TokoVsWinsDisp(cGumo2P* scene, int32_t count, const int32_t* rawWins, const bool* ended)
    : TaskBase(kTaskGroup, scene),
      layout_(std::make_unique<app::ui::LegacyLayout>()),
      seenWins_(*rawWins),
      rawWins_(rawWins),
      ended_(ended) {
    if (!MakeStreakLayout(layout_.get(), this, kOpenerScene, kOpenerLayer, kPriority)) return;
    layout_->GetPlayer()->PlayAnimationAllByName("in", true);
    SetStreakNumber(*layout_, kOpenerLayer, kOpenerCast, count);
}

TokoVsWinsDisp::~TokoVsWinsDisp() = default;

bool TokoVsWinsDisp::AnimationsEnded() const {
    OrvaniteScenePlayer* player = layout_->GetPlayer();
    return player == nullptr || player->AreAnimationsEnded();
}

void TokoVsWinsDisp::Update() {
    if (state_ == State::kEntering || state_ == State::kShown) {
        if (*rawWins_ != seenWins_) state_ = State::kLeave;
        if (*ended_) state_ = State::kLose;
    }
    OrvaniteScenePlayer* player = layout_->GetPlayer();
    switch (state_) {
        case State::kEntering:
            if (AnimationsEnded()) state_ = State::kShown;
            return;
        case State::kShown: return;
        case State::kLeave:
            if (player != nullptr) player->PlayAnimationAllByName("out", true);
            soundPlayed_ = false;
            leavingFrames_ = 0;
            state_ = State::kLeaving;
            return;
        case State::kLeaving:
            if (!soundPlayed_ && ++leavingFrames_ > kLeaveSoundFrame) {
                if (IsMatchSoundEnabled()) (void)PlaySeForPlayer(0, kLeaveSound, 0);
                soundPlayed_ = true;
            }
            if (AnimationsEnded() && soundPlayed_) TaskBase::Kill(this);
            return;
        case State::kLose:
            if (player != nullptr) player->PlayAnimationAllByName("lose", true);
            state_ = State::kLosing;
            return;
        case State::kLosing:
            if (AnimationsEnded()) TaskBase::Kill(this);
            return;
    }
}

}  // namespace Gumo::P2P
