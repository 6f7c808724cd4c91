#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "src/overlay/gumo2p/match_cut_ins.h"
#include "src/ui/cutin/cut_in_voice.h"
#include "src/ui/cutin/cutin_sousai_task.h"
#include "src/ui/cutin/match_offset_watch.h"
#include "src/ui/cutin/match_show_watch.h"
#include "src/ui/cutin/match_voice_sheets.h"
#include "src/ui/outgameobject/legacy_layout.h"

namespace Gumo::P2P {

struct MatchPartMakers;

// The cut-ins of a drawn match of up to four players, each a scene of the match's cut-in layouts
// played as a draw object of the scene. With one or two players: the chain cut-ins ("kime1" to
// "kime3", "hangeki", "dam") with their frame over the player's field, and the finishing ones
// ("kime4", "kime5") with their frame and the dimming behind them. With three or four: a
// smaller cut-in of every chain entry over the field, where the position project puts it. In
// every match the win and lose pictures, which stay until the game ends; in the skill battle
// the skill cut-ins beside the asking player's field. Each seat's layouts are made once with
// the cut-ins, hidden, and every request plays the one it asks for again from the state it was
// made in. The voice rules decide when; their voices play on the cut-ins' own voice channels,
// which the rules never wait on.
class CutIn2P final : public MatchCutIns, private CutIn::VoiceOutput {
public:
    static constexpr uint32_t kPlayers = MatchCutInSetup::kSeats;
    static constexpr uint32_t kNoEntry = 0xFFFFFFFFu;
    static constexpr uint8_t kChainPriority = 82;
    static constexpr uint8_t kChainFramePriority = 84;
    // The win and lose pictures, and the four-player cut-ins but "hangeki", draw here from three
    // players on.
    static constexpr uint8_t kFourPlayerPriority = 84;
    static constexpr uint8_t kSkillPriority = 21;
    static constexpr uint8_t kBlindPriority = 56;
    // A pushed-out finishing cut-in fades for this many frames, losing this much alpha a frame.
    static constexpr uint32_t kFadeFrames = 7;
    static constexpr uint8_t kFadeAlphaStep = 37;
    static constexpr uint32_t kFinishingSound = 74;
    // The front end's voice channels 4 to 7 are the cut-ins', one a player.
    static constexpr uint32_t kVoiceChannelBase = 4;

    CutIn2P(TaskBase* owner, rk::game::GameManager* game, const MatchCutInSetup& setup);
    ~CutIn2P() override;
    CutIn2P(const CutIn2P&) = delete;
    CutIn2P& operator=(const CutIn2P&) = delete;

    [[nodiscard]] static std::unique_ptr<MatchCutIns> Make(TaskBase* owner, rk::game::GameManager* game,
                                                           const MatchCutInSetup& setup);
    static void AddTo(MatchPartMakers& makers);
    // The voice rule kind a game kind's mode sets.
    [[nodiscard]] static uint32_t VoiceRuleKind(int32_t gameKind);

    void Update() override;
    void OnBlobChainStep(uint32_t player, uint32_t step, uint32_t total, uint32_t attackLevel) override;
    void OnKlotanClear(uint32_t player, uint32_t secondCount, int32_t clearCount, uint32_t clearKind,
                       uint32_t partyAttack) override;
    void ReleaseAll() override;
    void ReleasePlayer(uint32_t player) override;
    // The seat's layouts go and are made for the new character; the voice sheets are asked
    // for again with it (those of the other seats stay held while the new ones load).
    void LoadSeat(uint32_t player, const MatchCutInSeat& seat) override;
    // The character the seat's cut-ins and voices are made for.
    [[nodiscard]] uint8_t GetSeatCharacter(uint32_t player) const {
        return player < kPlayers ? setup_.seats[player].character : uint8_t{255};
    }
    // Shows a cut-in entry for a player: the win and lose pictures (0, 1), the chain entries
    // (2 to 8; the voice rules ask for 2 to 6) and in the skill battle the skill cut-ins (10
    // to 17).
    void ShowCutIn(uint32_t player, uint32_t entry) override;
    // The skill battle's say of the next skill cut-in: whether the asking player plays
    // four-block pieces and whether the skill is a debuff.
    void SetSkillFlags(bool klotan, bool debuff) {
        skillKlotan_ = klotan;
        skillDebuff_ = debuff;
    }

    // What the offset cut-ins read of the match (none: they run on their own, bar mid-way).
    // The cut-ins a match's part makers make read the running match.
    void SetOffsetWatch(const OffsetWatch* watch) { offsetWatch_ = watch; }
    [[nodiscard]] const OffsetWatch* GetOffsetWatch() const { return offsetWatch_; }
    // What the requests read of the match (none: cut-ins allowed, no replay seeking).
    void SetShowWatch(const ShowWatch* watch) { showWatch_ = watch; }
    // Starts an offset cut-in for a player cancelling `amount` of incoming garbage; false when
    // refused (below the thresholds, or the player's own offset cut-in runs).
    bool RequestOffsetCutIn(uint32_t player, uint32_t amount) override;
    // With three or more players, every offset cut-in whose player no attacker still threatens
    // ends as a draw.
    void CheckOffsetAttackers() override;
    void SetOffsetOutcome(uint32_t player, uint32_t outcome);
    // The offset task a player's requests go to: one shared slot up to two players.
    [[nodiscard]] uint32_t OffsetSlot(uint32_t player) const;
    // The slot's offset task while it runs (null when it has ended or never started).
    [[nodiscard]] CutinSousaiTask* GetOffsetTask(uint32_t slot) const;
    // The player whose finishing cut-in an offset cut-in pushed out (-1 none).
    [[nodiscard]] int32_t GetOffsetFadingPlayer() const { return offsetFadingPlayer_; }

    // What is shown for a player: the entry and its main, frame and fade scene players.
    [[nodiscard]] uint32_t GetShownEntry(uint32_t player) const;
    [[nodiscard]] OrvaniteScenePlayer* GetMain(uint32_t player) const;
    [[nodiscard]] OrvaniteScenePlayer* GetFrame(uint32_t player) const;
    [[nodiscard]] OrvaniteScenePlayer* GetFade(uint32_t player) const;
    // The player whose finishing cut-in fades out (-1 none).
    [[nodiscard]] int32_t GetFadingPlayer() const { return fadingPlayer_; }

    // A voice waiting in a player's queue: plays left, the voice, frames to the next play.
    struct QueuedVoice {
        uint8_t plays = 0;
        uint8_t voice = 0;
        uint16_t interval = 0;
        uint16_t framesLeft = 0;
    };
    [[nodiscard]] QueuedVoice GetQueuedVoice(uint32_t player) const {
        return player < kPlayers ? queued_[player] : QueuedVoice{};
    }

private:
    static constexpr uint32_t kEntryCount = CutIn::CutInRules::kLastChainEntry - CutIn::CutInRules::kFirstChainEntry + 1;
    static constexpr uint32_t kFinishingKinds = 2;
    static constexpr uint32_t kResultEntries = 2;
    static constexpr uint32_t kSkillEntries = CutIn::CutInRules::kEntries - CutIn::CutInRules::kFirstSkillEntry;
    // Where the position project puts a seat's cut-in, in the layout's units, and its scale.
    struct Placement {
        float x = 0.0f;
        float y = 0.0f;
        float scale = 1.0f;
        bool found = false;
    };
    // A seat's cut-in layouts: a main scene for every chain entry (of the two- or the
    // four-player cut-ins), the two-player chain frame, each finishing cut-in's frame and
    // dimming, and the lose and win pictures; where the four-player cut-ins and the pictures go.
    struct SeatLayouts {
        std::array<app::ui::LegacyLayout, kEntryCount> mains;
        std::array<app::ui::LegacyLayout, kResultEntries> results;
        std::array<app::ui::LegacyLayout, kSkillEntries> skills;
        Placement chainAt;
        Placement resultAt;
        // The skill cut-ins' places beside a blob and a four-block field.
        std::array<Placement, 2> skillAt;
        app::ui::LegacyLayout chainFrame;
        std::array<app::ui::LegacyLayout, kFinishingKinds> finishingFrames;
        std::array<app::ui::LegacyLayout, kFinishingKinds> fades;
    };
    // What a seat shows now, of its kept layouts (null: nothing).
    struct Shown {
        app::ui::LegacyLayout* main = nullptr;
        app::ui::LegacyLayout* frame = nullptr;
        app::ui::LegacyLayout* fade = nullptr;
        uint32_t entry = kNoEntry;
    };

    void QueueVoice(uint32_t player, uint8_t countWord, uint8_t level, uint16_t delay) override;
    void PlayVoice(uint32_t player, uint32_t voice) override;
    void Speak(uint32_t player, uint32_t voice) const;
    void StepVoices();
    void StepFade(int32_t* fadingPlayer);
    void StepOffsets();
    void PrepareOffsets();
    void StartOffset2p(uint32_t slot, uint32_t player, uint32_t amount);
    void StartOffset4p(uint32_t slot, uint32_t player, uint32_t amount);
    void PushOutFinishingForOffset();
    void PrepareLayouts();
    void PrepareSeatLayouts(uint32_t player);
    static void ReleaseSeatLayouts(SeatLayouts& layouts);
    void PrepareSeat(SeatLayouts& layouts, uint8_t character);
    void PrepareFourPlayerSeat(SeatLayouts& layouts, uint8_t character);
    void PrepareResults(SeatLayouts& layouts, uint8_t character);
    void PrepareSkills(SeatLayouts& layouts);
    void ReadPlacements();
    void Keep(app::ui::LegacyLayout& layout, const char* project, const char* scene);
    void Release(uint32_t player);
    [[nodiscard]] bool IsFinishingPlaying(uint32_t player) const;
    [[nodiscard]] static app::ui::LegacyLayout* Play(app::ui::LegacyLayout& layout, uint8_t priority);
    void ShowChain(uint32_t player, uint32_t entry);
    void ShowFinishing(uint32_t player, uint32_t entry);
    OrvaniteScenePlayer* ShowPlaced(uint32_t player, uint32_t entry, app::ui::LegacyLayout& layout, uint8_t priority,
                                    const Placement& at);
    void ShowFourPlayer(uint32_t player, uint32_t entry);
    void ShowResult(uint32_t player, uint32_t entry);
    void ShowSkill(uint32_t player, uint32_t entry);
    void StepLoops();

    TaskBase* owner_;
    rk::game::GameManager* game_;
    MatchCutInSetup setup_;
    CutIn::VoiceRules voices_;
    std::unique_ptr<MatchVoiceSheets> voiceSheets_;
    std::array<SeatLayouts, kPlayers> layouts_;
    std::array<Shown, kPlayers> shown_;
    std::array<QueuedVoice, kPlayers> queued_{};
    bool skillKlotan_ = false;
    bool skillDebuff_ = false;
    int32_t fadingPlayer_ = -1;
    int32_t offsetFadingPlayer_ = -1;
    uint32_t fadeStep_ = 0;
    const OffsetWatch* offsetWatch_ = nullptr;
    MatchOffsetWatch matchWatch_;
    const ShowWatch* showWatch_ = nullptr;
    MatchShowWatch matchShowWatch_;
    // Each slot's offset task, kept from the making of the cut-ins to their release, of the
    // two-player form or the four-player one; offsets_ points at whichever the slot has.
    std::array<std::unique_ptr<CutinSousaiTask2p>, kPlayers> offsets2p_;
    std::array<std::unique_ptr<CutinSousaiTask4p>, kPlayers> offsets4p_;
    std::array<CutinSousaiTask*, kPlayers> offsets_{};
};

}  // namespace Gumo::P2P
