#include "src/game/think/klotan_think_bigbang.h"

#include <algorithm>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/klotan_mino.h"

namespace Klotan::Think {
namespace {

constexpr int32_t kBaseScore = 100;
constexpr int32_t kSlideBonus = 10;
constexpr int32_t kChancePerStage = 10;
constexpr int32_t kMaxChance = 100;

}  // namespace

Bigbang::Bigbang(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::KlotanThinkParams& level, uint32_t seed,
                 const IBigbangStages* stages)
    : Classic(player, level, seed), stages_(stages) {
    ApplyStageSettings();
}

Bigbang::Bigbang(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::KlotanThinkParams& level, uint32_t seed,
                 std::unique_ptr<const IBigbangStages> stages)
    : Bigbang(player, level, seed, stages.get()) {
    ownedStages_ = std::move(stages);
}

void Bigbang::ApplyStageSettings() {
    // Stages are cleared by drops; nothing is slid under an overhang.
    level_.flags &= static_cast<uint16_t>(~kSlides);
    level_.softDropLimit = level_.bigBangSoftDropLimit;
    level_.dropDelay = level_.bigBangDropDelay;
    params_.dropDelay = level_.bigBangDropDelay;
    level_.comType = 0;
    comType_ = 0;
    params_.hesitationB = 0;
    params_.presetMinChain = 0;
    missRoll_ = 0;
}

void Bigbang::RollMiss(int32_t stage) {
    const int32_t missStage = level_.missStage;
    if (missStage == 0) {
        missRoll_ = 0;
        return;
    }
    const int32_t chance = stage < missStage ? 0 : std::min((stage - missStage + 3) * kChancePerStage, kMaxChance);
    missRoll_ = static_cast<int32_t>(Random(99)) < chance ? 1 : 0;
}

void Bigbang::BuildStage() {
    const uint8_t* grid = stages_->GetStageGrid();
    for (int32_t c = 0; c < width_; ++c) {
        for (int32_t r = 0; r < height_; ++r) {
            int32_t value = kCellEmpty;
            if (grid && r < top_ && c < IBigbangStages::kGridWidth) {
                value = static_cast<int32_t>(grid[(top_ - r) * IBigbangStages::kGridWidth + c - IBigbangStages::kGridWidth]) - 1;
            }
            work_->SetCell(c, r, value);
        }
    }
    const int32_t* pieces = stages_->GetStagePieces();
    for (int32_t i = 0; i < kQueueLength; ++i) queue_[i] = pieces ? pieces[i] : -1;
}

void Bigbang::BeginThink(uint32_t mode) {
    if (state_ != kIdle) return;
    ++thinkCount_;
    reachLoaded_ = false;  // the live playfield may be a new object
    ruleBlock_ = player_ ? player_->GetRuleBlock() : nullptr;
    atTarget_ = 0;
    presetMode_ = stages_ && stages_->IsStagePlay() ? 1 : 0;
    if (!presetMode_) return;
    RollMiss(stages_->GetStageNumber());
    const KlotanPlayfield* live = LivePlayfield();
    const bool stageUnderWay = live && live->GetTopRow() >= 0;
    if (stageUnderWay) {
        CopyPlayfield(*live, work_.get());
        ReadPieceQueue();
        if (mode == 1) {
            PlaceChosenIntoWork();
            (void)RemoveFullRows(work_.get());
        }
    } else {
        BuildStage();
    }
    queueIndex_ = 0;
    pieceType_ = queue_[0];
    CopyWorkIntoPlanned();
    plannedType_ = pieceType_;
    framesWaited_ = framesSinceMove_ = 0;
    softDrops_ = 0;
    state_ = kBeginSearch;
    decisionReady_ = 0;
    best_.Clear();
    hesitation_ = static_cast<uint16_t>(hesitation_ / 2);
    stepBudget_ = 1;
}

int32_t Bigbang::EvaluatePlayfield(int32_t lowest, bool /*spin*/) {
    if (lowest >= top_) return -1;
    const int32_t lines = trial_.RemoveFullRows();
    if (lines <= 0) {
        lastLines_ = 0;
        return -1;
    }
    const int32_t covered = trial_.CountCoveredEmptyCells();
    lastLines_ = lines;
    return kBaseScore - covered + lines + (best_.slide ? kSlideBonus : 0);
}

bool Bigbang::Decide() {
    if (!Classic::Decide()) return false;
    if (missRoll_) ShiftMissedColumn();
    return true;
}

void Bigbang::ShiftMissedColumn() {
    if (decision_.IsEmpty()) return;
    int32_t d = Random(2) == 0 ? 1 : -1;
    const int32_t column = decision_.column;
    if (column == 0) d = 1;
    if (column == width_ - 1) d = -1;
    const KlotanPlayfield* live = LivePlayfield();
    const KlotanPiece piece(decision_.type, column, top_ - 1, decision_.Rotation(),
                            const_cast<KlotanPlayfield*>(live ? live : work_.get()));
    if (piece.CollidesAt(column + d, top_ - 1, decision_.Rotation())) d = -d;
    decision_.column = static_cast<uint16_t>(std::max(column + d, 0));
}

}  // namespace Klotan::Think
