#pragma once
#include <cstdint>
#include <string_view>

namespace app::ui::teamsetting {

// What the team setting's tabs and pop-ups show through: the screen's layers, texts and cues.
// The screen object answers for its layout; tests give their own to read what was shown.
class TeamSettingView {
public:
    virtual ~TeamSettingView() = default;
    virtual void SetText(const char* element, const char* key) = 0;
    virtual void SetLiteral(const char* element, std::string_view text) = 0;
    virtual void SetTextVariable(const char* element, const char* variable, std::string_view value) = 0;
    // A variable that shows the text of another key (a colour's name, a technique's name).
    virtual void SetTextVariableKey(const char* element, const char* variable, const char* key) = 0;
    virtual void SetCastVisible(const char* layer, const char* cast, bool visible) = 0;
    virtual void SetCastCrop(const char* layer, const char* cast, int32_t index) = 0;
    virtual void SetLayerVisible(const char* layer, bool visible) = 0;
    virtual void Play(const char* layer, const char* animation) = 0;
    // Poses a layer by a pattern's first frame, leaving its animation running.
    virtual void ApplyPattern(const char* layer, const char* pattern) = 0;
    virtual void Cue(const char* cue) = 0;
};

// The keys of one step as the tabs read them.
struct TeamSettingKeys {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool decide = false;
    bool back = false;
    bool releaseCard = false;
    bool details = false;
    bool deleteCards = false;
    bool voiceChange = false;
    bool favourite = false;
    bool deleteSelected = false;
    bool sortWindow = false;
    bool explainSkill = false;
    // The pointer: the hit shape it came onto and the one it clicked this step, -1 for none.
    int32_t hoverShape = -1;
    int32_t clickShape = -1;
};

// The pointer's targets: the ids of the screen's hit shapes, by what they stand for. The team tab's follow its
// places; the grids' and the pop-up's buttons start at their own base.
namespace teamsetting_mouse_area {
inline constexpr int32_t kTeamRow = 0;
inline constexpr int32_t kTeamLeft = 1;
inline constexpr int32_t kTeamRight = 2;
inline constexpr int32_t kStyle = 3;
inline constexpr int32_t kStyleLeft = 4;
inline constexpr int32_t kStyleRight = 5;
inline constexpr int32_t kFirstMember = 6;
inline constexpr int32_t kFirstCard = 9;
inline constexpr int32_t kSave = 13;
inline constexpr int32_t kFirstCharacterCell = 100;
inline constexpr int32_t kFirstItemCell = 200;
inline constexpr int32_t kPopupNo = 300;
inline constexpr int32_t kPopupYes = 301;
inline constexpr int32_t kPopupOk = 302;
// The dark surround of the pop-up: a click there cancels it.
inline constexpr int32_t kPopupSurround = 303;
// The detail windows: the dark surround closes them; the character window's automatic skill
// button and its three skill rows.
inline constexpr int32_t kWindowOutside = 320;
inline constexpr int32_t kAutoSkillButton = 321;
inline constexpr int32_t kFirstSkillRow = 322;
// The body of a window or pop-up: a click there does nothing.
inline constexpr int32_t kWindowBody = 325;
// The sort window's eight buttons in sort order and its surround.
inline constexpr int32_t kFirstSortButton = 330;
inline constexpr int32_t kSortOutside = 338;
// The skill pop-up's surround.
inline constexpr int32_t kSkillPopupOutside = 340;
}  // namespace teamsetting_mouse_area

// The layers of the screen's layout the tabs name.
namespace teamsetting_layers {
inline constexpr const char* kWindow = "obj_window";
inline constexpr const char* kTab = "setting_tab";
inline constexpr const char* kTeam = "team_tab";
inline constexpr const char* kCharacter = "character_tab";
inline constexpr const char* kItem = "item_tab";
inline constexpr const char* kSort = "window_sort";
inline constexpr const char* kStatus = "status_panel";
inline constexpr const char* kPopup = "window_popup";
inline constexpr const char* kCharacterWindow = "window_character";
inline constexpr const char* kItemCardWindow = "window_item_card";
inline constexpr const char* kSkillPopup = "window_skill";
}  // namespace teamsetting_layers

}  // namespace app::ui::teamsetting
