#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "src/ui/characterselect/character_select_context.h"

namespace app::ui {

// The grid of character icons on which every player moves a cursor of its own. Every human
// input drives its own player's cursor; the first input goes on to choose for the computer
// players one after another and keeps a stack of the players it decided, so that cancel
// walks back through them. Locked characters and empty cells cannot be chosen.
class UICharacterSelectIcon final : public rk::game::GameObject, public ObjFooterTouchListener {
public:
    static constexpr uint32_t kCellCount = 40;
    static constexpr uint32_t kColumns = 8;
    static constexpr uint32_t kRows = kCellCount / kColumns;
    static constexpr int8_t kRemoteOwner = 127;
    static constexpr float kRandomSeconds = 1.0f;
    static constexpr float kRandomStepSeconds = 1.0f / 30.0f;
    // The character id of each cell; 40 or more is an empty cell.
    static const std::array<uint8_t, kCellCount> kCells;

    using User = CharacterSelectUser;
    // The colour of a cell's card, by the character's group; the cards' crops keep this order.
    enum GroupColour : uint8_t { kGroupRed, kGroupGreen, kGroupBlue, kGroupYellow, kGroupPurple };
    [[nodiscard]] static GroupColour GroupColourOf(uint8_t character);

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit UICharacterSelectIcon(qel::fnd::IAllocator* allocator);

    void SetContext(CharacterSelectContext* context) { context_ = context; }
    void OnAddedToGame(rk::game::GameManager* manager) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool OnFooterButton(uint32_t button) override;
    // A pointer on a cell's hit shape (its index): the first input's active user moves there
    // when the pointer enters it and decides when the cell under its cursor is tapped.
    void OnPointer(uint32_t messageId, uint32_t cell);

    [[nodiscard]] const User& GetUser(uint32_t player) const { return users_[player]; }
    [[nodiscard]] uint8_t GetCursorCharacter(uint32_t player) const { return cursorCharacter_[player]; }
    [[nodiscard]] int32_t GetCursorCell(uint32_t player) const { return cursorCell_[player]; }
    [[nodiscard]] bool IsDecided(uint32_t player) const { return decided_[player] != 0; }
    // A decided player's cursor stays on its cell as a mark of the choice, without its ring,
    // until the player is taken back or the phase changes.
    [[nodiscard]] bool IsChosenMarkShown(uint32_t player) const { return chosen_[player]; }
    [[nodiscard]] bool IsRandomRunning(uint32_t player) const { return random_[player].running; }
    [[nodiscard]] bool IsAnyRandomRunning() const;
    [[nodiscard]] bool IsLocked() const { return locked_; }
    [[nodiscard]] bool IsInputEnabled(uint32_t input) const { return inputEnabled_[input]; }
    [[nodiscard]] bool IsCellSelectable(uint32_t cell) const { return selectable_[cell]; }

private:
    struct RandomSelect {
        float elapsed = 0.0f;
        float step = 0.0f;
        bool running = false;
    };

    [[nodiscard]] rk::game::GameManager* Manager() const { return context_ != nullptr ? context_->manager : nullptr; }
    [[nodiscard]] int8_t PadOfPlayer(uint32_t player) const;
    [[nodiscard]] int32_t ActiveUserOf(int32_t owner) const { return app::ui::ActiveUserOf(users_.data(), playerCount_, owner); }
    [[nodiscard]] int32_t CellOf(uint8_t character) const;
    void ReadInput(uint32_t input);
    void MoveCursor(uint32_t player, int32_t dx, int32_t dy);
    void MoveToCharacter(uint32_t player, uint8_t character);
    void PlaceCursor(uint32_t player, int32_t cell, bool moved);
    void ShowCursor(uint32_t player);
    void HideCursor(uint32_t player);
    void Undecide(uint32_t player);
    void GiveUser(uint32_t player, int8_t owner);
    void StartUser(uint32_t player, int8_t owner, bool isComputer);
    void Decide(uint32_t player, bool strongRequest);
    void StartRandom(uint32_t player);
    void VoiceChange(uint32_t player);
    void StartAll();
    void Cancel(int32_t owner);
    void Complete(uint32_t player);
    void ChangePhase(uint8_t phase);
    void StepRandom(float dt);
    void EnableInputs(bool on);
    [[nodiscard]] bool AllDecided() const;

    CharacterSelectContext* context_ = nullptr;
    uint32_t playerCount_ = 0;
    uint32_t inputCount_ = 0;
    std::array<User, kMaxSelectPlayers> users_{};
    std::array<int32_t, kMaxSelectPlayers> cursorCell_{};
    std::array<uint8_t, kMaxSelectPlayers> cursorCharacter_{};
    std::array<uint8_t, kMaxSelectPlayers> decided_{};
    std::array<RandomSelect, kMaxSelectPlayers> random_{};
    std::array<bool, kMaxSelectPlayers> inputEnabled_{};
    std::array<bool, kMaxSelectPlayers> chosen_{};
    std::array<std::vector<uint32_t>, kMaxSelectPlayers> stacks_;
    std::array<bool, kCellCount> selectable_{};
    std::array<uint8_t, kCharacterCount> unlocked_{};
    uint32_t unlockedCount_ = 0;
    uint32_t movedMask_ = 0;
    bool locked_ = false;
};

}  // namespace app::ui
