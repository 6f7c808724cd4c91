#pragma once
#include <cstdint>
#include <memory>

#include "src/game/gumo/field/gumo_field_listener.h"
#include "src/overlay/gumo2p/bg/bg_2p.h"
#include "src/overlay/gumo2p/effect/fade_draw.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/toko/endless_list_port.h"
#include "src/overlay/toko/toko_disp.h"
#include "src/overlay/toko/toko_rules.h"
#include "src/overlay/toko/toko_stage_cycle.h"
#include "src/overlay/toko/toko_vs_load_player.h"

namespace Gumo::Toko {

// In a fever endless game of several players the score of a player who loses is hidden.
class cTokoMultiFeverLoseListener final : public Field::GumoFieldListener {
public:
    explicit cTokoMultiFeverLoseListener(const std::unique_ptr<EndlessList>* list) : list_(list) {}
    void OnLose(uint32_t playerIndex) override;

private:
    const std::unique_ptr<EndlessList>* list_;
};

}  // namespace Gumo::Toko

namespace Gumo::Field {
class GumoFieldBase;
}

namespace Gumo::P2P {

// The endless scene's background: the match's stage, then in the solo endless games the
// three stages of the game kind in turn as the local player climbs, each change behind a
// full-screen cover; in a winning streak the stage stays and the cover flashes when the scene
// raises the speed. This one counts the local player's levels; the four-block kinds use
// `cTokoKlotanBG`, which counts cleared lines.
class cTokoBG : public Bg2P {
public:
    // The cover is drawn low, over the stage and under the fields.
    static constexpr uint8_t kCoverPriority = 10;

    cTokoBG(TaskBase* scene, StagePackSource* stagePacks);

    void Load() override;
    void Update() override;

    void RequestFlash() { cycle_.RequestFlash(); }
    [[nodiscard]] const Toko::StageCycle& GetCycle() const { return cycle_; }

protected:
    cTokoBG(TaskBase* scene, StagePackSource* stagePacks, Toko::StageCycle::Progress progress);

    // One frame of the solo games' stage change, by the progress the variant counts.
    virtual Toko::StageFrame StepStage(bool playing);
    [[nodiscard]] Field::GumoFieldBase* LocalField() const;
    [[nodiscard]] bool IsStreak() const { return streak_; }
    [[nodiscard]] Toko::StageCycle& Cycle() { return cycle_; }

private:
    int32_t gameKind_ = 0;
    bool streak_ = false;
    Toko::StageCycle cycle_;
    // A work of the background: the task runs and deletes it.
    FadeDraw* cover_ = nullptr;
};

// The four-block marathons' background: a stage change every 50 lines the local player
// clears, counted while it listens to that player's field.
class cTokoKlotanBG final : public cTokoBG, private Field::GumoFieldListener {
public:
    cTokoKlotanBG(TaskBase* scene, StagePackSource* stagePacks);
    ~cTokoKlotanBG() override;

    void Setup() override;
    void Release() override;

private:
    Toko::StageFrame StepStage(bool playing) override;
    void OnLinesCleared(uint32_t playerIndex, uint32_t lines) override;
    // A field that goes is no longer listened to.
    void OnFieldDestroyed() override { listened_ = nullptr; }
    void Listen(bool on);

    Field::GumoFieldBase* listened_ = nullptr;
    uint32_t pendingLines_ = 0;
};

// The match scene of the endless games: the blob match scene with the endless list beside
// the fields, a background that changes its stage as the player climbs, the records of the
// game checked and kept, and in a winning streak (play context 2) the wins counted, every
// fifth raising the fall speed of every field.
class cGumoToko : public cGumo2P {
public:
    cGumoToko(TaskBase* parent, rk::game::GameManager* gameManager, const Toko::EndlessHud& hud);
    ~cGumoToko() override;

    void BeginGame() override;
    void EndGame() override;
    void Restart() override;
    // The game's end and the sequence's leaving: the new-record banner and the lists go with
    // the game's tasks, the game counts as ended and its wins go.
    void KillMatchTaskGroups() override;
    // Leaving a winning streak to the menus leaves one player and the opponent's seat a
    // computer again.
    void RequestExit(uint32_t code) override;
    // A ready result ends the game for the win displays; a streak's wins reach the knockout
    // counter of the play statistics once.
    [[nodiscard]] bool CheckResultReady() override;
    // The stage's music, with every voice of the menus and the last game stopped around it.
    void ApplyStageBgm() override;
    // The HUD's layer hears the match's messages through the list as well.
    void SendMessageToLayer(uint32_t layer, const MatchMessage& message) override;

    // The match sequence's end display, new-record check and record keeping.
    [[nodiscard]] bool StartEndDisplay() override;
    [[nodiscard]] bool IsEndDisplayDone() override;
    [[nodiscard]] bool StartNewRecord() override;
    [[nodiscard]] bool IsNewRecordDone() override;
    [[nodiscard]] bool CheckPlayerRecord(uint32_t player, bool save) override;

    // A winning streak's count as its opponents report it.
    void OnWinsChanged(int32_t count);
    // The streak's opponents (null outside a streak's game).
    [[nodiscard]] TokoPlayerLoadAsync* GetOpponentLoader() const;
    // The streak's record display (null outside a streak's game).
    [[nodiscard]] VsRecordDisp* GetRecordDisplay() const;
    // The streak's sub-battle cut-ins beside the fields (null outside a streak's game).
    [[nodiscard]] SubBattle2P* GetSubBattle() const override { return subBattle_.Get(); }
    [[nodiscard]] int32_t GetWins() const { return wins_; }
    [[nodiscard]] int32_t GetRawWins() const { return rawWins_; }
    [[nodiscard]] bool HasEnded() const { return ended_; }
    // The wins the streak's game gave the play statistics when its result came (-1 before).
    [[nodiscard]] int32_t GetCountedStreak() const { return countedStreak_; }
    [[nodiscard]] Toko::EndlessList* GetList() const { return list_.get(); }
    // Whether a record of the game was new, and the banner that shows it (null without one).
    [[nodiscard]] bool HasNewRecord() const { return newRecord_; }
    [[nodiscard]] Toko::EndlessBanner* GetNewRecordBanner() const { return banner_.get(); }

protected:
    [[nodiscard]] Bg2P* MakeBackground() override;
    // Whether the scene plays a winning streak in play context 2 (the four-field scene has none).
    [[nodiscard]] virtual bool PlaysStreak() const { return true; }
    // Replaces the list by one of `columns` players (1, 2 or 4).
    void MakeList(uint32_t columns);
    // Every present player's field (players 0 to 3) falls at the level.
    void SetEveryFallLevel(uint8_t level);

private:
    [[nodiscard]] bool IsStreak() const;
    // At a streak's end its opponent's seat goes back to a computer opponent.
    void ReturnStreakSeat();
    void CountStreakTrophies();
    static void ReportWins(int32_t wins, void* scene);
    void KillList();
    void ListenForLosses(bool on);
    [[nodiscard]] bool MayKeepRecord(uint32_t player) const;
    [[nodiscard]] bool RunRankingUpdate(uint32_t player, bool save);

    Toko::EndlessHud hud_;
    std::unique_ptr<Toko::EndlessList> list_;
    std::unique_ptr<Toko::EndlessBanner> banner_;
    int32_t wins_ = 0;
    int32_t rawWins_ = 0;
    int32_t countedStreak_ = -1;
    bool ended_ = false;
    bool newRecord_ = false;
    bool listening_ = false;
    Toko::cTokoMultiFeverLoseListener loseListener_{&list_};
    TaskRef background_;
    TaskRef loader_;
    TaskRef record_;
    StreakSubBattle subBattle_;
};

}  // namespace Gumo::P2P
