#pragma once
// A headless four-block match on the blob rules' stand-ins: four-block players with their
// fields, scores, gauges, next queues and either the real piece operation driven by a
// scripted input object, or a scripted operation that places and locks pieces directly.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "src/game/gumo/chain_attack_record.h"
#include "src/game/gumo/fire_manager_interface.h"
#include "src/game/gumo/input_interface.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/rules/operation_input.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace Gumo::Score {
class Base;
}
namespace Gumo::OjamaGauge {
class GumoOjamaGaugeBase;
}
namespace Klotan::Player {
class KlotanPlayer;
}
namespace Klotan::Next {
class Normal;
}

namespace KlotanTest {

// The rule block of a four-block match: no offsetting, start level 1, rate factor 1.
Gumo::RuleBlock KlotanRules(uint8_t startLevel = 1, uint8_t linesPerLevel = 10);

// Input words set by the test for the next ticks.
class TestInput : public Gumo::Input::IInput, public Klotan::Operate::IOperationInput {
public:
    void Update() override {}
    Klotan::Operate::OperationWords GetOperationWords() const override { return words; }
    Klotan::Operate::OperationWords words;
};

// An operation that runs one queued script when the field hands it the control, then
// reports the piece as placed.
class ScriptedOperate : public Gumo::Operate::IOperate {
public:
    using Script = std::function<void(Klotan::Field::KlotanFieldClassic&)>;
    explicit ScriptedOperate(Klotan::Field::KlotanFieldClassic* field) : field_(field) {}
    void Queue(Script script) { scripts_.push_back(std::move(script)); }
    bool IsPieceActive() const override { return active_; }
    void SetPieceActive(bool active) override { active_ = active; }
    uint32_t GetPartCount() const override { return 0; }
    Gumo::Obj::GumoObjBase* GetPart(uint32_t) override { return nullptr; }
    uint32_t GetRotation() const override { return 0; }
    bool Update() override;
    void StartControl() override { active_ = true; }

private:
    Klotan::Field::KlotanFieldClassic* field_;
    std::deque<Script> scripts_;
    bool active_ = false;
};

// Records every attack the fields hand to the projectile manager.
class RecordingFire : public Gumo::Fire::IManager {
public:
    RecordingFire() { IManager::SetCurrent(this); }
    ~RecordingFire() override {
        if (IManager::GetCurrent() == this) IManager::SetCurrent(nullptr);
    }
    struct Shot {
        uint32_t player;
        bool offset;
        Gumo::ChainAttackRecord record;
        uint32_t flight;
    };
    void FireAttack(Gumo::Player::GumoPlayerBase* attacker, uint32_t, const Gumo::ChainAttackRecord& record,
                    uint32_t, uint32_t flight) override;
    void FireAtTarget(Gumo::Player::GumoPlayerBase* attacker, const Gumo::ChainAttackRecord& record, uint32_t,
                      uint32_t flight) override;
    std::vector<Shot> shots;
};

struct Seat {
    Klotan::Player::KlotanPlayer* player = nullptr;
    Klotan::Field::KlotanFieldClassic* field = nullptr;
    Gumo::Score::Base* score = nullptr;
    Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = nullptr;
    Klotan::Next::Normal* next = nullptr;
    Klotan::Operate::Base* operate = nullptr;       // the real operation, when asked for
    ScriptedOperate* scripted = nullptr;             // otherwise this one
    TestInput input;
};

struct MatchOptions {
    uint32_t seats = 2;
    int32_t gameKind = 2;
    int32_t playContext = 0;
    bool realOperate = false;
    bool klotanSetups = true;
    Gumo::RuleBlock rules = KlotanRules();
    // Makes the field of a seat; the classic field when empty.
    std::function<Klotan::Field::KlotanFieldClassic*(Gumo::Player::GumoPlayerBase*)> makeField;
    // Makes the real operation of a seat; the base operation when empty.
    std::function<Klotan::Operate::Base*(Gumo::Player::GumoPlayerBase*)> makeOperate;
};

class Match {
public:
    explicit Match(const MatchOptions& options = MatchOptions{});
    ~Match();
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    void Tick();
    void Ticks(uint32_t n);
    Seat& operator[](uint32_t seat) { return seats_[seat]; }
    // Ticks until the seat's field waits for a placement with a current piece.
    uint32_t RunUntilControl(uint32_t seat, uint32_t limit = 2000);
    // Places a piece by script and ticks until the field waits for the next placement.
    uint32_t Place(uint32_t seat, ScriptedOperate::Script script, uint32_t limit = 2000);
    // Rows from the bottom up: 'X' garbage, '.' empty, digits piece types.
    void LoadRows(uint32_t seat, const std::vector<std::string>& rowsBottomUp);
    std::string Row(uint32_t seat, int32_t row) const;

    GumoTest::TestManager manager;
    GumoTest::TestMode mode;
    GumoTest::RecordingEffect* effect = nullptr;
    RecordingFire fire;

private:
    TaskBase* root_ = nullptr;
    std::vector<Seat> seats_;
};

}  // namespace KlotanTest
