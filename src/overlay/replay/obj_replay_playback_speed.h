#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/game/game_object.h"
#include "src/system/input.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace Gumo::P2P {

// What the playback-speed overlay reads of the replay being viewed and of its match. The
// program's view reads the current replay player and match manager; a test gives its own.
class ReplayPlaybackView {
public:
    virtual ~ReplayPlaybackView() = default;
    [[nodiscard]] virtual bool HasReplay() const = 0;
    // 0 while paused, else 1 to 9 from slowest to fastest.
    [[nodiscard]] virtual uint32_t GetSpeedIndex() const = 0;
    [[nodiscard]] virtual uint8_t GetVersion() const = 0;
    // Recorded at the eight-player table, where no player information is shown.
    [[nodiscard]] virtual bool IsEightPlayerTableReplay() const = 0;
    [[nodiscard]] virtual bool HasMatch() const = 0;
    [[nodiscard]] virtual bool IsMatchReady() const = 0;
    [[nodiscard]] virtual bool IsMatchPlaying() const = 0;
    [[nodiscard]] virtual bool IsMatchPlayEnded() const = 0;
    [[nodiscard]] virtual uint32_t GetPlayFrames() const = 0;
    [[nodiscard]] virtual int32_t GetGameKind() const = 0;
};

// The replay viewer's controls over a viewed match: the guide of the playback keys until play
// starts, the play time and the replay's version throughout, and the playback speed for one
// second after every change the replay player makes (the overlay only reads it). While the
// battle history is open it shows how to close it.
class ObjReplayPlaybackSpeed final : public rk::game::GameObject, public ::Input::InputListener {
public:
    static constexpr int32_t kLayer = 4;
    static constexpr uint8_t kDrawPriority = 102;
    static constexpr const char* kProject = "ui_replay_operation";
    static constexpr uint32_t kSpeedCount = 10;
    static constexpr uint32_t kDefaultSpeedIndex = 3;
    static constexpr uint32_t kKeyboardDevice = 1;
    static constexpr int32_t kBigBangKind = 3;
    // The speed stays on screen this long after its last change.
    static constexpr float kSpeedShownSeconds = 1.0f;
    // The history overlay's open and close notice, and the input layer's device change.
    static constexpr uint32_t kHistoryMessageId = 8450;

    enum class State : uint8_t { kWait, kGuide, kWatch, kSpeed };

    // One row of the speed table: the gauge pattern and the factor's whole and decimal parts.
    struct SpeedRow {
        const char* animation;
        const char* whole;
        const char* decimal;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    // The row of a speed index; an index past the table shows the fastest.
    [[nodiscard]] static const SpeedRow& GetSpeedRow(uint32_t index);
    // The guide key of a pad kind, and a guide key as the device shows it.
    [[nodiscard]] static const char* GetPadKindKey(uint32_t padKind);
    [[nodiscard]] static std::string GuideKey(const char* key, uint32_t device);

    explicit ObjReplayPlaybackSpeed(qel::fnd::IAllocator* allocator);
    ~ObjReplayPlaybackSpeed() override;

    // Reads this view instead of the program's (it must outlive the object); before adding.
    void SetView(const ReplayPlaybackView* view) { view_ = view; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    // A change of input device kind (the input layer's notice).
    void OnInputEvent(const ::Input::InputDeviceEvent& event) override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint32_t GetShownSpeedIndex() const { return speedIndex_; }
    [[nodiscard]] float GetSpeedTimer() const { return speedTimer_; }
    [[nodiscard]] bool IsHistoryOpen() const { return historyOpen_; }
    [[nodiscard]] uint32_t GetGuideDevice() const { return guideDevice_; }
    [[nodiscard]] const std::string& GetTimeText() const { return timeText_; }
    // The version as shown: the league class texts of the replay's version byte.
    struct VersionTexts {
        std::string tier;
        std::string level;
    };
    [[nodiscard]] const VersionTexts& GetVersionTexts() const { return versionTexts_; }
    [[nodiscard]] rk::ui::LayerController* GetLayer(uint32_t index) const;
    [[nodiscard]] bool IsLayerShown(uint32_t index) const;

    // The layers, in order.
    static constexpr uint32_t kOperation = 0;
    static constexpr uint32_t kSpeed = 1;
    static constexpr uint32_t kTime = 2;
    static constexpr uint32_t kClose = 3;
    static constexpr uint32_t kVersion = 4;
    static constexpr uint32_t kLayerCount = 5;

private:
    [[nodiscard]] const ReplayPlaybackView& View() const;
    [[nodiscard]] uint32_t ReadSpeedIndex() const;
    void BuildLayers();
    void SetFirstTexts();
    void SetGuideTexts(uint32_t device);
    void SetSpeedTexts();
    void RefreshTime();
    void EnterState(State state);
    void UpdateState(float deltaTime);
    void EnterSpeed();
    void UpdateSpeed(float deltaTime);
    void ShowSpeedPattern();

    const ReplayPlaybackView* view_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* layers_[kLayerCount] = {};
    State state_ = State::kWait;
    uint32_t speedIndex_ = kDefaultSpeedIndex;
    float speedTimer_ = 0.0f;
    int32_t timeCountdown_ = 0;
    uint32_t guideDevice_ = 0;
    bool eightPlayerTable_ = false;
    bool historyOpen_ = false;
    bool historyChanged_ = false;
    bool inputKindChanged_ = false;
    std::string timeText_;
    VersionTexts versionTexts_;
};

}  // namespace Gumo::P2P
