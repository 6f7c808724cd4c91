#include "src/game/think/klotan_think_classic.h"

#include <algorithm>
#include <utility>

#include "src/game/state/game_state.h"
#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/operate/klotan_operate.h"

namespace Klotan::Think {
namespace {

constexpr int32_t kKindGumoVersusKlotan = 1;
constexpr int32_t kKindSkillBattle = 5;
constexpr int32_t kKindSkillBattleBoss = 6;
constexpr uint8_t kComTypeFourLinesOnly = 2;
constexpr int32_t kPieceI = 6;

}  // namespace

Classic::Classic(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::KlotanThinkParams& level, uint32_t seed)
    : Base(player, seed), level_(level) {
    for (int32_t type = 0; type < KlotanShapeTable::kTypes; ++type) {
        for (int32_t rotation = 0; rotation < KlotanShapeTable::kRotations; ++rotation) {
            const KlotanShapeOffsets& shape = *shapes_.Get(type, rotation);
            if (shape.count == 0) continue;
            reachRowLow_ = std::min(reachRowLow_, shape.lowest);
            reachRowHigh_ = std::max(reachRowHigh_, shape.highest);
        }
    }
    PrepareSpinPatterns();
    SetupThink();
}

Classic::~Classic() = default;

void Classic::SetupThink() {
    ruleBlock_ = player_ ? player_->GetRuleBlock() : nullptr;
    playerIndex_ = player_ ? player_->GetPlayerIndex() : 0;
    params_ = Gumo::Think::ThinkParams{};
    params_.dropDelay = level_.dropDelay;
    params_.moveInterval = level_.moveInterval;
    params_.hesitationA = level_.hesitation;
    params_.hesitationExtra = level_.hesitationExtra;
    params_.dangerPercent = level_.dangerPercent;
    const uint8_t* traits = Gumo::GetCharaKlotanTraits(Character());
    level_.comType = traits ? static_cast<uint8_t>(*traits & 0x7) : 0;
    if (level_.comType == kComTypeFourLinesOnly) level_.minLines = 4;
    comType_ = level_.comType;
    const int32_t kind = GetGameState()->gameKind;
    spinSearch_ = (kind == kKindGumoVersusKlotan || kind == kKindSkillBattle || kind == kKindSkillBattleBoss) &&
                          (level_.flags & kSpinSearch)
                      ? 1
                      : 0;
    blobVsKlotan_ = 1;
    if (const KlotanPlayfield* live = LivePlayfield()) {
        width_ = live->GetWidth();
        height_ = live->GetHeight();
        top_ = live->GetVisibleHeight();
    }
    AllocatePlayfields();
}

void Classic::AllocatePlayfields() {
    work_ = std::make_unique<KlotanPlayfield>(width_, height_, top_);
    saved_ = std::make_unique<KlotanPlayfield>(width_, height_, top_);
    planned_ = std::make_unique<KlotanPlayfield>(width_, height_, top_);
    plannedHeld_ = false;
    liveHeldThisFrame_ = false;
    workCopiedFrom_ = nullptr;
    keptBase_.Resize(width_, height_);
    keptPlan_.valid = false;
    spinField_.Resize(width_, height_);
    spinRows_.assign(static_cast<size_t>(height_ + 3 + KlotanSpinMasks::kMaxRows), 0);
    reachField_.Resize(width_, height_);
    reachCells_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), kCellEmpty);
    reachCellsHeld_ = false;
    reachHeld_ = false;
    reachLoaded_ = false;
    reachRowsHeld_ = false;
    quadKnown_ = false;
    base_.Resize(width_, height_);
    trial_.Resize(width_, height_);
    baseSums_.Resize(width_, height_);
    baseLoaded_ = false;
    spare_.field.Resize(width_, height_);
    spare_.sums.Resize(width_, height_);
    spare_.held = false;
}

Field::KlotanFieldClassic* Classic::KlotanField() const {
    Gumo::Field::GumoFieldBase* field = player_ ? player_->GetField() : nullptr;
    // Asked for every placement the search tries: the cast is made again only when the
    // player's field object changes.
    if (field != fieldSeen_) {
        fieldSeen_ = field;
        klotanField_ = dynamic_cast<Field::KlotanFieldClassic*>(field);
    }
    return klotanField_;
}

const KlotanPlayfield* Classic::LivePlayfield() const {
    const Field::KlotanFieldClassic* field = KlotanField();
    return field ? field->GetPlayfield() : nullptr;
}

bool Classic::HasSpinSlot() const {
    constexpr int32_t kSpinSlotPieceType = 4;
    const KlotanPlayfield* live = LivePlayfield();
    if (!live) return false;
    int32_t target[2] = {0, 0};
    KlotanSpinPattern pattern;
    return FindSpinSlot(kSpinSlotPieceType, *live, target, &pattern);
}

KlotanPiece* Classic::FallingPiece() const {
    const Field::KlotanFieldClassic* field = KlotanField();
    return field ? field->GetCurrentPiece() : nullptr;
}

int32_t Classic::RotationCount(int32_t type) {
    switch (type) {
        case 2:
        case 3:
        case 4:
            return 4;
        case 5:
        case 7:
            return 1;
        default:
            return 2;
    }
}

void Classic::SetHoldEnabled(bool on) {
    if (on) level_.flags |= kConsiderHold;
    else level_.flags &= static_cast<uint16_t>(~kConsiderHold);
}

bool Classic::IsResultFinal() {
    // The falling piece's grounded test, which its field keeps for the piece's place on the
    // cells as they are: the piece operation asks it of the same place every frame.
    const Field::KlotanFieldClassic* field = KlotanField();
    return field && field->IsPieceGrounded();
}

// --- Playfields -------------------------------------------------------------------------------------

void Classic::CopyPlayfield(const KlotanPlayfield& from, KlotanPlayfield* to) const {
    const int32_t width = std::min(from.GetWidth(), to->GetWidth());
    const int32_t height = std::min(from.GetHeight(), to->GetHeight());
    // The rows above the highest one either playfield uses are empty in both: the copy ends
    // below them.
    const int32_t rows = std::min(height, std::max(from.GetHighestUsedRow(), to->GetHighestUsedRow()) + 1);
    // A cell that holds the value already is left alone, so a playfield copied onto its like
    // keeps its change count.
    int32_t* const* source = from.GetCells();
    int32_t* const* target = to->GetCells();
    for (int32_t c = 0; c < width; ++c) {
        // Most columns are alike already (a copy back onto the playfield it was made from).
        if (std::equal(source[c], source[c] + rows, target[c])) continue;
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t value = source[c][r];
            if (target[c][r] != value) to->SetCell(c, r, value);
        }
    }
}

void Classic::CopyLiveIntoWork(const KlotanPlayfield& live) {
    // A copy that would write nothing is left out: that is what a copy made this frame
    // leaves, while neither playfield changed.
    if (liveHeldThisFrame_ && workCopiedFrom_ == &live && live.GetCellChangeCount() == workCopiedFromChanges_ &&
        work_->GetCellChangeCount() == workCopiedChanges_) {
        return;
    }
    CopyPlayfield(live, work_.get());
    workCopiedFrom_ = &live;
    workCopiedFromChanges_ = live.GetCellChangeCount();
    workCopiedChanges_ = work_->GetCellChangeCount();
}

void Classic::CopyWorkIntoPlanned() {
    // Only this copy writes the planned playfield: while neither playfield changed since the
    // last one, it holds the work playfield's cells already.
    if (plannedHeld_ && work_->GetCellChangeCount() == plannedFromChanges_ &&
        planned_->GetCellChangeCount() == plannedChanges_) {
        return;
    }
    CopyPlayfield(*work_, planned_.get());
    plannedFromChanges_ = work_->GetCellChangeCount();
    plannedChanges_ = planned_->GetCellChangeCount();
    plannedHeld_ = true;
}

bool Classic::PlayfieldsEqual(const KlotanPlayfield& a, const KlotanPlayfield& b) const {
    const int32_t top = std::max({a.GetTopRow(), b.GetTopRow(), 0});
    for (int32_t r = top; r >= 0; --r) {
        for (int32_t c = 0; c < width_; ++c) {
            if (a.GetCell(c, r) != b.GetCell(c, r)) return false;
        }
    }
    return true;
}

int32_t Classic::RemoveFullRows(KlotanPlayfield* playfield) {
    const int32_t width = playfield->GetWidth();
    const int32_t height = playfield->GetHeight();
    int32_t removed = 0;
    bool items = false;
    // No row above the highest used one is full, and moving empty rows down changes nothing:
    // the scan and the moves stop there.
    int32_t used = playfield->GetHighestUsedRow();
    for (int32_t r = 0; r <= used;) {
        // A row with an empty cell is not full: its count of cells tells most of them apart.
        if (playfield->GetRowCellCount(r) < width || !playfield->IsRowFull(r)) {
            ++r;
            continue;
        }
        for (int32_t c = 0; c < width; ++c) {
            const int32_t value = playfield->GetCell(c, r);
            if (value >= 11 && value <= 50) items = true;
        }
        // The rows above move down to the highest used one, which the empty row over it (or,
        // at the top, the emptied top row) leaves empty.
        playfield->RemoveRow(r, used);
        ++removed;
        --used;
    }
    if (items) {
        // Item cells go with the row that held one of them.
        for (int32_t c = 0; c < width; ++c) {
            for (int32_t r = 0; r < height; ++r) {
                const int32_t value = playfield->GetCell(c, r);
                if (value >= 11 && value <= 50) playfield->SetCell(c, r, kCellEmpty);
            }
        }
    }
    return removed;
}

// --- Danger -----------------------------------------------------------------------------------------

int32_t Classic::LiveTopRow() {
    const KlotanPlayfield* live = LivePlayfield();
    if (!live) return -1;
    if (!topKnown_ || topSource_ != live || topChanges_ != live->GetCellChangeCount()) {
        topRow_ = live->GetTopRow();
        topSource_ = live;
        topChanges_ = live->GetCellChangeCount();
        topKnown_ = true;
    }
    return topRow_;
}

void Classic::AssessDanger() {
    const int32_t t = LiveTopRow();
    if (t > top_ - 2) danger_ = 5;
    else if (t > top_ - 4) danger_ = 3;
    else if (t > top_ / 2) danger_ = 2;
    else danger_ = 0;
}

// --- Thinking ---------------------------------------------------------------------------------------

void Classic::ReadPieceQueue() {
    const Next::Normal* next = player_ ? nextCast_.Get(player_->GetNext()) : nullptr;
    const KlotanPiece* piece = FallingPiece();
    for (int32_t i = 0; i < kQueueLength; ++i) queue_[i] = next ? next->GetEntry(i) : -1;
    if (piece && !IsResultFinal()) queue_[0] = piece->GetType();
    const Field::KlotanFieldClassic* field = KlotanField();
    const KlotanPiece* held = field ? field->GetHeldPiece() : nullptr;
    heldType_ = held ? held->GetType() : -1;
    holdUsed_ = held ? 1 : 0;
}

void Classic::Update(uint32_t mode) {
    const bool idle = state_ == kIdle && !owedStep_.owed && !owedStep_.placement;
    placementMayWait_ = mode == 1 && idle && !ScoresOnTrialField() && !referenceEvaluation_;
    BeginThink(mode);
    placementMayWait_ = false;
    begunByRules_ = mode == 1 && idle && state_ == kBeginSearch;
}

void Classic::BeginThink(uint32_t mode) {
    SettleOwedStep();
    begunByRules_ = false;
    if (state_ != kIdle) return;
    ++thinkCount_;
    // Between frames the live playfield may be a new object: the reach test's copy is checked
    // against it. The rules' begin and the piece operation's plan at once share a frame.
    if (!liveHeldThisFrame_) {
        reachLoaded_ = false;
        topKnown_ = false;
    }
    ruleBlock_ = player_ ? player_->GetRuleBlock() : nullptr;
    atTarget_ = 0;
    const KlotanPlayfield* live = LivePlayfield();
    if (!live) return;
    CopyLiveIntoWork(*live);
    liveHeldThisFrame_ = true;
    quadReady_ = FindQuadOnce(*live) ? 1 : 0;
    ReadPieceQueue();
    queueIndex_ = 0;
    pieceType_ = queue_[0];
    if (mode == 1) {
        if (holdPending_ || pieceType_ < 0) return;
        // The work playfield is read by the plan's steps only: the placement waits with them.
        if (placementMayWait_) owedStep_.placement = true;
        else PlaceChosenIntoWork();
        // The next search is for the piece after the one just decided.
        queueIndex_ = 1;
        pieceType_ = queue_[1];
    }
    holdPending_ = 0;
    if (!owedStep_.placement) CopyWorkIntoPlanned();
    plannedType_ = pieceType_;
    framesWaited_ = framesSinceMove_ = 0;
    softDrops_ = 0;
    state_ = kBeginSearch;
    decisionReady_ = 0;
    holdCompared_ = 0;
    best_.Clear();
    AssessDanger();
    hesitation_ = static_cast<uint16_t>(hesitation_ / 2);
    stepBudget_ = 1;
}

void Classic::PlaceChosenIntoWork() {
    if (decision_.IsEmpty()) return;
    KlotanPiece piece(decision_.type, decision_.column, top_, decision_.Rotation(), work_.get());
    if (decision_.slide) {
        piece.SetPosition(decision_.slideColumn, decision_.slideRow);
        for (uint8_t step : decision_.steps) {
            if (step == 1) (void)piece.Rotate(1);
            if (step == 2) (void)piece.Rotate(-1);
        }
    }
    piece.Lock();
    (void)RemoveFullRows(work_.get());
}

void Classic::Reset() {
    SettleOwedStep();
    begunByRules_ = false;
    if (best_.HoldsFirst()) {
        heldType_ = holdUsed_ ? pieceType_ : -1;
        pieceType_ = queue_[0];
    }
    state_ = kIdle;
    decisionReady_ = 0;
}

void Classic::SelectKlotanPiece() {
    if (pieceType_ < 0) {
        queueIndex_ = 1;
        pieceType_ = queue_[queueIndex_];
    }
    klotanRotation_ = 0;
    klotanRotationCount_ = RotationCount(pieceType_);
    klotanColumn_ = 0;
    spinHeld_ = 0;
    if (spinSearch_ && pieceType_ >= 0 && HasSpinPatterns(pieceType_)) {
        // The search's copy of the work playfield serves the slot search too.
        SyncSearchBase();
        spinHeld_ = FindSpinSlotOnBase(pieceType_) ? 1 : 0;
    }
}

void Classic::Run() {
    // Asked every frame, mostly with no plan under way and nothing owed: that answer is
    // found before the steps' frame is set up.
    if (!work_ || (state_ == kIdle && !begunByRules_ && !owedStep_.placement && !owedStep_.owed)) return;
    RunSteps();
}

void Classic::RunSteps() {
    if (begunByRules_ || owedStep_.placement || owedStep_.owed) [[unlikely]] {
        if (std::exchange(begunByRules_, false) && MayOweFirstStep()) {
            OweFirstStep();
            return;
        }
        SettleOwedStep();
    }
    for (;;) {
        switch (state_) {
            case kBeginSearch:
                stepCounter_ = stepBudget_;
                state_ = kBeginPiece;
                break;
            case kBeginPiece:
                SelectKlotanPiece();
                StartPlanRecord();
                if (TakeKeptPass()) klotanColumn_ = width_;
                state_ = kSearching;
                break;
            case kSearching:
                if (IsStepBudgetSpent()) return;
                if (klotanColumn_ < width_ && pieceType_ >= 0) {
                    NoteStepDanger();
                    EvaluateColumn(klotanColumn_, &best_);
                    ++klotanColumn_;
                    break;
                }
                NoteStepDanger();
                if (passTaken_) {
                    // The taken pass's best holds its spin slot's placement already.
                    spinHeld_ = 0;
                    passTaken_ = false;
                } else {
                    EvaluateSpinTarget();
                    FinishPassRecord();
                }
                state_ = 5;
                break;
            case 5:
                ConsiderHold();
                if (state_ == kSearching) break;
                state_ = 6;
                break;
            case 6:
                decisionReady_ = 1;
                state_ = kIdle;
                FinishPlanRecord();
                return;
            default:
                return;
        }
    }
}

bool Classic::MayOweFirstStep() const {
    return state_ == kBeginSearch && stepBudget_ == 1 && pieceType_ >= 0 && pieceType_ < KlotanShapeTable::kTypes &&
           width_ >= 2 && !passReuse_ && !ScoresOnTrialField() && !referenceEvaluation_ && LivePlayfield() != nullptr;
}

void Classic::OweFirstStep() {
    const KlotanPlayfield* live = LivePlayfield();
    owedStep_.owed = true;
    owedStep_.reach = ReachableRotations(pieceType_, 0);
    owedStep_.live = live;
    owedStep_.liveChanges = live->GetCellChangeCount();
    owedStep_.level = level_;
    owedStep_.skillPreset = skillPresetFlag_;
    owedStep_.reference = referenceEvaluation_;
}

void Classic::TakeOwedStep() {
    if (std::exchange(owedStep_.placement, false)) {
        PlaceChosenIntoWork();
        CopyWorkIntoPlanned();
    }
    if (!owedStep_.owed) return;
    owedStep_.owed = false;
    const auto swapSettings = [this] {
        std::swap(level_, owedStep_.level);
        std::swap(skillPresetFlag_, owedStep_.skillPreset);
        std::swap(referenceEvaluation_, owedStep_.reference);
    };
    swapSettings();
    const bool begun = std::exchange(begunByRules_, false);
    owedReachTaken_ = true;
    Classic::Run();
    owedReachTaken_ = false;
    begunByRules_ = begun;
    swapSettings();
}

void Classic::EndOwedStep() {
    const KlotanPlayfield* live = LivePlayfield();
    // The plan at once copies the live playfield into the work playfield, and that into the
    // planned one, over what the placement would have left in them.
    if (!owedStep_.owed) {
        if (live != nullptr) owedStep_.placement = false;
        SettleOwedStep();
        return;
    }
    const bool sameCells =
        live != nullptr && live == owedStep_.live && live->GetCellChangeCount() == owedStep_.liveChanges;
    // The plan at once reads the quad test's kept answer for these cells, which writes its row
    // count over the one the step would have left.
    const bool linesWrittenOver = quadKnown_ && quadLinesSet_ && quadStamp_ == reachStamp_ &&
                                  quadSlides_ == (level_.flags & kSlides);
    if (sameCells && linesWrittenOver) {
        owedStep_.owed = false;
        owedStep_.placement = false;
        return;
    }
    SettleOwedStep();
}


void Classic::ConsiderHold() {
    if (HasRule(kRuleNoHold) || !(level_.flags & kConsiderHold) || !holdAllowedForPiece_) return;
    if (holdPending_) {
        holdPending_ = 0;
        return;
    }
    const int32_t next = queueIndex_ + 1 < kQueueLength ? queue_[queueIndex_ + 1] : -1;
    const int32_t alternative = holdUsed_ ? heldType_ : next;
    if (presetMode_ || alternative < 0) return;
    if (!holdCompared_) {
        if (alternative == pieceType_) return;
        planRecord_.alternative = alternative;
        planRecord_.pass = 1;
        savedBest_ = best_;
        pieceType_ = alternative;
        best_.Clear();
        holdCompared_ = 1;
        klotanColumn_ = 0;
        klotanRotationCount_ = RotationCount(pieceType_);
        StartPassRecord();
        if (TakeKeptPass()) klotanColumn_ = width_;
        state_ = kSearching;
        return;
    }
    holdCompared_ = 0;
    planRecord_.keptType = queue_[queueIndex_];
    planRecord_.holdUsed = holdUsed_;
    if (best_.score <= savedBest_.score) {
        pieceType_ = queue_[queueIndex_];
        best_ = savedBest_;
        best_.bits &= static_cast<uint8_t>(~KlotanCandidate::kHoldFirst);
        return;
    }
    best_.bits |= KlotanCandidate::kHoldFirst;
    if (!holdUsed_) holdPending_ = 1;
}

int32_t Classic::HoldAlternative() const {
    // ConsiderHold's choice at the end of the piece's pass, before any comparison.
    if (HasRule(kRuleNoHold) || !(level_.flags & kConsiderHold) || !holdAllowedForPiece_ || holdPending_) return -1;
    const int32_t next = queueIndex_ + 1 < kQueueLength ? queue_[queueIndex_ + 1] : -1;
    const int32_t alternative = holdUsed_ ? heldType_ : next;
    if (presetMode_ || alternative < 0 || alternative == pieceType_) return -1;
    return alternative;
}

void Classic::StartPlanRecord() {
    planRecord_ = PlanRecord{};
    // A brain that scores on the trial field reads more than the record holds.
    planRecord_.valid = !ScoresOnTrialField() && !referenceEvaluation_ && pieceType_ >= 0;
    planRecord_.type = pieceType_;
    StartScoringRecord(&planRecord_.scoring);
    planRecord_.flags = level_.flags;
    planRecord_.comType = level_.comType;
    planRecord_.minLines = level_.minLines;
    planRecord_.skillPreset = skillPresetFlag_;
    planRecord_.spinFound = spinHeld_;
    StartPassRecord();
}

void Classic::StartPassRecord() {
    PassRecord& pass = planRecord_.passes[planRecord_.pass];
    pass = PassRecord{};
    pass.type = pieceType_;
    pass.spinHeld = spinHeld_;
    StartScoringRecord(&pass.scoring);
}

void Classic::FinishPassRecord() {
    PassRecord& pass = planRecord_.passes[planRecord_.pass];
    pass.valid = planRecord_.valid && StandsAlone(pass.scoring);
    KeepScoring(&pass.scoring);
}

void Classic::StartScoringRecord(ScoringRecord* record) const {
    *record = ScoringRecord{};
    record->danger = danger_;
    record->linesMark = linesWrites_;
}

void Classic::KeepScoring(ScoringRecord* record) const {
    record->best = best_;
    record->lastLines = lastLines_;
    record->evalType = evalType_;
    record->evalRotation = evalRotation_;
    record->evalColumn = evalColumn_;
}

void Classic::TakeScoring(const ScoringRecord& record) {
    best_ = record.best;
    lastLines_ = record.lastLines;
    evalType_ = record.evalType;
    evalRotation_ = record.evalRotation;
    evalColumn_ = record.evalColumn;
}

void Classic::NoteLinesRead() {
    for (ScoringRecord* record : {&planRecord_.scoring, &planRecord_.passes[planRecord_.pass].scoring}) {
        if (linesWrites_ == record->linesMark) record->readsEarlierLines = true;
    }
}

void Classic::NoteDangerRead() {
    planRecord_.scoring.readsDanger = true;
    planRecord_.passes[planRecord_.pass].scoring.readsDanger = true;
}

bool Classic::TakeKeptPass() {
    if (!passReuse_ || !keptPlan_.valid || pieceType_ < 0 || ScoresOnTrialField() || referenceEvaluation_) return false;
    const PlanRecord& kept = keptPlan_;
    if (level_.flags != kept.flags || level_.comType != kept.comType || level_.minLines != kept.minLines ||
        skillPresetFlag_ != kept.skillPreset) {
        return false;
    }
    for (int32_t p = 0; p < 2; ++p) {
        const PassRecord& pass = kept.passes[p];
        if (!pass.valid || pass.type != pieceType_ || pass.spinHeld != spinHeld_) continue;
        if (!HoldsAtDanger(pass.scoring)) continue;
        if (!SameCells(*work_, keptBase_)) return false;
        if (!SameReach(pieceType_, kept.reach[p])) continue;
        TakeScoring(pass.scoring);
        passTaken_ = true;
        // The plan's record takes the pass's as if its steps had run, row count written.
        const int32_t at = planRecord_.pass;
        planRecord_.passes[at] = pass;
        std::copy(std::begin(kept.reach[p]), std::end(kept.reach[p]), std::begin(planRecord_.reach[at]));
        if (pass.scoring.readsDanger) planRecord_.scoring.readsDanger = true;
        ++linesWrites_;
        return true;
    }
    return false;
}

void Classic::NoteStepDanger() {
    for (ScoringRecord* record : {&planRecord_.scoring, &planRecord_.passes[planRecord_.pass].scoring}) {
        if (danger_ != record->danger) record->oneDanger = false;
    }
}

void Classic::FinishPlanRecord() {
    PlanRecord& r = planRecord_;
    // A plan that took a row count from before it, or scored nothing, depends on more than
    // its inputs.
    if (!r.valid || !StandsAlone(r.scoring)) return;
    KeepScoring(&r.scoring);
    r.savedBest = savedBest_;
    r.pieceType = pieceType_;
    r.rotationCount = klotanRotationCount_;
    r.stepCounter = stepCounter_;
    r.holdPending = holdPending_;
    r.spinHeld = spinHeld_;
    r.spinTarget[0] = spinTarget_[0];
    r.spinTarget[1] = spinTarget_[1];
    r.spinPattern = spinPattern_;
    keptPlan_ = r;
    SyncSearchBase();
    keptBase_.CopyFrom(base_);
}

bool Classic::SameCells(const KlotanPlayfield& playfield, const KlotanSearchField& field) {
    if (playfield.GetWidth() != field.Width() || playfield.GetHeight() != field.Height()) return false;
    const int32_t rows = std::max(playfield.GetHighestUsedRow(), field.HighestUsedRow()) + 1;
    int32_t* const* cells = playfield.GetCells();
    // Playfields that differ mostly differ in their highest rows, where the last pieces went:
    // the rows are compared from the top down.
    for (int32_t r = rows - 1; r >= 0; --r) {
        for (int32_t c = 0; c < field.Width(); ++c) {
            const int32_t value = cells ? cells[c][r] : playfield.GetCell(c, r);
            if (value != field.Cell(c, r)) return false;
        }
    }
    return true;
}

bool Classic::ReuseKeptPlan() {
    const PlanRecord& kept = keptPlan_;
    if (!kept.valid || state_ != kBeginSearch || referenceEvaluation_ || ScoresOnTrialField()) return false;
    // The danger weighs only cells in the danger rows: a plan that met none holds for any.
    if (pieceType_ != kept.type || !HoldsAtDanger(kept.scoring) || level_.flags != kept.flags ||
        level_.comType != kept.comType || level_.minLines != kept.minLines || skillPresetFlag_ != kept.skillPreset) {
        return false;
    }
    const int32_t alternative = HoldAlternative();
    if (alternative != kept.alternative) return false;
    if (alternative >= 0 && (queue_[queueIndex_] != kept.keptType || holdUsed_ != kept.holdUsed)) return false;
    if (!SameCells(*work_, keptBase_)) return false;
    const int32_t types[2] = {pieceType_, alternative};
    for (int32_t pass = 0; pass < (alternative >= 0 ? 2 : 1); ++pass) {
        if (!SameReach(types[pass], kept.reach[pass])) return false;
    }
    // The search would end as the kept plan ended.
    TakeScoring(kept.scoring);
    // Only a hold comparison writes the saved best, and only a slot found the spin's target.
    if (alternative >= 0) savedBest_ = kept.savedBest;
    pieceType_ = kept.pieceType;
    holdPending_ = kept.holdPending;
    spinHeld_ = kept.spinHeld;
    if (kept.spinFound) {
        spinTarget_[0] = kept.spinTarget[0];
        spinTarget_[1] = kept.spinTarget[1];
        spinPattern_ = kept.spinPattern;
    }
    klotanRotation_ = 0;
    klotanRotationCount_ = kept.rotationCount;
    klotanColumn_ = width_;
    holdCompared_ = 0;
    stepCounter_ = kept.stepCounter;
    decisionReady_ = 1;
    state_ = kIdle;
    return true;
}

bool Classic::Decide() {
    SettleOwedStep();
    if (!decisionReady_) {
        if (state_ == kIdle) BeginThink(0);
        return false;
    }
    decision_ = best_;
    best_.Clear();
    const KlotanPlayfield* live = LivePlayfield();
    if (live && !decision_.IsEmpty() && !decision_.HoldsFirst() &&
        !CanReach(*live, decision_.type, decision_.column, decision_.Rotation())) {
        for (int32_t c = 0; c <= width_ - 2; ++c) {
            if (CanReach(*live, decision_.type, c, decision_.Rotation())) {
                decision_.column = static_cast<uint16_t>(c);
                decision_.slide = 0;
                break;
            }
        }
    }
    if (decision_.slide && live) {
        int32_t row = decision_.slideRow;
        while (row < height_ && live->GetCell(decision_.slideColumn, row) != kCellEmpty) ++row;
        decision_.slideRow = static_cast<uint8_t>(row);
    }
    if (decision_.type == kPieceI && decision_.Rotation() == 1 && decision_.column < width_ / 2) decision_.SetRotation(3);
    if (hesitation_ != 0) --hesitation_;
    decisionReady_ = 0;
    softDrops_ = 0;
    return true;
}

// --- The piece operation ----------------------------------------------------------------------------

uint32_t Classic::PieceKey() {
    const Gumo::Operate::IOperate* seen = player_ ? player_->GetOperate() : nullptr;
    // Asked every frame: the cast is made again only when the player's operation changes.
    if (seen != operateSeen_) {
        operateSeen_ = seen;
        klotanOperate_ = dynamic_cast<const Operate::Base*>(seen);
    }
    const Operate::Base* operate = klotanOperate_;
    if (!operate) return 0;
    return operate->GetPieceCounter() * 8u + operate->GetHoldCount();
}

bool Classic::PlanAtOnce() {
    EndOwedStep();
    Base::Reset();
    holdPending_ = 0;
    BeginThink(0);
    if (ReuseKeptPlan()) return true;
    passReuse_ = true;
    RunToDecision();
    passReuse_ = false;
    return false;
}

void Classic::RunToDecision() {
    // A full search bounded by the columns of two piece types and the hold comparison.
    for (int32_t guard = 0; guard < 1000 && !decisionReady_ && state_ != kIdle; ++guard) Run();
}

uint8_t Classic::GetOperation() {
    begunByRules_ = false;
    KlotanPiece* piece = FallingPiece();
    if (!piece) return 0;
    const uint32_t key = PieceKey();
    if (key != decidedKey_) {
        const bool planFits = decisionReady_ && plannedType_ == piece->GetType() && LivePlayfield() &&
                              PlayfieldsEqual(*LivePlayfield(), *planned_);
        // A piece that came out of the hold cannot go back in.
        holdAllowedForPiece_ = (key & 7u) == 0 ? 1 : 0;
        if (!planFits) {
            // The field changed under the plan (or there was none): plan this piece at once.
            PlanAtOnce();
        } else if (!decisionReady_) {
            return 0;
        }
        if (!Decide()) return 0;
        decidedKey_ = key;
        if (!decision_.HoldsFirst()) BeginThink(1);
    }
    SettleOwedStep();
    return BuildKlotanOperation(piece);
}

uint8_t Classic::BuildKlotanOperation(const KlotanPiece* piece) {
    if (decision_.IsEmpty()) return 0;
    if (rotateCooldown_ != 0) --rotateCooldown_;
    AssessDanger();
    if (decision_.HoldsFirst()) {
        decision_.bits &= static_cast<uint8_t>(~KlotanCandidate::kHoldFirst);
        return kOpHold;
    }
    const bool softDropAllowed = !(level_.flags & kNoSoftDrop) && !(partnerFlag_ && decision_.lines);
    const uint16_t dropDelay = GetDropDelay();
    if (framesWaited_ < dropDelay) ++framesWaited_;
    ++framesSinceMove_;
    if (framesSinceMove_ < GetMoveInterval()) return 0;
    const int32_t column = piece->GetColumn();
    const int32_t row = piece->GetRow();
    const int32_t rotation = piece->GetRotation();
    int32_t targetColumn = decision_.column;
    int32_t targetRotation = decision_.Rotation();
    bool sliding = false;
    uint8_t byte = 0;
    if (decision_.slide) {
        // Down the drop column first, then over to the slide column, then the turns.
        for (uint32_t i = 0; i < decision_.stepsTaken && i < 2; ++i) {
            if (decision_.steps[i] == 1) targetRotation = (targetRotation + 1) & 3;
            if (decision_.steps[i] == 2) targetRotation = (targetRotation + 3) & 3;
        }
        if (decision_.stepsTaken == 0 && rotation == targetRotation && column == targetColumn && row > decision_.slideRow) {
            return softDropAllowed ? kOpSoftDrop : 0;
        }
        if (row <= decision_.slideRow) {
            targetColumn = decision_.slideColumn;
            sliding = true;
            if (column == targetColumn && rotation == targetRotation && decision_.stepsTaken < 2 &&
                decision_.steps[decision_.stepsTaken] != 0) {
                const uint8_t step = decision_.steps[decision_.stepsTaken++];
                return step == 1 ? kOpTurnForward : kOpTurnBack;
            }
        }
    }
    if (targetColumn > column && !piece->CollidesAt(column + 1, row, rotation)) byte |= kOpRight;
    if (targetColumn < column && !piece->CollidesAt(column - 1, row, rotation)) byte |= kOpLeft;
    if (rotation != targetRotation && !(byte & (kOpLeft | kOpRight)) && !sliding) {
        const int32_t step = (targetRotation - rotation) & 3;
        byte |= step == 3 ? kOpTurnBack : kOpTurnForward;
    }
    if (column == targetColumn && rotation == targetRotation) {
        atTarget_ = 1;
        if (framesWaited_ >= dropDelay && softDropAllowed) {
            if (!(level_.flags & kHardDropFlag) || HasRule(kRuleNoHardDrop)) {
                byte |= kOpSoftDrop;
            } else if (softDrops_ < level_.softDropLimit) {
                ++softDrops_;
                byte |= kOpSoftDrop;
            } else {
                byte |= kOpHardDrop;
            }
        }
    } else {
        framesSinceMove_ = 0;
    }
    return byte;
}

}  // namespace Klotan::Think
