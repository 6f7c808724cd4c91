#pragma once
#include <cstdint>

#include "src/game/gumo/input_interface.h"
#include "src/game/rules/operation_input.h"
#include "src/system/task_base.h"

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace Gumo::Input {

// The pad input of a local player: once per step it maps the pad's held buttons through the
// key configuration to an operation code and keeps the held, repeat and newly-pressed words
// that the piece operation reads.
class GumoInputCommon : public TaskBase::WorkClass, public IInput, public Klotan::Operate::IOperationInput {
public:
    static constexpr uint32_t kTypeCount = 9;
    static constexpr uint32_t kActionCount = 10;
    // The code of the update before the first one: quick drop, fast fall and both rotations
    // already held, so keys held while input starts give no press of those.
    static constexpr uint16_t kClearedPrevious = 0x3C;
    static constexpr uint8_t kRepeatDelay = 9;

    GumoInputCommon(Player::GumoPlayerBase* owner, uint32_t pad);
    ~GumoInputCommon() override;

    // IInput.
    void Update() override;
    void SetFeedback(uint16_t code) override;
    void SetFeedbackChannel(uint32_t channel, uint16_t code, uint8_t flag) override;
    // The words as the piece operation reads them.
    Klotan::Operate::OperationWords GetOperationWords() const override { return {held_, repeat_, pressed_}; }

    virtual void Clear();
    virtual void SetKeyAssignPair(uint32_t first, uint32_t second);
    virtual void SetKeyAssign(uint32_t index, uint32_t code, uint32_t flag);
    // This update's code; false when there is none yet (a remote player waiting).
    virtual bool Read(uint8_t* code);
    // The buttons of an action in a configuration type for the device bits; 0 out of range or
    // without a loaded key configuration.
    virtual uint32_t GetKeyBinding(uint32_t type, uint32_t action, uint32_t deviceBits) const;

    // The configuration type this player's keys follow.
    [[nodiscard]] uint32_t GetKeyConfigType() const;
    // Editing names of the configuration types and the actions ("???" out of range).
    [[nodiscard]] static const char* GetTypeCaption(uint32_t type);
    [[nodiscard]] static const char* GetActionCaption(uint32_t action);

    [[nodiscard]] Player::GumoPlayerBase* GetOwner() const { return owner_; }
    [[nodiscard]] uint32_t GetPad() const { return pad_; }
    [[nodiscard]] uint16_t GetHeld() const { return held_; }
    [[nodiscard]] uint16_t GetPrevious() const { return previous_; }
    [[nodiscard]] uint16_t GetRepeat() const { return repeat_; }
    [[nodiscard]] uint16_t GetPressed() const { return pressed_; }
    void SetEnabled(bool on) { enabled_ = on ? 1 : 0; }
    [[nodiscard]] bool IsEnabled() const { return enabled_ != 0; }

protected:
    // The pad's buttons mapped through the key configuration to an operation code.
    [[nodiscard]] uint8_t MapButtons(uint32_t held, uint32_t deviceBits) const;
    // The mapped pad with the injected byte of the input layer.
    [[nodiscard]] uint8_t ReadPad() const;
    [[nodiscard]] bool RotationKeysOff() const;
    [[nodiscard]] bool IsSkillKind() const;
    void UpdateWords(uint8_t code);
    uint16_t StepRepeat(uint8_t code);

    Player::GumoPlayerBase* owner_;
    uint32_t pad_;
    uint16_t held_ = 0;
    uint16_t previous_ = kClearedPrevious;
    uint16_t repeat_ = 0;
    uint16_t pressed_ = 0;
    struct RepeatState {
        uint8_t repeating = 0;
        uint8_t countdown = 0;
    } repeatState_[8];
    // Whether some bit's repeat state is set (some bit was held at the last step).
    uint8_t repeatActive_ = 0;
    uint8_t enabled_ = 1;
};

// The input the game modes create for pad players.
class GumoInputBase : public GumoInputCommon {
public:
    using GumoInputCommon::GumoInputCommon;
};

// The input of a player without a pad: it always reads 0.
class Dummy final : public GumoInputCommon {
public:
    using GumoInputCommon::GumoInputCommon;
    void SetKeyAssignPair(uint32_t, uint32_t) override {}
    void SetKeyAssign(uint32_t, uint32_t, uint32_t) override {}
    bool Read(uint8_t* code) override {
        if (code) *code = 0;
        return true;
    }
};

}  // namespace Gumo::Input
