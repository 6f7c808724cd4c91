#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/internet_menu/club_room_rows.h"
#include "src/overlay/internet_menu/matching_wait_panel.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace rk::game {
class GOCInput;
class GameObjectClass;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUICollider;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui
namespace app::net {
class MatchingInet_Win;
}

namespace app::ui {

class InternetSpectatorGameSettingInfoPopup;

// Where a player looks for a club room of the rule the rule select chose and joins it: the
// tag panel above (left and right choose the tag the search asks for), five rows of the rooms
// found, nearby and newest first, and the room under the cursor beside them. Down from the
// panel enters the list, up from its first row goes back; decide on a room joins its lobby and
// goes on to the club matching screen, which reads the join's result; the pointer focuses and
// joins a row the same way. The top face button opens
// room making and the left face button searches again; back leaves from the panel. Watching
// lists the rooms that take spectators in the order its tab chooses and joins one as a
// spectator; there the top face button shows the rules of the room under the cursor. The
// footer's names of these buttons can be tapped for them.
class InternetClubSelectTask final : public TopMenuScreen, public ObjFooterTouchListener {
public:
    static constexpr uint32_t kMenuId = 26;
    static constexpr uint32_t kSpectateMenuId = 47;
    static constexpr uint32_t kRoomMakingMenuId = 29;
    static constexpr uint32_t kClubMatchingMenuId = 32;
    static constexpr int32_t kRows = 5;
    static constexpr int32_t kTabCount = 6;
    // The co-op boss battle's rooms have no tags of their own but the first three.
    static constexpr int32_t kBossRuleTabCount = 4;
    static constexpr int32_t kBossRule = 7;
    // Watching orders the rooms instead of filtering them by tag.
    static constexpr int32_t kSpectateTabCount = 4;
    // Frames before the first search, as before every reload.
    static constexpr int32_t kSearchCountdown = 30;
    // Frames a search may take before it is given up.
    static constexpr int32_t kSearchTimeoutFrames = 3600;
    // The input slots after the menus' seven of the top face button: the pad's action, and
    // the top face action that also has a keyboard key.
    static constexpr uint32_t kTopFaceSlot = 7;
    static constexpr uint32_t kTopFaceKeySlot = 8;

    enum class State : uint8_t { kCountdown, kSearch, kFetch, kIdle, kJoin, kJoined, kLeaving, kDone };
    enum class Next : uint8_t { kNone, kBack, kRoomMaking, kClubMatching };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    // The tag the search asks for on a tab (0 none); the tab's text key.
    [[nodiscard]] static uint8_t TabSearchTag(int32_t tab);
    [[nodiscard]] static const char* TabKey(int32_t tab);
    // Watching: the tab's order of the rooms and its text key.
    [[nodiscard]] static ClubRoomOrder SpectateTabOrder(int32_t tab);
    [[nodiscard]] static const char* SpectateTabKey(int32_t tab);

    explicit InternetClubSelectTask(qel::fnd::IAllocator* allocator);
    ~InternetClubSelectTask() override;

    // The matching object the screen searches and joins with; by default the running
    // connection's internet matching, looked up each frame.
    // Watching: the rooms that take spectators, joined as one. Set before the screen is added.
    void SetSpectateMode(bool spectate) { spectate_ = spectate; }
    [[nodiscard]] bool IsSpectateMode() const { return spectate_; }
    void SetMatching(net::MatchingInet_Win* matching) { matchingSource_.Give(matching); }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    // A tapped name of the footer's guide: taken as its button in the next step when the
    // guide shown names it, else left to the footer.
    bool OnFooterButton(uint32_t button) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    [[nodiscard]] State GetState() const { return state_; }
    // True from a reload until the rooms found have come in again.
    [[nodiscard]] bool IsReloading() const { return rowsIn_; }
    [[nodiscard]] Next GetNext() const { return next_; }
    [[nodiscard]] int32_t GetTab() const { return tab_; }
    [[nodiscard]] bool IsListFocused() const { return listFocus_; }
    // The room under the cursor: scroll + cursor row.
    [[nodiscard]] int32_t GetCursorItem() const { return scroll_ + cursorRow_; }
    [[nodiscard]] int32_t GetScroll() const { return scroll_; }
    [[nodiscard]] const std::vector<ClubRoomEntry>& GetRooms() const { return rooms_; }
    // What the row shows: its host, "" for an empty row.
    [[nodiscard]] const std::string& GetRowName(int32_t row) const { return rowNames_[static_cast<size_t>(row)]; }
    [[nodiscard]] const char* GetRowAnimation(int32_t row) const { return rowAnimations_[static_cast<size_t>(row)]; }
    [[nodiscard]] int32_t GetTabCount() const;
    // The scroll arrows beside the rows as they show now.
    [[nodiscard]] ClubRoomScrollArrows GetScrollArrows() const { return scrollArrows_; }
    // The tab arrows at the panel's sides: their last animation asked for.
    [[nodiscard]] const char* GetTabArrowsAnimation() const { return tabArrowsAnimation_; }
    // The window of a search given up while it shows; null otherwise.
    [[nodiscard]] rk::game::GameObject* GetTimeoutPopup() const;
    // Watching: the window of the rules of the room under the cursor while it shows; null
    // otherwise.
    [[nodiscard]] InternetSpectatorGameSettingInfoPopup* GetRoomRulesPopup() const;
    // The co-op boss battle: the window saying which boss level the saved teams miss while it
    // shows (null otherwise), and the text it was given.
    [[nodiscard]] rk::game::GameObject* GetBossLevelPopup() const;
    [[nodiscard]] const char* GetBossLevelNotice() const { return bossLevelNotice_; }
    // The footer's guide for the mode and the focus: the normal mode's one, and watching's for
    // the panel or for the list.
    static constexpr int32_t kFooterLabel = 31;
    static constexpr int32_t kSpectatePanelFooterLabel = 19;
    static constexpr int32_t kSpectateListFooterLabel = 18;
    [[nodiscard]] int32_t GetFooterLabel() const;
    // The footer's codes of the buttons the guides name: back, decide, the top face button
    // (room making, a watched room's rules) and the left face button (reload).
    static constexpr uint32_t kFooterBack = 0;
    static constexpr uint32_t kFooterDecide = 1;
    static constexpr uint32_t kFooterTopFace = 17;
    static constexpr uint32_t kFooterReload = 11;
    // Whether a label's guide names the button of that code.
    [[nodiscard]] static bool FooterNames(int32_t label, uint32_t code);

private:
    // The buttons of one step, the footer's taps since the last one folded in.
    struct ClubKeys {
        bool decide = false;
        bool back = false;
        bool topFace = false;
        bool reload = false;
    };

    [[nodiscard]] net::MatchingInet_Win* Matching();
    [[nodiscard]] ClubKeys TakeClubKeys(uint32_t pressedSlots);
    void StepIdle(uint32_t pressedSlots);
    void StepPanel(uint32_t pressedSlots, const ClubKeys& keys);
    void StepList(uint32_t pressedSlots, const ClubKeys& keys);
    void Reload();
    void ChangeTab(int32_t step);
    void ApplyTab();
    void StartSearch();
    void CountSearchTime();
    void FetchRooms();
    void FocusList();
    void FocusPanel();
    void MoveCursor(int32_t step);
    void ShowRows();
    void UpdateScrollArrows();
    void PlayArrows(const char* animation);
    void PlayTabArrows(const char* animation);
    void StepArrows();
    void TapArrow(int32_t step);
    void ShowRoomRules();
    void ShowInfo();
    void PlayRow(int32_t row, const char* animation);
    void ShowRowMarks(int32_t row, const OnlineRoomSettings* room);
    void ShowPlayers(const OnlineRoomSettings* room);
    void Join();
    // A co-op boss battle room asks some saved team to reach its boss level's strength; false,
    // with the window saying so, when none does.
    bool CheckBossLevel();
    [[nodiscard]] const char* PanelLayerName() const;
    void LeaveFor(Next next);
    void FinishLeaving();
    void EnableInput(bool enabled);

    State state_ = State::kCountdown;
    Next next_ = Next::kNone;
    int32_t countdown_ = kSearchCountdown;
    int32_t searchFrames_ = 0;
    // The rows went out for a reload and come in with the rooms found.
    bool rowsIn_ = false;
    ClubKeys footerKeys_;
    rk::game::GameObjectHandle timeoutPopup_;
    // Kept once made: it is filled and shown again for the next room looked at.
    rk::game::GameObjectHandle rulesPopup_;
    rk::game::GameObjectHandle bossLevelPopup_;
    const char* bossLevelNotice_ = nullptr;
    int32_t tab_ = 0;
    bool listFocus_ = false;
    int32_t cursorRow_ = 0;
    int32_t scroll_ = 0;
    bool spectate_ = false;
    matching_wait_panel::MatchingSource matchingSource_;
    std::vector<ClubRoomEntry> rooms_;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::LayerController* panel_ = nullptr;
    rk::ui::LayerController* infoPanel_ = nullptr;
    rk::ui::LayerController* messagePanel_ = nullptr;
    rk::ui::LayerController* arrows_ = nullptr;
    rk::ui::LayerController* tabArrows_ = nullptr;
    rk::ui::LayerController* playersPanel_ = nullptr;
    ClubRoomScrollArrows scrollArrows_{};
    const char* tabArrowsAnimation_ = "";
    std::array<rk::ui::LayerController*, kRows> rows_{};
    std::array<const char*, kRows> rowAnimations_{};
    std::array<std::string, kRows> rowNames_{};
};

}  // namespace app::ui
