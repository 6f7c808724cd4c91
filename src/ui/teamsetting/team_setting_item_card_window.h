#pragma once
#include <cstdint>

#include "src/ui/teamsetting/team_setting_view.h"
#include "src/ui/teamsetting/team_setting_work.h"

namespace app::ui::teamsetting {

// The item card window over the team and item card tabs: one card in detail (its picture and
// name, level, the five statistics it adds, its category, up to four of its special effects
// and its favourite and maximum marks). Back, the details key again or a click round the
// window closes it.
class TeamSettingItemCardWindow {
public:
    static constexpr uint32_t kEffectRows = 4;

    TeamSettingItemCardWindow(TeamSettingWork& work, TeamSettingView& view) : work_(work), view_(view) {}

    // Opens on a card; a card that is not there leaves what the window showed last.
    void Open(uint16_t cardId);
    // One step; true on the step the window closes.
    bool Step(const TeamSettingKeys& keys);

    [[nodiscard]] bool IsOpen() const { return open_; }
    [[nodiscard]] uint16_t GetCard() const { return cardId_; }
    // The special effects the card has (kinds 6 to 25), 5 for five and more.
    [[nodiscard]] uint32_t GetEffectCount() const { return effectCount_; }

private:
    void Fill(const ItemCardData& card);
    void FillEffects(const ItemCardData& card);
    void Close();

    TeamSettingWork& work_;
    TeamSettingView& view_;
    bool open_ = false;
    uint16_t cardId_ = ItemCardData::kNoCard;
    uint32_t effectCount_ = 0;
};

}  // namespace app::ui::teamsetting
