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

    CharacterSelectContext* context_ = nullptr;
    std::array<Entry, kMaxSelectPlayers> entries_{};
    uint32_t entryCount_ = 0;

private:
    void ReadEntry(Entry& entry);
};

// The style step: the blob game or the four-block game.
class UICharacterSelectStyle final : public CharacterSelectStepSelector, public ObjFooterTouchListener {
public:
    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit UICharacterSelectStyle(qel::fnd::IAllocator* allocator) : CharacterSelectStepSelector(allocator) {}

    bool DispatchMessage(rk::fnd::Message& message) override;
    void OnFooterButton(uint32_t button) override;

private:
    void EnableEntry(Entry& entry, uint32_t player, uint8_t style) override;
    void CloseEntry(Entry& entry) override;
    void OnLeftRight(Entry& entry, bool right) override;
    void OnDecide(Entry& entry) override;
    void OnCancel(Entry& entry) override;
    void OnStart(Entry& entry) override;
};

// The control-type step: nine types stepped left and right.
class UICharacterSelectControl final : public CharacterSelectStepSelector {
public:
    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit UICharacterSelectControl(qel::fnd::IAllocator* allocator) : CharacterSelectStepSelector(allocator) {}

    bool DispatchMessage(rk::fnd::Message& message) override;

private:
    void OnLeftRight(Entry& entry, bool right) override;
    void OnDecide(Entry& entry) override;
    void OnCancel(Entry& entry) override;
};

}  // namespace app::ui
