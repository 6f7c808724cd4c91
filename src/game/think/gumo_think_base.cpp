#include "src/game/think/gumo_think_base.h"

#include <algorithm>
#include <typeinfo>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/operate/gumo_operate_base.h"

namespace Gumo::Think {
namespace {

constexpr uint32_t kEmptyPairWord = 0x200;
constexpr uint16_t kFinisherWait = 65535;
constexpr uint16_t kFinisherTurnCooldown = 9;
constexpr uint16_t kQuadColourCooldown = 2;
constexpr uint32_t kLookaheadPlayerLimit = 3;
// The look-ahead's budget grows once the field holds more blobs than this.
constexpr uint16_t kCrowdedBlobCount = 11;

int32_t GameKind() { return GetGameState()->gameKind; }

uint32_t MatchPlayerCount() {
    if (IManager* manager = IManager::GetCurrent()) return manager->GetPlayerCount();
    return GetGameState()->playerCount;
}

}  // namespace

Base::Base(Player::GumoPlayerBase* player, const ThinkParams& params, uint32_t seed)
    : WorkClass(player), player_(player), field_(player ? player->GetField() : nullptr) {
    simulator_ = player ? dynamic_cast<ChainSimulate::GumoChainSimulateBase*>(player->GetChainSimulate()) : nullptr;
    // A rule set's own simulator may erase, hold and score differently from the board.
    boardSimulator_ = simulator_ && typeid(*simulator_) == typeid(ChainSimulate::GumoChainSimulateBase) ? 1 : 0;
    for (Next::Piece& piece : pieces_) piece.word = kEmptyPairWord;
    random_ = seed;
    params_ = params;
    SetUp();
}

Base::Base(Player::GumoPlayerBase* player, uint32_t seed)
    : WorkClass(player), player_(player), field_(player ? player->GetField() : nullptr) {
    for (Next::Piece& piece : pieces_) piece.word = kEmptyPairWord;
    random_ = seed;
}

Base::~Base() {
    // The simulator was made before the brain (the brain reads it as it is made), and a task's
    // works go newest first: it is alive here, and must not ask a brain that is gone.
    if (pending_.owed && simulator_ && simulator_->OwesCellsOf(this)) simulator_->OweCells(nullptr);
}

int8_t Base::Character() const {
    const uint8_t character = player_ ? player_->GetCharacter() : 0;
    return character == 255 ? 0 : static_cast<int8_t>(character);
}

uint32_t Base::RuleFlags() const { return ruleBlock_ ? ruleBlock_->flags : 0; }

void Base::SetUp() {
    ruleBlock_ = player_ ? player_->GetRuleBlock() : nullptr;
    playerIndex_ = player_ ? player_->GetPlayerIndex() : 0;
    columns_ = field_ ? static_cast<int32_t>(field_->GetColumnCount()) : 8;
    rows_ = field_ ? static_cast<int32_t>(field_->GetRowCount()) : 16;
    const uint8_t* traits = GetCharaGumoTraits(Character());
    if (traits && static_cast<int8_t>(*traits) < 0) params_.flags |= kNeverRotate;
    const uint8_t* comType = GetCharaComType(Character());
    comType_ = comType ? (*comType & 0x7u) : 0;
    const uint8_t* charaFlags = GetCharaFlags(Character());
    itemChainTrait_ = charaFlags && (*charaFlags & 0x8) ? 1 : 0;
    blobVsKlotan_ = GameKind() == kKindGumoVersusKlotan ? 1 : 0;
    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    ReadDeathColumns();
    BuildTemplate();
    // The brain reads only a search's best trigger, never the cells a search leaves.
    if (simulator_) simulator_->SetBestTriggerOnly(true);
    workCells_.assign(cells, Cell{0, 0, 0});
    scoredCells_.assign(cells, Cell{0, 0, 0});
    for (size_t i = 0; i < cells; ++i) workCells_[i].index = static_cast<uint16_t>(i);
    if (HasFlag(kLookahead) && MatchPlayerCount() < kLookaheadPlayerLimit) lookaheadCells_ = workCells_;
    visited_.assign(cells, 0);
    groupBuffer_.assign(cells, 0);
}

void Base::BuildTemplate() {
    // Rows from the top; the default weights grow towards the bottom of the field.
    static constexpr int8_t kDefaultRows[14] = {0, 0, 3, 3, 3, 8, 8, 8, 13, 13, 13, 18, 22, 22};
    int8_t table[14 * 6];
    const uint8_t* record = HasFlag(kDefaultTemplate) || defaultTemplateOnly_ ? nullptr : GetCharaComRecord(Character());
    for (int32_t i = 0; i < 14 * 6; ++i) {
        table[i] = record ? static_cast<int8_t>(record[i]) : kDefaultRows[i / 6];
    }
    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    templateWeights_.assign(cells, 0);
    templateMarks_.assign(cells, 0);
    if (columns_ < 3 || rows_ < 3) return;
    const float rowStep = 14.0f / static_cast<float>(rows_ - 2);
    const float columnStep = 6.0f / static_cast<float>(columns_ - 2);
    float rowAcc = 0.0f;
    for (int32_t r = 1; r <= rows_ - 2; ++r, rowAcc += rowStep) {
        float colAcc = 0.0f;
        for (int32_t c = 1; c <= columns_ - 2; ++c, colAcc += columnStep) {
            const float tableRow = rowAcc >= 14.0f ? 13.0f : rowAcc;
            const float tableColumn = colAcc >= 6.0f ? 5.0f : colAcc;
            const int32_t entry = std::clamp(static_cast<int32_t>(tableRow * 6.0f + tableColumn), 0, 14 * 6 - 1);
            const int8_t weight = table[entry];
            const size_t index = static_cast<size_t>(Index(c, r));
            if (weight < 0) {
                templateWeights_[index] = static_cast<uint8_t>(-weight);
                templateMarks_[index] = static_cast<uint8_t>(-weight);
                params_.flags |= kTemplateMarked;
            } else {
                templateWeights_[index] = static_cast<uint8_t>(weight);
            }
        }
    }
}

Operate::GumoOperateBase* Base::OperateObject() {
    Operate::IOperate* current = player_ ? player_->GetOperate() : nullptr;
    if (!current) return nullptr;
    // Asked every frame. A mode may free the player's operation object and make another, which
    // can land at the old address: the kept cast stands only while the type is the same too.
    const std::type_info& type = typeid(*current);
    if (current != operateSeen_ || &type != operateSeenType_) {
        operateSeen_ = current;
        operateSeenType_ = &type;
        operateCast_ = dynamic_cast<Operate::GumoOperateBase*>(current);
    }
    return operateCast_;
}

// --- Interface --------------------------------------------------------------------------------------

uint32_t Base::Random(uint16_t range) {
    random_ = random_ * 0x5D588B65u + 0x269EC3u;
    const uint32_t high = random_ >> 16;
    return range == 0 ? high : (static_cast<uint32_t>(range) * high) >> 16;
}

void Base::Reset() {
    state_ = kIdle;
    decisionReady_ = 0;
}

void Base::SetTarget(uint8_t column, uint8_t row, uint8_t length) {
    keyGroup_ = {static_cast<uint8_t>(HasFlag(kAllowTarget) ? 1 : 0), column, row, length};
    decisionsSinceTarget_ = 0;
}

void Base::AddWaitFrames(uint8_t chainLength) {
    if (chainLength == 0) return;
    if (chainLength >= 2 || presetMode_) {
        hesitation_ = static_cast<uint16_t>(2 * (presetMode_ ? params_.hesitationB : params_.hesitationA));
    }
    hesitation_ = static_cast<uint16_t>(hesitation_ + params_.hesitationExtra);
}

void Base::BeginThink(uint32_t mode) {
    if (state_ != kIdle) return;
    ++thinkCount_;
    ruleBlock_ = player_ ? player_->GetRuleBlock() : nullptr;
    atTarget_ = 0;
    garbageDue_ = garbagePending_ = 0;
    presetMode_ = 0;
    const int32_t kind = GameKind();
    if (kind == kKindBigBang) presetMode_ = 1;
    if (kind == kKindSkillBattleBoss) presetMode_ = skillPresetFlag_;
    Next::IBase* next = player_ ? player_->GetNext() : nullptr;
    if (next) {
        if (const Next::Piece* piece = next->GetNextPiece(0)) pieces_[0] = *piece;
        if (const Next::Piece* piece = next->GetNextPiece(1)) pieces_[1] = *piece;
    }
    // The search field changes: the board keeps it again as the search begins.
    boardFields_ = 0;
    if (simulator_ && field_) {
        if (mode != 2) simulator_->LoadFromField(field_);
        if (mode == 1) {
            // The piece just decided lands where it was planned, each part from row 2.
            const uint32_t code = chosen_.RotationCode();
            Next::Piece decided = pieces_[2];
            if (IsOneColourQuad(decided)) std::fill(std::begin(decided.colour), std::end(decided.colour), code - 1);
            const uint32_t rotation = IsOneColourQuad(decided) || code == 0 ? 0 : code - 1;
            const int8_t* offsets = Operate::GumoOperateBase::GetPartOffsets(rotation);
            const uint8_t* order = Operate::GumoOperateBase::GetPartOrder(rotation);
            const uint32_t parts = decided.word >> 8;
            const int32_t column = chosen_.cell % columns_;
            for (uint32_t i = 0; i < 4; ++i) {
                const uint32_t part = order[i] - 1u;
                if (part >= parts) continue;
                (void)simulator_->DropKind(column + offsets[part * 2], 2, static_cast<uint8_t>(decided.colour[part]));
            }
        }
        if (mode != 2) AddPendingObjects();
        const Cell* cells = simulator_->GetCells();
        if (cells && simulator_->GetCellCount() == workCells_.size()) std::copy(cells, cells + workCells_.size(), workCells_.begin());
    }
    colourCount_ = next ? next->GetColorCount() : 4;
    spawnColumn_ = field_ ? static_cast<int32_t>(field_->GetSpawnColumn()) : 3;
    spawnRow_ = field_ ? static_cast<int32_t>(field_->GetSpawnRow()) : 3;
    ReadGarbage(&garbageDue_, &garbagePending_);
    ReadDeathColumns();
    for (ThinkCandidate& candidate : candidates_) candidate.Clear();
    CountColumnSpace();
    framesWaited_ = framesSinceMove_ = 0;
    state_ = kBeginSearch;
    decisionReady_ = 0;
    AssessDanger();
    if (!HasFlag(kIgnoreGarbage)) hesitation_ = static_cast<uint16_t>(hesitation_ / 2);
    if (presetMode_) RollHoldBack();
    lookahead_ = HasFlag(kLookahead) ? 1 : 0;
    partnerFlag_ = 0;  // the swap mode's combo window: no swap mode here
    finisher_ = HasFlag(kFinisherCheck) && AreOpponentsNearDefeat() ? 1 : 0;
    if (MatchPlayerCount() >= kLookaheadPlayerLimit || finisher_ || lookaheadCells_.empty()) lookahead_ = 0;
    stepBudget_ = !lookahead_ ? 1 : (blobCount_ > kCrowdedBlobCount ? 24 : 12);
}

void Base::Start(uint32_t mode, Operate::IOperate* operate) {
    BeginThink(mode);
    auto* controller = dynamic_cast<Operate::GumoOperateBase*>(operate);
    if (!controller) return;
    spawnColumn_ = controller->GetColumn();
    spawnRow_ = controller->GetRow();
    // A search already under way goes on from the new spawn cell.
    ForgetPath();
    pieces_[0] = *controller->GetPieceInfo();
    Next::IBase* next = player_ ? player_->GetNext() : nullptr;
    if (const Next::Piece* piece = next ? next->GetNextPiece(0) : nullptr) pieces_[1] = *piece;
    ForgetPieceDrops();
}

void Base::Run() {
    if (player_) field_ = player_->GetField();
    if (!simulator_ || workCells_.empty()) {
        // Nothing to search with: the fallback decision drops the piece in the spawn column.
        if (state_ != kIdle) {
            state_ = kIdle;
            decisionReady_ = 1;
        }
        return;
    }
    ForgetUnowedCells();
    RunSearch();
    // Whatever reads the simulator between portions finds it as the cells' path leaves it,
    // its score counted on the owner's values of this frame.
    OweSimulatorCells();
    simulator_->MakeOwedCounts();
}

void Base::RunSearch() {
    for (;;) {
        switch (state_) {
            case kBeginSearch:
                BeginSearch();
                state_ = kBeginPiece;
                break;
            case kBeginPiece:
                BeginPiece();
                state_ = kSearching;
                break;
            case kSearching:
                if (IsStepBudgetSpent()) return;
                if (TryTemplatePlacement()) {
                    decisionReady_ = 1;
                    state_ = kIdle;
                    return;
                }
                if (NextRotation()) {
                    if (rotationCount_ < rotation_) {
                        ++column_;
                        rotation_ = 0;
                        if (column_ > lastColumn_) {
                            if (lookaheadPhase_) {
                                EndLookahead();
                                break;
                            }
                            decisionReady_ = 1;
                            state_ = kIdle;
                            return;
                        }
                    }
                    break;
                }
                if (PlaceCandidate(true)) {
                    // Whole records, copied at once rather than cleared field by field.
                    evalRecords_ = kClearedRecords;
                    discard_ = 0;
                    state_ = kEvaluate;
                }
                break;
            case kEvaluate:
                EvaluatePlacement();
                state_ = kSearching;
                break;
            default:
                return;
        }
    }
}

bool Base::Decide() {
    if (!decisionReady_) {
        if (state_ == kIdle) BeginThink(0);
        return false;
    }
    uint32_t index = ChooseCandidate();
    if (candidates_[index].IsEmpty()) {
        for (uint32_t i = kCandidateCount; i-- > 0;) {
            if (!candidates_[i].IsEmpty()) {
                index = i;
                break;
            }
        }
    }
    chosen_ = candidates_[index];
    if (chosen_.IsEmpty()) {
        chosen_.SetRotationCode(1);
        chosen_.cell = static_cast<uint16_t>(Index(spawnColumn_, rows_ - 2));
        chosen_.flags &= static_cast<uint8_t>(~ThinkCandidate::kAllClear);
        chosen_.chains = 0;
        chosen_.potential = 0;
    }
    if (chosen_.chains > 0) {
        if (blobVsKlotan_) allClearPending_ = (chosen_.flags & ThinkCandidate::kAllClear) ? 1 : 0;
        keyGroup_ = {};
        lastPotential_ = 0;
        if (presetMode_) ++decisionsSinceTarget_;
    } else {
        lastPotential_ = chosen_.potential;
        if (presetMode_) {
            ++decisionsSinceTarget_;
        } else if (keyGroup_.length > chosen_.potential) {
            keyGroup_ = {};
        }
    }
    if (hesitation_ != 0) --hesitation_;
    decisionReady_ = 0;
    return true;
}

// --- Operation byte ---------------------------------------------------------------------------------

uint8_t Base::GetOperation() {
    Operate::GumoOperateBase* operate = OperateObject();
    return operate ? BuildOperation(operate) : 0;
}

uint8_t Base::BuildOperation(Operate::GumoOperateBase* operate) {
    const int32_t targetColumnPlanned = columns_ > 0 ? chosen_.cell % columns_ : 0;
    const int32_t targetRow = columns_ > 0 ? chosen_.cell / columns_ : 0;
    const int32_t targetRotation = static_cast<int32_t>(chosen_.RotationCode()) - 1;
    if (rotateCooldown_ != 0) --rotateCooldown_;
    AssessDanger();
    const bool urgent = (chosen_.flags & ThinkCandidate::kUrgent) != 0;
    uint16_t waitLimit = urgent ? 0 : GetDropDelay();
    const uint16_t moveLimit = urgent ? 0 : GetMoveInterval();
    const bool softDropAllowed = urgent || !HasFlag(kNoSoftDrop);
    const Next::Piece& piece = *operate->GetPieceInfo();
    const bool quad = IsOneColourQuad(piece);
    const uint32_t parts = piece.word >> 8;
    const int32_t rotation = static_cast<int32_t>(operate->GetRotation());
    const int32_t row = operate->GetRow();
    uint8_t byte = 0;
    if (finisher_) {
        waitLimit = kFinisherWait;
        if (!quad && !operate->CanMove(0, 1) && rotateCooldown_ == 0) {
            byte |= kOpTurnForward;
            rotateCooldown_ = kFinisherTurnCooldown;
        }
    }
    if (framesWaited_ < waitLimit) ++framesWaited_;
    ++framesSinceMove_;
    if (framesSinceMove_ < moveLimit && targetRow >= (rows_ - 4) / 2 && deathColumnRoom_ >= 4) return byte;
    if (targetRow + 1 < row && targetRow > 4 && softDropAllowed) byte |= kOpSoftDrop;
    int32_t targetColumn = targetColumnPlanned;
    if (wideTargetCorrection_) {
        if (targetColumn == 1 && parts == 3 && (targetRotation == 2 || targetRotation == 3)) targetColumn = 2;
        if (targetColumn == 6 && parts >= 3 && (parts == 4 || targetRotation == 0 || targetRotation == 1)) targetColumn = 5;
    }
    const int32_t column = operate->GetColumn();
    const bool hiddenRow = row < 3;
    const bool hiddenTurns = HasRule(kRuleHiddenRowTurns);
    if (targetColumn > column) {
        byte |= kOpRight;
        if (parts <= 3 && !HasFlag(kNeverRotate) && !operate->CanMove(1, 0)) {
            byte &= static_cast<uint8_t>(~kOpRight);
            if (rotation != 1 && !operate->CanMove(0, 1)) {
                byte |= (hiddenTurns && rotation == 3 && hiddenRow) ? (kOpRight | kOpTurnForward) : (kOpRight | kOpTurnBack);
            }
        }
    } else if (targetColumn < column) {
        byte |= kOpLeft;
        if (parts <= 3 && !HasFlag(kNeverRotate) && !operate->CanMove(-1, 0)) {
            byte &= static_cast<uint8_t>(~kOpLeft);
            if (rotation != 3 && !operate->CanMove(0, 1)) {
                byte |= (hiddenTurns && rotation == 1 && hiddenRow) ? (kOpLeft | kOpTurnBack) : (kOpLeft | kOpTurnForward);
            }
        }
    }
    if (finisher_ || rotateCooldown_ != 0) return byte;
    if (quad) {
        const int32_t current = static_cast<int32_t>(piece.colour[0]);
        if (current != targetRotation) {
            const int32_t count = static_cast<int32_t>(colourCount_);
            const int32_t d = current < targetRotation ? -current : count - current;
            byte |= count / 2 < targetRotation + d ? kOpTurnBack : kOpTurnForward;
            rotateCooldown_ = kQuadColourCooldown;
            framesSinceMove_ = 0;
            return byte;
        }
    } else if (rotation != targetRotation) {
        if (!(byte & (kOpLeft | kOpRight))) {
            const int32_t step = (targetRotation - rotation) & 3;
            if (step == 1 || step == 2) {
                byte |= (hiddenTurns && rotation == 1 && hiddenRow) ? kOpTurnBack : kOpTurnForward;
            } else if (step == 3) {
                byte |= (hiddenTurns && rotation == 3 && hiddenRow) ? kOpTurnForward : kOpTurnBack;
            }
        }
        framesSinceMove_ = 0;
        return byte;
    }
    if (column != targetColumn) {
        framesSinceMove_ = 0;
        return byte;
    }
    atTarget_ = 1;
    if (framesWaited_ < waitLimit || !softDropAllowed) return byte;
    byte |= (HasFlag(kHardDrop) && HasRule(kRuleQuickDrop)) ? kOpHardDrop : kOpSoftDrop;
    return byte;
}

// --- Timing -----------------------------------------------------------------------------------------

uint16_t Base::ScaleByDanger(uint32_t frames) const {
    if (danger_ > 0) frames = frames * params_.dangerPercent / 100;
    return static_cast<uint16_t>(frames);
}

uint16_t Base::GetDropDelay() const { return ScaleByDanger(hesitation_ / 2u + params_.dropDelay); }

uint16_t Base::GetMoveInterval() const {
    uint32_t frames = ScaleByDanger(params_.moveInterval);
    if (slowMoveB_) frames += 5;
    if (slowMoveA_) frames = slowMoveB_ ? frames + 10 : 30;
    return static_cast<uint16_t>(frames);
}

}  // namespace Gumo::Think
