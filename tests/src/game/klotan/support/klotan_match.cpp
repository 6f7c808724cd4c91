#include "tests/src/game/klotan/support/klotan_match.h"

#include "src/game/state/game_state.h"
#include "src/game/gumo/gumo_score.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/ojama_gauge/klotan_ojama_gauge.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/system/random.h"

namespace KlotanTest {

Gumo::RuleBlock KlotanRules(uint8_t startLevel, uint8_t linesPerLevel) {
    Gumo::RuleBlock r{};
    r.flags = 0;
    r.targetPoints = 120;
    r.marginTime = -1;
    r.klotanAttackFactor = 1;
    r.reserved56[2] = startLevel;  // byte 58
    r.reserved56[3] = linesPerLevel;  // byte 59
    return r;
}

bool ScriptedOperate::Update() {
    if (scripts_.empty()) return false;
    Script script = std::move(scripts_.front());
    scripts_.pop_front();
    script(*field_);
    active_ = false;
    return true;
}

void RecordingFire::FireAttack(Gumo::Player::GumoPlayerBase* attacker, uint32_t, const Gumo::ChainAttackRecord& record,
                               uint32_t, uint32_t flight) {
    shots.push_back({attacker ? attacker->GetPlayerIndex() : 99u, false, record, flight});
}

void RecordingFire::FireAtTarget(Gumo::Player::GumoPlayerBase* attacker, const Gumo::ChainAttackRecord& record,
                                 uint32_t, uint32_t flight) {
    shots.push_back({attacker ? attacker->GetPlayerIndex() : 99u, true, record, flight});
}

Match::Match(const MatchOptions& options) {
    GameState::Reset();
    GameState::MatchSettings* settings = GetGameState();
    settings->playerCount = static_cast<uint8_t>(options.seats);
    settings->gameKind = options.gameKind;
    settings->playContext = options.playContext;
    SetGlobalRandomState(1);
    manager.rules = options.rules;
    for (uint32_t i = 0; i < options.seats && i < GameState::kPlayerCount; ++i) {
        const uint32_t index = i;
        GameState::PlayerSetup setup = *GetPlayerSetup(&index);
        if (options.klotanSetups) setup.control |= 0x4000;
        SetPlayerSetup(&index, &setup);
    }
    root_ = new TaskBase(2, nullptr);
    effect = new GumoTest::RecordingEffect(root_);
    seats_.resize(options.seats);
    // Every player exists before any field, so that the fields see the whole match.
    for (uint32_t i = 0; i < options.seats; ++i) {
        seats_[i].player = new Klotan::Player::KlotanPlayer(root_, static_cast<uint8_t>(i), 0, 0);
        manager.players.push_back(seats_[i].player);
    }
    for (uint32_t i = 0; i < options.seats; ++i) {
        Seat& seat = seats_[i];
        seat.player->SetRandomState(manager.randomState + i);
        seat.field = options.makeField ? options.makeField(seat.player)
                                       : new Klotan::Field::KlotanFieldClassic(seat.player, 10, 20);
        seat.player->SetField(seat.field);
        seat.player->SetInput(&seat.input);
        seat.score = new Gumo::Score::Base(seat.player);
        seat.player->SetScore(seat.score);
        seat.gauge = new Klotan::OjamaGauge::Base(seat.player);
        seat.player->SetOjamaGauge(0, seat.gauge);
        seat.next = new Klotan::Next::Normal(seat.player);
        seat.player->SetNext(seat.next);
        if (options.realOperate) {
            seat.operate = options.makeOperate ? options.makeOperate(seat.player) : new Klotan::Operate::Base(seat.player);
            seat.player->SetOperate(seat.operate);
        } else {
            seat.scripted = new ScriptedOperate(seat.field);
            seat.player->SetOperate(seat.scripted);
        }
        seat.player->SetupFromMode();
        seat.player->Start();
    }
}

Match::~Match() {
    TaskBase::Kill(root_);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    for (Seat& seat : seats_) delete seat.scripted;
    manager.players.clear();
}

void Match::Tick() {
    ++manager.ticks;
    for (Seat& seat : seats_) {
        int guard = 0;
        while (seat.player->Step() && ++guard < 8) {
        }
    }
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
}

void Match::Ticks(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) Tick();
}

uint32_t Match::RunUntilControl(uint32_t seat, uint32_t limit) {
    Klotan::Field::KlotanFieldClassic* field = seats_[seat].field;
    uint32_t ticks = 0;
    while (ticks < limit && !(field->GetTurnStage() == 2 && field->GetCurrentPiece() && !field->ShouldRunPhases())) {
        Tick();
        ++ticks;
    }
    return ticks;
}

uint32_t Match::Place(uint32_t seat, ScriptedOperate::Script script, uint32_t limit) {
    uint32_t ticks = RunUntilControl(seat, limit);
    seats_[seat].scripted->Queue(std::move(script));
    Tick();
    ++ticks;
    return ticks + RunUntilControl(seat, limit);
}

void Match::LoadRows(uint32_t seat, const std::vector<std::string>& rowsBottomUp) {
    Klotan::KlotanPlayfield* field = seats_[seat].field->GetPlayfield();
    for (size_t r = 0; r < rowsBottomUp.size(); ++r) {
        for (size_t c = 0; c < rowsBottomUp[r].size() && c < 10; ++c) {
            const char ch = rowsBottomUp[r][c];
            int32_t value = Klotan::kCellEmpty;
            if (ch == 'X') value = Klotan::kCellGarbage;
            else if (ch >= '0' && ch <= '8') value = ch - '0';
            field->SetCell(static_cast<int32_t>(c), static_cast<int32_t>(r), value);
        }
    }
}

std::string Match::Row(uint32_t seat, int32_t row) const {
    const Klotan::KlotanPlayfield* field = seats_[seat].field->GetPlayfield();
    std::string s;
    for (int32_t c = 0; c < field->GetWidth(); ++c) {
        const int32_t v = field->GetCell(c, row);
        s += v == Klotan::kCellEmpty ? '.' : v == Klotan::kCellGarbage ? 'X' : v == Klotan::kCellRemoved ? '#'
            : static_cast<char>('0' + v);
    }
    return s;
}

}  // namespace KlotanTest
