#pragma once
#include <cstdint>
#include <memory>

#include "src/game/klogumo/chain_simulate/mixed_trigger_board.h"
#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/system/task_base.h"

namespace Gumo {
struct RuleBlock;
namespace Player {
class GumoPlayerBase;
}
}  // namespace Gumo

namespace KloGumo {
namespace Player {
class KloGumoPlayerBase;
}

namespace GameMode {

// The three mixed game kinds: the active field (6 x 12), its wide variant (8 x 16) and the
// small-blob variant (10 x 20).
enum class Kind : uint8_t { kActive, kActive2, kSmall };

struct FieldSize {
    uint32_t width;
    uint32_t height;
    int32_t firstLosingColumn;  // -1: the field base's own marks
    int32_t lastLosingColumn;
};

// A mixed game mode: it fills the rule block from the live rule records, hands out the mixed
// chain power, piece rings and computer levels, and assembles each player with its field,
// next queue, garbage gauge, score and chain simulator.
class Base : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 2;

    Base(TaskBase* parent, Kind kind);
    ~Base() override;

    // The mixed mode of the running match, or null.
    static Base* GetCurrent();
    [[nodiscard]] static FieldSize SizeOf(Kind kind);

    void FillRuleBlock(Gumo::RuleBlock* block, bool applySettings) const;
    // A player of this mode with all its parts; the caller gives it its controls.
    Player::KloGumoPlayerBase* CreatePlayer(TaskBase* parent, uint8_t index, uint8_t character);
    [[nodiscard]] const uint16_t* GetChainPowerTable() const { return GetMixedChainPowerTable(); }
    // The ring of piece codes of the player's next queue.
    [[nodiscard]] const int32_t* GetCharaParams(const Gumo::Player::GumoPlayerBase& player) const;
    [[nodiscard]] const ComLevelEntry* GetComLevelEntry(uint32_t index) const;
    [[nodiscard]] Kind GetKind() const { return kind_; }

private:
    Kind kind_;
    // The players' chain simulators share the boards they searched: the same pieces often
    // bring the players to the same boards.
    std::shared_ptr<ChainSimulate::MixedTriggerBoard::SearchMemory> boardSearches_;
};

}  // namespace GameMode
}  // namespace KloGumo
