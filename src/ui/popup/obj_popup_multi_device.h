#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace rk::game {
class GOCInput;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class GOCUICollider;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The window of a local versus match in which each of four players takes the keyboard, a
// pad, a computer or no seat, with an OK button below the rows. Only one player may have the
// keyboard and no more players pads than pads are connected; the third and fourth players
// sit only as computers or not at all while their pads are missing. Its creator reads the
// result (confirmed or cancelled) once it has closed, then the counts, and removes it.
class ObjPopupMultiDevice final : public rk::game::GameObject {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr uint32_t kPlayers = 4;
    static constexpr int32_t kRowOk = 4;
    static constexpr const char* kProject = "ui_minnade";
    static constexpr const char* kScene = "ui_style_select03_popup";

    enum Device : int32_t { kKeyboard = 0, kPad = 1, kComputer = 2, kOff = 3 };
    enum Result : int32_t { kRunning = 0, kDecided = 1, kCancelled = 2, kConfirmed = 3, kClosedCancelled = 4 };
    enum class State : uint8_t { kOpening, kInput, kClosing, kFinished };
    // Input slots of the window's actions.
    static constexpr uint32_t kSlotAdvance = 0;
    static constexpr uint32_t kSlotBack = 1;
    static constexpr uint32_t kSlotUp = 3;
    static constexpr uint32_t kSlotDown = 4;
    static constexpr uint32_t kSlotLeft = 5;
    static constexpr uint32_t kSlotRight = 6;
    // Hit shapes: the dimmed screen, the window, the rows' plates, left and right arrows,
    // the OK button.
    static constexpr uint32_t kShapeOutside = 0;
    static constexpr uint32_t kShapeWindow = 1;
    static constexpr uint32_t kShapeFirstRow = 2;
    static constexpr uint32_t kShapeFirstLeft = 6;
    static constexpr uint32_t kShapeFirstRight = 10;
    static constexpr uint32_t kShapeOk = 14;
    static constexpr uint32_t kShapeCount = 15;

    // The connected users (the keyboard and one per pad) and whether a player's last input
    // came from the keyboard; the input layer's answers unless a caller gives others.
    using UserCountSource = uint32_t (*)();
    using KeyboardTest = bool (*)(int32_t player);

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjPopupMultiDevice(qel::fnd::IAllocator* allocator);

    // Before the object is added.
    void SetSkillBattle(bool skillBattle) { skillBattle_ = skillBattle; }
    void SetUserCountSource(UserCountSource source);
    void SetKeyboardTest(KeyboardTest test);

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;

    // One frame with the actions pressed in it (bit n for slot n).
    void Step(uint32_t pressedSlots);
    // A pointer message (entered or tapped) on a hit shape; taken only while input is read.
    void HandlePointer(uint32_t messageId, uint32_t shape);

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] int32_t GetResult() const { return result_; }
    [[nodiscard]] int32_t GetSelectedRow() const { return selectedRow_; }
    [[nodiscard]] int32_t GetDevice(uint32_t player) const { return player < kPlayers ? devices_[player] : kOff; }
    [[nodiscard]] uint32_t GetAvailablePlayers() const { return available_; }
    [[nodiscard]] bool IsSkillBattle() const { return skillBattle_; }
    // The seats of the match: every player not left out, and the computers among them. A
    // skill battle is always two people.
    [[nodiscard]] uint32_t GetPlayerCount() const;
    [[nodiscard]] uint32_t GetComputerCount() const;
    // The first player on the keyboard, kPlayers for none.
    [[nodiscard]] uint32_t GetKeyboardPlayer() const;
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }

private:
    void ChooseInitialDevices();
    void ReadAvailablePlayers();
    // The seating rules after a change; `keeper` is the row just changed (it keeps the
    // keyboard it took), -1 for none.
    void ApplyRules(int32_t keeper);
    void ApplyLabels();
    void DrawHighlight(int32_t previousRow);
    void MoveRow(bool up);
    void ChangeDevice(bool right);
    void SelectRow(int32_t row);
    void Decide();
    void Cancel();
    void Enter(State state);
    void BuildColliderShapes();
    [[nodiscard]] bool IsLimitedRow(int32_t row) const;

    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* rows_ = nullptr;
    rk::ui::LayerController* button_ = nullptr;
    bool skillBattle_ = false;
    uint32_t available_ = 0;
    std::array<int32_t, kPlayers> devices_{kKeyboard, kPad, kComputer, kComputer};
    int32_t selectedRow_ = kRowOk;
    int32_t result_ = kRunning;
    State state_ = State::kOpening;
    UserCountSource userCount_;
    KeyboardTest usesKeyboard_;
    MenuSoundCounts sounds_;
};

}  // namespace app::ui
