#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "src/overlay/gumo2p/gumo2p_result_manager.h"
#include "src/ui/gumo2pwindialogue/simple_state_machine.h"
#include "src/ui/gumo2pwindialogue/story_result_books.h"
#include "src/ui/gumo2pwindialogue/adventure_session.h"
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

// The window that closes most matches: the winner's plate and a character's words; in the
// story, the stage's title and stars instead of the plate, and the stage's bookkeeping done
// when it is made. It opens when the result flow starts it, waits for a decide (or half a
// second), and closes when the flow asks. Its layers' animations are reported to it as they end; a dialogue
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

    // In a story match (play context 8) the dialogue keeps the books of the given session, or
    // of the story's registered books (story_result_books.h), or without them of a session of
    // its own for the chapter the match context names.
    explicit WinDialogue(const Setup& setup, rk::game::GameManager* game = nullptr,
                         adventure::AdventureSession* story = nullptr);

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
    [[nodiscard]] bool IsStory() const { return story_ != nullptr; }
    [[nodiscard]] const adventure::AdventureSession* GetStorySession() const { return story_; }
    // The character the window shows (a won story skill battle shows the stage's opponent).
    [[nodiscard]] int8_t GetCharacterId() const { return setup_.characterId; }
    // The star animation of the stars row once "in" ended (empty: none).
    [[nodiscard]] std::string_view GetStarAnimation() const { return starAnimation_; }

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
    [[nodiscard]] bool HasLocalPlayerLost() const;
    // What the stage rates, from the local player: the score, the finish frame or the fall level.
    [[nodiscard]] uint32_t StageValue() const;
    void OpenStoryBooks();
    void SetUpStory();
    void EnterAcknowledged();
    void ShowStars();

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
    int32_t playContext_ = -1;
    int32_t gameKind_ = 15;
    adventure::AdventureSession ownSession_;
    adventure::AdventureSession* story_ = nullptr;
    // The story's books the own session was read from and is written back to; null otherwise.
    const StoryResultBooks* books_ = nullptr;
    std::string_view starAnimation_;
};

}  // namespace app::ui
