#pragma once
#include <array>
#include <cstdint>
#include <memory>

class TaskBase;

namespace Gumo::P2P {

// The result dialogue as the result flow walks it: started, told of the decide input while
// it waits, and closed. Its states: 5 acknowledged, 7 closed.
class ResultDialogueWindow {
public:
    static constexpr uint32_t kStateAcknowledged = 5;
    static constexpr uint32_t kStateClosed = 7;
    virtual ~ResultDialogueWindow() = default;
    virtual void EnterState1() = 0;
    virtual void EnterState6() = 0;
    virtual void OnDecide() = 0;
    [[nodiscard]] virtual bool IsInState3Or4() const = 0;
    [[nodiscard]] virtual uint32_t GetState() const = 0;
    [[nodiscard]] virtual bool IsDecided() const = 0;
    // One frame of the window.
    virtual void Update() = 0;
};

// A point display (the points of a match, or the sets of a set match).
class ResultPointWindow {
public:
    virtual ~ResultPointWindow() = default;
    virtual void Appear() = 0;
    virtual void AppearAtEnd() = 0;
    virtual void SkipAppear() = 0;
    virtual void Close() = 0;
    [[nodiscard]] virtual bool IsAppearing() const = 0;
    [[nodiscard]] virtual bool IsWaiting() const = 0;
    [[nodiscard]] virtual bool IsClosed() const = 0;
    virtual void Update() = 0;
};

// What the windows are made by: the screens above the match fill their makers into the
// match's part makers; a window whose maker is missing is not made, and its steps pass at once.
struct ResultWindowMakers {
    std::unique_ptr<ResultDialogueWindow> (*dialogue)(uint8_t winnerCode, uint16_t winnerFlag, uint8_t priority) = nullptr;
    std::unique_ptr<ResultPointWindow> (*point)(uint32_t type, uint8_t localResult, uint8_t priority,
                                                uint32_t setValue) = nullptr;
};

// What decides a result flow.
struct ResultFlowInputs {
    int32_t playContext = 0;
    int32_t link = 0;
    int32_t gameKind = 0;
    bool internetSession = false;
    bool spectating = false;
    // The point display's type is the league's.
    bool leaguePoints = false;
    // Two or more points to win: a set point display joins the flow.
    bool multiGame = false;
};

// The buttons of one frame that move a result flow on.
struct ResultInput {
    bool decideRepeat = false;
    bool pointerRepeat = false;
    bool pointerHeld = false;
    float pointer[2] = {};
    float frameRate = 60.0f;
};

// Walks the windows that close a match (the result dialogue, the point display, the set
// point display) through a flow of at most five steps by match kind, moving on when a window
// is done or a player decides or taps. One manager runs one flow.
class ResultWindowManager {
public:
    static constexpr uint32_t kMaxSteps = 5;
    enum FlowKind : uint32_t {
        kFlowNone = 0,
        kFlowNormal = 2,
        kFlowLeague = 7,
        kFlowParty = 9,
        kFlowTournament = 10,
        kFlowPointsOnly = 11,
        kFlowSpecialRules = 12,
    };
    static constexpr uint8_t kDialoguePriority = 96;
    static constexpr uint8_t kPointPriority = 97;
    static constexpr uint32_t kPointTypeNormal = 0;
    static constexpr uint32_t kPointTypeSetMatch = 3;
    static constexpr float kTapSeconds = 0.5f;
    static constexpr float kTapDistance = 10.0f;

    explicit ResultWindowManager(const ResultWindowMakers& makers) : makers_(makers) {}

    [[nodiscard]] static FlowKind ChooseFlowKind(const ResultFlowInputs& inputs);
    // Whether result windows are shown at all: not when skipped, nor in league matches of the
    // versus and special-rules contexts.
    [[nodiscard]] static bool ShouldShowResultWindow(bool skip, int32_t playContext, int32_t link);
    // Chooses the flow (none with `skip`) and makes its windows.
    void Open(const ResultFlowInputs& inputs, bool skip);
    void SetupFlow(FlowKind kind, const ResultFlowInputs& inputs);
    // One frame; true once the flow has finished.
    bool Update(const ResultInput& input);
    // Tells the point display to close; false without one.
    bool ClosePointDisplay();

    void SetWinner(uint8_t code, uint16_t flag) {
        winnerCode_ = code;
        winnerFlag_ = flag;
    }
    void SetLocalResult(uint8_t result) { localResult_ = result; }
    void SetSetValue(uint32_t value) { setValue_ = value; }

    [[nodiscard]] FlowKind GetFlowKind() const { return kind_; }
    [[nodiscard]] uint32_t GetStepCount() const { return stepCount_; }
    [[nodiscard]] int32_t GetStep() const { return step_; }
    [[nodiscard]] bool IsFinished() const { return finished_; }
    [[nodiscard]] bool GetAdvance() const { return advance_; }
    [[nodiscard]] ResultDialogueWindow* GetDialogue() const { return dialogue_.get(); }
    [[nodiscard]] ResultPointWindow* GetPointDisplay() const { return point_.get(); }
    [[nodiscard]] ResultPointWindow* GetSetPointDisplay() const { return setPoint_.get(); }

private:
    using Check = bool (ResultWindowManager::*)();
    using Start = void (ResultWindowManager::*)();
    struct Step {
        Check ready = nullptr;
        Start start = nullptr;
        Check poll = nullptr;
    };

    bool NextStep();
    void AddStep(Step step);
    void ReadAdvance(const ResultInput& input);

    void StartDialogue();
    bool PollDialogue();
    void StartPoint();
    bool PollPointUntilWaiting();
    bool PollPointUntilClosed();
    bool PollLeaguePoint();
    void StartSetPoint();
    bool PollSetPointUntilWaiting();
    void StartCloseAll();
    bool PollCloseAll();
    [[nodiscard]] bool AppearsAtEnd() const { return dialogue_ != nullptr && dialogue_->IsDecided(); }

    ResultWindowMakers makers_;
    FlowKind kind_ = kFlowNone;
    uint8_t winnerCode_ = 255;
    uint16_t winnerFlag_ = 0;
    uint8_t localResult_ = 0;
    uint32_t setValue_ = 0;
    bool advance_ = false;
    bool finished_ = false;
    bool stepsReady_ = false;
    int32_t step_ = -1;
    uint32_t stepCount_ = 0;
    std::array<Step, kMaxSteps> steps_{};
    Check poll_ = nullptr;
    std::unique_ptr<ResultDialogueWindow> dialogue_;
    std::unique_ptr<ResultPointWindow> point_;
    std::unique_ptr<ResultPointWindow> setPoint_;
    bool tapOn_ = false;
    float tapTime_ = 0.0f;
    float tapStart_[2] = {};
};

}  // namespace Gumo::P2P
