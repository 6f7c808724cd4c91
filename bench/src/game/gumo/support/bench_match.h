#pragma once
#include <cstdint>
#include <vector>

#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/system/task_base.h"

namespace Gumo {
namespace Field {
class GumoFieldBase;
}
namespace Player {
class GumoPlayerBase;
}
}  // namespace Gumo

namespace GumoBench {

// The rule block of the normal mode's template, with 70 attack points a garbage blob.
Gumo::RuleBlock Rules();

class BenchManager : public Gumo::IManager {
public:
    BenchManager();
    ~BenchManager() override;
    uint32_t GetPlayerCount() const override { return static_cast<uint32_t>(players.size()); }
    Gumo::Player::GumoPlayerBase* GetPlayer(uint32_t i, uint32_t) override {
        return i < players.size() ? players[i] : nullptr;
    }
    const Gumo::RuleBlock* GetRuleBlock() const override { return &rules_; }
    uint32_t Random(uint32_t n) override;
    std::vector<Gumo::Player::GumoPlayerBase*> players;

private:
    Gumo::RuleBlock rules_;
    uint32_t state_ = 1;
};

class BenchMode : public Gumo::GameMode::IMode {
public:
    BenchMode();
    ~BenchMode() override;
    const uint16_t* GetChainPowerTable(Gumo::Player::GumoPlayerBase*) override;
    const uint32_t* GetNextShapeTable(Gumo::Player::GumoPlayerBase*) override { return shapes_; }
    const Gumo::HandicapEntry* GetHandicapEntry(Gumo::Player::GumoPlayerBase*, uint32_t) override { return &entry_; }

private:
    uint32_t shapes_[16] = {};
    Gumo::HandicapEntry entry_{};
};

// Players with fields and scores on the bench's manager; no operate object, so the turn
// waits for a piece after each resolution.
class BenchMatch {
public:
    BenchMatch(uint32_t seats, uint32_t width, uint32_t height);
    ~BenchMatch();
    BenchMatch(const BenchMatch&) = delete;
    BenchMatch& operator=(const BenchMatch&) = delete;

    void Tick();
    Gumo::Field::GumoFieldBase* Field(uint32_t i) { return fields_[i]; }
    Gumo::Player::GumoPlayerBase* Player(uint32_t i) { return manager_.players[i]; }
    // Loads kinds[row][column] (rows from the one above the visible field, top row first)
    // and answers the chain length the field resolves them to.
    uint32_t Resolve(uint32_t seat, const std::vector<uint32_t>& codes);
    // Loads the kinds without letting the field resolve them.
    void Load(uint32_t seat, const std::vector<uint32_t>& codes);

private:
    BenchManager manager_;
    BenchMode mode_;
    TaskBase* root_;
    std::vector<Gumo::Field::GumoFieldBase*> fields_;
};

}  // namespace GumoBench
