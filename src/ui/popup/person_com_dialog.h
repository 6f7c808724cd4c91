#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/framework/game/game_object.h"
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

// The pop-up in which the player picks how many people and how many computer players take
// part before a set of matches: two selector rows with their own ranges and an OK button.
// The owner reads the two counts and the result once it has closed, and may be told of
// every change through a callback.
class PersonComDialog final : public rk::game::GameObject {
public:
    static constexpr int32_t kObjectLayer = 3;
    static constexpr const char* kProject = "ui_com_select";
    static constexpr uint32_t kSelectorCount = 2;

    using ChangeCallback = void (*)(PersonComDialog* dialog, void* context);

    enum State : uint32_t {
        kStateClosed = 0,
        kStateOpening = 1,
        kStateEnabling = 2,
        kStateInput = 3,
        kStateDecided = 4,
        kStateClosing = 6,
    };
    enum Item : uint32_t { kItemMember = 0, kItemCom = 1, kItemOk = 2 };
    enum Result : uint32_t { kResultDecided = 0, kResultCancelled = 1 };
    enum Style : uint32_t { kStyleSolo = 0, kStyleMulti = 1 };
    enum HelpVariant : uint32_t { kHelpNormal = 0, kHelpTournament = 1 };
    // Hit shapes by the kind the collision world reports.
    static constexpr uint32_t kShapeOutside = 0;
    static constexpr uint32_t kShapeWindow = 1;
    static constexpr uint32_t kShapeMember = 2;
    static constexpr uint32_t kShapeCom = 3;
    static constexpr uint32_t kShapeOk = 4;

    struct Setup {
        uint8_t drawPriority = 0;
        ChangeCallback callback = nullptr;
        void* context = nullptr;
        uint32_t style = kStyleSolo;
    };
    // One selector's availability, range and first value.
    struct ValueRecord {
        uint8_t available = 0;
        int8_t minimum = 0;
        int8_t maximum = 0;
        int8_t value = 0;
    };

    // One count row: its range and value, and the copies of the selector and arrow layers
    // that show it.
    struct Selector {
        rk::ui::LayerController* window = nullptr;
        rk::ui::LayerController* selector = nullptr;
        rk::ui::LayerController* arrow = nullptr;
        uint8_t index = 0;
        int8_t minimum = 0;
        int8_t maximum = 0;
        int8_t value = 0;
        uint32_t kind = 0;
        uint8_t available = 0;
        uint8_t selected = 0;
        uint8_t changed = 0;
        uint32_t style = kStyleSolo;

        // Clamps into the range; true when the value changed.
        bool Set(int32_t next);
        // One step down (-1) or up (+1); past an end it wraps only when `wrap`, else stays.
        bool Step(int32_t direction, bool wrap);
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit PersonComDialog(qel::fnd::IAllocator* allocator);
    ~PersonComDialog() override;

    // Before the object is added.
    void SetSetup(const Setup& setup) { setup_ = setup; }
    // The input the dialog reads; null puts back its own.
    void SetInput(CommonInput* input) { input_ = input != nullptr ? input : &ownInput_; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    // A pointer message of the collision world (hover gained or tap) on a hit shape of that
    // kind; only taken while the dialog waits for input.
    void HandlePointer(uint32_t messageId, uint32_t kind);

    void Open(const ValueRecord& member, const ValueRecord& com, uint32_t helpVariant);
    [[nodiscard]] bool IsSelecting() const { return state_ != kStateClosed && state_ != 5; }
    [[nodiscard]] int32_t GetMemberCount() const { return selectors_[kItemMember].value; }
    [[nodiscard]] int32_t GetComCount() const { return selectors_[kItemCom].value; }
    void SetMemberValue(int32_t value);
    void SetComValue(int32_t value);
    // A new range for the computer count; its value is clamped into it and shown at once.
    void SetComRange(int32_t minimum, int32_t maximum);
    void SetCursor(uint32_t item);

    [[nodiscard]] uint32_t GetResult() const { return result_; }
    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint32_t GetCursor() const { return cursor_; }
    [[nodiscard]] const Selector& GetSelector(uint32_t index) const { return selectors_[index < kSelectorCount ? index : 0]; }
    // The text key the help line shows; null while the OK button is selected.
    [[nodiscard]] const char* GetHelpKey() const { return helpKey_; }
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }

private:
    void BuildSelector(uint32_t index);
    void BuildCollider();
    void StepKeys();
    // True when the pointer acted this frame.
    bool StepPointer();
    void MoveCursor(int32_t direction);
    void ChangeValue(Selector& selector, int32_t direction, bool wrap, const char* pressAnimation);
    void DecideOk();
    void Cancel();
    void Close();
    void UpdateSelector(Selector& selector);
    void UpdateOkButton();
    void NotifyChange();
    [[nodiscard]] bool PointerHits(rk::ui::LayerController* layer, const char* cast) const;
    [[nodiscard]] const char* StyleAnimation() const;

    ChangeCallback callback_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<OrvaniteScenePlayer> scene_;
    rk::ui::LayerController* window_ = nullptr;
    std::array<Selector, kSelectorCount> selectors_{};
    rk::ui::LayerController* okButton_ = nullptr;
    uint8_t okSelected_ = 0;
    uint8_t okReady_ = 0;
    uint32_t helpVariant_ = kHelpNormal;
    uint32_t state_ = kStateClosed;
    uint32_t cursor_ = kItemMember;
    uint32_t result_ = kResultCancelled;
    Setup setup_;
    rk::ui::GOCUICollider* collider_ = nullptr;
    const char* helpKey_ = nullptr;
    CommonInput ownInput_;
    CommonInput* input_ = &ownInput_;
    MenuSoundCounts sounds_;
};

}  // namespace app::ui
