#pragma once
#include <cstdint>

#include "src/ui/teamsetting/team_setting_view.h"
#include "src/ui/teamsetting/team_setting_work.h"

namespace app::ui::teamsetting {

// The team tab: the team's number among the ten saved teams, its style, its three members
// and four item cards, and the save button, with a cursor over these areas. Switching the
// team, changing the style and releasing a card it does itself on the working copy; every
// other choice becomes a request the screen carries out.
class ObjTeamTab {
public:
    // What the screen is asked to do after an input step.
    enum Request : uint32_t {
        kStyleChanged = 0,
        kCharacterSelect = 1,
        kCharacterWindow = 2,
        kItemChoose = 3,
        kCardReleased = 4,
        kItemWindow = 5,
        kItemDiscard = 6,
        kSave = 7,
        kLeave = 8,
        kUnsavedWarning = 9,
        kTeamSwitched = 11,
        kNone = 12,
    };
    enum Area : uint32_t {
        kTeamRow = 0,
        kStyle = 1,
        kMember1 = 2,
        kMember2 = 3,
        kMember3 = 4,
        kCards = 5,
        kSaveButton = 6,
        kAreaCount = 7,
    };
    struct Cursor {
        uint32_t area = kTeamRow;
        uint32_t index = 0;
        friend bool operator==(const Cursor&, const Cursor&) = default;
    };

    ObjTeamTab(TeamSettingWork& work, TeamSettingView& view) : work_(work), view_(view) {}

    // Shows the tab with its texts and the cursor's frame; hides it.
    void Show();
    void Hide();
    // One input step: the request it makes, kNone for none.
    [[nodiscard]] uint32_t HandleInput(const TeamSettingKeys& keys);
    // Puts every text and picture of the team in the working copy on the layout.
    void Refresh();
    // After the team was reloaded: the cursor back on the team row at the team's number.
    void Reset();

    [[nodiscard]] const Cursor& GetCursor() const { return cursor_; }
    [[nodiscard]] static uint32_t IndexCount(uint32_t area);
    // The place a hit shape of the tab stands for, -1 for the arrows and other shapes.
    [[nodiscard]] static int32_t AreaOfShape(int32_t shape);

private:
    void TakePointer(const TeamSettingKeys& keys, const Cursor& previous, bool* moved, int32_t* step, bool* decide);
    [[nodiscard]] uint32_t Decide();
    [[nodiscard]] uint32_t Back(bool* goOn);
    [[nodiscard]] uint32_t ReleaseCard();
    [[nodiscard]] uint32_t Details();
    [[nodiscard]] uint32_t DeleteCards();
    [[nodiscard]] uint32_t AfterCursorChange(const Cursor& previous, bool moved);
    void MoveVertically(bool up);
    void MoveHorizontally(int32_t step);
    void UpdateHighlight();
    void ShowMember(uint32_t member);
    void ShowCard(uint32_t slot);

    TeamSettingWork& work_;
    TeamSettingView& view_;
    Cursor cursor_;
    // The team number the cursor returns to when it comes back to the team row.
    uint32_t rememberedTeam_ = 0;
};

}  // namespace app::ui::teamsetting
