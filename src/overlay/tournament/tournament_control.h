#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/overlay/tournament/tournament_bracket.h"
#include "src/overlay/tournament/tournament_flow.h"

// The display of the tournament screen: a copy of everything the bracket shows (slots, lines,
// nodes, score plates, arrows, the third-place area, the controller screen, the champion and
// the pause menu), so that a rebuilt display draws the same state, and the timed steps of the
// bracket: lines growing from round to round, the versus mark, the computers' reveal, the
// announcements and the champion's fanfare. The flow waits for IsReady after every animated
// operation; while the pause menu is open the screen stops calling Update, which freezes it.
namespace app::ui {

// What the display plays besides its pictures.
class TournamentControlSound {
public:
    virtual ~TournamentControlSound() = default;
    virtual void PlaySe(std::string_view name) = 0;
    // A cue of the sound table by number (the reveal's cue has no entry and plays nothing).
    virtual void PlaySeId(uint32_t id) = 0;
    virtual void StopAllBgm() = 0;
    virtual void RestartBgm() = 0;
};

class TournamentControl final : public TournamentFlowView {
public:
    enum State : uint8_t {
        kNotBuilt = 0,
        kLoad = 1,
        kBuild = 2,
        kBracketIn = 3,
        kReady = 4,
        kBracketInAgain = 5,
        kVersusBuildUp = 6,
        kVersusHold = 7,
        kResultAdvance = 8,
        kByeAdvance = 9,
        kAnnounce = 10,
        kAnnounceEnd = 11,
        kResultIn = 12,
        kResultOut = 13,
        kComReveal = 14,
    };

    static constexpr uint8_t kNodeCount = 17;
    static constexpr uint8_t kNoEntrant = 255;
    static constexpr std::array<float, 7> kLineFrames = {0.0f, 20.0f, 33.0f, 45.0f, 60.0f, 75.0f, 100.0f};
    static constexpr uint16_t kVersusGrowFrames = 30;
    static constexpr uint16_t kVersusHoldFrames = 60;
    static constexpr uint16_t kAdvanceFrames = 45;
    static constexpr uint16_t kAnnounceHoldFrames = 60;
    // How long the layouts' "in" and "out" animations run.
    static constexpr uint16_t kLayerAnimFrames = 30;
    static constexpr uint16_t kRevealFirstFrame = 60;
    static constexpr uint16_t kRevealRestart = 40;
    static constexpr uint16_t kRevealShuffleEvery = 3;
    static constexpr uint16_t kRevealTailFrames = 60;
    static constexpr uint32_t kRevealSeId = 109;
    static constexpr uint32_t kCheerAtMs = 9000;
    static constexpr uint32_t kFanfareEndMs = 10000;
    static constexpr uint8_t kSelectableCharacters = 40;

    struct SlotView {
        bool noEntry = false;
        bool visible = true;
        bool highlight = false;
        bool lost = false;
        float lineFrame = 0.0f;
        uint8_t entrant = kNoEntrant;  // kNoEntrant: no picture
        uint8_t comNumber = 0;
        uint8_t character = 0;
        uint8_t variant = 0;
        bool revealed = true;  // false while the reveal shows random characters
        std::string label;     // "player_num00" ... or "com_num00" ...
    };
    struct NodeView {
        bool visible = false;
        bool lose = false;
        uint8_t character = 0;
        uint8_t variant = 0;
        uint8_t counts[2]{};
        bool sets = false;
        bool plateShown = false;
    };
    struct SideView {
        uint8_t entrant = kNoEntrant;
        uint8_t comNumber = 0;
        uint8_t character = 0;
        uint8_t variant = 0;
        uint8_t controllerIcon = 0;  // 0 pad, 1 keyboard, 2 computer
        std::string mark;            // the side's last mark animation
        std::string label;
    };

    TournamentControl(const TournamentBracket* bracket, TournamentControlSound* sound) : bracket_(bracket), sound_(sound) {}

    // One frame of the display: the state's step, then the plates and the fanfare.
    void Update();
    // The pause menu's panels (the only part that moves while the menu is open).
    void UpdatePauseMenu();
    [[nodiscard]] bool IsBuilt() const { return state_ == kNotBuilt || state_ > kBuild; }
    [[nodiscard]] State GetState() const { return state_; }
    void RefreshAll();
    // After a match: the pictures of every slot and the outcome of every match decided so far.
    void RestoreFromBracket();

    // TournamentFlowView
    [[nodiscard]] bool IsReady() const override { return state_ == kReady; }
    void SkipAnimation() override;
    void ShowBracketForEntry() override;
    void ShowBracket() override;
    void ShowPlacementCursor(uint8_t slot, uint8_t entrant, bool left, bool right) override;
    void HideArrows() override { arrowsVisible_ = false; }
    void ShowSlotEntrant(uint8_t slot, uint8_t entrant) override;
    void HideSlotEntrant(uint8_t slot) override;
    void StartComReveal(uint8_t count, const uint8_t* slots) override;
    void ShowMatch(uint8_t round, uint8_t index, const uint8_t slots[2]) override;
    void ShowThirdPlaceMatch(const uint8_t slots[2]) override;
    void AnnounceMatch(uint8_t round, uint8_t index, bool final) override;
    void AnnounceThirdPlace() override;
    void EndAnnouncement() override;
    void MarkSideReady(uint8_t side, uint8_t controller) override;
    void MarkSideWaiting(uint8_t side, uint8_t entrant) override;
    void StartResultAdvance(uint8_t round, uint8_t index, const uint8_t slots[2], uint8_t winnerSlot) override;
    void StartByeAdvance(uint8_t round, uint8_t index, uint8_t slot) override;
    void ShowMatchResult(uint8_t round, uint8_t index) override;
    void ShowThirdPlaceResult(uint8_t winnerSlot, uint8_t loserSlot) override;
    void SetScorePlate(uint8_t node, uint8_t count0, uint8_t count1, bool sets) override;
    void SetChampionIcon(uint8_t slot) override;
    [[nodiscard]] bool IsIconResourceReady() const override { return IsBuilt(); }
    void ShowChampion(uint8_t slot) override;
    void CloseResult() override;
    void OpenPauseMenu() override;
    void SetPauseSelection(uint8_t item) override { pauseSelection_ = item; }
    void DecidePauseSelection() override;
    [[nodiscard]] bool IsPauseSelectionEnded() const override { return pauseDecided_ && pauseFrames_ >= kLayerAnimFrames; }
    void ClosePauseMenu() override { pauseOpen_ = false; }

    // The label of an entrant: "player_num00" ... "player_num07" for the people by entrant,
    // "com_num00" ... "com_num06" for computer numbers 1 to 7.
    [[nodiscard]] static std::string EntrantLabel(uint8_t entrant, uint8_t comNumber);
    // The node of a match: leaves 0 to 7, then the rounds from 8, 12 and 14.
    [[nodiscard]] static uint8_t MatchNode(uint8_t round, uint8_t index);
    // The line frame of a slot standing at round 0 to 3.
    [[nodiscard]] static float RoundFrame(uint8_t round);

    [[nodiscard]] const SlotView& Slot(uint8_t slot) const { return slots_[slot % kTournamentSlotCount]; }
    [[nodiscard]] const NodeView& Node(uint8_t node) const { return nodes_[node % kNodeCount]; }
    [[nodiscard]] const SideView& Side(uint8_t side) const { return sides_[side & 1]; }
    [[nodiscard]] bool ArrowsVisible() const { return arrowsVisible_; }
    [[nodiscard]] uint8_t ArrowSlot() const { return arrowSlot_; }
    [[nodiscard]] bool ArrowLeft() const { return arrowLeft_; }
    [[nodiscard]] bool ArrowRight() const { return arrowRight_; }
    // The match node the versus mark stands over (the third-place area while it is on).
    [[nodiscard]] uint8_t VersusNode() const { return versusNode_; }
    // The index in its round of the match last announced.
    [[nodiscard]] uint8_t AnnouncedIndex() const { return announcedIndex_; }
    [[nodiscard]] bool BracketVisible() const { return bracketVisible_; }
    [[nodiscard]] bool VersusVisible() const { return versusVisible_; }
    [[nodiscard]] bool ThirdArea() const { return thirdArea_; }
    [[nodiscard]] bool ControllerScreenVisible() const { return controllerVisible_; }
    [[nodiscard]] const std::string& AnnouncementKind() const { return announcement_; }
    [[nodiscard]] bool ChampionVisible() const { return championVisible_; }
    [[nodiscard]] uint8_t ChampionSlot() const { return championSlot_; }
    // The champion's player icon: its character's own icon (values from 0; the textures are
    // numbered from 1). All zero before the champion is known.
    struct ChampionIconParts {
        uint8_t picture = 0;
        uint8_t background = 0;
        uint8_t frame = 0;
    };
    [[nodiscard]] const ChampionIconParts& ChampionIcon() const { return championIcon_; }
    [[nodiscard]] bool IsFanfarePlaying() const { return fanfare_; }
    [[nodiscard]] bool IsPauseOpen() const { return pauseOpen_; }
    [[nodiscard]] uint8_t PauseSelection() const { return pauseSelection_; }
    [[nodiscard]] uint16_t Counter() const { return counter_; }

private:
    void Enter(State state);
    void StepVersusBuildUp();
    void StepAdvance(bool bye);
    void StepComReveal();
    void StepFanfare();
    void RevealNext();
    void RevealAll();
    void ShowRealCharacter(uint8_t slot);
    void ShowRandomCharacters();
    void ShowSlotPicture(uint8_t slot, uint8_t entrant);
    void SetNodeCharacter(uint8_t node, uint8_t slot);
    void SetSide(uint8_t side, uint8_t slot);
    [[nodiscard]] uint8_t NextRandom(uint8_t below);
    [[nodiscard]] bool LayerAnimEnded() const { return counter_ >= kLayerAnimFrames; }

    const TournamentBracket* bracket_;
    TournamentControlSound* sound_;
    State state_ = kLoad;
    uint16_t counter_ = 0;

    std::array<SlotView, kTournamentSlotCount> slots_{};
    std::array<NodeView, kNodeCount> nodes_{};
    std::array<SideView, 2> sides_{};
    bool bracketVisible_ = false;
    bool arrowsVisible_ = false;
    uint8_t arrowSlot_ = 0;
    bool arrowLeft_ = false;
    bool arrowRight_ = false;
    bool thirdArea_ = false;
    bool versusVisible_ = false;
    bool controllerVisible_ = false;
    std::string announcement_;
    uint8_t announcedIndex_ = 0;
    bool championVisible_ = false;
    uint8_t championSlot_ = kNoEntrant;
    ChampionIconParts championIcon_;

    // The versus and advance record.
    uint8_t versusSlots_[2] = {kNoEntrant, kNoEntrant};
    uint8_t versusNode_ = 0;
    float lineStart_ = 0.0f;
    float lineEnd_ = 0.0f;
    float loserStart_ = 0.0f;
    float loserEnd_ = 0.0f;
    uint8_t winnerSlot_ = kNoEntrant;
    uint8_t loserSlot_ = kNoEntrant;

    // The computers' reveal.
    uint8_t revealSlots_[kTournamentSlotCount]{};
    uint8_t revealCount_ = 0;
    uint8_t revealDone_ = 0;
    uint16_t shuffleCounter_ = 0;
    uint16_t tailCounter_ = 0;
    uint32_t randomState_ = 0x2545F491u;

    bool fanfare_ = false;
    bool cheerPlayed_ = false;
    uint32_t fanfareFrames_ = 0;

    bool pauseOpen_ = false;
    bool pauseDecided_ = false;
    uint8_t pauseSelection_ = 0;
    uint16_t pauseFrames_ = 0;
};

}  // namespace app::ui
