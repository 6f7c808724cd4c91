#pragma once
#include <cstdint>
#include <vector>

#include "src/ui/teamsetting/team_setting_view.h"
#include "src/ui/teamsetting/team_setting_work.h"

namespace app::ui::teamsetting {

// The character select tab: a grid of the characters the player may choose, in the screen's
// fixed order, for one member of the team being edited. The cursor starts on the member's
// character; deciding writes the character into the working copy, unless another member of
// the team has it already.
class ObjCharaSelectTab {
public:
    enum Request : uint32_t {
        kDecided = 0,
        kCancelled = 1,
        kOpenWindow = 2,
        kIdle = 3,
    };
    static constexpr uint32_t kColumns = 8;
    static constexpr uint32_t kCellCount = 40;

    ObjCharaSelectTab(TeamSettingWork& work, TeamSettingView& view) : work_(work), view_(view) {}

    // Opens the grid for the work's member slot; closes it.
    void Open();
    void Close();
    // One input step while the tab is shown; the request stays until the next `Open`.
    void Step(const TeamSettingKeys& keys);
    // The skill the next decision writes, as the character window chooses it; when the
    // character under the cursor is the member's own, a cancel writes it back too.
    void SetPendingSkill(uint8_t skill);

    [[nodiscard]] uint32_t GetRequest() const { return request_; }
    void ClearRequest() { request_ = kIdle; }
    [[nodiscard]] const std::vector<uint8_t>& GetList() const { return list_; }
    [[nodiscard]] uint32_t GetCursor() const { return cursor_; }
    [[nodiscard]] uint8_t CharacterUnderCursor() const;
    // The voice chosen for the character under the cursor: its cell shows that voice's
    // portrait.
    void ShowVoice(bool secondVoice);
    // The order the grid lists the characters in, before the locked ones are left out.
    [[nodiscard]] static const uint8_t* ListOrder();

private:
    void MoveCursor(uint32_t item);
    void Decide();
    void Cancel();
    void ShowCells();
    void ShowCursor();
    [[nodiscard]] bool TakenByOtherMember(uint8_t character) const;

    TeamSettingWork& work_;
    TeamSettingView& view_;
    std::vector<uint8_t> list_;
    uint32_t cursor_ = 0;
    uint32_t request_ = kIdle;
    uint8_t pendingSkill_ = 0;
    uint8_t keptSkill_ = 0;
    bool secondVoiceUnderCursor_ = false;
};

}  // namespace app::ui::teamsetting
