#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "src/ui/characterselect/character_select_context.h"

namespace app::ui {

// What the style and control-type selectors share: one entry per human input, each serving
// the panel it was started for, read every frame while enabled. Neither draws: the panel
// shows the choice.
class CharacterSelectStepSelector : public rk::game::GameObject {
public:
    struct Entry {
        uint32_t input = 0;
        uint32_t panel = 0;
        uint8_t style = 0;
        bool enabled = false;
    };

    explicit CharacterSelectStepSelector(qel::fnd::IAllocator* allocator);

    void SetContext(CharacterSelectContext* context) { context_ = context; }
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    // Hit shapes on the panels' choosers carry panel × kPointerParts + part.
    static constexpr uint32_t kPointerParts = 4;
    [[nodiscard]] static uint32_t PointerShape(uint32_t panel, uint32_t part) { return panel * kPointerParts + part; }
    // A pointer on a part of a panel's chooser: only the first input's entry serving that
    // panel takes it, as the pointer stands for that input.
    void OnPointer(uint32_t messageId, uint32_t shape);

    [[nodiscard]] uint32_t GetEntryCount() const { return entryCount_; }
    [[nodiscard]] const Entry& GetEntry(uint32_t index) const { return entries_[index]; }

protected:
    [[nodiscard]] rk::game::GameManager* Manager() const { return context_ != nullptr ? context_->manager : nullptr; }
    // Enables the entry of the player's own input, or else the first input's entries that
    // are free, for the player.
    void StartFor(uint32_t player, uint8_t style);
    virtual void EnableEntry(Entry& entry, uint32_t player, uint8_t style);
    virtual void CloseEntry(Entry& entry);
    void DisableAll();
    // The entry's step ends: the screen is told by `message`, the entry closes and the cue
    // sounds; a cancel also plays the return button.
    void EndEntry(Entry& entry, rk::fnd::Message& message, bool cancelled);
    // The return button cancels what the first input is choosing.
    void CancelFirstInputEntries();

    virtual void OnLeftRight(Entry& entry, bool right) = 0;
    virtual void OnDecide(Entry& entry) = 0;
    virtual void OnCancel(Entry& entry) = 0;
    virtual void OnStart(Entry& /*entry*/) {}
    virtual void OnPointerPart(Entry& entry, bool tapped, uint32_t part) = 0;
    // The pointer messages; false for any other message.
    bool DispatchPointer(const rk::fnd::Message& message);

    CharacterSelectContext* context_ = nullptr;
    std::array<Entry, kMaxSelectPlayers> entries_{};
    uint32_t entryCount_ = 0;

private:
    void ReadEntry(Entry& entry);
};

// The style step: the blob game or the four-block game.
class UICharacterSelectStyle final : public CharacterSelectStepSelector, public ObjFooterTouchListener {
public:
    // The chooser's parts: the two styles.
    static constexpr uint32_t kPartBlob = 0;
    static constexpr uint32_t kPartFourBlock = 1;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit UICharacterSelectStyle(qel::fnd::IAllocator* allocator) : CharacterSelectStepSelector(allocator) {}

    bool DispatchMessage(rk::fnd::Message& message) override;
    bool OnFooterButton(uint32_t button) override;

private:
    void EnableEntry(Entry& entry, uint32_t player, uint8_t style) override;
    void CloseEntry(Entry& entry) override;
    void OnLeftRight(Entry& entry, bool right) override;
    void OnDecide(Entry& entry) override;
    void OnCancel(Entry& entry) override;
    void OnStart(Entry& entry) override;
    // Entering the other style selects it; tapping the style already chosen decides it.
    void OnPointerPart(Entry& entry, bool tapped, uint32_t part) override;
};

// The control-type step: nine types stepped left and right.
class UICharacterSelectControl final : public CharacterSelectStepSelector {
public:
    // The chooser's parts: the type's words decide, the arrows step.
    static constexpr uint32_t kPartDecide = 0;
    static constexpr uint32_t kPartLeft = 1;
    static constexpr uint32_t kPartRight = 2;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit UICharacterSelectControl(qel::fnd::IAllocator* allocator) : CharacterSelectStepSelector(allocator) {}

    bool DispatchMessage(rk::fnd::Message& message) override;

private:
    void OnLeftRight(Entry& entry, bool right) override;
    void OnDecide(Entry& entry) override;
    void OnCancel(Entry& entry) override;
    void OnPointerPart(Entry& entry, bool tapped, uint32_t part) override;
};

}  // namespace app::ui
