#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "src/game/gumo/field/gumo_field_listener.h"
#include "src/game/mode/ability/ability_manager.h"
#include "src/game/mode/ability/ability_story_mission.h"
#include "src/game/mode/ability/item_card_draw.h"

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace Gumo::GameMode {

// The story's skill battles (play context 8) around the skill-battle mode: the skill seed
// drawn at the first game, the mission chosen from it and checked on the local player's
// field, and, in a duel, the reward cards. The mode owns one in story play and hands it the
// players, the manager's announcements and the time in play.
class AbilityStoryBattle final : public Field::GumoFieldListener {
public:
    using NoticeOut = std::function<void(const Ability::GameMode::AbilityNotice&)>;

    AbilityStoryBattle(uint8_t localPlayer, bool drawsRewards, NoticeOut post);

    // The first game draws the seed, chooses the mission and draws the reward cards; every
    // game restarts the mission's count.
    void OnGameStart(const Ability::StoryMissionPlayers& players);
    void OnPlayerCreated(Player::GumoPlayerBase* player);
    void OnPlayerRemoved(Player::GumoPlayerBase* player);
    void Step(float seconds);
    // The manager's announcements: a hit on the opponent may clear a damage mission.
    void OnNotice(const Ability::GameMode::AbilityNotice& notice);

    void OnChainLength(uint32_t playerIndex, uint32_t chainLength) override;
    void OnGroupErased(uint32_t playerIndex, uint32_t count) override;
    void OnLinesCleared(uint32_t playerIndex, uint32_t lines) override;

    [[nodiscard]] const Ability::AbilityStoryMission& Mission() const { return mission_; }
    [[nodiscard]] uint32_t GetSkillSeed() const { return skillSeed_; }
    [[nodiscard]] const Ability::AbilityRewardCardSet& GetRewardCardSet(bool second) const {
        return rewardSets_[second ? 1 : 0];
    }

private:
    void Announce(const Ability::StoryMissionEvent& event);
    void DrawRewardCards();

    uint8_t localPlayer_;
    bool drawsRewards_;
    NoticeOut post_;
    Ability::AbilityStoryMission mission_;
    uint32_t skillSeed_ = 0;
    bool firstGameDone_ = false;
    std::array<Ability::AbilityRewardCardSet, 2> rewardSets_{};
};

}  // namespace Gumo::GameMode
