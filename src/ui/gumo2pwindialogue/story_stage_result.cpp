#include "src/ui/gumo2pwindialogue/story_stage_result.h"

#include <algorithm>

#include "src/game/param/adventure_common_param.h"
#include "src/game/rules/game_kind.h"
#include "src/ui/gumo2pwindialogue/win_dialogue.h"

namespace app::ui {
namespace {

using adventure::AdventureSession;
using adventure::StageProgress;

constexpr uint8_t kMostStars = 3;
constexpr uint8_t kFourStars = 4;
constexpr float kPercent = 0.01f;
constexpr uint32_t kManyStarsSound = 30;
constexpr uint32_t kFewStarsSound = 29;

uint8_t StarsIn(uint16_t flags, uint16_t shift) { return static_cast<uint8_t>((flags >> shift) & StageProgress::kStarsMask); }

void SetStarsIn(uint16_t& flags, uint16_t shift, uint8_t stars) {
    flags = static_cast<uint16_t>((flags & ~(StageProgress::kStarsMask << shift)) |
                                  ((stars & StageProgress::kStarsMask) << shift));
}

void CountLoss(StageProgress& progress) {
    const uint16_t counter = (progress.flags >> StageProgress::kLossCounterShift) & StageProgress::kLossCounterMask;
    if (counter == 0) progress.flags |= uint16_t{1} << StageProgress::kLossCounterShift;
}

uint8_t RateStage(AdventureSession& session, uint32_t value, int32_t link, bool storyContext) {
    StageGoal goal;
    goal.clearKind = session.stage.clearKind;
    goal.thresholds = session.stage.thresholds;
    const StageRating rating = EvaluateStageStars(goal, value, session.progress.best);
    if (!rating.rated) return 0;
    StageProgress& progress = session.progress;
    progress.best = rating.best;
    progress.flags |= StageProgress::kCleared;
    if (rating.stars > StarsIn(progress.flags, StageProgress::kBestStarsShift)) {
        SetStarsIn(progress.flags, StageProgress::kBestStarsShift, rating.stars);
    }
    const bool replay = link == Gumo::kLinkReplayViewing;
    if (!replay) session.stars = rating.stars;
    if (storyContext && rating.perfect && (progress.flags & StageProgress::kFourthStarAvailable) != 0) {
        progress.flags |= StageProgress::kFourthStarEarned;
        if (!replay) session.stars = kFourStars;
    }
    return rating.stars;
}

void AdjustDifficulty(AdventureSession& session, uint8_t stars, const rfl::AdventureComAdjustParam& p) {
    const int32_t d = static_cast<int32_t>(stars) - StarsIn(session.progress.flags, StageProgress::kLastStarsShift);
    float delta = 0.0f;
    if (d != 0) delta = static_cast<float>(d) * p.addAdjusValueRatio;
    else if (stars == 0) delta = -p.subAdjustValueRankMin;
    else if (stars == kMostStars) delta = p.addAdjusValueRankMax;
    SetStarsIn(session.progress.flags, StageProgress::kLastStarsShift, stars);
    const float ceiling = p.addAdjustValueRatioMax * kPercent * p.adjustValueLimit;
    session.adjustValue = std::min(std::max(0.0f, session.adjustValue + delta), ceiling);
}

}  // namespace

uint8_t ApplyStoryResult(AdventureSession& session, const StoryPlay& play, const rfl::AdventureComAdjustParam* adjust,
                         int32_t link, bool storyContext) {
    session.won = play.won ? AdventureSession::kWon : AdventureSession::kLost;
    uint8_t stars = 0;
    if (play.lost) {
        if (session.hasProgress) CountLoss(session.progress);
    } else if (session.hasProgress) {
        stars = RateStage(session, play.value, link, storyContext);
    }
    if (session.hasProgress && adjust != nullptr && session.autoAdjust) AdjustDifficulty(session, stars, *adjust);
    return stars;
}

StarRowLook StarRowOf(uint8_t stars, uint16_t progressFlags) {
    StarRowLook look;
    const bool fourth = stars != 0 && (progressFlags & StageProgress::kFourthStarAvailable) != 0;
    look.pose = fourth ? "PRM_star4" : "PRM_star3";
    switch (stars) {
        case 0: look.animation = ""; break;
        case 1:
        case 2: look.animation = "in_mini"; break;
        case kMostStars: look.animation = "in_max"; break;
        default: look.animation = "in_star4"; break;
    }
    look.hideBackdrop = stars == 0;
    look.hideSecondStarSmoke = stars == 1;
    look.castsShown = std::min(stars, kFourStars);
    return look;
}

uint32_t StarSoundOf(uint8_t stars) { return stars >= kMostStars ? kManyStarsSound : kFewStarsSound; }

}  // namespace app::ui
