#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "src/network/league/network_radio_reference.h"
#include "src/overlay/internet_menu/toukou_list.h"
#include "src/overlay/internet_menu/toukou_popup_menu.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace rk::game {
class GOCInput;
class GameObjectClass;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

class MenuReplayStore;

// The replay posting screen: the player's own saved replays, newest recording first, seven
// rows at a time beside the number panels. Deciding on a row opens a two-button window: post
// the replay to the online replay boards (behind the waiting logo, then a message saying how
// it went) or load it for viewing (which also marks it seen); a replay that plays back is then
// watched on its scene, and the screen comes back after it on the same row. Back leaves to the
// previous menu.
// The local replays, the post and the load all go through the shared replay channel.
class InternetToukouTask final : public TopMenuScreen {
public:
    static constexpr uint32_t kMenuId = 41;
    static constexpr uint32_t kMenuIdFromBroadcast = 45;
    // The waiting logo stays at least this long, and a post gives up after the time-out.
    static constexpr int32_t kLeastWaitFrames = 120;
    static constexpr int32_t kTimeOutFrames = 3600;

    enum class State : uint8_t { kLoad, kLoadWait, kOpening, kBrowse, kMenu, kPost, kResult, kViewLoad, kLeaving, kIdle,
                                 kLeavingToReplay };
    // The scene the menus come back to after a replay watched from here: the one that opens
    // this screen again.
    static constexpr uint32_t kReturnScene = 24;
    // The message after a post.
    enum class Result : uint8_t { kNone, kPosted, kFailed, kTimedOut };
    using Button = ToukouPopupMenu::Button;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    // The text key of a row's mode, from the replay's 436-byte header.
    [[nodiscard]] static const char* RowModeKey(const uint8_t* header);

    explicit InternetToukouTask(qel::fnd::IAllocator* allocator);
    ~InternetToukouTask() override;

    // Before the screen is added: the channel to use instead of the shared one (tests).
    void SetChannel(app::net::NetworkRadioManager* channel) { channel_ = channel; }
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] Result GetResult() const { return result_; }
    [[nodiscard]] Button GetButton() const { return menu_.GetSelected(); }
    [[nodiscard]] const ToukouList& GetList() const { return list_; }
    // True once a replay was loaded for viewing (its data is the replay store's loaded replay).
    [[nodiscard]] bool IsViewReady() const { return viewReady_; }
    [[nodiscard]] bool IsArrowBlinking() const { return arrowBlink_; }

private:
    void StepBrowse(uint32_t pressedSlots);
    void StepMenu(uint32_t pressedSlots);
    void StepPost();
    void StepResult(uint32_t pressedSlots);
    void StepViewLoad();
    void StepLeavingToReplay();
    void FillList();
    void ShowList(bool show);
    void DecideRow();
    void MoveCursor(int32_t delta);
    void StartArrowBlink(bool up);
    void StopArrowBlink();
    void StepArrowBlink();
    void RefreshRows();
    void ShowDetail(int32_t position);
    void ShowDetailTag(int32_t slot, int32_t tag);
    void PlayThumbnailsIn();
    // The total and the chosen row's place in the list, three digits each.
    void ShowNumbers();
    void SetListNumber(int32_t number);
    void SetTotal(int32_t total);
    void ShowDigits(const char* castPrefix, const std::array<ToukouList::Digit, 3>& digits);
    void OpenMenu();
    void HideRowTexts();
    void OpenResult(Result result);
    void Leave();
    void EnableInput(bool on);
    [[nodiscard]] bool IsChannelIdle() const;
    [[nodiscard]] uint32_t CursorEntryIndex() const;

    State state_ = State::kLoad;
    Result result_ = Result::kNone;
    ToukouPopupMenu menu_;
    ToukouList list_;
    // The channel handed to the screen, or the shared one while this screen's reference on it
    // holds: a manager the online layer let go is not reached.
    [[nodiscard]] app::net::NetworkRadioManager* Channel() const { return shared_.WasTaken() ? shared_.Manager() : channel_; }

    app::net::NetworkRadioManager* channel_ = nullptr;
    // The shared manager's reference this screen took when none was handed to it.
    app::net::NetworkRadioReference shared_;
    bool viewReady_ = false;
    uint32_t viewScene_ = 0;
    // The program's replay store, open while the screen runs when no other was.
    std::unique_ptr<MenuReplayStore> menuStore_;
    int32_t timer_ = 0;
    bool arrowBlink_ = false;
    int32_t blinkCount_ = 0;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* message_ = nullptr;
    rk::ui::LayerController* total_ = nullptr;
    rk::ui::LayerController* arrowUp_ = nullptr;
    rk::ui::LayerController* arrowDown_ = nullptr;
    rk::ui::LayerController* replay_ = nullptr;
    rk::ui::LayerController* playerInfo_ = nullptr;
    // The highlighted replay's version, which its panel writes.
    rk::ui::LayerController* version_ = nullptr;
    rk::ui::LayerController* window_ = nullptr;
    rk::ui::LayerController* waiting_ = nullptr;
    std::array<rk::ui::LayerController*, ToukouList::kRows> rows_{};
};

}  // namespace app::ui
