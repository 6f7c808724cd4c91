#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "src/overlay/gumo2p/gumo2p_result_manager.h"
#include "src/ui/gumo2pwindialogue/simple_state_machine.h"
#include "src/ui/gumo2pwindialogue/win_dialogue_screen.h"

namespace Gumo::P2P {
struct MatchPartMakers;
}

namespace app::ui {

// How a story stage rates a play: stars 0 to 3, whether it was perfect, and the stage's best
// value after it.
struct StageRating {
    uint8_t stars = 0;
    bool perfect = false;
    bool rated = false;
    uint32_t best = 0;
};

// What a stage rates by: its clear kind (0 score, 1 time, 2 level) and four thresholds.
struct StageGoal {
    uint8_t clearKind = 0;
    std::array<uint32_t, 4> thresholds{};
};

// Rates a play: a score or level against rising thresholds, or a finish frame whose
// hundredths of a second must stay under falling ones. Any other kind rates nothing.
[[nodiscard]] StageRating EvaluateStageStars(const StageGoal& goal, uint32_t value, uint32_t best);

// The window that closes most matches: the winner's plate and a character's words. It
// opens when the result flow starts it, waits for a decide (or half a second), and closes
// when the flow asks. Its layers' animations are reported to it as they end; a dialogue
// without a scene to play them has them end at once. Given a game, it draws its window in
// that game's UI manager.
class WinDialogue final : public Gumo::P2P::ResultDialogueWindow {
public:
    static constexpr uint32_t kStateSlots = 9;
    static constexpr uint32_t kAutoAcknowledgeFrames = 30;

    struct Setup {
        int8_t characterId = 0;
        uint16_t skinFlag = 0;
        uint16_t versusKind = 0;
        uint8_t drawPriority = 96;
    };

    explicit WinDialogue(const Setup& setup, rk::game::GameManager* game = nullptr);

    // The result flows of the matches given these makers make their dialogue as this window.
    static void AddTo(Gumo::P2P::MatchPartMakers& makers);

    // Versus kind by the match settings: 2 online, 1 local multiplayer, 0 against computers.
    [[nodiscard]] static uint16_t VersusKindOf(int32_t playContext, int32_t link);
    // The message key of a character for a versus kind ("result_%s_COM" and the like).
    [[nodiscard]] static std::string_view VersusSuffix(uint16_t versusKind);

    void EnterState1() override { machine_.ChangeState(1); }
    void EnterState6() override { machine_.ChangeState(6); }
    void OnDecide() override;
    [[nodiscard]] bool IsInState3Or4() const override;
    [[nodiscard]] uint32_t GetState() const override;
    [[nodiscard]] bool IsDecided() const override { return decided_; }
    void Update() override;

    // A layer animation of the dialogue's scene has ended.
    void OnMotionEnded(std::string_view animation);
    // The first player who won, or -1 (read when the dialogue shows).
    [[nodiscard]] int32_t GetWinner() const { return winner_; }
    [[nodiscard]] const char* GetLoopAnimation() const { return loop_; }
    void SetHasScene(bool hasScene) { hasScene_ = hasScene; }
    [[nodiscard]] const WinDialogueScreen* GetScreen() const { return screen_.get(); }

private:
    void PerFrameWaitScene();
    void EnterShow();
    void PerFrameLoop();
    void PerFrameWait();
    void LeaveWait();
    void EnterClose();
    void StartMotion(const char* animation);
    void CheckMotionEnded();
    [[nodiscard]] bool HasLocalPlayerWon() const;

    Setup setup_;
    SimpleStateMachine<WinDialogue, kStateSlots> machine_;
    uint32_t wait_ = 0;
    bool decided_ = false;
    bool hasScene_ = false;
    int32_t winner_ = -1;
    const char* loop_ = nullptr;
    // An animation started without a scene, ended on the next frame.
    const char* pendingEnd_ = nullptr;
    // The animation the window plays, reported once its message layer has ended it.
    const char* motion_ = nullptr;
    std::unique_ptr<WinDialogueScreen> screen_;
};

}  // namespace app::ui
