#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_handle.h"
#include "src/ui/mainmenu/common_input.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCUICollider;
class LayerController;
}  // namespace rk::ui

namespace app::ui {
class OrvaniteScenePlayer;
class NetworkIndicator;
}  // namespace app::ui

namespace app::ui::ReplayDlg {

// The program's system message window: one message of a fixed table with no button, an OK
// button or a Yes/No pair, driven by the pad, the keyboard or the mouse. The owner opens it,
// shows it, waits for the finished flag and reads the chosen button; a window without
// buttons (and the busy one) waits until the owner asks it to close.
class ReplaySaveDialog final : public rk::game::GameObject {
public:
    static constexpr int32_t kObjectLayer = 3;
    static constexpr uint32_t kTextCount = 22;
    static constexpr uint8_t kDrawPriority = 103;

    enum Layout : uint32_t { kLayoutSingle = 0, kLayoutMulti = 1 };
    enum Mode : uint32_t { kModeNoButton = 0, kModeOk = 1, kModeYesNo = 2, kModeNoYes = 3, kModeBusy = 4 };
    enum Cursor : uint32_t { kCursorYes = 0, kCursorNo = 1, kCursorOk = 2, kCursorNone = 3 };
    enum State : uint32_t {
        kStateSetup = 0,
        kStateIdle = 1,
        kStateOpening = 2,
        kStateEntering = 3,
        kStateInput = 4,
        kStatePress = 5,
        kStateCloseRequested = 6,
        kStateClosing = 7,
        kStateWaiting = 8,
        kStateFinishing = 10,
    };
    // Hit shapes by the kind the collision world reports: the three buttons, the window and
    // the darkened outside.
    static constexpr uint32_t kShapeWindow = 3;
    static constexpr uint32_t kShapeOutside = 4;
    static constexpr uint32_t kButtonCount = 3;

    struct Setup {
        uint32_t layout = kLayoutSingle;
        uint8_t noIndicator = 0;
        uint8_t silent = 0;  // no cursor, decide or cancel sounds
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    // The text key of a text id; empty for an id outside the table.
    [[nodiscard]] static const char* GetTextKey(int32_t textId);
    // The project of a layout; the single window for an unknown one.
    [[nodiscard]] static const char* GetProjectName(uint32_t layout);

    explicit ReplaySaveDialog(qel::fnd::IAllocator* allocator);
    ~ReplaySaveDialog() override;

    // Before the object is added.
    void SetSetup(const Setup& setup) { setup_ = setup; }
    void SetControllingPlayer(uint32_t player) { player_ = player; }
    // The input the dialog reads; null puts back its own.
    void SetInput(CommonInput* input) { input_ = input != nullptr ? input : &ownInput_; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    // A pointer message of the collision world (hover gained or tap) on a hit shape of that
    // kind; only taken while the dialog waits for input.
    void HandlePointer(uint32_t messageId, uint32_t kind);

    // False (nothing changes) for a mode above 4 or a text id outside the table; the counts
    // go into the saved-replay messages (ids 6 and 7).
    bool Open(int32_t textId, uint32_t mode, uint32_t countA, uint32_t countB);
    // Starts the entry of an opened window.
    void Show();
    // Closes a window waiting without buttons.
    void RequestClose();

    [[nodiscard]] bool IsReady() const { return ready_ != 0; }
    [[nodiscard]] bool IsFinished() const { return finished_ != 0; }
    [[nodiscard]] uint32_t GetChosenButton() const { return cursor_; }
    [[nodiscard]] bool IsIdle() const { return state_ == kStateIdle; }
    [[nodiscard]] bool IsOpenOrClosing() const { return state_ > kStateEntering; }
    [[nodiscard]] bool IsBusy() const;
    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint32_t GetMode() const { return mode_; }
    [[nodiscard]] int32_t GetTextId() const { return textId_; }
    [[nodiscard]] bool IsButtonShown(uint32_t button) const;
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }
    [[nodiscard]] NetworkIndicator* GetIndicator() const;

private:
    void BuildButtons();
    void BuildCollider();
    void PlaceButtons();
    void StepOpening();
    void StepInput();
    void RefreshButtons();
    void Decide();
    void Cancel();
    void BeginClosing();
    void PlayCue(const char* cue);
    void PlayWindow(const char* animation);
    [[nodiscard]] uint32_t ModeRow() const;

    uint32_t state_ = kStateSetup;
    uint8_t finished_ = 0;
    uint32_t mode_ = kModeNoButton;
    uint32_t cursor_ = kCursorNone;
    uint32_t shownCursor_ = kCursorNone;
    int32_t textId_ = 0;
    Setup setup_;
    std::unique_ptr<OrvaniteScenePlayer> scene_;
    std::array<rk::ui::LayerController*, kButtonCount> buttons_{};
    rk::ui::LayerController* window_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::game::GameObjectHandle indicator_;
    uint32_t player_ = 0;
    uint8_t ready_ = 0;
    CommonInput ownInput_;
    CommonInput* input_ = &ownInput_;
    MenuSoundCounts sounds_;
};

}  // namespace app::ui::ReplayDlg
