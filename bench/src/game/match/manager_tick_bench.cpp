// The match manager's own cost per logic tick: the phase machine, the end test, the player
// pass and the music test over two or four idle blob players.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/gumo/gumo_score.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/manager/match_mode_interface.h"
#include "src/system/random.h"

namespace {

class IdleOperate : public Gumo::Operate::IOperate {
public:
    bool IsPieceActive() const override { return false; }
    void SetPieceActive(bool) override {}
    uint32_t GetPartCount() const override { return 0; }
    Gumo::Obj::GumoObjBase* GetPart(uint32_t) override { return nullptr; }
    uint32_t GetRotation() const override { return 0; }
    bool Update() override { return false; }
    void StartControl() override {}
};

class IdleNext : public Gumo::Next::IBase {
public:
    void Reset() override {}
    void Update() override {}
    void StartShift(bool) override {}
    bool IsShifting() const override { return false; }
    float GetShiftProgress() const override { return 0.0f; }
    void SetColorCount(uint8_t) override {}
    uint8_t GetColorCount() const override { return 4; }
    const Gumo::Next::Piece* GetNextPiece(int32_t) const override { return &piece_; }
    void SetReadPosition(uint16_t, uint8_t) override {}
    void SetColorBuf(Gumo::ColorBuf::Base*) override {}
    const Gumo::Next::Piece* GetCurrentPiece() const override { return &piece_; }
    Gumo::ColorBuf::Base* GetColorBuf() const override { return nullptr; }
    void SetShapeRing(const uint32_t*) override {}

private:
    Gumo::Next::Piece piece_;
};

class BenchModes : public Gumo::GameMode::IMode, public Gumo::GameMode::IMatchMode {
public:
    BenchModes() {
        for (uint32_t& word : shapes_) word = 0x200;
        handicap_.colourCount = 4;
        handicap_.fallLevel = 5;
        handicap_.attackPercent = 100;
        IMode::SetCurrent(this);
        IMatchMode::SetCurrent(this);
    }
    ~BenchModes() override {
        IMode::SetCurrent(nullptr);
        IMatchMode::SetCurrent(nullptr);
    }
    const uint16_t* GetChainPowerTable(Gumo::Player::GumoPlayerBase*) override { return Gumo::GetCharaChainPowerTable(0); }
    const uint32_t* GetNextShapeTable(Gumo::Player::GumoPlayerBase*) override { return shapes_; }
    const Gumo::HandicapEntry* GetHandicapEntry(Gumo::Player::GumoPlayerBase*, uint32_t) override { return &handicap_; }
    void FillRuleBlock(Gumo::RuleBlock* rules) override {
        *rules = Gumo::RuleBlock{};
        rules->eraseCount = 4;
        rules->targetPoints = 70;
        rules->marginTime = 192;
    }
    Gumo::Player::GumoPlayerBase* CreatePlayer(TaskBase* parent, uint32_t index) override {
        auto* player = new Gumo::Player::GumoPlayer(parent, static_cast<uint8_t>(index), 0, 0);
        player->SetField(new Gumo::Field::GumoFieldBase(player, 6, 12, 0));
        player->SetScore(new Gumo::Score::Base(player));
        player->SetOjamaGauge(0, new Gumo::OjamaGauge::GumoOjamaGaugeBase(player));
        operates_.push_back(std::make_unique<IdleOperate>());
        player->SetOperate(operates_.back().get());
        nexts_.push_back(std::make_unique<IdleNext>());
        player->SetNext(nexts_.back().get());
        return player;
    }

private:
    uint32_t shapes_[16];
    Gumo::HandicapEntry handicap_{};
    std::vector<std::unique_ptr<IdleOperate>> operates_;
    std::vector<std::unique_ptr<IdleNext>> nexts_;
};

void BM_ManagerTick(benchmark::State& state) {
    const auto players = static_cast<int32_t>(state.range(0));
    GameState::Reset();
    GetGameState()->playContext = 1;
    GetGameState()->gameKind = 1;
    GetGameState()->playerCount = static_cast<uint8_t>(players);
    SetGlobalRandomState(1);
    BenchModes modes;
    TaskBase* root = new TaskBase(1, nullptr);
    auto* manager = new Gumo::Manager(root, 1, players, 0);
    manager->SetSeed(7);
    manager->InitGame();
    manager->ResetGame();
    manager->Exec();
    manager->ApplyHandicaps();
    manager->StartPlay();
    for (auto _ : state) {
        manager->Exec();
        benchmark::DoNotOptimize(manager->GetTickCount());
    }
    state.SetItemsProcessed(state.iterations());
    TaskBase::Kill(root);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
}
BENCHMARK(BM_ManagerTick)->Arg(2)->Arg(4);

}  // namespace
