#pragma once
#include <cstdint>

#include "src/game/state/game_state.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/match/manager/match_mode_interface.h"
#include "src/game/mode/rule_exchange_record.h"
#include "src/game/mode/think_params.h"
#include "src/game/rules/game_kind.h"
#include "src/system/task_base.h"
#include "src/system/task_ref.h"

namespace Gumo {
namespace Think {
class IBase;
}
namespace ColorBuf {
class Base;
}
namespace GameMode {

// Rule flag bits the modes set or clear.
constexpr uint32_t kRuleQuickDrop = 0x100;            // blob quick drop with operation bit 2
constexpr uint32_t kRuleNoKlotanHardDrop = 0x40000;
constexpr uint32_t kRuleNoKlotanHold = 0x80000;
constexpr uint32_t kRuleKlotanSetting4 = 0x100000;
constexpr uint32_t kRuleLevelUpByLines = 0x200000;
constexpr uint32_t kRuleNoLineGoal = 0x400000;
constexpr uint32_t kRuleHoldRepeat = 0x800000;
constexpr uint32_t kRuleEndless = 0x04000020;         // no time limit, speed-up by count

// The five handicap entries of a mode, by handicap 0..4.
using HandicapTable = HandicapEntry[5];
// The handicap table the normal, fever and small-field modes share.
[[nodiscard]] const HandicapTable& GetStandardHandicapTable();

// The fever mode's chain power table (24 entries), which the big-bang mode plays too.
[[nodiscard]] const uint16_t* GetFeverChainPowerTable();

// The computer level 0..9 of a player setup: the stored level with the handicap's offset,
// forced to 9 by the strongest-level bit in play contexts 0 to 2.
[[nodiscard]] uint32_t GetComputerLevel(const GameState::PlayerSetup& setup);
// A player counts as human when its computer id is 0 and its setup does not mark it as
// played by a brain.
[[nodiscard]] bool IsHumanSetup(const GameState::PlayerSetup& setup);
// The computer player a setup names (0 for none).
[[nodiscard]] uint16_t ComputerId(const GameState::PlayerSetup& setup);
// The player plays the four-block rule set.
[[nodiscard]] bool IsKlotanSetup(const GameState::PlayerSetup& setup);

// The base of every game mode. The match scene creates one mode per match for the game kind;
// the mode registers itself as the current one, fills each game's rule block, creates every
// player with its parts (input, operate object, brain) and is stepped once per logic tick.
// Each mode keeps its rule settings in its match's mode context (ModeContext).
class Base : public TaskBase, public IMode, public IMatchMode {
public:
    static constexpr uint16_t kTaskGroup = 2;

    explicit Base(TaskBase* parent);
    ~Base() override;
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    // The current game mode, or null.
    [[nodiscard]] static Base* GetCurrent();

    // --- Game flow, called by the match manager ----------------------------------------
    void OnGameStart() override {}
    void OnGameEnd() override {}
    // Fills the block from the mode's template; without useSettings the settings go back to
    // their defaults.
    virtual void SetupRuleBlock(RuleBlock* block, bool useSettings) = 0;
    void FillRuleBlock(RuleBlock* rules) override { SetupRuleBlock(rules, true); }
    // Creates the player of an index with all its parts, under `parent`; null when it
    // cannot be made.
    Player::GumoPlayerBase* CreatePlayer(TaskBase* parent, uint32_t index) override = 0;
    void StepMode() override { Step(); }
    virtual void Step() {}
    virtual void OnPause(uint32_t /*playerIndex*/) {}

    // --- Tables --------------------------------------------------------------------------
    [[nodiscard]] virtual const HandicapEntry* GetHandicapEntry(uint32_t handicap) = 0;
    const HandicapEntry* GetHandicapEntry(Player::GumoPlayerBase* player, uint32_t handicap) final;
    const uint16_t* GetChainPowerTable(Player::GumoPlayerBase* player) override;
    const uint32_t* GetNextShapeTable(Player::GumoPlayerBase* player) override;

    // --- Online rule exchange ------------------------------------------------------------
    virtual bool ExportRuleSettings(RuleExchangeRecord* record) = 0;
    virtual bool ImportRuleSettings(const RuleExchangeRecord& record) = 0;

    // --- Players' parts --------------------------------------------------------------------
    void MakeComputerPlayer(Player::GumoPlayerBase* player) override;
    virtual void CreateInput(Player::GumoPlayerBase* player);
    virtual void CreateOperate(Player::GumoPlayerBase* player);
    // The operate object of a four-block player in a mode that mixes rule sets: a local
    // human's or a relayed player's reads its bytes, a computer's asks its brain.
    void CreateFourBlockOperate(Player::GumoPlayerBase* player);
    virtual void CreateInputAndOperate(Player::GumoPlayerBase* player);
    virtual Think::IBase* CreateThink(Player::GumoPlayerBase* player, const Think::ThinkParams& params, uint32_t seed);
    virtual void GetThinkParams(Player::GumoPlayerBase* player, const GameState::PlayerSetup& setup,
                                Think::ThinkParams* out);
    virtual void SetupPlayer(Player::GumoPlayerBase* player);

    // --- Disabled-button displays ------------------------------------------------------
    // One mark per display slot, made once by the context's maker (nothing without a maker or
    // when the maker has no layout); the mark places itself over the slot's falling piece.
    void CreateDisableButtonObj(uint32_t displaySlot);
    bool ShowDisabledButton(uint32_t displaySlot, uint32_t key, float column, float row) override;

    // --- Match sounds for the rules ------------------------------------------------------
    void PlaySeForPlayer(uint32_t playerIndex, uint32_t sound, uint32_t option) override;
    void PlayVoice(uint32_t playerIndex, uint32_t voice, uint32_t option, uint32_t flag) override;
    void ClearVoiceFlag(uint32_t playerIndex) override;
    void PlayVoiceAfter(uint32_t playerIndex, uint32_t voice, uint32_t delayFrames) override;

    [[nodiscard]] uint8_t GetPairVariant() const { return pairVariant_; }

protected:
    // The game kind of the match (the manager's, else the match settings').
    [[nodiscard]] static int32_t GameKind();
    [[nodiscard]] static int32_t PlayContext();
    // The setup of a player index (the manager's, else the global table's).
    [[nodiscard]] static GameState::PlayerSetup* SetupOf(uint32_t index);
    // The manager's raw random draw plus the player index.
    [[nodiscard]] static uint32_t BrainSeed(const Player::GumoPlayerBase* player);
    [[nodiscard]] static bool HasRelay();
    // Stores a colour buffer of this mode as the manager's buffer of an index; the mode takes
    // it back from the manager when it dies.
    void SetManagerColorBuf(uint32_t index, ColorBuf::Base* buffer);
    // Gives the player a brain made from its setup's level; nothing without a maker.
    void GiveBrain(Player::GumoPlayerBase* player, uint32_t seed);

    TaskRef disableButtonObjs_[4];
    ColorBuf::Base* colorBufs_[2] = {nullptr, nullptr};
    uint8_t pairVariant_ = 0;
};

}  // namespace GameMode
}  // namespace Gumo
