#pragma once
#include <cstdint>

#include "src/game/klogumo/chain_simulate/mixed_trigger_board.h"
#include "src/game/think/gumo_think_base.h"

namespace KloGumo::ChainSimulate {
class KloGumoChainSimulate;
}  // namespace KloGumo::ChainSimulate

namespace KloGumo::Think {

// True when every opponent of the player on another team is about to be buried: more than
// two rows of garbage pending, and no more free rows than that in one of its losing columns
// (the mixed field's playable rows less the column's blobs). False without opponents.
[[nodiscard]] bool AreMixedOpponentsNearDefeat(const Gumo::Player::GumoPlayerBase* player);

// The blob side of the mixed field's computer player: the blob brain with the mixed rules'
// differences. It knows no game-kind rules (no preset hold-back, no partner or fever
// rules, no all-clear bonus), reads its template from the fixed default table, caps chains
// at 8, spawns its pieces at fixed rows, and aims three- and four-part pieces at the
// planned column itself.
class Base final : public Gumo::Think::Base {
public:
    static constexpr uint8_t kChainCap = 8;
    static constexpr int32_t kSpawnRow = 3;

    Base(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params, uint32_t seed);

    void Start(uint32_t /*mode*/, Gumo::Operate::IOperate* /*operate*/) override {}
    void BeginThink(uint32_t mode) override;

    // The room the mixed field plays in: the empty cells below the losing rows of its most
    // crowded losing column. Lowest of them, and that times the playable width, stand for the
    // field's room and empty cells in the blob brain's danger and chain threshold.
    [[nodiscard]] uint16_t MeasureLosingColumnRoom() const;

protected:
    void AddPendingObjects() override;
    void AssessDanger() override;
    [[nodiscard]] bool AreOpponentsNearDefeat() const override;
    [[nodiscard]] uint32_t GetPlayableCellCount() const override;
    // Where the mixed board holds the scored cells, it reads them ahead of the trigger search
    // and the connections are scored on its masks.
    [[nodiscard]] bool ScoreConnectionsOnModel(const Gumo::Think::ConnectionTerms& terms, int64_t* sum) override;

    // Every search cells' write comes before a new think or piece.
    void SelectPiece(uint32_t index) override;

private:
    // Reads the scored cells into the mixed board; when both they and the cells it read last are
    // placements on the same search cells that erased nothing, only the parts' cells are moved.
    [[nodiscard]] const ChainSimulate::MixedTriggerBoard* LoadScoredCells();
    // The cells the parts of the placement under evaluation landed in on the search cells, as
    // `cells` (the simulator's) hold them; false unless every part landed as a colour in the
    // play rows (the simulator's landed cells) and nothing erased.
    [[nodiscard]] bool FindPlacedCells(const Cell* cells, ChainSimulate::MixedTriggerBoard::PlacedCells* parts) const;

    ChainSimulate::KloGumoChainSimulate* mixedSimulator_ = nullptr;
    // Counts the times the search cells may have been written.
    uint32_t searchCellsWrites_ = 0;
    // The placement whose cells the mixed board read last: its search cells, their writes, its
    // parts' cells and the board's token after the read.
    struct BoardPlacement {
        const Cell* base = nullptr;
        uint32_t baseWrites = 0;
        ChainSimulate::MixedTriggerBoard::PlacedCells parts{};
        uint64_t token = 0;
        bool valid = false;
    };
    BoardPlacement boardPlacement_{};
    // The weights whose number on the mixed board keys the connection scores it keeps.
    const uint8_t* keyedWeights_ = nullptr;
    uint32_t weightsId_ = 0;
};

}  // namespace KloGumo::Think
