// The mixed field's resolution passes: blob groups and full rows counted as steps of one
// chain, the attack of each step, and the bookkeeping at the end of a chain.
#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_cues.h"
#include "src/game/gumo/chain_helpers_interface.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/chain_effect_task.h"
#include "src/game/gumo/field/once_cues.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/field/klogumo_field_base.h"

#include "src/game/gumo/chain_helpers_interface.h"
#include "src/game/klogumo/effect/effect_base.h"
#include "src/game/klogumo/field/line_clear_attack.h"
#include "src/game/klogumo/fire/fire_manager.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/klogumo/obj/klorimino.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/klogumo/field/falling_block_source.h"
#include "src/game/klotan/klotan_mino_interface.h"

namespace KloGumo::Field {
namespace {

using Gumo::Field::Cell;

constexpr uint32_t kSpinPoints = 720;
constexpr uint32_t kBackToBackRows = 4;
constexpr uint32_t kBigClearRows = 5;
constexpr uint8_t kChainThresholds[5] = {3, 4, 5, 6, 7};
constexpr uint8_t kMaxShown = 99;

}  // namespace

void KloGumoFieldBase::BeginChain() {
    GumoFieldBase::BeginChain();
    blobErased_ = 0;
    linesCleared_ = 0;
}

bool KloGumoFieldBase::FindErasable(bool onlyTest) {
    if (onlyTest) {
        // Testing leaves no trace but the found mark; a full row answers as well.
        erasableFound_ = HasErasableGroup() ? 1 : 0;
        return erasableFound_ != 0 || CountLineClear(true);
    }
    // The visited marks are cleared only once a group is collected: before that no cell of
    // this pass has been visited, and most passes find no linked blob at all.
    bool marksCleared = false;
    const Gumo::RuleBlock* rules = Rules();
    const uint32_t eraseSize = rules ? rules->eraseCount : 4;
    Gumo::Score::IBase* score = player_ ? player_->GetScore() : nullptr;
    if (score) score->Reset();
    erasableFound_ = 0;
    uint8_t colours[5] = {};
    bool groupErased = false;
    const size_t width = static_cast<size_t>(InnerWidth());
    const size_t rowEnd = rowCount_ >= 1 ? rowCount_ - 1 : 0;
    // A group starts only at a blob: rows holding nothing but block cells (which never
    // link) are passed over. The rows to visit are read from the counts up to 64 at a time,
    // and read again past the current row after an erase.
    for (size_t first = static_cast<size_t>(firstVisibleRow_); first < rowEnd; first += kRowsPerMask) {
        const size_t chunkEnd = std::min(rowEnd, first + kRowsPerMask);
        for (uint64_t rows = RowsHoldingNonBlocks(first, chunkEnd); rows != 0; rows &= rows - 1) {
            const size_t bit = static_cast<size_t>(std::countr_zero(rows));
            const size_t row = first + bit;
            Cell* rowCells = cells_.data() + row * columnCount_;
            for (Cell* cell = rowCells + 1; cell != rowCells + 1 + width; ++cell) {
                Gumo::Obj::GumoObjBase* obj = cell->object;
                if (!obj || obj->GetLinkFlags() == 0 || (marksCleared && visited_[cell->index]) || !obj->CanLink()) {
                    continue;
                }
                if (!marksCleared) {
                    ClearVisitedFlags();
                    marksCleared = true;
                }
                const uint32_t size = CollectGroup(cell);
                if (size < eraseSize) continue;
                erasableFound_ = 1;
                if (cell->kind >= Gumo::kKindColorFirst && cell->kind <= Gumo::kKindColorLast) colours[cell->kind - 1] = 1;
                EraseObjects(cell, size);
                scan_.MarkBusy();
                blobErased_ = 1;
                groupErased = true;
                // The current row stays (its cells are read as the walk reaches them).
                rows = (RowsHoldingNonBlocks(first, chunkEnd) & (~uint64_t{1} << bit)) | (uint64_t{1} << bit);
            }
        }
    }
    if (groupErased) turnChain_ = static_cast<uint8_t>(std::min<uint32_t>(turnChain_ + 1u, kMaxShown));
    if (CountLineClear(false)) {
        scan_.MarkBusy();
    } else if (!groupErased) {
        return false;
    }
    if (score) score->EndStep();
    // A pass that erases groups and clears rows at once is one step of the chain.
    RecordChainLength(static_cast<uint8_t>(std::min<uint32_t>(chainCount_ + 1u, 255u)));
    const auto colourCount = std::count(std::begin(colours), std::end(colours), 1);
    if (colourCount == 3) ++threeColourSteps_;
    if (colourCount == 4) ++fourColourSteps_;
    std::copy(std::begin(colours), std::end(colours), erasedColors_);
    return true;
}

bool KloGumoFieldBase::HasErasableGroup() {
    if (++groupStamp_ == 0) {
        // The stamps wrapped around: old ones must not read as this pass's.
        std::fill(groupStamps_.begin(), groupStamps_.end(), 0);
        groupStamp_ = 1;
    }
    const uint32_t stamp = groupStamp_;
    uint32_t eraseSize = kEraseSizeUnread;
    const size_t width = static_cast<size_t>(InnerWidth());
    const size_t rowEnd = rowCount_ >= 1 ? rowCount_ - 1 : 0;
    for (size_t first = static_cast<size_t>(firstVisibleRow_); first < rowEnd; first += kRowsPerMask) {
        const size_t chunkEnd = std::min(rowEnd, first + kRowsPerMask);
        for (uint64_t rows = RowsHoldingNonBlocks(first, chunkEnd); rows != 0; rows &= rows - 1) {
            const size_t row = first + static_cast<size_t>(std::countr_zero(rows));
            Cell* const rowStart = cells_.data() + row * columnCount_ + 1;
            for (Cell* cell = rowStart; cell != rowStart + width; ++cell) {
                if (StartsErasableGroup(cell, stamp, &eraseSize)) return true;
            }
        }
    }
    return false;
}

bool KloGumoFieldBase::StartsErasableGroup(Cell* cell, uint32_t stamp, uint32_t* eraseSize) {
    const Gumo::Obj::GumoObjBase* obj = cell->object;
    if (!obj || obj->GetLinkFlags() == 0 || groupStamps_[cell->index] == stamp || !obj->CanLink()) return false;
    if (*eraseSize == kEraseSizeUnread) {
        const Gumo::RuleBlock* rules = Rules();
        *eraseSize = rules ? rules->eraseCount : 4;
    }
    return CountLinkedUpTo(cell, *eraseSize, stamp) >= *eraseSize;
}

uint32_t KloGumoFieldBase::CountLinkedUpTo(Cell* start, uint32_t limit, uint32_t stamp) {
    // A link upwards is not followed from the top rows.
    constexpr int32_t kLastRowWithoutUpLinks = 2;
    // The group buffer is scratch between searches: it holds the cells still to visit. The
    // grid's sizes and arrays are read once: the stamp and queue writes could alias them.
    Cell** const queue = groupQueue_.data();
    const size_t capacity = groupQueue_.size();
    uint32_t* const stamps = groupStamps_.data();
    Cell* const cornerWall = cells_.data();
    const size_t stride = columnCount_;
    const uint32_t lastColumn = columnCount_ - 1;
    const uint32_t lastRow = rowCount_ - 1;
    const uint32_t kind = start->kind;
    uint32_t count = 0;
    queue[count++] = start;
    stamps[start->index] = stamp;
    // Queues a linked cell not yet visited; answers whether the count reached the limit.
    auto follow = [&](Cell* next) {
        uint32_t& visit = stamps[next->index];
        if (visit == stamp || next->kind != kind || count >= capacity) return false;
        visit = stamp;
        queue[count++] = next;
        return count >= limit;
    };
    for (uint32_t i = 0; i < count; ++i) {
        Cell* const cell = queue[i];
        const Gumo::Obj::GumoObjBase* obj = cell->object;
        if (!obj) continue;
        const uint8_t links = obj->GetLinkFlags();
        // The collection's order of directions. Every queued cell lies in the grid, so only
        // the side a step goes to can leave it; a step off the grid reads the corner wall
        // cell, as GridCell does.
        if ((links & Gumo::kLinkDown) != 0 && follow(cell->row < lastRow ? cell + stride : cornerWall)) return count;
        if ((links & Gumo::kLinkUp) != 0 && obj->GetRow() > kLastRowWithoutUpLinks &&
            follow(cell->row > 0 ? cell - stride : cornerWall)) {
            return count;
        }
        if ((links & Gumo::kLinkRight) != 0 && follow(cell->column < lastColumn ? cell + 1 : cornerWall)) return count;
        if ((links & Gumo::kLinkLeft) != 0 && follow(cell->column > 0 ? cell - 1 : cornerWall)) return count;
    }
    return count;
}

uint64_t KloGumoFieldBase::RowsHoldingNonBlocks(size_t first, size_t end) const {
    // The counts carry zero padding past the last row: groups of eight never read past them.
    const uint16_t* objectCounts = rowObjectCounts_.data() + first;
    const uint16_t* blockCounts = rowBlockCounts_.data() + first;
    const size_t count = end - first;
    uint64_t rows = 0;
#if defined(__SSE2__)
    for (size_t at = 0; at < count; at += 8) {
        const __m128i objects = _mm_loadu_si128(reinterpret_cast<const __m128i*>(objectCounts + at));
        const __m128i blocks = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blockCounts + at));
        // Each row's 16-bit answer packed to one byte: one mask bit per row.
        const __m128i equal = _mm_packs_epi16(_mm_cmpeq_epi16(objects, blocks), _mm_setzero_si128());
        const uint32_t differ = ~static_cast<uint32_t>(_mm_movemask_epi8(equal)) & 0xFFu;
        rows |= static_cast<uint64_t>(differ) << at;
    }
#else
    for (size_t at = 0; at < count; ++at) rows |= static_cast<uint64_t>(objectCounts[at] != blockCounts[at]) << at;
#endif
    return count >= kRowsPerMask ? rows : rows & ((uint64_t{1} << count) - 1);
}

bool KloGumoFieldBase::ScanBlockObjects(bool queryOnly) {
    const int32_t frame = static_cast<int32_t>(PlayerFrame());
    if (frame == blockScanFrame_) return blockScanResult_ != 0;
    blockScanFrame_ = frame;
    blockScanResult_ = 0;
    // The fall step of a block whose group neither sinks nor has just come to rest does
    // nothing, and on most frames every block is such a one.
    if (!blockStepsPossible_) return false;
    blockStepsPossible_ = 0;
    const int32_t width = InnerWidth();
    for (int32_t row = static_cast<int32_t>(rowCount_) - 2; row >= 0; --row) {
        if (GetRowBlockCount(row) == 0) continue;
        const size_t rowStart = static_cast<size_t>(row) * columnCount_;
        for (int32_t column = 1; column <= width; ++column) {
            // The cell's block mark says whether its object is a block cell (not a piece part).
            const size_t index = rowStart + static_cast<size_t>(column);
            if (cellHoldsBlock_[index] == 0) continue;
            auto* block = static_cast<Obj::Klorimino*>(cells_[index].object);
            // The fall step of a block that neither sinks nor has just come to rest changes
            // nothing and answers no.
            if (!block->StepsInBlockScan()) continue;
            if (block->StepGroupFall(queryOnly)) blockScanResult_ = 1;
            if (block->StepsInBlockScan()) blockStepsPossible_ = 1;
        }
    }
    return blockScanResult_ != 0;
}

void KloGumoFieldBase::RequestCrushEffect(Gumo::Obj::GumoObjBase* victim, uint32_t cue, uint16_t crushWait) {
    if (!victim) return;
    if (Gumo::ClaimOnceCue(cue)) PlayCue(cue);
    Effect::Base* effect = Effect::Base::GetCurrent();
    if (!effect) return;
    const uint8_t player = PlayerIndex();
    effect->RequestPopEffect2(player, victim->GetPosition(), victim->GetKind());
    if (victim->GetKind() != Gumo::kKindOjama) {
        effect->ForwardFireEffect(player, player, victim->GetPosition(), crushWait, 1, victim->GetKind());
    }
}

const Klotan::KlotanPieceInterface* KloGumoFieldBase::GetCurrentBlockPiece() const {
    const auto* source = player_ ? dynamic_cast<const IFallingBlockSource*>(player_->GetOperate()) : nullptr;
    return source ? source->GetCurrentBlockPiece() : nullptr;
}

void KloGumoFieldBase::RequestBlockDropEffect() {
    Gumo::Effect::Base* effect = Gumo::Effect::Base::GetCurrent();
    const Klotan::KlotanPieceInterface* piece = GetCurrentBlockPiece();
    if (!effect || !piece) return;
    // The interface takes a position: the piece's leftmost column and lowest row, as drawn.
    effect->RequestBlockDrop(PlayerIndex(), Gumo::Vec2{static_cast<float>(piece->GetLeftmostBlockColumn() - 1),
                                                       static_cast<float>(piece->GetLowestBlockRow() - firstVisibleRow_)});
}

void KloGumoFieldBase::RequestHardDropEffect(int32_t /*rows*/) {
    Gumo::Effect::Base* effect = Gumo::Effect::Base::GetCurrent();
    const Klotan::KlotanPieceInterface* piece = GetCurrentBlockPiece();
    if (!effect || !piece) return;
    // The same request the four-block field makes: the span and the leftmost column.
    effect->RequestHardDrop(PlayerIndex(), static_cast<uint32_t>(piece->GetColumnSpan()),
                            static_cast<uint32_t>(piece->GetLeftmostBlockColumn()));
}

uint8_t KloGumoFieldBase::ErasedColourMask() const {
    uint8_t mask = 0;
    for (size_t i = 0; i < std::size(erasedColors_); ++i) {
        if (erasedColors_[i] != 0) mask = static_cast<uint8_t>(mask | 1u << i);
    }
    return mask;
}

void KloGumoFieldBase::FillActionRecordMixed(Gumo::ActionRecord* record, uint8_t kind) {
    constexpr uint8_t kKindBlobStep = 23;
    constexpr uint8_t kKindLineStep = 24;
    constexpr uint8_t kKindBlobOther = 25;
    constexpr uint8_t kKindLineOther = 26;
    record->frame = PlayerFrame();
    record->controlStartFrame = GetControlStartFrame();
    // The field keeps no peak of pending garbage; the other kinds log 0 there.
    record->value = (kind == kKindBlobStep || kind == kKindLineStep) ? lastAttack_ : 0;
    record->chainLength = turnChain_;
    record->zero = turnLines_;
    record->playerIndex = PlayerIndex();
    if (kind == kKindBlobStep || kind == kKindBlobOther) record->colourBits = ErasedColourMask();
    if (kind == kKindLineStep || kind == kKindLineOther) {
        if (const Klotan::KlotanPieceInterface* piece = GetCurrentBlockPiece()) {
            record->extra[2] = static_cast<uint8_t>(piece->GetType());
        }
    }
    record->kind = kind;
    reportedLines_ = turnLines_;
    reportedClears_ = turnClears_;
    reportedChain_ = turnChain_;
}

void KloGumoFieldBase::PhaseFallEnd() {
    if (HasBusyObject()) return;
    ScanBlockObjects(false);
    if (!FindErasable(false)) {
        Gumo::Score::IBase* score = player_ ? player_->GetScore() : nullptr;
        // A spin that clears nothing still scores.
        if (tSpin_ || tSpinMini_) {
            if (score) {
                score->AddScore(HandicapPercent() * kSpinPoints / 100, true);
                score->BuildTotalDigits();
            }
            ShowSpin(tSpin_ == 0, 0);
            tSpin_ = 0;
            tSpinMini_ = 0;
        }
        if (collapseCountdown_ == 0) {
            resolution_.SetPhase(4);
            OnChainEnd();
        } else {
            // Cleared rows close up one pass later; the search then repeats on the settled grid.
            collapseCountdown_ = 0;
            CollapseClearedRows();
        }
        return;
    }
    allClearPending_ = 1;
    if (blobErased_) ScoreChainStep();
    if (linesCleared_ != 0) collapseCountdown_ = 1;
    SendChainAttack();
    const Gumo::RuleBlock* rules = Rules();
    if (rules && rules->Has(Gumo::kRuleChainHold) && chainCount_ >= rules->chainThreshold && player_) {
        player_->SetStatusFlag(1);
    }
    resolution_.SetPhase(1);
}

void KloGumoFieldBase::OnChainEnd() {
    lastChain_ = chainCount_;
    reportedClears_ = turnClears_;
    reportedChain_ = turnChain_;
    reportedLines_ = turnLines_;
    if (chainCount_ != 0) {
        ++chainsDone_;
        if (player_) player_->ReleaseOjamaAtAll();
    }
    for (size_t i = 0; i < std::size(kChainThresholds); ++i) {
        if (turnChain_ >= kChainThresholds[i]) ++chainLengthCounts_[i];
    }
    bestCombo_ = std::max<uint8_t>(bestCombo_, static_cast<uint8_t>(turnChain_ + turnLines_));
    turnLines_ = 0;
    turnClears_ = 0;
    turnChain_ = 0;
    std::fill(std::begin(mixFlags_), std::end(mixFlags_), 0);
    RecordChainLength(0);
    if (chainEffectTask_ && TaskBase::IsValid(chainEffectTask_)) chainEffectTask_->Finish();
    chainEffectTask_ = nullptr;
}

void KloGumoFieldBase::NoteLockedPiece(const Klotan::KlotanPieceInterface& piece, bool lastMoveRotation) {
    const SpinResult spin = DetectSpin(piece, lastMoveRotation);
    if (spin.spin) tSpin_ = 1;
    if (spin.mini) tSpinMini_ = 1;
}

uint32_t KloGumoFieldBase::HandicapPercent() const {
    const Gumo::Score::IBase* score = player_ ? player_->GetScore() : nullptr;
    return 100u + (score ? score->GetBonusPercent() : 0u);
}

void KloGumoFieldBase::ComputeLineClearAttack(uint32_t* scoreValue, uint32_t* attackValue, uint16_t rows, uint8_t spin,
                                              uint8_t backToBack, uint16_t combo) {
    const uint32_t value = LineAttackValue(rows, spin, backToBack, combo, 0);
    Gumo::Score::IBase* score = player_ ? player_->GetScore() : nullptr;
    if (score) score->AddScore(LineAttackPoints(value, HandicapPercent()), true);
    if (attackValue) *attackValue = value;
    if (scoreValue) *scoreValue = score ? score->TakeAttack(chainCount_, 0) : 0;
}

uint32_t KloGumoFieldBase::ApplyLineClear() {
    if (linesCleared_ < kBackToBackRows && !tSpin_ && !tSpinMini_) backToBack_ = 0;
    uint32_t scoreValue = 0;
    uint32_t attackValue = 0;
    ComputeLineClearAttack(&scoreValue, &attackValue, linesCleared_, tSpin_, backToBack_, chainCount_);
    return scoreValue;
}

void KloGumoFieldBase::AddChainEffect(const Gumo::ChainAttackRecord& record, uint32_t frames) {
    offsetAttack_ = 0;
    const uint32_t pending = player_ ? player_->GetOjamaTotal() : 0;
    const Gumo::RuleBlock* rules = Rules();
    Fire::Manager* fire = Fire::Manager::GetCurrent();
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    const uint32_t frame = PlayerFrame();
    if (!player_) return;
    if (!rules || !rules->Has(Gumo::kRuleOffset) || pending == 0) {
        if (record.units == 0) return;
        if (manager) manager->SetPlayerStage(PlayerIndex(), 3);
        if (fire) fire->FireAttack(player_, 0, record, frame, frames);
        return;
    }
    Gumo::ChainAttackRecord offset = record;
    if (offset.units == 0) {
        // A step that sends nothing still counts against own garbage once the chain holds it.
        if (offset.chain < rules->chainThreshold || !rules->Has(Gumo::kRuleChainHold)) return;
        offset.units = 1;
    }
    if (manager) manager->SetPlayerStage(PlayerIndex(), 2);
    if (fire) fire->FireAtTarget(player_, offset, frame, frames);
    offsetAttack_ = 1;
}

void KloGumoFieldBase::ShowBackToBack() {
    PlayCue(Gumo::Cue::kBackToBack);
    Gumo::Effect::Base* effect = Gumo::Effect::Base::GetCurrent();
    if (!effect) return;
    if (!backToBackDisplay_) backToBackDisplay_ = effect->RequestBackToBack(PlayerIndex());
    if (backToBackDisplay_) backToBackDisplay_->Request(0, 0);
}

void KloGumoFieldBase::ShowSpin(bool mini, uint32_t rows) {
    Gumo::Effect::Base* effect = Gumo::Effect::Base::GetCurrent();
    if (!effect) return;
    if (!spinDisplay_) spinDisplay_ = effect->RequestTSpin(PlayerIndex());
    if (spinDisplay_) spinDisplay_->Request(mini ? 1 : 0, rows);
}

void KloGumoFieldBase::ReportChainStep(Gumo::Vec2 position, uint32_t) {
    const uint8_t chain = std::min<uint8_t>(turnChain_, kMaxShown);
    const uint8_t rows = std::min<uint8_t>(turnLines_, kMaxShown);
    if (chainEffectTask_ && TaskBase::IsValid(chainEffectTask_)) {
        chainEffectTask_->SetChain(chain);
        chainEffectTask_->SetLines(rows);
        return;
    }
    chainEffectTask_ = nullptr;
    if (Effect::Base* effect = Effect::Base::GetCurrent()) {
        const float at[2] = {position.x, position.y};
        chainEffectTask_ = effect->RequestChainStepEffect(PlayerIndex(), at, chain, rows);
    }
}

void KloGumoFieldBase::OnAllClear() {
    PlayCue(Gumo::Cue::kMixedAllClear);
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->RequestAllClearFont(PlayerIndex());
    ++allClearCount_;
    // An all-clear arms a chain seed of size 4 (a random variant) for the next drop.
    constexpr uint8_t kAllClearSeedSize = 4;
    const int32_t context = GetGameState()->playContext;
    if (context == Gumo::kContextSpecialScene || context == Gumo::kContextSpecialRules || noAllClearSeed_) return;
    if (Gumo::ChainSeed::ISeed* seed = player_ ? player_->GetChainSeed() : nullptr) seed->SelectSeed(kAllClearSeedSize, -1);
}

void KloGumoFieldBase::ScanGrid() {
    fallStarted_ = 0;
    blockClearing_ = 0;
    GumoFieldBase::ScanGrid();
    restScanned_ = !scan_.IsBusy() && !scan_.IsErasing() ? 1 : 0;
    if (!removedMarksPossible_) return;
    for (uint32_t row = 0; row < rowCount_; ++row) {
        if (GetRowObjectCount(static_cast<int32_t>(row)) == 0) continue;
        const Cell* rowStart = &cells_[static_cast<size_t>(row) * columnCount_];
        for (const Cell* cell = rowStart; cell != rowStart + columnCount_; ++cell) {
            if (cell->object && GetBlockValue(*cell) == KloGumo::kBlockRemoved &&
                cell->object->GetKind() == KloGumo::kKindBlockCell) {
                blockClearing_ = 1;
                return;
            }
        }
    }
    removedMarksPossible_ = 0;
}

void KloGumoFieldBase::SendChainAttack() {
    lastAttack_ = 0;
    uint32_t chainValue = 0;
    const bool blobStep = blobErased_ != 0;
    if (blobStep) {
        chainValue = GetChainScore();
        lastAttack_ = chainValue;
        blobErased_ = 0;
    }
    const uint32_t rows = linesCleared_;
    uint32_t lineValue = 0;
    if (rows != 0) {
        lineValue = ApplyLineClear();
        linesCleared_ = 0;
        lastAttack_ = lineValue;
    }
    auto launch = [&](uint32_t value) {
        Gumo::ChainAttackRecord record;
        record.units = value;
        record.unitsTotal = value;
        record.chain = chainCount_;
        record.chainsDone = chainsDone_;
        if (player_ && GetWorkTask(0)) {
            new Gumo::Field::ChainEffectTask(player_, positions_[0], record, waits_.GetSound(), waits_.GetEffect(), waits_.GetProjectile(),
                                             counterFlag_);
        }
    };
    if (blobStep) launch(chainValue);
    if (rows != 0) {
        launch(lineValue);
        const bool spin = tSpin_ || tSpinMini_;
        if (!backToBack_) {
            uint32_t cue = spin ? Gumo::Cue::kSpinClear : Gumo::Cue::kLineClear;
            if (rows == kBackToBackRows) cue = Gumo::Cue::kFourLines;
            if (rows >= kBigClearRows) cue = Gumo::Cue::kBigClear;
            PlayCue(cue);
        }
        if (rows < kBackToBackRows && !spin) {
            backToBack_ = 0;
        } else {
            if (backToBack_) {
                ShowBackToBack();
                ++backToBackCount_;
            }
            backToBack_ = 1;
        }
    }
    if (turnLines_ != 0 && turnChain_ != 0 && !mixFlags_[1] && (turnLines_ == rows || turnChain_ == 1)) {
        mixFlags_[0] = 1;
        mixFlags_[1] = 1;
    }
    resolution_.SetHeld(true);
    if (tSpin_) ShowSpin(false, rows);
    if (tSpinMini_) ShowSpin(true, rows);
    tSpin_ = 0;
    tSpinMini_ = 0;
}

}  // namespace KloGumo::Field
