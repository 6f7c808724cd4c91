// Construction, the base operations the four-block field replaces, the services of the
// piece operation, spawning from the bags, holding, locking, garbage rows and levels.
#include "src/game/klotan/field/klotan_field_classic.h"

#include <algorithm>
#include <array>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/field/end_chain_task.h"
#include "src/game/klotan/field/chain_effect_task.h"
#include "src/game/klotan/fire/klotan_fire_obj.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/match_queries.h"
#include "src/game/klotan/obj/fall_mino_obj.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/klotan/shape_table.h"
#include "src/game/rules/match_cues.h"
#include "src/system/param_edit.h"

namespace Klotan::Field {
namespace {

// Thousandths of a row per logic tick, by speed level 0..15.
constexpr uint16_t kGravity[16] = {17, 17, 22, 28, 36, 48, 65, 90, 126, 182, 267, 397, 610, 948, 1552, 2438};

// Chance (of 99) that a garbage row keeps the hole of the row below, by handicap class.
constexpr int32_t kContinuityWithBlob[5] = {71, 58, 45, 34, 7};
constexpr int32_t kContinuityAllKlotan[5] = {91, 85, 70, 55, 10};

constexpr uint16_t kPadHardDrop = 9;
constexpr uint32_t kGarbageDropLimit = 7;

}  // namespace

namespace {

// A held attack gathers one entry per line clear until it is sent, and every copy of it (the
// record sent, the projectiles' copies) holds a list of exactly its length: lists of up to
// this many entries are kept ready.
constexpr std::size_t kHeldAttackEntriesReady = 16;
constexpr std::size_t kChainWorkKinds = 4;
// The piece in play, the held one, the last placed one and the next one, made before the
// last placed one goes.
constexpr std::size_t kPieceSizes = 1;

constexpr std::array<std::size_t, kChainWorkKinds + kPieceSizes + kHeldAttackEntriesReady> MakeFieldWorkSizes() {
    std::array<std::size_t, kChainWorkKinds + kPieceSizes + kHeldAttackEntriesReady> sizes{
        sizeof(ChainEffectTask), sizeof(Gumo::Field::EndChainTask), sizeof(Fire::Obj), sizeof(Gumo::ChainAttackEntry),
        sizeof(KlotanPiece)};
    for (std::size_t n = 1; n <= kHeldAttackEntriesReady; ++n) {
        sizes[kChainWorkKinds + kPieceSizes + n - 1] = n * sizeof(Gumo::ChainAttackEntry);
    }
    return sizes;
}

}  // namespace

std::span<const std::size_t> KlotanFieldClassic::ChainStepWorkSizes() const {
    static constexpr auto kSizes = MakeFieldWorkSizes();
    return kSizes;
}

KlotanFieldClassic::KlotanFieldClassic(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height)
    : GumoFieldBase(player, width, height, 0) {
    const int32_t kind = GameKind();
    if (kind != Gumo::kKindSwap && kind != Gumo::kKindBigBang) {
        const uint32_t seats = GetGameState()->playerCount;
        for (uint32_t seat = 0; seat < seats && seat < GameState::kPlayerCount; ++seat) {
            if (!SetupPlaysKlotan(seat)) attackHold_ = 1;
        }
    }
    columnCount_ = width + 2;
    rowCount_ = height;
    lastVisibleRow_ = static_cast<int32_t>(rowCount_) - 2;
    layoutSize_.y = GetLayoutRows();
    ResetCells();
    playfield_ = new KlotanPlayfield(kPlayfieldWidth, kPlayfieldHeight, kVisibleHeight);
    for (auto& bag : bags_) ShuffleBag(bag, true);
    bagIndex_ = 0;
    ojamaPlan_.SetMaxPerDrop(kGarbageDropLimit);

    const Gumo::RuleBlock* rules = Rules();
    const uint32_t level = rules ? std::min<uint32_t>(rules->Byte(58), 99) : 0;
    const uint32_t perLevel = rules ? rules->Byte(59) : 0;
    fall_.SetLevel(static_cast<uint8_t>(level));
    linesPerLevel_ = level == 0 ? perLevel : perLevel * level;
    ApplyFallLevel(level);
    if ((kind == Gumo::kKindGumoVersusKlotan || kind == Gumo::kKindSwap) && player) {
        if (Gumo::GameMode::IMode* mode = Gumo::GameMode::IMode::GetCurrent()) {
            if (const Gumo::HandicapEntry* entry = mode->GetHandicapEntry(player, HandicapClass(player))) {
                SetFallLevel(entry->klotanFallLevel);
            }
        }
    }
}

KlotanFieldClassic::~KlotanFieldClassic() {
    delete current_;
    delete held_;
    delete lastPlaced_;
    delete playfield_;
}

Gumo::Effect::Base* KlotanFieldClassic::CurrentEffect() const { return Gumo::Effect::Base::GetCurrent(); }

// --- Base operations ------------------------------------------------------------------------

void KlotanFieldClassic::Start() {
    GumoFieldBase::Start();
    lastPlacementMarker_ = 255;
}

void KlotanFieldClassic::Lose() {
    GumoFieldBase::Lose();
    linesCleared_ = 0;
    heldAttack_ = Gumo::ChainAttackRecord{};
    heldHasEntries_ = 0;
    holdState_ = kHoldNone;
    comboCount_ = 0;
    backToBack_ = 0;
    groundedRotation_ = 0;
}

void KlotanFieldClassic::StartEntry() {
    GumoFieldBase::StartEntry();
    if (Gumo::Effect::Base* effect = CurrentEffect()) effect->UpdateBlockEffects(PlayerIndex());
    playfield_->Clear();
    DeleteLastPlacedPiece();
    discardLast_ = 1;
}

void KlotanFieldClassic::EraseAllOjama() {
    for (int32_t r = 0; r < playfield_->GetHeight(); ++r) {
        bool garbage = false;
        for (int32_t c = 0; c < playfield_->GetWidth() && !garbage; ++c) garbage = playfield_->GetCell(c, r) == kCellGarbage;
        if (!garbage) continue;
        for (int32_t c = 0; c < playfield_->GetWidth(); ++c) playfield_->SetCell(c, r, kCellRemoved);
    }
}

bool KlotanFieldClassic::IsCellEmpty(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column >= playfield_->GetWidth() || row >= playfield_->GetHeight()) return false;
    return playfield_->GetCell(column, row) == kCellEmpty;
}

bool KlotanFieldClassic::IsToppedOut() const {
    if (state_ == Gumo::Field::kStateEntry || state_ == Gumo::Field::kStateHeld) return false;
    return !IsActive() && (state_ > Gumo::Field::kStateStopped || blockOut_ != 0);
}

bool KlotanFieldClassic::FindErasable(bool checkOnly) {
    if (IsOver()) return false;
    return MarkFullRows(checkOnly, nullptr);
}

void KlotanFieldClassic::LoadPattern(const uint32_t* codes) {
    ClearForRestart();
    if (codes) {
        // Twenty rows of ten codes, the top row first; code 0 is empty, n a cell of value n - 1.
        for (int32_t i = 0; i < kVisibleHeight; ++i) {
            const int32_t row = kVisibleHeight - 1 - i;
            for (int32_t c = 0; c < kPlayfieldWidth; ++c) {
                const uint32_t code = codes[i * kPlayfieldWidth + c];
                playfield_->SetCell(c, row, code == 0 ? kCellEmpty : static_cast<int32_t>(code) - 1);
            }
        }
    }
    comboCount_ = 0;
}

void KlotanFieldClassic::DropStoredPattern() { LoadPattern(storedPattern_); }

void KlotanFieldClassic::EndTurn(bool requestNext) {
    GumoFieldBase::EndTurn(requestNext);
    if (requestNext) SetPhaseWait(1);
}

float KlotanFieldClassic::GravityTick(uint32_t speedLevel) {
    return static_cast<float>(kGravity[std::min<uint32_t>(speedLevel, 15)]) * 0.001f;
}

void KlotanFieldClassic::ApplyFallLevel(uint32_t level) {
    GumoFieldBase::ApplyFallLevel(level);
    speedLevel_ = static_cast<uint8_t>(std::min<uint32_t>(level, 15));
    SetFallTick(GravityTick(speedLevel_));
}

void KlotanFieldClassic::SetFallLevelFromRecord(const uint8_t* record) { ApplyStateRecord(record); }

// The settings record of a level: the four-block fall level at byte 8 and two 16-bit
// values after it (little-endian, as the record is stored).
void KlotanFieldClassic::ApplyStateRecord(const uint8_t* record) {
    if (!record) return;
    settingsValues_[0] = static_cast<uint16_t>(record[10] | (record[11] << 8));
    settingsValues_[1] = static_cast<uint16_t>(record[12] | (record[13] << 8));
    ApplyFallLevel(record[8]);
}

void KlotanFieldClassic::LevelUp() {
    if (fall_.GetLevel() < 99 && PlayContext() != Gumo::kContextSpecialRules) StartLevelUpEffect();
    fall_.SetLevel(static_cast<uint8_t>(std::min(fall_.GetLevel() + 1, 99)));
    const uint32_t raised = speedLevel_ + 1u;
    if (raised % 10 == 0 && raised < 100) PlayCue(Gumo::Cue::kLevelTen);
    ApplyFallLevel(raised);
}

void KlotanFieldClassic::ClearForRestart() {
    EraseAllOjama();
    if (player_ && player_->GetOjamaGauge(0)) player_->GetOjamaGauge(0)->ClearAll();
}

void KlotanFieldClassic::OnFieldEvent(uint32_t kind, int32_t value) {
    if (kind == 1) LogAction(kActionFieldEvent1, static_cast<uint32_t>(value));
    else if (kind == 2) LogAction(kActionFieldEvent2, static_cast<uint32_t>(value));
}

void KlotanFieldClassic::BindCellObject(Gumo::Field::Cell* cell, Gumo::Obj::GumoObjBase* obj) {
    if (cell && obj) obj->SetCellIndex(cell->index);
}

Operate::Base* KlotanFieldClassic::KlotanOperate() {
    return player_ ? operateCast_.Get(player_->GetOperate()) : nullptr;
}

void KlotanFieldClassic::TurnStageStart() {
    if (Operate::Base* operate = KlotanOperate()) {
        operate->UpdateInputBuffers();
    }
    if (blockOut_) {
        if (blockOutWait_ < 0) blockOutWait_ = 30;
        if (blockOutWait_ > 0) {
            --blockOutWait_;
            return;
        }
    }
    GumoFieldBase::TurnStageStart();
}

void KlotanFieldClassic::TurnStageControl() {
    // Presses made while the next piece comes in are buffered for its first control frame.
    if (Operate::Base* operate = KlotanOperate()) {
        operate->UpdateInputBuffers();
    }
    GumoFieldBase::TurnStageControl();
}

void KlotanFieldClassic::ApplyTunables() {
    static constexpr uint32_t kHashes[1] = {HashTunableName("OjamaBlockContinuousPar")};
    // Read again only with another list (none: the default) or a noted edit. The waits are
    // refreshed at every call with the same list: when this tunable's list, size and edits are
    // as at the last call, theirs are too, and their refresh would change nothing.
    if (!holeTunable_.Resolve(ParamEdit::GetParameterList(), kHashes)) return;
    GumoFieldBase::ApplyTunables();
    const ParamEdit::Entry* entry = holeTunable_.Get(0);
    holeContinuity_ = entry != nullptr ? entry->value->integer : -1;
}

uint32_t KlotanFieldClassic::GetHeldAttackUnits() const {
    return attackHold_ ? GetAttackStep(heldAttack_.level) : 0;
}

// --- Services of the piece operation ----------------------------------------------------

bool KlotanFieldClassic::StepPieceDown() {
    if (!current_) return false;
    // The step tests the cells the grounded test tests: the operation has mostly just asked
    // for the answer at this place, so a kept one decides the step.
    if (KeepsGroundedAnswerFor(*current_)) {
        if (groundedAnswer_.grounded) return false;
        current_->SetPosition(current_->GetColumn(), current_->GetRow() - 1);
    } else if (!current_->StepDown()) {
        return false;
    }
    groundedRotation_ = 0;
    return true;
}

bool KlotanFieldClassic::MovePieceToColumn(int32_t column) {
    if (!current_ || current_->CollidesAt(column, current_->GetRow(), current_->GetRotation())) return false;
    current_->SetPosition(column, current_->GetRow());
    groundedRotation_ = 0;
    return true;
}

uint32_t KlotanFieldClassic::RotatePiece(int32_t direction) {
    if (!current_) return Gumo::Cue::kMinoRotate;
    const bool turned = current_->Rotate(direction);
    if (turned) {
        groundedRotation_ =
            current_->CollidesAt(current_->GetColumn(), current_->GetRow() - 1, current_->GetRotation()) ? 1 : 0;
    }
    if (direction < 0) ++counterRotations_;
    else ++clockwiseRotations_;
    if (turned && groundedRotation_ && current_->GetType() == kPieceT && DetectTSpin() != 0)
        return Gumo::Cue::kSpinRotate;
    return Gumo::Cue::kMinoRotate;
}

void KlotanFieldClassic::SetPieceRotation(int32_t rotation) {
    if (current_) current_->SetRotation(rotation);
}

void KlotanFieldClassic::ResetPieceToSpawn() {
    if (current_) current_->SetPosition(kSpawnColumn, kSpawnRow);
}

uint8_t KlotanFieldClassic::HoldPiece() {
    if (!current_) return kHoldNone;
    PlayCue(Gumo::Cue::kHold);
    KlotanPiece* previous = held_;
    held_ = current_;
    if (previous) {
        current_ = previous;
        current_->SetRotation(0);
        holdState_ = kHoldSwapped;
        return kHoldSwapped;
    }
    current_ = nullptr;
    holdState_ = kHoldStored;
    return kHoldStored;
}

void KlotanFieldClassic::ApplyLockSpin() {
    const uint32_t spin = DetectTSpin();
    if (spin == 1) tSpin_ = tSpinLog_ = 1;
    else if (spin == 2) miniTSpin_ = miniTSpinLog_ = 1;
    if (spin != 0) ++tSpinCount_;
}

namespace {
// A lock entirely inside the hidden rows.
bool IsLockOut(const KlotanPiece& piece) {
    for (int32_t i = 0; i < piece.GetBlockCount(); ++i) {
        if (piece.GetBlockRow(i) < KlotanFieldClassic::kFirstHiddenRow) return false;
    }
    return true;
}
}  // namespace

void KlotanFieldClassic::HardDropLock() {
    if (!current_) return;
    const int32_t startRow = current_->GetRow();
    current_->Lock();
    if (!blockOut_) blockOut_ = IsLockOut(*current_) ? 1 : 0;
    PlayCue(Gumo::Cue::kHardDrop);
    ApplyLockSpin();
    if (Gumo::Score::IBase* score = player_ ? player_->GetScore() : nullptr) {
        score->AddScore(2u * static_cast<uint32_t>(std::max(startRow - current_->GetRow(), 0)), false);
        score->BuildTotalDigits();
    }
    RequestHardDropEffect();
    if (player_) player_->RequestPadFeedback(kPadHardDrop);
    groundedRotation_ = 0;
}

void KlotanFieldClassic::LockInPlace() {
    if (!current_) return;
    current_->WriteBlocks();
    if (!blockOut_) blockOut_ = IsLockOut(*current_) ? 1 : 0;
    PlayCue(Gumo::Cue::kLockInPlace);
    ApplyLockSpin();
    RequestBlockDropEffect();
    groundedRotation_ = 0;
}

bool KlotanFieldClassic::KeepsGroundedAnswerFor(const KlotanPiece& piece) const {
    // The answer depends on nothing but the type, the place and the cells.
    const GroundedAnswer& kept = groundedAnswer_;
    return kept.known && piece.GetPlayfield() == playfield_ && kept.cellChanges == playfield_->GetCellChangeCount() &&
           kept.type == piece.GetType() && kept.column == piece.GetColumn() && kept.row == piece.GetRow() &&
           kept.rotation == piece.GetRotation();
}

bool KlotanFieldClassic::IsPieceGrounded() const {
    if (!current_) return false;
    const int32_t column = current_->GetColumn();
    const int32_t row = current_->GetRow();
    const int32_t rotation = current_->GetRotation();
    if (current_->GetPlayfield() != playfield_) return current_->CollidesAt(column, row - 1, rotation);
    if (!KeepsGroundedAnswerFor(*current_)) {
        groundedAnswer_ = GroundedAnswer{playfield_->GetCellChangeCount(), current_->GetType(), column, row, rotation,
                                         true, current_->CollidesAt(column, row - 1, rotation)};
    }
    return groundedAnswer_.grounded;
}

// --- Spawning and bags ----------------------------------------------------------------------

void KlotanFieldClassic::ShuffleBag(int32_t* bag, bool matchRandom) {
    for (int32_t i = 0; i < kBagSize; ++i) bag[i] = i;
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    for (int32_t i = 0; i < kBagSize; ++i) {
        const uint32_t n = static_cast<uint32_t>(kBagSize - i);
        const uint32_t r = matchRandom ? (manager ? manager->Random(n) : 0) : Random(n);
        std::swap(bag[i], bag[i + static_cast<int32_t>(r)]);
    }
}

void KlotanFieldClassic::ResetBags() {
    for (auto& bag : bags_) ShuffleBag(bag, true);
    bagIndex_ = 0;
}

void KlotanFieldClassic::RefillBag() {
    for (int32_t b = 1; b < kBagCount; ++b) {
        for (int32_t i = 0; i < kBagSize; ++i) bags_[b][i] = i;
    }
    ShuffleBag(bags_[1], false);
}

int32_t KlotanFieldClassic::TakeNextFromBag() {
    const int32_t type = bags_[0][bagIndex_];
    if (++bagIndex_ >= kBagSize) {
        std::copy(std::begin(bags_[1]), std::end(bags_[1]), std::begin(bags_[0]));
        bagIndex_ = 0;
        RefillBag();
    }
    return type;
}

void KlotanFieldClassic::WriteIntoBag(const int32_t* types, int32_t count) {
    if (!types) return;
    for (int32_t i = 0; i < count && i < kBagSize; ++i) bags_[0][i] = types[i];
}

void KlotanFieldClassic::SpawnPiece(const PieceRecord& record, bool discard) {
    if (current_) {
        if (discard) {
            delete current_;
        } else {
            DeleteLastPlacedPiece();
            if (discardLast_) {
                discardLast_ = 0;
                delete current_;
            } else {
                lastPlaced_ = current_;
                if (rowsRaised_ != 0) lastPlaced_->SetPosition(lastPlaced_->GetColumn(), lastPlaced_->GetRow() + rowsRaised_);
            }
            rowsRaised_ = 0;
        }
        current_ = nullptr;
    }
    current_ = new KlotanPiece(record.type, kSpawnColumn, kSpawnRow, 0, playfield_);
    bool below = false;
    bool own = false;
    for (int32_t i = 0; i < current_->GetBlockCount(); ++i) {
        const int32_t c = current_->GetBlockColumn(i);
        const int32_t r = current_->GetBlockRow(i);
        below = below || playfield_->IsBlocked(c, r - 1);
        own = own || playfield_->IsBlocked(c, r);
    }
    if (below) {
        blockOut_ = own ? 1 : 0;
        if (blockOut_) {
            current_->WriteBlocks();
            RequestBlockDropEffect();
        }
    } else {
        current_->SetPosition(kSpawnColumn, kSpawnRow - 1);
    }
    if (colorFlagSetting_) current_->SetColorFlag();
    linesCleared_ = 0;
    holdState_ = kHoldNone;
    groundedRotation_ = 0;
}

void KlotanFieldClassic::DeleteCurrentPiece() {
    if (!current_) return;
    current_->Unlock();
    delete current_;
    current_ = nullptr;
}

void KlotanFieldClassic::DeleteLastPlacedPiece() {
    delete lastPlaced_;
    lastPlaced_ = nullptr;
}

Obj::FallMinoObj* KlotanFieldClassic::CreateFallingBlockObject(int32_t column, int32_t row, int32_t value, float delay) {
    auto* obj = new Obj::FallMinoObj(this, column, row);
    obj->SetState(Gumo::kObjFalling);
    obj->SetLandingCue(68);
    PlaceObject(obj);
    InsertInColumn(static_cast<uint8_t>(column), obj);
    obj->SetEraseDelay(delay);
    scan_.MarkBusy();
    obj->SetValueKind(static_cast<uint32_t>(value));
    return obj;
}

void KlotanFieldClassic::SetPlayfieldCell(int32_t column, int32_t row, int32_t value) {
    if (column < 0 || row < 0 || column >= playfield_->GetWidth() || row >= playfield_->GetHeight()) return;
    playfield_->SetCell(column, row, value);
}

// --- Garbage rows -----------------------------------------------------------------------------

void KlotanFieldClassic::DropOjama(uint16_t /*kind*/, uint16_t /*max*/) {
    if (!player_ || holdState_ == kHoldStored) return;
    const uint32_t due = player_->GetCurrentGaugeDue();
    if (due == 0) return;
    player_->RequestPadFeedback(kPadHardDrop);
    const int32_t kind = GameKind();
    uint32_t offered = ojamaPlan_.GetMaxPerDrop();
    if ((kind == Gumo::kKindGumoVersusKlotan || kind == Gumo::kKindParty) && AllPlayersKlotan()) offered = due;
    const uint32_t rows = player_->TakeDueOjama(offered, ojamaPlan_.SenderCounts());
    if (rows >= columnCount_ * 2 - 4) brainHint_ = 0;
    budget_ = budget_ > static_cast<int32_t>(rows) ? budget_ - static_cast<int32_t>(rows) : 0;
    if (Gumo::IManager* manager = Gumo::IManager::GetCurrent()) manager->SetPlayerStage(PlayerIndex(), 1);
    player_->PlayChainCue(rows);
    rowsRaised_ = static_cast<int32_t>(rows);
    PushGarbageRows(static_cast<int32_t>(rows));
    PlayCue(Gumo::Cue::kGarbageRows);
    NotifyEvent(2, static_cast<int32_t>(std::min<uint32_t>(rows, 0x7FFFFFFF)));
}

void KlotanFieldClassic::PushGarbageRows(int32_t count) {
    int32_t hole = static_cast<int32_t>(Random(10));
    int32_t continuity = holeContinuity_;
    if (continuity < 0) {
        const uint32_t cls = std::min<uint32_t>(HandicapClass(player_), 4);
        const bool allKlotan = GameKind() == Gumo::kKindSwap || AllPlayersKlotan();
        continuity = allKlotan ? kContinuityAllKlotan[cls] : kContinuityWithBlob[cls];
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t r = static_cast<int32_t>(Random(99));
        if (r >= continuity) {
            int32_t h = static_cast<int32_t>(Random(9));
            if (h >= hole) ++h;
            hole = h;
        }
        playfield_->AddGarbageRows(1, hole);
    }
}

int32_t KlotanFieldClassic::CountGarbageRows() const {
    return playfield_->CountRowsHolding(kCellGarbage);
}

bool KlotanFieldClassic::HasGarbage() const { return CountGarbageRows() > 0; }

bool KlotanFieldClassic::IsDangerous(bool inDanger) const {
    const int64_t due = player_ ? player_->GetCurrentGaugeDue() : 0;
    const int64_t row = 13 + (inDanger ? 0 : 4) - due;
    if (row < 0) return true;
    return playfield_->AnyCellFromRow(static_cast<int32_t>(row));
}

bool KlotanFieldClassic::IsOperateIdle() const {
    const Gumo::Operate::IOperate* operate = player_ ? player_->GetOperate() : nullptr;
    return !operate || !operate->IsPieceActive();
}

// --- Services for other rules ---------------------------------------------------------------

void KlotanFieldClassic::ChangeCurrentPiece(int32_t type) {
    if (!current_) return;
    if (type < 0) type = current_->GetType() >= 6 ? 0 : current_->GetType() + 1;
    const int32_t row = current_->GetRow();
    Operate::Base* operate = KlotanOperate();
    int32_t c = current_->GetColumn();
    if (operate) {
        if (operate->GetChangeColumn() >= 0) c = operate->GetChangeColumn();
        else operate->SetChangeColumn(operate->GetColumn());
    }
    DeleteCurrentPiece();
    SpawnPiece(PieceRecord{type, -1}, true);
    auto fits = [&](int32_t column) { return !current_->CollidesAt(column, row, 0); };
    auto inside = [&](int32_t column) { return !current_->IsOutsideAt(column, row, 0); };
    int32_t chosen = c;
    if (fits(c)) chosen = c;
    else if (fits(c - 1)) chosen = c - 1;
    else if (fits(c + 1)) chosen = c + 1;
    else if (inside(c)) chosen = c;
    else {
        for (int32_t candidate : {c - 1, c + 1, c - 2, c + 2}) {
            if (inside(candidate)) {
                chosen = candidate;
                break;
            }
        }
    }
    current_->SetRotation(0);
    current_->SetPosition(chosen, row);
    if (operate) {
        operate->SetColumn(chosen);
        operate->SetRow(Operate::FlipRow(row));
    }
}

void KlotanFieldClassic::RemoveBottomRows(int32_t rows) {
    static constexpr uint32_t kUnits[9] = {0, 4, 5, 6, 8, 10, 13, 16, 20};
    const int32_t filled = playfield_->MarkRowsRemoved(rows);
    RecordChainLength(static_cast<uint8_t>(std::clamp(rows, 0, 255)));
    OnPlayfieldEmptied();
    bool moved = false;
    CollapseRemovedRows(&moved);
    const uint32_t k = std::min<uint32_t>(2u + static_cast<uint32_t>(filled) / 12u, 8u);
    Gumo::ChainAttackRecord record;
    record.units = kUnits[k];
    record.chain = record.predictedChain = static_cast<uint32_t>(std::max(rows, 0));
    record.level = record.finalLevel = k;
    record.chainsDone = chainCount_;
    AddChainEffect(record, AttackWait());
    OnChainEnd();
}

void KlotanFieldClassic::SetClearedRows(const int32_t* rows, int32_t count) {
    clearedRowCount_ = static_cast<int8_t>(std::clamp(count, 0, 10));
    for (int32_t i = 0; i < clearedRowCount_; ++i) clearedRows_[i] = {0, static_cast<float>(rows ? rows[i] : 0)};
}

// --- Effects ------------------------------------------------------------------------------

void KlotanFieldClassic::RequestBlockDropEffect() {
    Gumo::Effect::Base* effect = CurrentEffect();
    if (!effect || !current_) return;
    effect->RequestBlockDrop(PlayerIndex(), {static_cast<float>(current_->GetLeftmostBlockColumn()),
                                             static_cast<float>(current_->GetLowestBlockRow())});
}

void KlotanFieldClassic::RequestHardDropEffect() {
    Gumo::Effect::Base* effect = CurrentEffect();
    if (!effect || !current_) return;
    // The interface takes the span and the leftmost column; the lowest row is the piece's rest.
    effect->RequestHardDrop(PlayerIndex(), static_cast<uint32_t>(current_->GetColumnSpan()),
                            static_cast<uint32_t>(current_->GetLeftmostBlockColumn()));
}

void KlotanFieldClassic::RequestLineEraseEffect(int32_t runLength, int32_t topRow) {
    if (Gumo::Effect::Base* effect = CurrentEffect()) {
        effect->RequestLineErase(PlayerIndex(), {0.0f, static_cast<float>(topRow)}, static_cast<uint32_t>(runLength), 0);
    }
}

void KlotanFieldClassic::RequestClearCutIn(int32_t comboMinusOne, uint32_t value, uint32_t lines) {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (manager) manager->ChooseCutInKind(PlayerIndex(), static_cast<uint32_t>(comboMinusOne), value, lines, 0, 5, 82);
}

Gumo::Effect::Base::ClearDisplay* KlotanFieldClassic::KeptDisplay(uint32_t which) {
    Gumo::Effect::Base* effect = CurrentEffect();
    if (!effect) return nullptr;
    // A display belongs to the effect interface it came from; a new interface makes new ones.
    if (displaysOwner_ != effect) {
        displays_[0] = displays_[1] = displays_[2] = nullptr;
        displaysOwner_ = effect;
    }
    Gumo::Effect::Base::ClearDisplay*& kept = displays_[which];
    if (!kept) {
        if (which == kDisplayBackToBack) kept = effect->RequestBackToBack(PlayerIndex());
        else if (which == kDisplaySpin) kept = effect->RequestTSpin(PlayerIndex());
        else kept = effect->RequestRen(PlayerIndex());
    }
    return kept;
}

void KlotanFieldClassic::StartSpinEffect(uint32_t lines) {
    if (Gumo::Effect::Base::ClearDisplay* display = KeptDisplay(kDisplaySpin)) display->Request(0, lines);
}

void KlotanFieldClassic::StartMiniSpinEffect(uint32_t lines) {
    if (Gumo::Effect::Base::ClearDisplay* display = KeptDisplay(kDisplaySpin)) display->Request(1, lines);
}

void KlotanFieldClassic::StartBackToBackEffect() {
    if (Gumo::Effect::Base::ClearDisplay* display = KeptDisplay(kDisplayBackToBack)) display->Request(0, 0);
    PlayCue(Gumo::Cue::kBackToBack);
}

void KlotanFieldClassic::RequestTokotonClear() {
    if (Gumo::Effect::Base* effect = CurrentEffect()) effect->RequestTokotonClear(PlayerIndex());
}

void KlotanFieldClassic::StartPerfectClearEffect(uint32_t lines) {
    if (Gumo::Effect::Base* effect = CurrentEffect()) effect->RequestPerfectClear(PlayerIndex());
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (manager && GameKind() != Gumo::kKindBigBang)
        manager->ChooseCutInKind(PlayerIndex(), 0, 10, lines, 0, 5, 82);
}

void KlotanFieldClassic::StartRenEffect(uint32_t value) {
    if (Gumo::Effect::Base::ClearDisplay* display = KeptDisplay(kDisplayRen)) display->Request(0, value);
}

void KlotanFieldClassic::StartLevelUpEffect() {
    if (Gumo::Effect::Base* effect = CurrentEffect()) effect->RequestLevelUp(PlayerIndex());
}

void KlotanFieldClassic::RequestRuffling(uint32_t value) {
    if (Gumo::Effect::Base* effect = CurrentEffect()) effect->RequestRuffling(PlayerIndex(), value);
}

}  // namespace Klotan::Field
