#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/game/mode/ability/ability_player_rules.h"
#include "src/game/mode/ability/think_skill_base.h"

namespace app::rfl {
struct MarginTimeParam;
}

namespace Ability::GameMode {

class AbilityManager;

// The computer's skill brain of a skill-battle player and its decision log, whatever rule set
// the player plays.
class AbilitySkillSeat {
public:
    virtual ~AbilitySkillSeat() = default;
    // Gives the player its skill brain (a computer-controlled player, once it has a brain).
    void SetThinkSkill(std::unique_ptr<ThinkSkillBase> brain) { thinkSkill_ = std::move(brain); }
    ThinkSkillBase* GetThinkSkill() const { return thinkSkill_.get(); }
    std::array<SkillDecisionLog, 3>& GetSkillLog() { return skillLog_; }

protected:
    std::unique_ptr<ThinkSkillBase> thinkSkill_;
    std::array<SkillDecisionLog, 3> skillLog_{};
};

// The player of a skill battle: garbage that falls on its field costs HP at the power it was
// sent with, and a computer-controlled player gets a skill brain beside its playing brain, told
// whenever new garbage is announced against the player.
template <class PlayerClass>
class AbilityPlayer : public PlayerClass,
                      public AbilitySkillSeat,
                      public Gumo::OjamaGauge::GumoOjamaGaugeBase::Listener {
public:
    AbilityPlayer(TaskBase* parent, uint8_t playerIndex, uint8_t teamArg, uint8_t character, AbilityManager* manager);
    ~AbilityPlayer() override;

    uint32_t TakeDueOjama(uint32_t max, uint8_t* perSender) override;
    void* GetSkillState() const override { return thinkSkill_.get(); }
    // The player listens to every gauge it is given.
    void SetOjamaGauge(uint32_t index, Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge) override;
    void OnGaugeChanged() override;
    // A four-block player facing a blob player takes the skill battle's margin-time rates.
    void UpdateOjamaRate() override;
    void SetMarginTable(const app::rfl::MarginTimeParam* table) { marginTable_ = table; }
    // A winner records how far behind it was at worst in the base's two end flags, which the
    // replay's summary reads.
    void StartWin() override;
    // In the boss battle the relay's decision, not the field, says who is over.
    bool IsFieldOver() const override;
    void StepField() override;
    // Idle at once while the match waits on a pending game; in a watched replay once finished.
    bool IsFieldIdle() const override;
    // Online, in every network mode, a peer that delivers nothing for 600 frames ends the
    // session.
    void CheckIdleDisconnect() override;

    // Won after being behind by at least half, or four fifths, of the HP scale.
    bool IsComebackHalf() const { return this->GetReached30() != 0; }
    bool IsComebackFourFifths() const { return this->GetReached42() != 0; }

private:
    [[nodiscard]] bool IsBossBattle() const;

    AbilityManager* manager_;
    const app::rfl::MarginTimeParam* marginTable_ = nullptr;
    uint32_t announcedTotal_ = 0;
    OnlineStallWatch stallWatch_;
    bool bossEndDone_ = false;
};

extern template class AbilityPlayer<Gumo::Player::GumoPlayer>;
extern template class AbilityPlayer<Klotan::Player::KlotanPlayer>;

}  // namespace Ability::GameMode
