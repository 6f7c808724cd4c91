#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "src/ui/characterselect/character_select_context.h"

namespace app::ui {

// The team phase of three or four players: every player moves itself between four teams and
// decides; a last decision that would put every player into one team is refused. Like the
// character grid, the first input goes on to decide for the computer players and keeps a
// stack of them for cancel. Ends with the four teams, or with the cancelled flag when the
// first player backs out of the phase.
class UICharacterSelectTeam final : public rk::game::GameObject, public ObjFooterTouchListener {
public:
    enum State : uint8_t { StateTeamIdle, StateTeamIn, StateTeamChoose, StateTeamFinish };
    enum Flag : uint8_t { kFlagOpen = 0x1, kFlagBackingOut = 0x2, kFlagAllDecided = 0x4, kFlagOwnTeams = 0x8 };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit UICharacterSelectTeam(qel::fnd::IAllocator* allocator);

    // The screen's records, one per player in player order.
    void SetSetup(CharacterSelectContext* context, CharacterSelectRecord* records);
    void OnAddedToGame(rk::game::GameManager* manager) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool OnFooterButton(uint32_t button) override;

    // A pointer on a team's mark (the team, 1 to 4): the first input's active user moves into
    // that team when the pointer enters it and decides when its own team is tapped.
    void OnPointer(uint32_t messageId, uint32_t team);
    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint32_t GetTeam(uint32_t player) const { return teams_[player]; }
    [[nodiscard]] bool IsDecided(uint32_t player) const { return decided_[player] != 0; }
    [[nodiscard]] uint8_t GetFlags() const { return flags_; }
    [[nodiscard]] bool IsUserActive(uint32_t player) const { return users_[player].active; }
    [[nodiscard]] int8_t GetUserOwner(uint32_t player) const { return users_[player].owner; }

private:
    using User = CharacterSelectUser;

    [[nodiscard]] rk::game::GameManager* Manager() const { return context_ != nullptr ? context_->manager : nullptr; }
    [[nodiscard]] uint32_t Players() const;
    [[nodiscard]] int32_t ActiveUserOf(int32_t owner) const { return app::ui::ActiveUserOf(users_.data(), Players(), owner); }
    [[nodiscard]] bool AllTeamsEqual() const;
    [[nodiscard]] uint32_t UndecidedCount() const;
    void ChangeState(State next);
    void EnterState();
    void EnterChoose();
    void ReadInput(uint32_t input);
    void MoveTeam(uint32_t player, uint32_t team, bool byHand);
    void TryDecide(uint32_t player);
    void DecideTeam(uint32_t player, bool byInput);
    void HandOn(uint32_t player, int8_t owner);
    void GiveUser(uint32_t player, int8_t owner);
    void Cancel(int32_t owner);
    void Start(int32_t owner);
    void ChangePhase(uint8_t phase);
    void Finish();

    CharacterSelectContext* context_ = nullptr;
    CharacterSelectRecord* records_ = nullptr;
    State state_ = StateTeamIdle;
    uint8_t flags_ = 0;
    uint32_t inputCount_ = 0;
    uint32_t movedMask_ = 0;
    std::array<uint32_t, kMaxRecordPlayers> teams_{1, 2, 3, 4};
    std::array<uint32_t, kMaxRecordPlayers> decided_{};
    std::array<User, kMaxRecordPlayers> users_{};
    std::array<bool, kMaxSelectPlayers> inputEnabled_{};
    std::array<std::vector<uint32_t>, kMaxSelectPlayers> stacks_;
};

}  // namespace app::ui
