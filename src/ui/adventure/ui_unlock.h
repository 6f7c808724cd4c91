#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "src/ui/adventure/ui_unlock_chara.h"
#include "src/ui/adventure/ui_unlock_complete.h"
#include "src/ui/adventure/ui_unlock_popup.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace rk::game {
class GameObjectClass;
class GOCInput;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class GOCUICollider;
}  // namespace rk::ui

namespace app::ui {

// The notices of the story map: one after another, lowest kind first, each closed by the
// player. Kinds 1 to 41 show in a pop-up with their message, 42 to 47 on the card of a new
// playable character, 48 and 49 on the story's completion card; each of the three is a
// controller of this object's sprite. The map hands in how the news are found, and asks for
// them; once nothing is left to show, the unlock data is written.
class UIUnlock final : public rk::game::GameObject {
public:
    enum Controller : int32_t { kPopup = 0, kCharacterCard = 1, kCompletionCard = 2, kNoController = 3 };
    enum class State : uint8_t { kIdle, kSelect, kWaitReady, kOpen, kActive, kPress, kClose };
    static constexpr uint32_t kSlotDecide = 4;
    static constexpr uint32_t kSlotCancel = 5;
    static constexpr int32_t kLastKind = 49;
    // The variable of the texts that name a character.
    static constexpr const char* kCharaVariable = "adv_UNLOCK_CHARA";
    // Writes the unlock data (and the main save record with it); false when nothing was written.
    using Saver = bool (*)();
    // Finds the news not announced yet (a mask of kinds) and marks them announced; with force
    // the unlock conditions are evaluated again first. The story's records it reads are its
    // owner's, so the owner hands it in.
    using NewsFinder = std::function<uint64_t(bool force)>;

    // What a kind shows: its controller, the pop-up's message key and the variable it fills
    // (the value a key, or the chapter number as text), or the card's name key and picture.
    struct KindLook {
        Controller controller = kNoController;
        const char* messageKey = "";
        const char* variable = "";
        const char* variableKey = "";
        int32_t chapter = 0;
        const char* nameKey = "";
        const char* picturePattern = "";
    };
    [[nodiscard]] static KindLook LookOf(int32_t kind, bool keyboard);

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();

    explicit UIUnlock(qel::fnd::IAllocator* allocator);
    ~UIUnlock() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;

    // News found replace what is still pending; the notices start when the object is idle.
    void Post(uint64_t kinds);
    // Looks for news and shows them; nothing without a finder.
    void CheckNewUnlocks(bool force);
    void SetSaver(Saver saver) { saver_ = saver; }
    void SetNewsFinder(NewsFinder finder) { newsFinder_ = std::move(finder); }
    // Clear while notices are pending or showing, or the unlock data is not written since.
    [[nodiscard]] bool IsSaved() const { return saved_ != 0; }
    [[nodiscard]] bool IsBusy() const { return busy_ != 0; }

    // One frame's newly pressed actions, bit n for slot n.
    void HandleInput(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape);
    void SetKeyboard(bool keyboard);
    void Step();

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] Controller GetController() const { return controller_; }
    [[nodiscard]] int32_t GetKind() const { return kind_; }
    [[nodiscard]] uint64_t GetPending() const { return pending_; }
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }
    // The kinds shown so far, in order.
    [[nodiscard]] const std::vector<int32_t>& GetShownKinds() const { return shown_; }

    // What the controllers build and fill their notices with.
    [[nodiscard]] rk::ui::GOCSprite* GetSprite() const { return sprite_; }
    [[nodiscard]] rk::ui::GOCUIComposition* GetComposition() const { return composition_; }
    [[nodiscard]] bool IsKeyboardInUse() const { return keyboard_; }
    // The controllers' layers share the sprite: each takes the next free number.
    [[nodiscard]] uint16_t TakeLayerId() { return nextLayerId_++; }

private:
    void Enter(State state);
    [[nodiscard]] UISpriteController* Current() const;

    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    UIUnlockPopup popup_;
    UIUnlockChara chara_;
    UIUnlockComplete complete_;
    // The controllers in the order of their numbers.
    std::array<UISpriteController*, 3> controllers_{&popup_, &chara_, &complete_};
    uint16_t nextLayerId_ = 0;
    MenuSoundCounts sounds_;
    std::vector<int32_t> shown_;
    Saver saver_ = nullptr;
    NewsFinder newsFinder_;
    State state_ = State::kIdle;
    Controller controller_ = kNoController;
    int32_t kind_ = 0;
    uint64_t pending_ = 0;
    bool keyboard_ = false;
    uint8_t busy_ = 0;
    uint8_t confirm_ = 0;
    uint8_t saved_ = 1;
};

}  // namespace app::ui
