#include "bench/src/game/gumo/support/bench_match.h"

#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/gumo/gumo_score.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/system/random.h"

namespace GumoBench {

Gumo::RuleBlock Rules() {
    Gumo::RuleBlock r{};
    r.flags = 0x00020C93;
    r.eraseCount = 4;
    r.chainThreshold = 1;
    r.targetPoints = 70;
    r.marginTime = 192;
    const uint8_t group[12] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 8, 8};
    for (int i = 0; i < 12; ++i) r.groupBonus[i] = group[i];
    const uint8_t colour[6] = {0, 0, 2, 4, 8, 16};
    for (int i = 0; i < 6; ++i) r.colourBonus[i] = colour[i];
    return r;
}

BenchManager::BenchManager() : rules_(Rules()) { SetCurrent(this); }
BenchManager::~BenchManager() { SetCurrent(nullptr); }
uint32_t BenchManager::Random(uint32_t n) { return n ? static_cast<uint32_t>(MatchRandom(&state_, n)) : 0; }

BenchMode::BenchMode() {
    entry_.colourCount = 4;
    entry_.fallLevel = 5;
    entry_.attackPercent = 100;
    SetCurrent(this);
}
BenchMode::~BenchMode() { SetCurrent(nullptr); }
const uint16_t* BenchMode::GetChainPowerTable(Gumo::Player::GumoPlayerBase*) { return Gumo::GetCharaChainPowerTable(0); }

BenchMatch::BenchMatch(uint32_t seats, uint32_t width, uint32_t height) {
    GameState::Reset();
    root_ = new TaskBase(2, nullptr);
    for (uint32_t i = 0; i < seats; ++i) {
        auto* player = new Gumo::Player::GumoPlayer(root_, static_cast<uint8_t>(i), 0, 0);
        manager_.players.push_back(player);
        auto* field = new Gumo::Field::GumoFieldBase(player, width, height, 0);
        player->SetField(field);
        player->SetScore(new Gumo::Score::Base(player));
        player->SetOjamaGauge(0, new Gumo::OjamaGauge::GumoOjamaGaugeBase(player));
        player->SetupFromMode();
        player->Start();
        fields_.push_back(field);
    }
}

BenchMatch::~BenchMatch() {
    TaskBase::Kill(root_);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
}

void BenchMatch::Tick() {
    for (auto* player : manager_.players) player->Step();
}

void BenchMatch::Load(uint32_t seat, const std::vector<uint32_t>& codes) { fields_[seat]->LoadPattern(codes.data()); }

uint32_t BenchMatch::Resolve(uint32_t seat, const std::vector<uint32_t>& codes) {
    Gumo::Field::GumoFieldBase* field = fields_[seat];
    field->LoadPattern(codes.data());
    for (int tick = 0; tick < 20000; ++tick) {
        manager_.players[seat]->Step();
        if (!field->ShouldRunPhases() && field->GetTurnStage() == 2) break;
    }
    return field->GetLastChainLength();
}

}  // namespace GumoBench
