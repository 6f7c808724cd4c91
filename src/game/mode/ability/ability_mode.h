#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/ability/ability_field.h"
#include "src/game/mode/ability/ability_klotan_think_view.h"
#include "src/game/mode/ability/ability_manager.h"
#include "src/game/mode/ability/ability_rule_settings.h"
#include "src/game/mode/ability/ability_skill.h"
#include "src/game/mode/ability/skill_effect_view.h"
#include "src/game/mode/ability/ability_story_battle.h"
#include "src/game/mode/ability/ability_think_world.h"
#include "src/game/mode/gumo_game_mode.h"

namespace app::rfl {
struct AbilityParam;
}

namespace Gumo::GameMode {

class AbilityBossBattle;

// Where the skill battle's announcements go: the scene's displays fill it; without one they
// are dropped.
class AbilityNoticeSink {
public:
    virtual ~AbilityNoticeSink() = default;
    virtual void Post(const Ability::GameMode::AbilityNotice& notice) = 0;
    // The skill-effect display over a player's field (null: none), asked at every skill start.
    virtual Ability::SkillEffectView* GetSkillEffectView(uint8_t /*player*/) { return nullptr; }
};

// The skill battle (game kind 5, the duel): each player has HP and MP, three skills and
// item-card bonuses, and loses a game when its HP reaches 0. The mode owns the skill-battle
// manager and is the way the players, fields, gauges and brains reach it. A drawn match makes
// its displays' form of it.
class AbilityMode : public Base,
                    public Manager::Listener,
                    public Ability::GameMode::AbilityManagerHost,
                    public Ability::GameMode::AbilityFieldHost {
public:
    AbilityMode(TaskBase* parent, int32_t gameKind);
    ~AbilityMode() override;

    // The current skill-battle mode, or null.
    [[nodiscard]] static AbilityMode* GetCurrent();

    [[nodiscard]] static AbilityRuleSettings* GetRuleSettings();
    static void SetRuleSettings(const AbilityRuleSettings& settings);
    static void ResetRuleSettings();
    [[nodiscard]] static uint16_t GetBossSettings();
    static void SetBossSettings(uint16_t word);
    static void ResetBossSettings();

    // --- Game mode ------------------------------------------------------------------------
    void SetupRuleBlock(RuleBlock* block, bool useSettings) override;
    Player::GumoPlayerBase* CreatePlayer(TaskBase* parent, uint32_t index) override;
    void CreateOperate(Player::GumoPlayerBase* player) override;
    const HandicapEntry* GetHandicapEntry(uint32_t handicap) override;
    using Base::GetHandicapEntry;
    const uint16_t* GetChainPowerTable(Player::GumoPlayerBase* player) override;
    bool ExportRuleSettings(RuleExchangeRecord* record) override;
    bool ImportRuleSettings(const RuleExchangeRecord& record) override;
    const uint8_t* GetRuleSettings(int32_t gameKind) const override;
    void OnGameStart() override;
    void OnGameEnd() override;
    void Step() override;

    // --- Hooks of the rules -----------------------------------------------------------------
    void RequestSkillUse(uint32_t playerIndex, uint32_t skillIndex) override;
    bool IsSkillBusy(uint32_t playerIndex) const override;
    bool SettlePieceChange(uint32_t playerIndex) override;
    void PushSkillEvent(void* skillState, uint32_t event) override;
    void AnnounceSkillAttack(OjamaGauge::GumoOjamaGaugeBase* gauge, uint32_t sender, uint32_t units, float factor,
                             uint16_t flags) override;
    void OnPlayerRemoved(Player::GumoPlayerBase* player) override;
    bool AllowsSkillBattleEnd() const override;
    uint32_t GetChanceFieldFrame() const override;
    Think::IBase* CreateThink(Player::GumoPlayerBase* player, const Think::ThinkParams& params, uint32_t seed) override;

    // --- Members the players, fields and displays use --------------------------------------
    [[nodiscard]] Ability::GameMode::AbilityManager* GetMember() const { return manager_.get(); }
    [[nodiscard]] bool WasBehindByHalf(uint8_t player) const;
    [[nodiscard]] bool WasBehindByFourFifths(uint8_t player) const;
    void CountSkillUse(bool counted) { skillCount_ += counted ? 1 : 0; }
    [[nodiscard]] uint32_t GetSkillCount() const { return skillCount_; }
    [[nodiscard]] int32_t GetMarginSeconds() const { return marginSeconds_; }
    [[nodiscard]] bool IsMarginAnnounced() const { return marginAnnounced_; }
    void SetNoticeSink(AbilityNoticeSink* sink) { sink_ = sink; }
    // A player's field darkened but for its spot lights, for some frames, or lit again; the
    // drawn form switches the field display's lights (headless there is nothing to show).
    virtual void SetSpotLight(uint32_t /*player*/, bool /*on*/, uint32_t /*frames*/) {}
    // The parameters the battle plays with (null: the record's defaults).
    [[nodiscard]] const app::rfl::AbilityParam* GetParams() const { return params_; }
    [[nodiscard]] bool IsKlotanSide(uint8_t player) const;
    // The blob colour of the member that uses a skill slot (member 0 for an empty slot).
    [[nodiscard]] uint32_t GetUserColour(uint8_t player, int32_t slot) const;
    // The boss battle's objects (boss games only, else null).
    [[nodiscard]] AbilityBossBattle* GetBossBattle() const { return boss_.get(); }
    // The story battle's mission and rewards (story play only, else null).
    [[nodiscard]] AbilityStoryBattle* GetStoryBattle() const { return story_.get(); }
    // 0 while the boss battle is open (and outside boss games); 1 the players won, 2 they lost.
    [[nodiscard]] uint32_t GetBossBattleState() const;
    void ReportBossValue(uint8_t skillId, int32_t value);

    // --- Manager host -----------------------------------------------------------------------
    bool IsPlayPhase() const override;
    bool IsFieldReadyForSkill(uint8_t player) const override;
    uint32_t GetFrameCounter(uint8_t player) const override;
    app::rfl::BaseSkillData GetMemberSkill(uint8_t player, int32_t slot) const override;
    uint32_t GetSkillWaitFrames(uint8_t skillId) const override;
    bool CanSkillTakeEffect(uint8_t player, int32_t slot, const app::rfl::BaseSkillData& skill) override;
    void UseSkill(uint8_t player, int32_t slot, const app::rfl::BaseSkillData& skill) override;
    void ApplySkill(uint8_t player, int32_t slot, const app::rfl::BaseSkillData& skill) override;
    void Notify(const Ability::GameMode::AbilityNotice& notice) override;
    void PlaySound(Ability::GameMode::AbilitySound sound) override;
    void LogSkillUse(uint8_t player, int32_t slot, uint8_t skillId) override;
    void ResetOjamaState(uint8_t player) override;
    void EndBossSkill(uint8_t player, int32_t index) override;

    // --- Field host ---------------------------------------------------------------------------
    bool IsAlive(uint8_t player) const override;
    int32_t GetHp(uint8_t player) const override;
    float GetDeathPenaltyRate(uint8_t player, uint32_t penaltyCount, bool boss) const override;
    void ApplyDamageRatio(uint8_t player, float ratio) override;
    void TrackHpDeficit() override;
    bool IsBossBattleDecided() const override { return GetBossBattleState() != 0; }
    uint32_t GetAllClearBonus(uint8_t lastChain) const override;
    void Update(uint8_t player, uint32_t frame) override;
    void PlayTopOutSound(uint8_t player) override;
    void OnTurnEnd(uint8_t player) override;
    void FinishChanceFieldDisplay(uint8_t player) override;

private:
    Player::GumoPlayerBase* PlayerAt(uint8_t index) const;
    Player::GumoPlayerBase* CreateKlotanPlayer(TaskBase* parent, uint32_t index);
    Player::GumoPlayerBase* CreateBlobPlayer(TaskBase* parent, uint32_t index);
    void GiveSkillBrain(Player::GumoPlayerBase* player);
    Ability::SkillSide MakeSkillSide(uint8_t player);
    void LoadSides();
    void StepSkillBrains();
    void AnnounceMargin();
    [[nodiscard]] const GameState::PlayerSetup* SetupAt(uint8_t player) const;
    [[nodiscard]] const GameState::PlayerSetupMember* MemberOf(uint8_t player, int32_t slot) const;
    [[nodiscard]] Ability::StoryMissionPlayers StoryPlayers() const;
    void PlaySkillUserVoice(uint8_t player, int32_t slot);

    uint32_t gameKind_;
    uint32_t playerMask_ = 0;
    bool isBoss_ = false;
    const app::rfl::AbilityParam* params_ = nullptr;
    std::unique_ptr<Ability::GameMode::AbilityManager> manager_;
    std::array<std::unique_ptr<Ability::AbilityThinkWorld>, 2> thinkWorlds_{};
    std::array<std::unique_ptr<Ability::AbilityKlotanThinkView>, 2> klotanViews_{};
    std::array<std::array<uint32_t, 2>, 2> scriptedColours_{};
    std::array<uint32_t, 2> brainSeeds_{};
    AbilityNoticeSink* sink_ = nullptr;
    int32_t marginSeconds_ = -1;
    bool marginAnnounced_ = false;
    uint32_t skillCount_ = 0;
    std::unique_ptr<AbilityBossBattle> boss_;
    std::unique_ptr<AbilityStoryBattle> story_;
};

// The skill battle's rule-block template before the settings go in.
[[nodiscard]] RuleBlock AbilityRuleTemplate();

}  // namespace Gumo::GameMode
