#pragma once
#include <cstdint>
#include <memory>

#include "src/overlay/klogumo2p/klogumo2p.h"
#include "src/overlay/toko/endless_list_port.h"
#include "src/overlay/toko/toko_disp.h"
#include "src/overlay/toko/toko_vs_load_player.h"
#include "src/system/task_ref.h"

namespace KloGumo::P2P {

// The endless scene of the mixed rules: the mixed match scene with the winning streak of play
// context 2 (the wins counted as the opponents report them, every fifth raising the local
// player's fall speed, the streak's best kept in the records with a new-record banner). It has
// none of the solo endless extras: no lists, no per-player records, no stage cycle. Outside
// context 2 it is the mixed scene, its endless answers given at once.
class cKloGumoToko final : public cKloGumo2P {
public:
    cKloGumoToko(TaskBase* parent, rk::game::GameManager* gameManager, const Gumo::Toko::EndlessHud& hud);
    ~cKloGumoToko() override;

    void BeginGame() override;
    void EndGame() override;

    [[nodiscard]] bool StartEndDisplay() override;
    [[nodiscard]] bool IsEndDisplayDone() override;
    [[nodiscard]] bool StartNewRecord() override;
    [[nodiscard]] bool IsNewRecordDone() override;
    // The mixed rules keep no record per player.
    [[nodiscard]] bool CheckPlayerRecord(uint32_t /*player*/, bool /*save*/) override { return false; }

    // A winning streak's count as its opponents report it; ignored once the game has ended.
    void OnWinsChanged(int32_t count);
    [[nodiscard]] int32_t GetWins() const { return wins_; }
    [[nodiscard]] int32_t GetRawWins() const { return rawWins_; }
    [[nodiscard]] bool HasEnded() const { return ended_; }
    [[nodiscard]] Gumo::Toko::EndlessBanner* GetNewRecordBanner() const { return banner_.get(); }
    // The streak's opponents (null outside a streak's game).
    [[nodiscard]] Gumo::P2P::TokoPlayerLoadAsync* GetOpponentLoader() const;
    // The streak's sub-battle cut-ins beside the fields (null outside a streak's game).
    [[nodiscard]] Gumo::P2P::SubBattle2P* GetSubBattle() const override { return subBattle_.Get(); }

private:
    [[nodiscard]] bool IsStreak() const;
    static void ReportWins(int32_t wins, void* scene);

    Gumo::Toko::EndlessHud hud_;
    std::unique_ptr<Gumo::Toko::EndlessBanner> banner_;
    int32_t wins_ = 0;
    int32_t rawWins_ = 0;
    bool ended_ = false;
    TaskRef loader_;
    TaskRef record_;
    Gumo::P2P::StreakSubBattle subBattle_;
};

}  // namespace KloGumo::P2P
