#include "src/overlay/toko/toko_disp.h"

#include "src/game/match/main/main_services.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/endless_records.h"
#include "src/game/rules/game_kind.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/toko/toko_streak_layout.h"
#include "src/ui/outgameobject/legacy_layout.h"

namespace Gumo::P2P {
namespace {

constexpr const char* kBestScene = "ui_tournament_best_score";
constexpr const char* kBestLayer = "bestscore_anime";
constexpr const char* kBestCast = "num_bestscore";
constexpr const char* kScoreScene = "ui_tournament_score";
constexpr const char* kScoreLayer = "score_anime";
constexpr const char* kScoreCast = "num_score";
// The decide buttons of the current pointer's pad, and the pointer's own press.
constexpr uint32_t kDecideButtons = 0x9;
constexpr uint32_t kPointerDecide = 0x2000;
// The versus records: kinds 1 to 5 keep lists 0 to 4, the mixed kinds share list 5.
constexpr int32_t kMixedRecordList = 5;

}  // namespace

// --- The record display ----------------------------------------------------------------------

VsRecordDisp::VsRecordDisp(cGumo2P* scene)
    : TaskBase(kTaskGroup, scene),
      scene_(scene),
      best_(std::make_unique<app::ui::LegacyLayout>()),
      score_(std::make_unique<app::ui::LegacyLayout>()) {
    if (MakeStreakLayout(best_.get(), this, kBestScene, kBestLayer, kBestPriority)) {
        SetStreakNumber(*best_, kBestLayer, kBestCast, StoredBestWins(GetGameState()->gameKind));
        best_->GetPlayer()->PlayAnimationAllByName("loop", false);
    }
    if (MakeStreakLayout(score_.get(), this, kScoreScene, kScoreLayer, kScorePriority)) score_->GetPlayer()->SetVisible(false);
}

VsRecordDisp::~VsRecordDisp() { Release(); }

void VsRecordDisp::Release() {
    best_->Release();
    score_->Release();
}

uint32_t VsRecordDisp::StoredBestWins(int32_t gameKind) {
    const GameMode::EndlessRecordBlock* block = GameMode::GetEndlessRecordBlock();
    if (block == nullptr) return 0;
    if (gameKind >= kKindGumoVersusKlotan && gameKind <= kKindSkillBattle) return block->kinds[gameKind - 1].b;
    if (gameKind >= kKindMixed7 && gameKind <= kKindMixedActive) return block->kinds[kMixedRecordList].b;
    return 0;
}

// A display whose scene could not be made has nothing to wait for.
bool VsRecordDisp::HasEnded(const app::ui::LegacyLayout& layout) const {
    OrvaniteScenePlayer* player = layout.GetPlayer();
    return player == nullptr || player->AreAnimationsEnded();
}

bool VsRecordDisp::IsDecidePressed() const {
    const Main::Services& services = Main::Services::Get();
    const uint32_t pad = services.GetCurrentPointerPad();
    return services.IsPadRepeat(pad, kDecideButtons) || services.IsPadRepeat(pad, kPointerDecide);
}

void VsRecordDisp::Update() {
    switch (state_) {
        case State::kBestShown: {
            const Manager* manager = scene_ != nullptr ? scene_->GetManager() : nullptr;
            if (manager == nullptr || !manager->IsPlaying()) return;
            if (OrvaniteScenePlayer* player = best_->GetPlayer()) player->PlayAnimationAllByName("out", false);
            state_ = State::kBestLeaving;
            return;
        }
        case State::kBestLeaving:
            if (!HasEnded(*best_)) return;
            if (OrvaniteScenePlayer* player = best_->GetPlayer()) player->SetVisible(false);
            state_ = State::kWaiting;
            return;
        case State::kScoreEntering:
            if (!HasEnded(*score_)) return;
            if (OrvaniteScenePlayer* player = score_->GetPlayer()) player->PlayAnimationAllByName("loop", false);
            state_ = State::kScoreShown;
            return;
        case State::kScoreShown:
            // Only a press once the wins are shown counts, not one during their entry.
            if (IsDecidePressed()) state_ = State::kDone;
            return;
        case State::kWaiting:
        case State::kDone: return;
    }
}

void VsRecordDisp::SetScore(uint32_t wins) {
    if (OrvaniteScenePlayer* player = score_->GetPlayer()) {
        SetStreakNumber(*score_, kScoreLayer, kScoreCast, wins);
        player->SetVisible(true);
        player->PlayAnimationAllByName("in", false);
    }
    state_ = State::kScoreEntering;
}

}  // namespace Gumo::P2P
