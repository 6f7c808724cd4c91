#include "src/game/klogumo/chain_simulate/klogumo_chain_simulate.h"

#include <algorithm>
#include <cassert>
#include <typeinfo>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/klotan_playfield.h"

namespace KloGumo::ChainSimulate {
namespace {

using Gumo::ChainSimulate::CompactCell;

constexpr uint8_t kKindSun = 8;
constexpr uint8_t kKindSolid = 19;

// Walls and four-block cells hold their place: what stands on them lands there.
bool IsFixed(uint8_t kind) { return kind == Gumo::kKindWall || kind >= KloGumo::kKindBlockCell; }

// The same test as an object gravity's walk calls inline, rather than through a pointer for
// every cell.
constexpr auto kIsFixed = [](uint8_t kind) { return IsFixed(kind); };

}  // namespace

KloGumoChainSimulate::KloGumoChainSimulate(Gumo::Player::GumoPlayerBase* owner) : GumoChainSimulateBase(owner) {
    // The base leaves a mixed field to the mixed simulator; any other field it has copied.
    if (!score_ && owner) {
        if (Gumo::Score::IBase* score = owner->GetScore()) score_ = score->Clone();
        CopyField(owner->GetField());
    }
    if (score_ && typeid(*score_) == typeid(Score::Base)) mixedScore_ = static_cast<Score::Base*>(score_);
    // The placements' board and the one read aside share one memory of searches even before a
    // match shares its simulators' memories.
    std::shared_ptr<MixedTriggerBoard::SearchMemory> searches;
    ShareBoardSearches(&searches);
}

bool KloGumoChainSimulate::ApplyGravity(CompactCell* cells) {
    NoteCellsWritten();
    return Settle(cells, kIsFixed);
}

bool KloGumoChainSimulate::HoldsPlace(uint8_t kind) const { return IsFixed(kind); }

bool KloGumoChainSimulate::IsSettled(const CompactCell* cells) const { return HasNoFall(cells, kIsFixed); }

void KloGumoChainSimulate::EraseSideEffect(CompactCell* cell) {
    if (!cell) return;
    const uint8_t kind = cell->kind;
    auto erase = [cell]() {
        cell->kind = Gumo::kKindEmpty;
        cell->flags = 0;
    };
    if (kind == Gumo::kKindHardOjama) {
        cell->kind = Gumo::kKindOjama;
        cell->flags |= kWasHard;
        visited_[cell->index] = 1;
    } else if (kind >= Gumo::kKindIceFirst && kind <= Gumo::kKindIceLast) {
        cell->kind = static_cast<uint8_t>(kind - (Gumo::kKindIceFirst - Gumo::kKindColorFirst));
        relink_ = 1;
    } else if (kind == Gumo::kKindOjama && (cell->flags & kWasHard)) {
        if (score_) score_->AddErase(visited_[cell->index] ? Gumo::kKindHardOjama : Gumo::kKindOjama, 1);
        erase();
    } else if (kind == Gumo::kKindOjama) {
        erase();
    } else if (kind == kKindSun || kind == kKindSolid) {
        if (score_) score_->AddErase(kind, 1);
        erase();
    }
}

void KloGumoChainSimulate::BeginChain() {
    relink_ = 0;
    watchErased_ = 0;
    if (mixedScore_) mixedScore_->Score::Base::ResetGame();
    else if (score_) score_->ResetGame();
}

bool KloGumoChainSimulate::IsWatchingABoardCell() const {
    const int32_t column = watchIndex_ % columns_ - 1;
    const int32_t row = watchIndex_ / columns_;
    return column >= 0 && column < columns_ - 2 && row <= rows_ - 2;
}

bool KloGumoChainSimulate::SearchesOnBoard() const {
    return bestOnly_ && !cells_.empty() && columns_ >= 3 && !IsWatchingABoardCell();
}

const MixedTriggerBoard* KloGumoChainSimulate::LoadBoardAhead(const CompactCell* cells) {
    if (!SearchesOnBoard()) return nullptr;
    const bool taken = board_.Load(cells, columns_, rows_, topRow_);
    NoteBoardRead(board_, cells);
    return taken ? &board_ : nullptr;
}

const MixedTriggerBoard* KloGumoChainSimulate::LoadBoardAheadAside(const CompactCell* cells) {
    if (!SearchesOnBoard()) return nullptr;
    const bool taken = asideBoard_.Load(cells, columns_, rows_, topRow_);
    NoteBoardRead(asideBoard_, cells);
    return taken ? &asideBoard_ : nullptr;
}

const MixedTriggerBoard* KloGumoChainSimulate::LoadBoardAheadPlaced(const CompactCell* cells, uint64_t token,
                                                                    const MixedTriggerBoard::PlacedCells& last,
                                                                    const MixedTriggerBoard::PlacedCells& next) {
    if (!SearchesOnBoard()) return nullptr;
    const bool taken = board_.LoadPlacement(cells, columns_, rows_, topRow_, token, last, next);
    NoteBoardRead(board_, cells);
    return taken ? &board_ : nullptr;
}

void KloGumoChainSimulate::NoteBoardRead(const MixedTriggerBoard& board, const CompactCell* cells) {
    searchesAside_ = &board == &asideBoard_;
    ownCellsRead_ = {cells == cells_.data(), cellWrites_, board.KeptToken()};
}

bool KloGumoChainSimulate::BoardHoldsOwnCells() const {
    return ownCellsRead_.valid && ownCellsRead_.cellWrites == cellWrites_ && ownCellsRead_.boardToken == SearchBoard().KeptToken();
}

void KloGumoChainSimulate::CheckBoardHoldsOwnCells() {
#ifndef NDEBUG
    // A write the count missed would leave the board behind the cells: a debug build compares
    // them anyway, which is a no-op while the count is right.
    MixedTriggerBoard& board = SearchBoard();
    const uint64_t token = board.KeptToken();
    const bool kept = board.HoldsField();
    const bool taken = board.Reload(cells_.data(), columns_, rows_, topRow_);
    assert(taken == kept && board.KeptToken() == token && "a write to the cells was not counted");
#endif
}

uint8_t KloGumoChainSimulate::SearchCells(Gumo::ChainSimulate::TriggerRecord* out) {
    const uint8_t chain = GumoChainSimulateBase::FindBestTriggerHere(out);
    if (bestOnly_) std::copy(savedCells_.begin(), savedCells_.end(), cells_.begin());
    return chain;
}

uint8_t KloGumoChainSimulate::FindBestTriggerHere(Gumo::ChainSimulate::TriggerRecord* out) {
    if (!SearchesOnBoard()) return SearchCells(out);
    // The cells were mostly read ahead of the search; read from themselves, they are not
    // compared again. The search may play trials on the cells, which it puts back.
    const bool held = BoardHoldsOwnCells();
    if (held) CheckBoardHoldsOwnCells();
    NoteCellsWritten();
    MixedTriggerBoard& board = SearchBoard();
    if (held ? !board.HoldsField() : !board.Reload(cells_.data(), columns_, rows_, topRow_)) return SearchCells(out);
    cellsPlayed_ = false;
    MixedTriggerBoard::Best best;
    const bool found = board.FindBest(kBoardDepth, minGroup_, this, &best);
    if (cellsPlayed_) std::copy(savedCells_.begin(), savedCells_.end(), cells_.begin());
    if (!found) return SearchCells(out);
    if (board.PlayedATrial()) {
        candidateCount_ = 0;
        empty_ = board.LastTrialEmpty();
    }
    Gumo::ChainSimulate::TriggerRecord record{};
    if (best.chain > 0) {
        record.penalty = best.penalty;
        record.attack = best.attack;
        record.groupSize = best.groupSize;
        record.startIndex = best.startIndex;
        record.chain = best.chain;
        record.empty = best.empty;
    }
    if (out) *out = record;
    return record.chain;
}

uint8_t KloGumoChainSimulate::PlayOnCells(const MixedTriggerBoard::CellTrial& trial, uint32_t* attack, int32_t* penalty,
                                          uint8_t* empty) {
    // The trial's cells as the cell search grew them: the start cell emptied, each grown cell
    // filled and linked in turn; then its erase, gravity and chain, as the cell search plays it.
    // The search's first trial on the cells keeps them as loaded; only a later one has to
    // bring them back.
    if (cellsPlayed_) {
        std::copy(savedCells_.begin(), savedCells_.end(), cells_.begin());
    } else {
        savedCells_ = cells_;
        // The board searching holds these cells: its masks answer their top row.
        savedTopRow_ = SearchBoard().HighestFilledRow();
        assert(savedTopRow_ == HighestUsedRow(savedCells_.data()));
    }
    cellsPlayed_ = true;
    settledTopRow_ = savedTopRow_;
    settledCopy_ = 1;
    cells_[trial.startIndex].kind = Gumo::kKindEmpty;
    for (int32_t i = 0; i < trial.grownCount; ++i) {
        Gumo::ChainSimulate::CompactCell& grown = cells_[trial.grown[i]];
        grown.kind = trial.kind;
        LinkCell(&grown);
    }
    std::copy(trial.cells, trial.cells + trial.size, queue_.begin());
    std::fill(touched_.begin(), touched_.end(), 0);
    EraseGroup(static_cast<uint32_t>(trial.size));
    if (clearAllGarbage_) ClearAllGarbage();
    SetCandidateCount(1);
    SetCandidate(0, trial.startIndex);
    ApplyGravity(cells_.data());
    const uint8_t chain = Simulate(1, attack, penalty);
    settledCopy_ = 0;
    *empty = empty_;
    return chain;
}

namespace {

// The score calls of a simulation, through the score's interface.
class InterfaceSteps {
public:
    explicit InterfaceSteps(Gumo::Score::IBase* score) : score_(score) {}
    void ResetStep() {
        if (score_) score_->Reset();
    }
    void AddErase(uint8_t kind, uint32_t size) {
        if (score_) score_->AddErase(kind, size);
    }
    // Ends a step that erased: its colour count, and the attack it sends.
    bool EndStep(uint8_t chain, int32_t* colours, uint32_t* sent) {
        if (!score_) return false;
        score_->EndStep();
        *colours = score_->GetColourCount();
        score_->ComputeChainBonus(chain);
        *sent = score_->TakeAttack(chain, 0);
        return true;
    }

private:
    Gumo::Score::IBase* score_;
};

// The same calls on a score of the mixed class itself, called directly. Nothing the owner
// holds changes while a chain is simulated: it is asked at the first reset and the first
// attack only.
class MixedSteps {
public:
    explicit MixedSteps(Score::Base& score) : score_(score) {}
    void ResetStep() {
        if (ownerRead_) {
            score_.ResetCounts();
            return;
        }
        score_.Score::Base::Reset();
        ownerRead_ = true;
    }
    void AddErase(uint8_t kind, uint32_t size) { score_.Score::Base::AddErase(kind, size); }
    bool EndStep(uint8_t chain, int32_t* colours, uint32_t* sent) {
        score_.Score::Base::EndStep();
        *colours = score_.Score::Base::GetColourCount();
        score_.Score::Base::ComputeChainBonus(chain);
        *sent = score_.TakeAttackKeepingUnit(chain, 0, &attackUnit_);
        return true;
    }

private:
    Score::Base& score_;
    bool ownerRead_ = false;
    uint32_t attackUnit_ = 0;
};

}  // namespace

template <typename Run>
auto KloGumoChainSimulate::BeginChainSteps(Run run) {
    // Called by name: the trials' counts need no lookup of the override, which is this one.
    KloGumoChainSimulate::BeginChain();
    if (mixedScore_) {
        MixedSteps steps(*mixedScore_);
        return run(steps);
    }
    InterfaceSteps steps(score_);
    return run(steps);
}

uint8_t KloGumoChainSimulate::Simulate(uint8_t chain, uint32_t* attack, int32_t* evaluation) {
    NoteCellsWritten();
    return BeginChainSteps([&](auto& steps) { return SimulateSteps(steps, chain, attack, evaluation); });
}

void KloGumoChainSimulate::ScoreChain(const MixedTriggerBoard::Chain& chain, uint32_t* attack, int32_t* penalty) {
    BeginChainSteps([&](auto& steps) { ScoreChainSteps(steps, chain, attack, penalty); });
}

template <typename Steps>
void KloGumoChainSimulate::ScoreChainSteps(Steps& steps, const MixedTriggerBoard::Chain& chain, uint32_t* attack,
                                           int32_t* penalty) {
    uint8_t stepCount = 1;
    *penalty = 0;
    *attack = 0;
    for (int32_t i = 0; i < chain.eraseCount;) {
        steps.ResetStep();
        for (bool stepEnded = false; i < chain.eraseCount && !stepEnded; ++i) {
            const MixedTriggerBoard::Erase& erase = chain.erases[i];
            steps.AddErase(erase.kind, erase.size);
            const int32_t extra = static_cast<int32_t>(erase.size) - minGroup_;
            *penalty -= 100 * extra * extra;
            stepEnded = erase.endsStep != 0;
        }
        if (stepCount < 255) ++stepCount;
        int32_t colours = 0;
        uint32_t sent = 0;
        if (steps.EndStep(stepCount, &colours, &sent)) {
            *penalty -= 100 * colours * colours;
            *attack += sent;
        }
    }
    if (chain.endsWithReset) steps.ResetStep();
}

template <typename Steps>
uint8_t KloGumoChainSimulate::SimulateSteps(Steps& steps, uint8_t chain, uint32_t* attack, int32_t* evaluation) {
    int32_t shapeValue = 0;
    uint32_t sent = 0;
    while (!cells_.empty()) {
        steps.ResetStep();
        std::fill(visited_.begin(), visited_.end(), 0);
        bool erased = false;
        for (int32_t i = 0; i < candidateCount_; ++i) {
            const uint16_t start = candidates_[static_cast<size_t>(i)];
            const CompactCell& cell = cells_[start];
            if (visited_[start] || (cell.flags & kLinkMask) == 0) continue;
            visited_[start] = 1;
            queue_[0] = start;
            const uint8_t kind = cell.kind;
            const uint32_t size = CollectLinked(0, 1, visited_.data());
            if (size < static_cast<uint32_t>(minGroup_)) continue;
            steps.AddErase(kind, size);
            const int32_t extra = static_cast<int32_t>(size) - minGroup_;
            shapeValue -= 100 * extra * extra;
            EraseGroup(size);
            erased = true;
        }
        if (!erased) break;
        if (chain < 255) ++chain;
        int32_t colours = 0;
        uint32_t stepSent = 0;
        if (steps.EndStep(chain, &colours, &stepSent)) {
            shapeValue -= 100 * colours * colours;
            sent += stepSent;
        }
        const bool moved = ApplyGravity(cells_.data());
        const bool relinked = relink_ != 0;
        if (relinked) {
            ListAllColourCells();
            RelinkAll(cells_.data());
            relink_ = 0;
        }
        if (!moved && !relinked) break;
    }
    if (attack) *attack = sent;
    if (evaluation) *evaluation = shapeValue;
    return chain;
}

}  // namespace KloGumo::ChainSimulate
