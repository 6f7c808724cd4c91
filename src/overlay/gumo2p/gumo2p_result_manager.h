#pragma once
#include <array>
#include <cstdint>
#include <memory>

class TaskBase;
namespace Gumo {
class Manager;
}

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

// What a skill battle earned its party, as the party result window shows it.
struct AbilityResultRecord {
    static constexpr uint32_t kMembers = 3;
    static constexpr uint32_t kStats = 5;
    static constexpr uint32_t kMaxCards = 3;
    // Change bits of a member.
    static constexpr uint32_t kLevelRose = 1u << 0;
    static constexpr uint32_t kSkillRankRose = 1u << 1;
    static constexpr uint32_t kSkillLearnt = 1u << 2;
    struct Member {
        int8_t character = -1;
        uint16_t skinFlag = 0;
        uint32_t changes = 0;
        uint32_t level = 1;
        uint32_t experienceToNext = 0;
        // hp, mp, attack, defence, heal
        std::array<uint32_t, kStats> statGains{};
    };
    std::array<Member, kMembers> members{};
    uint32_t experience = 0;
    int32_t levelUps = 0;
    // The picture key numbers of the cards won, in order.
    std::array<int32_t, kMaxCards> cards{};
    // 1 the card stock is full, 2 full with a favourite card, any other value no note.
    uint32_t cardNote = 0;
    uint8_t cardCount = 0;
    uint8_t priority = 97;
};

// A tournament's winner, as its result window shows it.
struct TournamentResultRecord {
    // 0 "winner", 1 "congratulations".
    uint32_t titleKind = 0;
    uint8_t character = 255;
    uint16_t skinFlag = 0;
    uint32_t winner = 0;
    uint8_t priority = 97;
};

// The skill battle's party result window as the result flow walks it. States: 3 and 6 wait
// for a decide, 7 closed.
class ResultPartyWindow {
public:
    static constexpr uint32_t kStateClosed = 7;
    virtual ~ResultPartyWindow() = default;
    // The window is in its game (its resources may still be coming).
    [[nodiscard]] virtual bool IsAdded() const = 0;
    // The cards' pictures once the window's resources are in; false until then.
    virtual bool SetupTeamImages() = 0;
    virtual void EnterState1() = 0;
    // Opens at the end of its opening, after a decided dialogue.
    virtual void EnterState2() = 0;
    // Turns the stat page into the next-level page; false when there is none left.
    virtual bool SetupStatus(bool automatic) = 0;
    virtual void OnDecide(bool automatic) = 0;
    [[nodiscard]] virtual uint32_t GetState() const = 0;
    virtual void Update() = 0;
};

// The tournament's result window as the result flow walks it. States: 2 waits (for its
// count-up, then for a decide), 3 closing, 4 closed.
class ResultTournamentWindow {
public:
    static constexpr uint32_t kStateClosed = 4;
    virtual ~ResultTournamentWindow() = default;
    [[nodiscard]] virtual bool IsAdded() const = 0;
    virtual void EnterState1() = 0;
    virtual void EnterState3() = 0;
    [[nodiscard]] virtual bool IsWaitingInState2() const = 0;
    [[nodiscard]] virtual uint32_t GetState() const = 0;
    virtual void Update() = 0;
};

// What the windows are made by: the screens above the match fill their makers into the
// match's part makers; a window whose maker is missing is not made, and its steps pass at once.
struct ResultWindowMakers {
    std::unique_ptr<ResultDialogueWindow> (*dialogue)(uint8_t winnerCode, uint16_t winnerFlag, uint8_t priority) = nullptr;
    std::unique_ptr<ResultPointWindow> (*point)(uint32_t type, uint8_t localResult, uint8_t priority,
                                                uint32_t setValue) = nullptr;
    std::unique_ptr<ResultPartyWindow> (*party)(const AbilityResultRecord& record) = nullptr;
    std::unique_ptr<ResultTournamentWindow> (*tournament)(const TournamentResultRecord& record) = nullptr;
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
    // Seconds after which the party result moves on by itself (0: never).
    float partyWaitSeconds = 0.0f;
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
// point display, the skill battle's party result, the tournament's result) through a flow of at most five steps by match kind, moving on when a window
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

    void SetWinner(uint8_t code, uint16_t flag, uint32_t value = 0) {
        winnerCode_ = code;
        winnerFlag_ = flag;
        winnerValue_ = value;
    }
    // The winner as the match tells it: the first player who finished, its character and
    // index; with none, the first present player's character and index 0.
    void TakeWinner(Manager& manager);
    // What the party result window reports: the first player's party members with their
    // levels. The battle's experience and rewards are not granted here, so no member shows
    // gains and no card is won.
    static void BuildAbilityResult(AbilityResultRecord* record);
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
    [[nodiscard]] ResultPartyWindow* GetPartyResult() const { return party_.get(); }
    [[nodiscard]] ResultTournamentWindow* GetTournamentResult() const { return tournament_.get(); }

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
    bool PartyReady();
    void StartParty();
    bool PollParty();
    bool TournamentReady();
    void StartTournament();
    bool PollTournament();
    void StartCloseAll();
    bool PollCloseAll();
    [[nodiscard]] bool AppearsAtEnd() const { return dialogue_ != nullptr && dialogue_->IsDecided(); }

    ResultWindowMakers makers_;
    FlowKind kind_ = kFlowNone;
    uint8_t winnerCode_ = 255;
    uint16_t winnerFlag_ = 0;
    uint32_t winnerValue_ = 0;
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
    std::unique_ptr<ResultPartyWindow> party_;
    std::unique_ptr<ResultTournamentWindow> tournament_;
    // Frames the party result has waited for a decide, and after how many seconds it moves on
    // by itself (0: never) at the frame rate of the latest frame.
    uint32_t partyWait_ = 0;
    float partyWaitSeconds_ = 0.0f;
    float frameRate_ = 60.0f;
    bool tapOn_ = false;
    float tapTime_ = 0.0f;
    float tapStart_[2] = {};
};

}  // namespace Gumo::P2P
