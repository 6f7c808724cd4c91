#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "src/network/league/network_radio_reference.h"
#include "src/overlay/internet_menu/gumogumo_bs_list.h"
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

class BroadcasStationData;

// The broadcast replay list: the replays other players posted, in four lists switched with
// left and right (ranking, newest, tagged, friends), seven rows at a time beside an information
// panel with the contributor and the posting date of the highlighted one, and its replay as the
// replay lists show one: mode, rule, tags, the players' pictures and names, and the version. Deciding on a row
// downloads that replay for viewing; the hint button leads to the replay posting screen; back
// returns to the previous menu. The lists and the download come from the shared replay channel.
class GumogumoBSTask final : public TopMenuScreen {
public:
    static constexpr uint32_t kMenuId = 40;
    static constexpr uint32_t kPostingMenuId = 45;
    static constexpr int32_t kTimeOutFrames = 3600;

    enum class State : uint8_t { kLoad, kLoadWait, kBrowse, kDownload, kError, kLeaving, kIdle, kLeavingToReplay };
    // The scene the menus come back to after a replay watched from here: the one that opens
    // this screen again.
    static constexpr uint32_t kReturnScene = 25;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit GumogumoBSTask(qel::fnd::IAllocator* allocator);
    ~GumogumoBSTask() override;

    // Before the screen is added: the channel to use instead of the shared one, and the
    // player's own user id, whose posts are marked.
    void SetChannel(app::net::NetworkRadioManager* channel) { channel_ = channel; }
    void SetLocalUser(uint64_t user) { localUser_ = user; }
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] const GumogumoBSList& GetList() const { return list_; }
    // The downloaded replay once a row was decided (header and data).
    [[nodiscard]] const std::vector<uint8_t>& GetReplayBuffer() const { return replay_; }
    [[nodiscard]] bool IsViewReady() const { return viewReady_; }

private:
    void StepBrowse(uint32_t pressedSlots);
    void StepDownload();
    void ApplySort(int32_t mode);
    void Decide();
    void MoveCursor(int32_t delta);
    void ShowRows();
    void UpdateArrows();
    void ShowInfo();
    void ShowReplay(const app::net::ReplayListEntry* entry);
    void ShowReplayTag(int32_t slot, int32_t tag);
    [[nodiscard]] bool IsListShown() const { return state_ != State::kLoad && state_ != State::kLoadWait; }
    void ShowNumbers();
    void StorePlace();
    void StepLeavingToReplay();
    void OpenError();
    void Leave(uint32_t menuId);
    void EnableInput(bool on);
    [[nodiscard]] bool IsChannelIdle() const;

    State state_ = State::kLoad;
    GumogumoBSList list_;
    // The channel handed to the screen, or the shared one while this screen's reference on it
    // holds: a manager the online layer let go is not reached.
    [[nodiscard]] app::net::NetworkRadioManager* Channel() const { return shared_.WasTaken() ? shared_.Manager() : channel_; }

    app::net::NetworkRadioManager* channel_ = nullptr;
    // The shared manager's reference this screen took when none was handed to it.
    app::net::NetworkRadioReference shared_;
    bool viewReady_ = false;
    uint32_t viewScene_ = 0;
    uint64_t localUser_ = 0;
    int32_t timer_ = 0;
    std::vector<uint8_t> replay_;
    // The facts of the highlighted replay its panel shows, made again for each entry shown.
    std::unique_ptr<BroadcasStationData> station_;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* sort_ = nullptr;
    rk::ui::LayerController* total_ = nullptr;
    rk::ui::LayerController* info_ = nullptr;
    rk::ui::LayerController* replayPanel_ = nullptr;
    rk::ui::LayerController* playerInfo_ = nullptr;
    rk::ui::LayerController* version_ = nullptr;
    rk::ui::LayerController* arrowUp_ = nullptr;
    rk::ui::LayerController* arrowDown_ = nullptr;
    rk::ui::LayerController* waiting_ = nullptr;
    rk::ui::LayerController* error_ = nullptr;
    std::array<rk::ui::LayerController*, GumogumoBSList::kRows> rows_{};
};

}  // namespace app::ui
