#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "src/overlay/internet_menu/club_standby_flow.h"
#include "src/overlay/internet_menu/club_standby_packets.h"
#include "src/overlay/internet_menu/internet_standby_selector.h"
#include "src/overlay/internet_menu/internet_standby_cheer_panel.h"
#include "src/overlay/internet_menu/matching_wait_panel.h"
#include "engine/framework/game/game_object_handle.h"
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
namespace app::net {
class MatchingInet_Win;
}

namespace app::ui {

// The club room's waiting room: a panel for each player seat with its member's name, ready
// mark and last greeting, the countdown once the start is agreed, and the room's own records
// (greetings, pings) between the members. A row of buttons, chosen with left and right:
// greeting and ready for a player (and start for the host), cheer for a spectator; greeting
// and cheer open their selector, whose choice goes to the other members and shows here too.
// The host also starts with the hint button; back leaves the room for the club select. The
// start itself is the standby flow's.
class InternetClubStandByTask final : public TopMenuScreen, private ClubStandbyPacketHost {
public:
    static constexpr uint32_t kMenuId = 34;
    static constexpr int32_t kPanelCount = 4;
    static constexpr int32_t kCheerSlots = 6;

    enum class State : uint8_t { kRoom, kLeaveRoom, kLeaving, kDone };
    // The buttons of the row, by what they do.
    enum class Button : uint8_t { kGreeting = 0, kReady = 1, kStart = 2, kCheer = 4 };
    static constexpr int32_t kButtonSlots = 3;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit InternetClubStandByTask(qel::fnd::IAllocator* allocator);
    ~InternetClubStandByTask() override;

    // The room's matching object, which must outlive the screen; by default the running
    // connection's internet matching, looked up each frame.
    void SetMatching(net::MatchingInet_Win* matching) { matchingSource_.Give(matching); }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t /*messageId*/, uint32_t /*shape*/) override {}

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] const ClubStandbyFlow* GetFlow() const { return flow_.get(); }
    [[nodiscard]] const std::string& GetPanelName(int32_t slot) const { return names_[static_cast<size_t>(slot)]; }
    [[nodiscard]] bool IsPanelReady(int32_t slot) const { return ready_[static_cast<size_t>(slot)]; }
    [[nodiscard]] int32_t GetPanelGreeting(int32_t slot) const override { return greetings_[static_cast<size_t>(slot)]; }
    // The spectators' cheers received.
    [[nodiscard]] const CheerPanel& GetCheers() const { return cheers_; }
    // The button under the cursor, and the open greeting or cheer selector (null for none).
    [[nodiscard]] Button GetCursorButton() const;
    // Whether the button takes the cursor and decide now: the host's start needs a second
    // member, but in the co-op boss battle, which one player may start alone.
    [[nodiscard]] bool IsButtonEnabled(Button button) const;
    [[nodiscard]] InternetStandbySelector* GetSelector() const;

private:
    static void ReceiveStandbyPacket(void* context, int32_t sender, const uint8_t* payload, uint32_t length);
    [[nodiscard]] net::MatchingInet_Win* Matching() const;
    void Attach();
    void Detach();
    void StepRoom(uint32_t pressedSlots);
    void RefreshPanels();
    void ShowCountdown();
    void Leave();
    [[nodiscard]] bool IsSpectator() const;
    [[nodiscard]] int32_t ButtonCount() const;
    [[nodiscard]] Button ButtonAt(int32_t index) const;
    void RefreshButtons();
    void MoveButtonCursor(int32_t step);
    void MoveCursorOffDisabled();
    void StartAsHost();
    void UseButton();
    void OpenSelector();
    // The open selector's frame; true while it takes the keys.
    bool StepSelector(uint32_t pressedSlots);
    void CloseSelector();

    // What the room's records reach.
    [[nodiscard]] bool IsPlayerSlot(int32_t playerNo) const override;
    [[nodiscard]] bool IsPanelBusy(int32_t /*playerNo*/) const override { return false; }
    [[nodiscard]] bool IsReadyMarkShown(int32_t playerNo) const override;
    void SetReadyMark(int32_t playerNo, bool shown) override;
    [[nodiscard]] bool IsTypeIconShown(int32_t /*playerNo*/) const override { return false; }
    void SetTypeIconShown(int32_t /*playerNo*/, bool /*shown*/) override {}
    void ShowPanelGreeting(int32_t playerNo, int32_t greeting) override;
    void ShowSpectatorCheer(int32_t playerNo, int32_t cheer) override;
    void SendReliable(int32_t playerNo, const StandbyPacket& packet) override;
    void SendReliableToAll(const StandbyPacket& packet) override;
    void SendUnreliableToAllWithSpectators(const StandbyPacket& packet) override;
    [[nodiscard]] uint32_t NowMicroseconds() const override;
    [[nodiscard]] int32_t GetRoundTripOffset() const override { return 0; }
    [[nodiscard]] float GetAverageFrameTime() const override;

    qel::fnd::IAllocator* allocator_;
    State state_ = State::kRoom;
    bool attached_ = false;
    bool ownReady_ = false;
    uint32_t frameCounter_ = 0;
    int32_t shownDigits_ = -2;
    int32_t buttonCursor_ = 1;
    int32_t shownButtons_ = -1;
    rk::game::GameObjectHandle selector_;
    matching_wait_panel::MatchingSource matchingSource_;
    // The matching object the records and the flow are on.
    net::MatchingInet_Win* attachedTo_ = nullptr;
    std::unique_ptr<ClubStandbyFlow> flow_;
    ClubStandbyPackets packets_{this};
    CheerPanel cheers_{kCheerSlots};
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* time_ = nullptr;
    rk::ui::LayerController* messagePanel_ = nullptr;
    std::array<rk::ui::LayerController*, kPanelCount> panels_{};
    std::array<rk::ui::LayerController*, kButtonSlots> buttons_{};
    std::array<std::string, kPanelCount> names_{};
    std::array<bool, kPanelCount> ready_{};
    std::array<int32_t, kPanelCount> greetings_{-1, -1, -1, -1};
};

}  // namespace app::ui
