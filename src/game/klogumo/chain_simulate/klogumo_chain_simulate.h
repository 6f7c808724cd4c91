#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/klogumo/chain_simulate/mixed_trigger_board.h"
#include "src/game/klogumo/score/score_base.h"

namespace KloGumo::ChainSimulate {

// The chain simulator of a mixed player: the blob simulator's copy of the field and its
// trigger search, with four-block cells that never fall and never join a group, and none of
// the blob rules' item kinds. All scoring goes to a fresh score object of the player's own
// class, never to the real one.
class KloGumoChainSimulate : public Gumo::ChainSimulate::GumoChainSimulateBase, private MixedTriggerBoard::Host {
public:
    explicit KloGumoChainSimulate(Gumo::Player::GumoPlayerBase* owner);

    uint8_t Simulate(uint8_t chain, uint32_t* attack, int32_t* evaluation) override;
    bool ApplyGravity(Gumo::ChainSimulate::CompactCell* cells) override;
    [[nodiscard]] bool IsSettled(const Gumo::ChainSimulate::CompactCell* cells) const override;
    void EraseSideEffect(Gumo::ChainSimulate::CompactCell* cell) override;
    void SetErasingSize(int32_t size) { minGroup_ = size; }
    // For a caller that reads only the best trigger, a field the mixed board takes is searched
    // on it; any other field by the cell search. Its cells are left as they were.
    uint8_t FindBestTriggerHere(Gumo::ChainSimulate::TriggerRecord* out) override;
    // Reads cells of this simulator's shape into the board ahead of a search of the same cells,
    // which then finds them read; answers the board when it holds them and the search will
    // play on it, else null.
    [[nodiscard]] const MixedTriggerBoard* LoadBoardAhead(const Gumo::ChainSimulate::CompactCell* cells);
    // LoadBoardAhead on a board of its own, which leaves the field the placements' board keeps
    // (and its token) as it is: for cells the next reads are not placements on, as a chain's.
    [[nodiscard]] const MixedTriggerBoard* LoadBoardAheadAside(const Gumo::ChainSimulate::CompactCell* cells);
    // LoadBoardAhead of the cells `next` leaves on the cells the board kept at `token` with
    // `last` on them instead (MixedTriggerBoard::LoadPlacement).
    [[nodiscard]] const MixedTriggerBoard* LoadBoardAheadPlaced(const Gumo::ChainSimulate::CompactCell* cells, uint64_t token,
                                                                const MixedTriggerBoard::PlacedCells& last,
                                                                const MixedTriggerBoard::PlacedCells& next);
    // The KeptToken of the board the placements are read on (not the one read aside).
    [[nodiscard]] uint64_t KeptBoardToken() const { return board_.KeptToken(); }
    // Shares the board's memory of searches with the simulators given the same `memory`: all of
    // them of one match's players, which play by the same rules.
    void ShareBoardSearches(std::shared_ptr<MixedTriggerBoard::SearchMemory>* memory) {
        board_.ShareSearches(memory);
        asideBoard_.ShareSearches(memory);
    }
    // A read ahead of GetCells() itself lets the search skip comparing the cells with those
    // read while no call has written them: the base's writers, gravity, simulations and
    // searches all count. Writes through a cell pointer (from GetCells or GetCellPtr, or by the calls
    // given one cell: LinkCell, UnlinkCell, EraseSideEffect) are not counted: after one, the
    // cells are read ahead again before they are searched.

protected:
    void BeginChain() override;
    [[nodiscard]] bool HoldsPlace(uint8_t kind) const override;

private:
    // The depth a search from the cells judges its start cells by.
    static constexpr int32_t kBoardDepth = 2;
    // Whether the search is asked to watch a cell of the board for its erase.
    [[nodiscard]] bool IsWatchingABoardCell() const;
    // Whether a search of the cells plays on the board where the board takes them.
    [[nodiscard]] bool SearchesOnBoard() const;
    // Notes whether `board` (read last) now holds this simulator's own cells, as they stand.
    void NoteBoardRead(const MixedTriggerBoard& board, const Gumo::ChainSimulate::CompactCell* cells);
    // Whether the board holds the cells as they stand: read from them, and neither they nor the
    // board changed since.
    [[nodiscard]] bool BoardHoldsOwnCells() const;
    // Debug builds: asserts that a full compare finds the held board as the cells stand.
    void CheckBoardHoldsOwnCells();
    // The cell search, its cells put back after it for a caller that reads only the best trigger.
    uint8_t SearchCells(Gumo::ChainSimulate::TriggerRecord* out);
    // --- MixedTriggerBoard::Host: the calls the cell search makes for the same trials ---------
    void ScoreChain(const MixedTriggerBoard::Chain& chain, uint32_t* attack, int32_t* penalty) override;
    // Begins a chain and runs `run` with the score's step calls: made directly on a score of the
    // mixed class itself, through the interface on any other.
    template <typename Run>
    auto BeginChainSteps(Run run);
    // ScoreChain's and Simulate's steps, their score calls made by `steps`.
    template <typename Steps>
    void ScoreChainSteps(Steps& steps, const MixedTriggerBoard::Chain& chain, uint32_t* attack, int32_t* penalty);
    template <typename Steps>
    uint8_t SimulateSteps(Steps& steps, uint8_t chain, uint32_t* attack, int32_t* evaluation);
    uint8_t PlayOnCells(const MixedTriggerBoard::CellTrial& trial, uint32_t* attack, int32_t* penalty,
                        uint8_t* empty) override;

    // It answers the boards it searched lately from memory, the score counting the chain the
    // search counted last again.
    MixedTriggerBoard board_;
    // The board of LoadBoardAheadAside, sharing the memory of searches with board_.
    MixedTriggerBoard asideBoard_;
    // The board read ahead last, which the search plays on, is asideBoard_.
    bool searchesAside_ = false;
    [[nodiscard]] MixedTriggerBoard& SearchBoard() { return searchesAside_ ? asideBoard_ : board_; }
    [[nodiscard]] const MixedTriggerBoard& SearchBoard() const { return searchesAside_ ? asideBoard_ : board_; }
    bool cellsPlayed_ = false;  // a trial of the running search changed the cells
    // The board's last read was of the own cells: at which count of writes and board token.
    struct OwnCellsRead {
        bool valid = false;
        uint64_t cellWrites = 0;
        uint64_t boardToken = 0;
    };
    OwnCellsRead ownCellsRead_;
    int32_t savedTopRow_ = 0;   // HighestUsedRow of the cells the running search's trials start from
    // The score object when it is of the mixed class and no other: the trials' counts call it
    // directly rather than through the interface.
    Score::Base* mixedScore_ = nullptr;
};

}  // namespace KloGumo::ChainSimulate
