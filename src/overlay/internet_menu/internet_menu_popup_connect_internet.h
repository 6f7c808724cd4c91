#pragma once
#include <cstdint>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The online top menu's first pop-up: the loading logo while an internet session starts and
// the player signs in. It starts the network manager in internet mode (asking the program to
// reach its hub first when no manager exists yet), signs in and, once the player has chosen a
// home region, fetches the player's record. A failed sign-in stops the manager again and ends
// with kResultFailed; no answer within kTimeoutFrames ends with kResultTimedOut. The owner
// polls it, reads the result once it has closed and removes it; it never kills itself.
class InternetMenuPopupConnectInternet final : public rk::game::GameObject {
public:
    // The steps of the connection, one per frame at most.
    enum State : int32_t {
        kFailed = -1,
        kOpening = 0,
        kStartSession = 1,
        kSignIn = 2,
        kCheckSignIn = 3,
        kFetchRecord = 4,
        kCheckRecord = 5,
        kDone = 6,
        kStopSession = 7,
        kWaitStopped = 8,
    };
    static constexpr int32_t kResultFailed = -1;
    static constexpr int32_t kResultSignedIn = 1;
    static constexpr int32_t kResultTimedOut = 2;
    static constexpr uint32_t kTimeoutFrames = 3600;
    // Set in the save's first option word once the player has chosen a home region.
    static constexpr uint32_t kHomeRegionChosenBit = 0x100;
    static constexpr const char* kProject = "ui_int_loading_logo";
    static constexpr const char* kScene = "ui_int_loading_logo";
    static constexpr const char* kLogoLayer = "loading_logo";
    static constexpr uint8_t kDrawPriority = 99;
    static constexpr uint32_t kLoopSound = 91;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit InternetMenuPopupConnectInternet(qel::fnd::IAllocator* allocator);
    ~InternetMenuPopupConnectInternet() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame of the connection.
    void Step();

    [[nodiscard]] int32_t GetState() const { return state_; }
    // kResultFailed, kResultSignedIn or kResultTimedOut once it has closed; 0 before.
    [[nodiscard]] int32_t GetResult() const { return result_; }
    [[nodiscard]] bool IsClosed() const { return phase_ == Phase::kClosed; }
    // Signed in, but no home region is chosen yet: the owner asks for one next.
    [[nodiscard]] bool AsksForHomeRegion() const { return asksForHomeRegion_; }
    [[nodiscard]] uint32_t GetFrames() const { return frames_; }

private:
    enum class Phase : uint8_t { kOpening, kOpen, kClosing, kClosed };

    void FinishOpening();
    void StepConnection();
    void StepStartSession();
    void StepSignIn();
    void StepCheckSignIn();
    void StepFetchRecord();
    void StepCheckRecord();
    void StepStopSession();
    void StepWaitStopped();
    void Close(int32_t result);
    void StopLoopSound();

    Phase phase_ = Phase::kOpening;
    int32_t state_ = kOpening;
    int32_t result_ = 0;
    uint32_t frames_ = 0;
    bool asksForHomeRegion_ = false;
    uint32_t sound_;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::LayerController* logo_ = nullptr;
};

}  // namespace app::ui
