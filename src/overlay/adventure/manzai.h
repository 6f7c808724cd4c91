#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/adventure/adventure_session_commands.h"
#include "src/overlay/adventure/adventure_stage.h"
#include "src/script/script_host.h"
#include "src/system/task_base.h"

class TScriptManager;
namespace rk::game {
class GameManager;
}
namespace Gumo::P2P {
class StageBg;
}
namespace app::ui {
class UIManzaiActors;
class UIManzaiHukidashi;
class UIManzaiNamePlate;
}  // namespace app::ui

namespace app::adventure::Script {

// One story dialogue scene: a background, up to two characters facing each other, the speech
// balloon and the name plates, played from the scene's script. The script drives everything
// through the dialogue commands; the scene keeps the screen objects and the player's keys
// (decide ends a line, the skip key ends the scene, the auto key switches automatic lines).
// When the script has run out, or the player skips, or there is nothing to play, the scene
// ends and its end message reaches the dialogue mode.
class Manzai final : public TaskBase, public ScriptCommandTarget {
public:
    static constexpr uint16_t kTaskGroup = 2;
    static constexpr int32_t kSlotCount = 30;
    static constexpr int32_t kSideCount = 2;
    static constexpr int32_t kNoSlot = -1;
    static constexpr int32_t kEmptyKind = -1;
    static constexpr int32_t kFigurelessKind = 44;
    static constexpr int32_t kFigurelessSlot = 29;
    static constexpr int32_t kDefaultAutoTextWait = 35;
    static constexpr int32_t kBackgroundCount = 38;
    static constexpr int32_t kShakeFramesOfEffectAll = 30;

    enum Flag : uint32_t {
        kFlagStarted = 1u << 0,
        kFlagBuilt = 1u << 1,
        kFlagMainPending = 1u << 2,
        kFlagOpeningSeen = 1u << 5,
        kFlagSavePending = 1u << 6,
        kFlagDemoDarkness = 1u << 8,
        kFlagBrightnessRestore = 1u << 9,
        kFlagAutoText = 1u << 10,
    };

    struct Slot {
        int32_t kind = kEmptyKind;
        uint32_t colour = 0;
        uint32_t secondColour = 0;
        // The half chosen for the two-part figure until the character enters, then its side.
        int32_t partOrSide = 0;
    };

    struct Fade {
        int32_t mode = 0;
        int32_t duration = 1;
        int32_t delay = 0;
        int32_t state = 0;  // 0 idle, 1 delaying, 2 running
        int32_t counter = 0;
        float step = 0.0f;
        float alpha = 0.0f;
    };

    // The scene plays the dialogue the session names (demoKind, demoPart, stage code and type).
    Manzai(TaskBase* parent, rk::game::GameManager* game, AdventureBook& book);
    ~Manzai() override;

    void Update() override;

    bool TakesArguments(std::string_view name) override;
    ScriptCommandOutcome RunCommand(std::string_view name, const ScriptCommandArgs& args) override;

    // The script of the session's dialogue: false (and empty names) when the session names none.
    static bool FormatScriptName(const AdventureSessionHead& session, std::string* package, std::string* script);
    // Background id of a script background number; 0 (none) outside the table.
    [[nodiscard]] static int32_t BackgroundIdOf(int32_t number);
    // The name plate's name id of a character kind.
    [[nodiscard]] static int32_t NameIdOf(int32_t kind);
    // A character kind's two colours (the balloon's first).
    [[nodiscard]] static uint32_t BalloonColourOf(int32_t kind);

    [[nodiscard]] uint32_t GetFlags() const { return flags_; }
    [[nodiscard]] bool Exists() const { return exists_; }
    [[nodiscard]] const Slot& GetSlot(int32_t slot) const { return slots_[slot < 0 || slot >= kSlotCount ? 0 : slot]; }
    [[nodiscard]] int32_t GetSideSlot(int32_t side) const { return IsSide(side) ? sides_[side] : kNoSlot; }
    [[nodiscard]] int32_t GetBackgroundId() const { return backgroundId_; }
    [[nodiscard]] int32_t GetLastSpeakingSide() const { return lastSide_; }
    [[nodiscard]] int32_t GetAutoTextWait() const { return autoWait_; }
    [[nodiscard]] int32_t GetShakeFrames() const { return shakeFrames_; }
    [[nodiscard]] const Fade& GetFade(int32_t overlay) const { return fades_[overlay == 1 ? 1 : 0]; }
    [[nodiscard]] int32_t GetLoopSe() const { return loopSe_; }
    [[nodiscard]] TScriptManager* GetScriptManager() const { return script_.get(); }
    [[nodiscard]] app::ui::UIManzaiHukidashi* GetBalloon() const;
    [[nodiscard]] app::ui::UIManzaiNamePlate* GetNamePlate() const;
    [[nodiscard]] app::ui::UIManzaiActors* GetActors() const;
    // Key presses of this frame as the actors' input reads them (tests press them by hand).
    void PressKeys(uint32_t keys) { pressedByHand_ |= keys; }
    void ToggleAutoText();

private:
    [[nodiscard]] static bool IsSide(int32_t side) { return side >= 0 && side < kSideCount; }
    [[nodiscard]] static bool IsSlot(int32_t slot) { return slot >= 0 && slot < kSlotCount; }

    void DecideExistence();
    [[nodiscard]] bool StageDialogueExists() const;
    void Start();
    void Build();
    void End(bool skipped);
    void StepCharacterExits();
    void StepText(uint32_t keys);
    void StepShake();
    void StepFades();
    [[nodiscard]] uint32_t TakeKeys();
    void ChangeBackground(int32_t id);

    void SetSlotKind(int32_t slot, int32_t kind);
    void EnterCharacter(int32_t side, int32_t slot);
    void ExitCharacters(int32_t sides, const char* animation);
    [[nodiscard]] bool IsWaitingForActs(int32_t sides) const;
    void AttentionCharacters(int32_t sides);
    void SetText(const std::string& key, int32_t side, int32_t shape);
    void ChangeName(int32_t side, int32_t id);
    void StartFade(int32_t overlay, int32_t mode, int32_t frames, int32_t delay);
    void StartShake(int32_t frames, int32_t delay);

    AdventureBook& book_;
    rk::game::GameManager* game_;
    AdventureSessionCommands sessionCommands_;
    std::unique_ptr<TScriptManager> script_;
    uint32_t flags_ = 0;
    bool exists_ = false;
    bool ended_ = false;
    std::array<Slot, kSlotCount> slots_{};
    std::array<int32_t, kSideCount> sides_{kNoSlot, kNoSlot};
    std::array<Fade, 2> fades_{};
    Gumo::P2P::StageBg* background_ = nullptr;
    int32_t backgroundId_ = 0;
    int32_t shakeFrames_ = 0;
    int32_t shakeDelay_ = 0;
    int32_t autoWait_ = kDefaultAutoTextWait;
    int32_t autoCount_ = 0;
    int32_t lastSide_ = -1;
    int32_t loopSe_ = -1;
    float masterLevel_ = 0.0f;
    uint32_t pressedByHand_ = 0;
    bool lineSettled_ = false;
    rk::game::GameObjectHandle balloon_;
    rk::game::GameObjectHandle plate_;
    rk::game::GameObjectHandle actors_;
};

}  // namespace app::adventure::Script
