#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace Gumo::PointGet {

// The point windows shown at the end of a match: what they show and when they move on. Their
// layouts and animations come with the displays; this is the part every display shares.

// Which window a match shows: 0 the points of the match, 1 the points with the variant scene
// of play context 5, 2 the league outcome (online league matches that count for the league).
enum DisplayType : uint32_t { kTypeNormal = 0, kTypeNormalVariant = 1, kTypeLeague = 2, kTypeSetMatch = 3 };
[[nodiscard]] DisplayType ChooseDisplayType(int32_t playContext, int32_t link, bool leagueExempt);

// What the points of a match are computed from.
struct PointInputs {
    int32_t playContext = 0;
    int32_t link = 0;
    int32_t gameKind = 0;
    bool won = false;
    bool internetSession = false;
    uint32_t count = 0;        // play context 2: the base points are count x 10 (at most 100)
    uint32_t stagePoints = 0;  // story stages: the stage's points
    uint32_t playerCount = 0;
    uint32_t localPlayer = 0;
    std::array<uint8_t, 4> maxChain{};
    std::array<uint8_t, 4> allClearSum{};
};

enum Category : uint32_t { kFoundations = 0, kChain = 1, kAllClear = 2, kTotal = 3 };
inline constexpr uint32_t kMaxPointTotal = 9999;

// The points of the four categories (base, chain, all clear, total); never negative.
[[nodiscard]] std::array<uint32_t, 4> ComputePoints(const PointInputs& in);
// The inputs of the current match (its manager, settings and relay); all points are 0
// without a current manager.
[[nodiscard]] PointInputs CollectPointInputs(bool won, uint32_t count, bool* haveManager);
// Adds a match's total to the saved point total (the first u16 of the save's unlock block,
// little-endian), at most 9,999; answers the new total.
uint16_t AddToSavedPointTotal(uint32_t points);

// The set window: the teams of the match, one entry per team id (players without a team
// each make an entry of their own while there is room).
struct SetTeam {
    int32_t teamId = -1;  // -1 free, 0 no team, 1..4
    std::array<int32_t, 3> members{-1, -1, -1};
    uint32_t memberCount = 0;
};
struct SetTeams {
    std::array<SetTeam, 4> entries{};
    int32_t teamCount = 2;
};
// From each player's team (bits 10..13 of its setup word), in player order.
[[nodiscard]] SetTeams BuildTeams(const uint16_t* setupWords, uint32_t playerCount);
// "PRM" and, per team, "_" with one "1" per member: two single players give "PRM_1_1".
[[nodiscard]] std::string WindowLayoutName(const SetTeams& teams);
// Decimal digits of the counter layout (1..3) for a reference value.
[[nodiscard]] uint32_t DigitCount(uint32_t reference);

// League window: the flag of the class cast that lights up (1..7) and the sound effect of an
// outcome (0 none; 88 rank up, 89 rank kept, 90 rank down).
[[nodiscard]] uint32_t ClassFlagIndex(uint32_t leagueClass);
[[nodiscard]] uint32_t LeagueSound(uint32_t resultKind, bool won);

// The life of one window: opening, shown, ready to close, closing, finished. The display
// plays the animations and reports their ends; the result sequence opens, decides and
// closes. The set-match window has one more state, counted, between shown and ready.
class WindowState {
public:
    static constexpr int16_t kInputDelay = 30;
    static constexpr uint16_t kNormalWait = 240;
    static constexpr uint16_t kLeagueWait = 360;
    static constexpr uint16_t kCountUpDelay = 60;

    enum Kind : uint8_t { kNormal, kLeague, kSetMatch };

    WindowState(Kind kind, bool waitForInput, bool severalSets)
        : kind_(kind), waitForInput_(waitForInput), severalSets_(severalSets) {}

    void Open() { state_ = 1; }
    // Shown at once, without the opening animation.
    void OpenAtEnd() { state_ = 2; }
    void Close() { state_ = ClosingState(); }
    // The decide input: true when the decide sound plays.
    bool OnDecide();
    // Once per frame. True for the set window on the frame its count-up starts.
    bool Update();
    // The opening animation ended / the closing one ended.
    void OnOpened() {
        if (state_ == 1) state_ = 2;
    }
    void OnClosed() {
        if (state_ == ClosingState()) state_ = FinishedState();
    }

    [[nodiscard]] int32_t GetState() const { return state_; }
    [[nodiscard]] bool IsIdle() const { return state_ == 0; }
    [[nodiscard]] bool IsShowing() const { return state_ >= 1 && state_ < ReadyState(); }
    [[nodiscard]] bool IsReadyToClose() const { return state_ == ReadyState(); }
    [[nodiscard]] bool IsClosing() const { return state_ == ClosingState(); }
    [[nodiscard]] bool IsFinished() const { return state_ == FinishedState(); }

private:
    [[nodiscard]] int32_t ReadyState() const { return kind_ == kSetMatch ? 4 : 3; }
    [[nodiscard]] int32_t ClosingState() const { return ReadyState() + 1; }
    [[nodiscard]] int32_t FinishedState() const { return ReadyState() + 2; }
    [[nodiscard]] int32_t DelayState() const { return kind_ == kSetMatch ? 3 : 2; }

    Kind kind_;
    bool waitForInput_;
    bool severalSets_;
    int32_t state_ = 0;
    int16_t inputDelay_ = kInputDelay;
    uint16_t frameCounter_ = 0;
    uint16_t countUpFrames_ = 0;
};

}  // namespace Gumo::PointGet
