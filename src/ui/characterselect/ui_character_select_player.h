#pragma once
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "src/game/color_universal_manager.h"
#include "src/game/state/game_state.h"
#include "src/ui/characterselect/character_select_context.h"

namespace app::ui {

// One player's panel: it owns the player's choices (character, style, control type, voice
// change and a computer's strength) in a copy of the player's setup, walks the player through
// the steps (character on the grid, then style, then control type) by starting the objects
// that serve each step, and publishes its state code for the footer. It is one of the colour
// filter's displays: its colour icon follows whether its player has the filter on.
class UICharacterSelectPlayer final : public rk::game::GameObject, public ColorUniversalFilterChangeListener {
public:
    static constexpr int32_t kNoStyleLock = -1;
    // The style a rated internet match fixes: blob (0) for rating mode 1, four-block (1) for
    // mode 2; none otherwise.
    [[nodiscard]] static int32_t RatedStyleLock(bool ratedSession, int32_t ratingMode);
    enum Step : uint8_t { kStepCharacter = 0x1, kStepStyle = 0x2, kStepControl = 0x4, kAllSteps = 0x7 };
    enum State : uint8_t {
        StateNone,
        StateCharaSelect,
        StateStyleIn,
        StateStyleSelect,
        StateStyleOut,
        StateControlIn,
        StateControlSelect,
        StateControlOut,
        StateComplete,
        StateDone,
    };
    static constexpr uint32_t kDecisionVoice = 12;
    static constexpr uint32_t kStrongSe = 107;
    // The trick display's texts for a computer made strong as it was decided, turned strong
    // and turned back.
    static constexpr int32_t kTrickStrongest = 1;
    static constexpr int32_t kTrickStrongOn = 8;
    static constexpr int32_t kTrickStrongOff = 11;
    // The mark of what the character is good at, which the game kind decides.
    enum Specialty : uint8_t { kSpecialtyOff, kSpecialtyParty, kSpecialtyMix, kSpecialtyEndless };

    struct Setup {
        uint32_t layout = 0;
        uint32_t player = 0;
        const GameState::PlayerSetup* setup = nullptr;
        // The local player's shared record; null for the others.
        CharacterSelectRecord* record = nullptr;
        CharacterSelectContext* context = nullptr;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit UICharacterSelectPlayer(qel::fnd::IAllocator* allocator);
    ~UICharacterSelectPlayer() override;

    void SetSetup(const Setup& setup);
    void OnAddedToGame(rk::game::GameManager* manager) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void OnColorFilter(uint32_t player, bool filterOn) override;

    [[nodiscard]] static Specialty SpecialtyOfGameKind(int32_t gameKind);
    // The party words of a character's item leaning ("character_partyNN"); null outside the
    // table.
    [[nodiscard]] static const char* PartyTextKey(uint8_t character);

    // Steps decided, done and the decision voice over.
    [[nodiscard]] bool IsComplete() const;
    // What the footer counts as finished: the steps decided and the done state reached.
    [[nodiscard]] bool IsFinished() const { return decided_ == kAllSteps && state_ == StateDone; }
    [[nodiscard]] int32_t GetStateCode() const { return stateCode_; }
    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint8_t GetDecidedSteps() const { return decided_; }
    [[nodiscard]] const GameState::PlayerSetup& GetSetupCopy() const { return setup_; }
    [[nodiscard]] uint32_t GetPlayer() const { return player_; }
    [[nodiscard]] uint8_t GetCharacter() const { return setup_.characterId; }
    [[nodiscard]] uint8_t GetStyle() const { return (setup_.klotLevel & kStyleBit) != 0 ? 1 : 0; }
    [[nodiscard]] bool IsVoiceChangeOn() const { return (setup_.klotLevel & kVoiceChangeBit) != 0; }
    [[nodiscard]] bool IsStrong() const { return (setup_.gumoLevel & kStrongBit) != 0; }
    [[nodiscard]] uint8_t GetControlType() const { return setup_.teamVoice & kControlTypeMask; }
    [[nodiscard]] bool IsColorIconOn() const { return colorIconOn_; }
    [[nodiscard]] Specialty GetSpecialty() const { return specialty_; }

private:
    static constexpr uint16_t kStrongBit = 0x1;

    [[nodiscard]] bool IsMine(uint32_t player) const { return player == player_; }
    void HandleFamilyMessage(const rk::fnd::Message& message);
    void Undecide();
    void Evaluate();
    void ChangeState(State next);
    void EnterState();
    void SetCharacter(uint8_t character);
    void SetStyle(uint8_t style);
    void SetVoiceChange(bool on);
    void SetControlType(uint8_t type);
    void SetStrong(bool on);
    void StepControl(bool right);
    void OnDecideAll(const charsel::DecideAll& payload);
    void OnDecideChara(bool strongRequest);
    void OnSelectChara(uint8_t character);
    void SetRecordFlag(uint8_t flag, bool on);
    [[nodiscard]] bool ControlStepApplies() const;
    [[nodiscard]] static bool ComputeStyleSelectable();
    [[nodiscard]] uint8_t InitialStyle() const;
    // An internet session outside a club room, where the rating mode decides the style.
    [[nodiscard]] static bool IsRatedSession();

    CharacterSelectContext* context_ = nullptr;
    CharacterSelectRecord* record_ = nullptr;
    GameState::PlayerSetup setup_{};
    uint32_t layout_ = 0;
    uint32_t player_ = 0;
    bool isComputer_ = false;
    bool styleSelectable_ = false;
    uint8_t initialControl_ = 0;
    uint8_t decided_ = 0;
    int32_t stateCode_ = kPanelNotStarted;
    int32_t voiceSlot_ = -1;
    State state_ = StateNone;
    Specialty specialty_ = kSpecialtyOff;
    bool colorIconOn_ = false;
    bool registeredDisplay_ = false;
};

}  // namespace app::ui
