#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/game/mode/ability/team_stats.h"
#include "src/ui/teamsetting/team_setting_view.h"
#include "src/ui/teamsetting/team_setting_work.h"

namespace app::dbg {
class DevTextManager;
}

namespace app::ui::teamsetting {

// The status panel beside the tabs: what the team being edited amounts to in a skill battle
// (its five statistics, its team level, its style and its members), and while a character is
// being chosen the statistics the team would have with the character under the cursor, with
// the difference to the current ones.
class ObjStatusTab {
public:
    static constexpr uint32_t kNoPreview = 0xFFFFFFFFu;

    ObjStatusTab(TeamSettingWork& work, TeamSettingView& view) : work_(work), view_(view) {}

    // Takes the team from the working copy and shows it with no differences.
    void Recompute();
    // The team with member `slot` replaced by `character`, against the current team.
    void PreviewMember(uint32_t slot, uint8_t character);
    // The team with card slot `slot` holding `card` (0xFFFF: empty): the statistics it would
    // have, and the difference its cards would make to those of the current cards.
    void PreviewCard(uint32_t slot, uint16_t card);

    [[nodiscard]] const Ability::TeamStats& GetStatistics() const { return statistics_; }
    [[nodiscard]] const Ability::TeamStats& GetDifferences() const { return differences_; }
    [[nodiscard]] int32_t GetTeamLevel() const { return teamLevel_; }
    // The special effects the shown cards add up to, one row a kind in kind order (at most 13),
    // and the row of the bonus of cards at their maximum.
    struct EffectRow {
        int8_t kind = 0;
        float sum = 0.0f;
    };
    [[nodiscard]] const std::vector<EffectRow>& GetEffectRows() const { return effectRows_; }
    static constexpr uint32_t kMostEffectRows = 13;

    // The developer card display: while both shoulder buttons and both triggers are held, a
    // repeat of left or right chooses the previous or next of the four cards shown (round the
    // ends), and every step the developer texts show that card's details.
    static constexpr uint32_t kDeveloperHold = 0xC300;
    static constexpr uint32_t kDeveloperLeft = 0x20;
    static constexpr uint32_t kDeveloperRight = 0x10;
    void UpdateDeveloperCard(app::dbg::DevTextManager* texts, uint32_t hold, uint32_t repeat);
    [[nodiscard]] uint32_t GetDeveloperCard() const { return developerCard_; }

    // The keys that fire the three members' skills in a match, beside their portraits; an
    // empty label hides its key.
    using SkillKeys = std::array<std::string, TeamSettingWork::kMemberCount>;
    void ShowSkillKeys(const SkillKeys& labels);
    // With a pad in use the members' skill keys are the pad's button pictures, by crop index.
    using PadButtons = std::array<uint8_t, TeamSettingWork::kMemberCount>;
    void ShowPadButtons(const PadButtons& pictures);
    // The kind of the maximum bonus's row.
    static constexpr int8_t kBonusRow = -1;

private:
    using Cards = std::array<ItemCardData, TeamSettingWork::kCardSlotCount>;
    [[nodiscard]] Cards RecordCards() const;
    [[nodiscard]] Ability::TeamStats Compute(const std::array<uint8_t, TeamSettingWork::kMemberCount>& members,
                                             const Cards& cards) const;
    void Refresh(const Ability::TeamStats& shown, const std::array<uint8_t, TeamSettingWork::kMemberCount>& members,
                 const Cards& cards);
    void ShowTeamEffects(const Cards& cards);
    void ShowCardIcons();

    TeamSettingWork& work_;
    TeamSettingView& view_;
    Ability::TeamStats statistics_{};
    Ability::TeamStats differences_{};
    int32_t teamLevel_ = 1;
    std::vector<EffectRow> effectRows_;
    // The cards last shown, previews included, which the developer display reads.
    Cards shownCards_{};
    uint32_t developerCard_ = 0;
};

}  // namespace app::ui::teamsetting
