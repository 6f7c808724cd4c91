#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/framework/game/game_object.h"
#include "src/overlay/internet_menu/standby_greetings.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// What the standby rooms' greeting and cheer selectors share: the window of fifteen pictures
// in three rows of five over the standby screen, its opening and closing, the cursor, the
// press of the chosen one and the result the owner reads. The owner adds the selector to the
// game, hands it the keys of every frame (it is never stepped by the game on its own), reads
// the result once the close has ended and then kills it.
class InternetStandbySelector : public rk::game::GameObject {
public:
    static constexpr const char* kProject = "ui_int_standby_greeting";
    static constexpr const char* kScene = "ui_int_standby_greeting";
    static constexpr uint8_t kDrawPriority = 99;
    // The key slots the owner hands over: the menus' seven, then the two page keys.
    static constexpr uint32_t kSlotPagePrevious = 7;
    static constexpr uint32_t kSlotPageNext = 8;
    // Pointer modes.
    static constexpr int32_t kPointerPress = 1;
    static constexpr int32_t kPointerHeld = 2;
    static constexpr int32_t kPointerRelease = 3;

    enum class State : uint8_t { kBuild, kOpen, kChoose, kPageChange, kPress, kClose, kDone };
    enum Result : int32_t { kResultNone = 0, kResultChosen = 1, kResultCancelled = 2 };

    explicit InternetStandbySelector(qel::fnd::IAllocator* allocator);

    void OnAddedToGame(rk::game::GameManager* manager) override;
    // One frame with the owner's keys (bit n for slot n).
    void Step(uint32_t pressedSlots);
    // One frame in a standby room: the room's return button and decide button act on the
    // selector (as back and advance) while it is open. True while there is no result yet.
    bool StepInRoom(uint32_t pressedSlots, bool returnPressed, bool decidePressed);
    // The pointer on an item (0 to 14 the pictures; the greeting selector adds its tabs and
    // page arrows) in one of the pointer modes.
    void SetCursor(int32_t item, int32_t mode);

    [[nodiscard]] int32_t GetResult() const { return result_; }
    [[nodiscard]] bool HasNoResult() const { return result_ == kResultNone; }
    // The owner wants the selector gone: the waiting states cancel (the press and the close
    // already finish on their own).
    void RequestClose() { closeRequest_ = true; }

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] int32_t GetCursor() const { return cursor_; }
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }

protected:
    static constexpr int32_t kSlots = kGreetingPageSlots;

    // The cursor table of what shows now.
    [[nodiscard]] virtual GreetingNavEntry Neighbours(int32_t item) const = 0;
    // How many pictures show now (the cursor and the pointer reach only those).
    [[nodiscard]] virtual int32_t EntryCount() const = 0;
    // Decide on the cursor's picture: false when it may not be chosen.
    [[nodiscard]] virtual bool MayChoose() const = 0;
    // The picture under the cursor becomes the choice (entering the press).
    virtual void TakeChoice() = 0;
    // Every picture's look and words for the cursor now.
    virtual void RefreshSlots() = 0;
    // The page keys and the pointer past the pictures; nothing in a selector of one page.
    virtual void StepPage(int32_t /*step*/) {}
    virtual void PointAtExtra(int32_t /*item*/, int32_t /*mode*/) {}
    // Extra layers of the window (made before the composition, from layer id `firstId`), and
    // their words once the composition is there; they open and close with the window.
    virtual void MakeExtras(uint16_t /*firstId*/) {}
    virtual void OnBuilt() {}
    virtual void ShowExtras(bool /*shown*/) {}
    [[nodiscard]] virtual bool AreExtrasEnded() const { return true; }
    virtual void PlayOnExtras(const char* /*animation*/) {}

    // A page change: the window plays its turn, the cursor goes to the first picture.
    void BeginPageChange();
    void Refuse() { PlayMenuCue(sounds_, kCueRefuse); }
    [[nodiscard]] rk::ui::GOCSprite* Sprite() const { return sprite_; }
    [[nodiscard]] rk::ui::GOCUIComposition* Composition() const { return composition_; }
    [[nodiscard]] rk::ui::LayerController* Icon(int32_t slot) const { return icons_[static_cast<size_t>(slot)]; }
    [[nodiscard]] static std::string IconLayerName(int32_t slot);
    [[nodiscard]] static std::string IconTextName(int32_t slot);
    // The look of a picture: lit under the cursor, and the locked look when it may not be
    // chosen.
    void PlayIconLook(int32_t slot, bool lit, bool locked);

    int32_t cursor_ = 0;

private:
    void ChangeState(State state);
    void EnterOpen();
    void EnterPress();
    void EnterClose();
    void StepChoose(uint32_t pressedSlots);
    void MoveCursor(int32_t item);
    void Decide();
    void Cancel();
    [[nodiscard]] bool IsListEnded() const;

    State state_ = State::kBuild;
    int32_t result_ = kResultNone;
    int32_t pendingResult_ = kResultNone;
    bool closeRequest_ = false;
    int32_t hovered_ = 0;
    int32_t pressed_ = -1;
    MenuSoundCounts sounds_;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* list_ = nullptr;
    std::array<rk::ui::LayerController*, kSlots> icons_{};
};

}  // namespace app::ui
