#include "tests/src/game/match/manager/manager_fixture.h"

#include <algorithm>

#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/gumo/gumo_score.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/ojama_gauge/klotan_ojama_gauge.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/system/random.h"

namespace MatchTest {

StackOperate::StackOperate(Gumo::Field::GumoFieldBase* field) : field_(field) {
    parts_[0] = std::make_unique<Gumo::Obj::PairObj>(field);
    parts_[1] = std::make_unique<Gumo::Obj::PairObj>(field);
}

bool StackOperate::Update() {
    if (!active_) return false;
    const uint32_t axis = 1 + (colour_++ % 4);
    const uint32_t partner = 1 + (colour_++ % 4);
    parts_[0]->StartControl(axis, 2.0f, -1.0f);
    parts_[1]->StartControl(partner, 2.0f, -2.0f);
    field_->DropPieceObject(parts_[0].get(), 0);
    field_->DropPieceObject(parts_[1].get(), 1);
    active_ = false;
    return true;
}

bool LoggingPlayer::Step() {
    log_->push_back(GetPlayerIndex());
    const bool base = GumoPlayer::Step();
    if (extraSteps > 0) {
        --extraSteps;
        return true;
    }
    return base;
}

RulesMode::RulesMode() {
    for (uint32_t& word : shapes_) word = 0x200;
    for (int i = 0; i < 5; ++i) {
        handicaps_[i] = Gumo::HandicapEntry{};
        handicaps_[i].colourCount = 4;
        handicaps_[i].fallLevel = 5;
        handicaps_[i].attackPercent = 100;
    }
    SetCurrent(this);
}

RulesMode::~RulesMode() {
    if (GetCurrent() == this) SetCurrent(nullptr);
}

const uint16_t* RulesMode::GetChainPowerTable(Gumo::Player::GumoPlayerBase*) {
    return Gumo::GetCharaChainPowerTable(0);
}

MatchMode::MatchMode() { SetCurrent(this); }

MatchMode::~MatchMode() {
    if (GetCurrent() == this) SetCurrent(nullptr);
}

void MatchMode::FillRuleBlock(Gumo::RuleBlock* r) {
    *r = Gumo::RuleBlock{};
    r->flags = 0x00020C93;
    r->eraseCount = 4;
    r->chainThreshold = 1;
    r->targetPoints = 120;
    r->marginTime = 192;
}

Gumo::Player::GumoPlayerBase* MatchMode::CreatePlayer(TaskBase* parent, uint32_t index) {
    if (klotanPlayers & (1u << index)) {
        auto* player = new Klotan::Player::KlotanPlayer(parent, static_cast<uint8_t>(index), 0, 0);
        player->SetField(new Klotan::Field::KlotanFieldClassic(player, 10, 20));
        player->SetInput(&hardDrop_);
        player->SetScore(new Gumo::Score::Base(player));
        player->SetOjamaGauge(0, new Klotan::OjamaGauge::Base(player));
        player->SetNext(new Klotan::Next::Normal(player));
        player->SetOperate(new Klotan::Operate::Base(player));
        return player;
    }
    auto* player = new LoggingPlayer(parent, static_cast<uint8_t>(index), &stepLog);
    auto* field = new Gumo::Field::GumoFieldBase(player, 6, 12, 0);
    player->SetField(field);
    player->SetScore(new Gumo::Score::Base(player));
    player->SetOjamaGauge(0, new Gumo::OjamaGauge::GumoOjamaGaugeBase(player));
    operates_.push_back(std::make_unique<StackOperate>(field));
    player->SetOperate(operates_.back().get());
    nexts_.push_back(std::make_unique<PlainNext>());
    player->SetNext(nexts_.back().get());
    players[index & 3] = player;
    operates[index & 3] = operates_.back().get();
    return player;
}

Match::Match(uint32_t players, int32_t playContext, int32_t gameKind) {
    GameState::Reset();
    GameState::MatchSettings* settings = GetGameState();
    settings->playContext = playContext;
    settings->gameKind = gameKind;
    settings->playerCount = static_cast<uint8_t>(players);
    settings->localPlayerIndex = 0;
    SetGlobalRandomState(1);
    root = new TaskBase(1, nullptr);
    manager = new Gumo::Manager(root, static_cast<uint32_t>(gameKind), static_cast<int32_t>(players), 0);
    manager->SetLink(&link);
    manager->SetSeed(0x1234567);
}

Match::~Match() {
    TaskBase::Kill(root);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
}

void Match::StartGame() {
    manager->InitGame();
    manager->ResetGame();
    Frame();
    manager->ApplyHandicaps();
    manager->StartPlay();
}

void Match::Frame() {
    manager->Exec();
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
}

uint32_t Match::RunUntilFinished(uint32_t limit) {
    uint32_t frames = 0;
    while (frames < limit && !manager->IsFinished()) {
        Frame();
        ++frames;
    }
    return frames;
}

}  // namespace MatchTest
