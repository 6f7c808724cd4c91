#pragma once
#include <cstdint>

#include "src/ui/teamsetting/team_setting_view.h"

namespace app::ui::teamsetting {

// The screen's pop-up window: a question with no and yes (the cursor opens on no, and a
// cancel answers no), a message with OK, or the saving notice, which takes no input and stays
// until it is told the write is over, and at least half a second.
class TeamSettingPopup {
public:
    enum Kind : uint32_t { kQuestion, kMessage, kSaving };
    static constexpr uint32_t kAnswerNo = 0;
    static constexpr uint32_t kAnswerYes = 1;
    // The saving notice plays its coming in (the pop-up layer's "in", 8 frames) and then stays
    // at least half a second, however fast the write is over.
    static constexpr uint32_t kSavingInFrames = 8;
    static constexpr uint32_t kSavingLoopFrames = 30;
    static constexpr uint32_t kSavingLeastFrames = kSavingInFrames + kSavingLoopFrames;

    explicit TeamSettingPopup(TeamSettingView& view) : view_(view) {}

    void Open(Kind kind, const char* textKey);
    // One step with the keys of the frame; true on the step the window closes.
    bool Step(const TeamSettingKeys& keys);
    // The saving notice may close once its least time is over.
    void FinishSaving() { savingDone_ = true; }

    [[nodiscard]] bool IsOpen() const { return open_; }
    [[nodiscard]] Kind GetKind() const { return kind_; }
    [[nodiscard]] uint32_t GetAnswer() const { return answer_; }
    [[nodiscard]] uint32_t GetCursor() const { return cursor_; }

private:
    void Close();
    void ShowCursor();

    TeamSettingView& view_;
    Kind kind_ = kMessage;
    bool open_ = false;
    bool savingDone_ = false;
    uint32_t frames_ = 0;
    uint32_t cursor_ = kAnswerNo;
    uint32_t answer_ = kAnswerNo;
};

}  // namespace app::ui::teamsetting
