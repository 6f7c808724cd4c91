#include "tests/src/game/gumo/support/test_match.h"

#include <algorithm>

#include "src/game/state/game_state.h"
#include "src/game/blob_rules/fever_gauge.h"
#include "src/game/gumo/field/gumo_field_classic.h"
#include "src/game/gumo/field/gumo_field_fever.h"
#include "src/game/blob_rules/field/gumo_field_ice.h"
#include "src/game/gumo/field/gumo_field_rush.h"
#include "src/game/gumo/player/gumo_fever_player.h"
#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/system/random.h"

namespace GumoTest {

Gumo::RuleBlock NormalRules() {
    Gumo::RuleBlock r{};
    r.flags = 0x00020C93;
    r.eraseCount = 4;
    r.chainThreshold = 1;
    r.targetPoints = 120;
    r.marginTime = 192;
    const uint8_t group[12] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 8, 8};
    std::copy(group, group + 12, r.groupBonus);
    const uint8_t colour[6] = {0, 0, 2, 4, 8, 16};
    std::copy(colour, colour + 6, r.colourBonus);
    return r;
}

// --- Manager -----------------------------------------------------------------------------

TestManager::TestManager() : rules(NormalRules()) { Gumo::IManager::SetCurrent(this); }

TestManager::~TestManager() {
    if (Gumo::IManager::GetCurrent() == this) Gumo::IManager::SetCurrent(nullptr);
}

void TestManager::SetPlayerStage(uint32_t, uint32_t stage) { stages.push_back(stage); }
void TestManager::SetPlayerStatus(uint32_t, uint32_t value) { statuses.push_back(value); }
void TestManager::SendMessageToLayer(uint32_t layer, const Gumo::MatchMessage& message) {
    messages.push_back({layer, message});
}
uint32_t TestManager::Random(uint32_t n) { return static_cast<uint32_t>(MatchRandom(&randomState, n)); }

// --- Mode ----------------------------------------------------------------------------------

TestMode::TestMode() {
    for (uint32_t& word : shapes) word = 0x200;
    const uint8_t colours[5] = {3, 3, 4, 5, 5};
    const uint8_t levels[5] = {1, 3, 5, 7, 10};
    const uint16_t percents[5] = {150, 125, 100, 75, 50};
    for (int i = 0; i < 5; ++i) {
        handicaps[i] = Gumo::HandicapEntry{};
        handicaps[i].colourCount = colours[i];
        handicaps[i].fallLevel = levels[i];
        handicaps[i].attackPercent = percents[i];
    }
    Gumo::GameMode::IMode::SetCurrent(this);
}

TestMode::~TestMode() {
    if (Gumo::GameMode::IMode::GetCurrent() == this) Gumo::GameMode::IMode::SetCurrent(nullptr);
}

const uint16_t* TestMode::GetChainPowerTable(Gumo::Player::GumoPlayerBase* player) {
    if (chainPowerOverride) return chainPowerOverride;
    const bool own = player && player->GetRuleBlock()->Has(Gumo::kRuleCharacterTables);
    return Gumo::GetCharaChainPowerTable(own ? static_cast<int8_t>(player->GetCharacter()) : 0);
}

size_t RecordingEffect::Count(const std::string& name) const {
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name; }));
}

// --- Operate -------------------------------------------------------------------------------

TestOperate::TestOperate(Gumo::Field::GumoFieldBase* field) : field_(field) {
    parts_[0] = std::make_unique<Gumo::Obj::PairObj>(field);
    parts_[1] = std::make_unique<Gumo::Obj::PairObj>(field);
}

TestOperate::~TestOperate() = default;

void TestOperate::Queue(int32_t column, uint32_t rotation, uint32_t axisColour, uint32_t partnerColour) {
    column_ = column;
    rotation_ = rotation & 3;
    colours_[0] = axisColour;
    colours_[1] = partnerColour;
    axisY_ = -1.0f;
    hasQueued_ = true;
}

void TestOperate::QueueAt(int32_t column, uint32_t rotation, uint32_t axisColour, uint32_t partnerColour, float axisY) {
    Queue(column, rotation, axisColour, partnerColour);
    axisY_ = axisY;
}

bool TestOperate::Update() {
    if (!hasQueued_) return false;
    float axisX = static_cast<float>(column_ - 1);
    float partnerX = axisX;
    float axisY = axisY_;
    float partnerY = axisY_;
    switch (rotation_) {
        case 0: partnerY = axisY_ - 1.0f; break;
        case 1: partnerX += 1.0f; break;
        case 2: axisY = axisY_ - 1.0f; break;
        default: partnerX -= 1.0f; break;
    }
    parts_[0]->StartControl(colours_[0], axisX, axisY);
    parts_[1]->StartControl(colours_[1], partnerX, partnerY);
    // The lower part lands first.
    const bool axisFirst = axisY >= partnerY;
    field_->DropPieceObject(parts_[axisFirst ? 0 : 1].get(), axisFirst ? 0 : 1);
    field_->DropPieceObject(parts_[axisFirst ? 1 : 0].get(), axisFirst ? 1 : 0);
    hasQueued_ = false;
    active_ = false;
    ++drops_;
    return true;
}

// --- Match -----------------------------------------------------------------------------------

Match::Match(uint32_t seats, uint32_t width, uint32_t height, bool classic)
    : Match(seats, width, height, classic ? FieldKind::kClassic : FieldKind::kBase) {}

Match::Match(uint32_t seats, uint32_t width, uint32_t height, FieldKind kind, int32_t gameKind) {
    GameState::Reset();
    GetGameState()->playerCount = static_cast<uint8_t>(seats);
    if (gameKind >= 0) GetGameState()->gameKind = gameKind;
    SetGlobalRandomState(1);
    root_ = new TaskBase(2, nullptr);
    effect = new RecordingEffect(root_);
    seats_.resize(seats);
    for (uint32_t i = 0; i < seats; ++i) {
        Seat& seat = seats_[i];
        Gumo::Player::FeverPlayer* feverPlayer = nullptr;
        if (kind == FieldKind::kFever) {
            feverPlayer = new Gumo::Player::FeverPlayer(root_, static_cast<uint8_t>(i), 0, 0);
            seat.player = feverPlayer;
        } else {
            seat.player = new Gumo::Player::GumoPlayer(root_, static_cast<uint8_t>(i), 0, 0);
        }
        manager.players.push_back(seat.player);
        switch (kind) {
            case FieldKind::kClassic: seat.field = new Gumo::Field::GumoFieldClassic(seat.player, width, height); break;
            case FieldKind::kRush: seat.field = new Gumo::Field::RushField(seat.player, width, height); break;
            case FieldKind::kFever: seat.field = new Gumo::Field::FeverField(seat.player, width, height); break;
            case FieldKind::kIce: seat.field = new Gumo::Field::Ice(seat.player, width, height, 5); break;
            default: seat.field = new Gumo::Field::GumoFieldBase(seat.player, width, height, 0); break;
        }
        seat.player->SetField(seat.field);
        if (kind == FieldKind::kRush || kind == FieldKind::kFever) {
            seat.gauge2 = new Gumo::OjamaGauge::GumoOjamaGaugeBase(seat.player);
            seat.player->SetOjamaGauge(1, seat.gauge2);
        }
        if (feverPlayer) {
            seat.fever = new Gumo::FeverGauge(seat.player);
            feverPlayer->SetFeverGauge(seat.fever);
        }
        seat.score = new Gumo::Score::Base(seat.player);
        seat.player->SetScore(seat.score);
        seat.gauge = new Gumo::OjamaGauge::GumoOjamaGaugeBase(seat.player);
        seat.player->SetOjamaGauge(0, seat.gauge);
        seat.operate = std::make_unique<TestOperate>(seat.field);
        seat.player->SetOperate(seat.operate.get());
        seat.next = std::make_unique<TestNext>();
        seat.player->SetNext(seat.next.get());
        seat.player->SetRandomState(manager.randomState);
        seat.player->SetupFromMode();
        seat.player->ApplyPlayerSettings(2, true);
        seat.player->Start();
    }
}

Match::~Match() {
    TaskBase::Kill(root_);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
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

void Match::LoadRows(uint32_t seat, const std::vector<std::string>& rowsBottomUp) {
    LoadRows(*seats_[seat].field, rowsBottomUp);
}

void Match::LoadRows(Gumo::Field::GumoFieldBase& target, const std::vector<std::string>& rowsBottomUp) {
    Gumo::Field::GumoFieldBase* field = &target;
    const int32_t width = static_cast<int32_t>(field->GetColumnCount()) - 2;
    const int32_t rows = static_cast<int32_t>(field->GetRowCount()) - field->GetFirstVisibleRow();
    std::vector<uint32_t> codes(static_cast<size_t>(width * rows), 0);
    for (size_t i = 0; i < rowsBottomUp.size(); ++i) {
        const int32_t row = static_cast<int32_t>(field->GetRowCount()) - 2 - static_cast<int32_t>(i);
        const int32_t r = row - 2;
        for (int32_t c = 0; c < width && c < static_cast<int32_t>(rowsBottomUp[i].size()); ++c) {
            uint32_t kind = 0;
            switch (rowsBottomUp[i][c]) {
                case 'R': kind = 1; break;
                case 'G': kind = 2; break;
                case 'B': kind = 3; break;
                case 'Y': kind = 4; break;
                case 'P': kind = 5; break;
                case 'O': kind = 6; break;
                case 'H': kind = 7; break;
                // Lower case: the colour frozen in ice.
                case 'r': kind = 14; break;
                case 'g': kind = 15; break;
                case 'b': kind = 16; break;
                default: kind = 0; break;
            }
            if (r >= 0 && r < rows) codes[static_cast<size_t>(r * width + c)] = kind;
        }
    }
    field->LoadPattern(codes.data());
}

void Match::PlaceIdleBlobs(Gumo::Field::GumoFieldBase& field, const std::vector<std::string>& rowsBottomUp) {
    const int32_t bottom = static_cast<int32_t>(field.GetRowCount()) - 2;
    for (size_t i = 0; i < rowsBottomUp.size(); ++i) {
        for (size_t c = 0; c < rowsBottomUp[i].size(); ++c) {
            const char code = rowsBottomUp[i][c];
            if (code < '1' || code > '5') continue;
            field.ReplaceCellObject(static_cast<int32_t>(c) + 1, bottom - static_cast<int32_t>(i),
                                    static_cast<uint32_t>(code - '0'), Gumo::kObjIdle);
        }
    }
}

uint32_t Match::RunUntilTurnEnd(uint32_t seat, uint32_t limit) {
    Gumo::Field::GumoFieldBase* field = seats_[seat].field;
    uint32_t ticks = 0;
    while (ticks < limit) {
        Tick();
        ++ticks;
        // The turn has ended once the next piece waits for its control.
        if (!field->ShouldRunPhases() && field->GetTurnStage() == 2) break;
    }
    return ticks;
}

}  // namespace GumoTest
