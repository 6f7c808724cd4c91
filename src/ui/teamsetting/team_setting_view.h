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
    virtual void SetCastVisible(const char* layer, const char* cast, bool visible) = 0;
    virtual void SetCastCrop(const char* layer, const char* cast, int32_t index) = 0;
    virtual void SetLayerVisible(const char* layer, bool visible) = 0;
    virtual void Play(const char* layer, const char* animation) = 0;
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
};

// The layers of the screen's layout the tabs name.
namespace teamsetting_layers {
inline constexpr const char* kWindow = "obj_window";
inline constexpr const char* kTab = "setting_tab";
inline constexpr const char* kTeam = "team_tab";
inline constexpr const char* kCharacter = "character_tab";
inline constexpr const char* kItem = "item_tab";
inline constexpr const char* kStatus = "status_panel";
inline constexpr const char* kPopup = "window_popup";
}  // namespace teamsetting_layers

}  // namespace app::ui::teamsetting
