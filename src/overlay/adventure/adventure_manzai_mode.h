#pragma once
#include <cstdint>
#include <memory>

#include "engine/framework/game/game_object.h"
#include "src/system/task_ref.h"

namespace rk::game {
class GameObjectClass;
}

namespace app::adventure {

class PrimaryAdventureBook;
struct AdventureBook;

// The story's dialogue scene (scene 19): plays one dialogue, then decides where the story
// goes: into the stage's match after its first part, back to the map after its second, on to
// the ending and the staff roll after the last stage, or back to the map after the opening.
// A scene the gallery plays (the session's gallery playback) shows both parts of a stage's
// dialogue, or the opening or the ending, and goes back to the menus, which reopen the gallery.
class AdventureManzaiMode final : public rk::game::GameObject {
public:
    enum class State : uint8_t { kInit, kStartDialogue, kWaitDialogue, kAfterDialogue, kIdle };
    static constexpr uint8_t kFlagAfterMatch = 1u << 0;
    static constexpr uint8_t kFlagGalleryView = 1u << 1;
    static constexpr uint8_t kFlagDialogueFinished = 1u << 2;
    static constexpr uint8_t kFlagEndingNext = 1u << 3;
    // The stage after whose second part the ending plays.
    static constexpr uint16_t kLastStageCode = 67;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();
    // The scene a story dialogue was entered from is a match scene.
    [[nodiscard]] static bool IsMatchScene(uint32_t scene);

    explicit AdventureManzaiMode(qel::fnd::IAllocator* allocator);
    ~AdventureManzaiMode() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool ProcessMessage(rk::fnd::Message& message) override;
    // One step of the state machine, as each update runs it.
    void Step();

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint8_t GetFlags() const { return flags_; }
    [[nodiscard]] TaskBase* GetDialogue() const;
    [[nodiscard]] AdventureBook& Book();

private:
    void StartDialogue();
    void AfterDialogue();
    void AdjustCurrentStage();
    [[nodiscard]] bool IsGalleryFirstPart();
    void Enter(State state);

    std::unique_ptr<PrimaryAdventureBook> book_;
    TaskRef dialogue_;
    State state_ = State::kInit;
    uint8_t flags_ = 0;
    // The scene this mode asked for as it left; the next scene's request is made once.
    bool left_ = false;
};

}  // namespace app::adventure
