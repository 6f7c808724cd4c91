#pragma once
#include <cstdint>

#include "src/game/mode/ability/item_card_lookup.h"
#include "src/game/mode/ability/team_data_build.h"
#include "src/game/state/save_blocks.h"

namespace app::ui::teamsetting {

// The saved teams the screen edits and how the main save block is written after a save.
// Without a record (no save data) the screen edits a zeroed team and saves nothing into it.
struct TeamSettingStore {
    using Writer = bool (*)(SaveMainBlock* record);

    SaveMainBlock* record = nullptr;
    Writer write = nullptr;
    // The skill parameters the team's numbers and texts come from; null for the loaded ones.
    const app::rfl::AbilityParam* param = nullptr;
    // The content service's cards beside the saved collection; null for none.
    Ability::ItemCardContent* content = nullptr;

    // The primary user's main block, written with commit through the save blocks.
    [[nodiscard]] static TeamSettingStore Primary();
};

// The working copy of the team being edited, shared by every tab of the screen. Nothing
// reaches the save data until `Save`; `changed` tells whether the copy differs from what was
// last loaded or saved.
class TeamSettingWork {
public:
    static constexpr uint32_t kTeamCount = SaveMainBlock::kSavedTeamCount;
    static constexpr uint32_t kMemberCount = 3;
    static constexpr uint32_t kCardSlotCount = 4;

    explicit TeamSettingWork(const TeamSettingStore& store);
    virtual ~TeamSettingWork() = default;

    // Copies saved team `index` into the working copy; an index of 10 or more, or no save
    // data, changes nothing.
    void Load(uint32_t index);
    // Writes the working copy into its saved team and commits the main block; without save
    // data there is nothing to write.
    void Save();
    // Replaces the working copy; it counts as changed unless `keepClean`.
    void SetRecord(const SavedSkillBattleTeam& record, bool keepClean);
    void SetVoiceFlag(uint8_t on) { voiceFlag_ = on; }

    [[nodiscard]] const SavedSkillBattleTeam& GetRecord() const { return record_; }
    [[nodiscard]] uint32_t GetTeamIndex() const { return teamIndex_; }
    [[nodiscard]] bool IsChanged() const { return changed_ != 0; }
    [[nodiscard]] uint8_t GetVoiceFlag() const { return voiceFlag_; }
    [[nodiscard]] uint32_t GetMemberSlot() const { return memberSlot_; }
    void SetMemberSlot(uint32_t slot) { memberSlot_ = slot < kMemberCount ? slot : 0; }
    [[nodiscard]] uint32_t GetCardSlot() const { return cardSlot_; }
    void SetCardSlot(uint32_t slot) { cardSlot_ = slot < kCardSlotCount ? slot : 0; }
    [[nodiscard]] const TeamSettingStore& GetStore() const { return store_; }
    // The cards the team's slots name: the saved collection and the teams of the store
    // (none without save data), and the content service's cards.
    [[nodiscard]] Ability::ItemCardStore CardStore() const;
    // What the team's numbers are computed from: the loaded skill parameters, and the
    // character progress and cards of the store (none without save data).
    [[nodiscard]] Ability::TeamSources Sources() const;

private:
    TeamSettingStore store_;
    SavedSkillBattleTeam record_{};
    uint32_t teamIndex_ = 0;
    uint32_t memberSlot_ = 0;
    uint32_t cardSlot_ = 0;
    uint8_t voiceFlag_ = 0;
    uint8_t changed_ = 0;
};

}  // namespace app::ui::teamsetting
