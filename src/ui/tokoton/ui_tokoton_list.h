#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/toko/endless_list_port.h"
#include "src/ui/tokoton/tokoton_list_rows.h"
#include "src/ui/tokoton/tokoton_timer_sound.h"

namespace rk::game {
class GameManager;
class GameObjectClass;
class GOCInput;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace Gumo {
struct MatchMessage;
}

namespace app::ui::tokoton {

class UITokotonUpTimer;

struct TokotonListSetup {
    int32_t gameKind = 11;
    uint32_t playerCount = 1;
};

// The list beside the fields of an endless game: a header for the mode and a row per running
// value (Parts of the HUD's item values), refreshed every frame. It waits until it is
// started, slides in, runs, and at the end of a game slides out; in the blob endless kinds
// the one-player list first counts the all-clear and best-chain bonuses into the total.
class UITokotonListBase : public rk::game::GameObject {
public:
    static constexpr uint32_t kObjectLayer = 3;
    static constexpr uint8_t kDrawPriority = 65;

    explicit UITokotonListBase(qel::fnd::IAllocator* allocator);

    void SetSetup(const TokotonListSetup& setup) { setup_ = setup; }
    [[nodiscard]] const TokotonListSetup& GetSetup() const { return setup_; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    virtual void Start();
    virtual void Stop() { started_ = false; }
    virtual void RequestEnd() = 0;
    void ClearStarted() { started_ = false; }
    [[nodiscard]] bool IsIdle() const { return idle_; }
    [[nodiscard]] bool IsFinished() const { return finished_; }
    // A player's numbers stay hidden from now on (255: every player's).
    virtual void HideScore(uint8_t player) = 0;
    // The match's messages to the HUD's layer: a hidden score goes to the list and its clock,
    // a gain of fever time to the clock.
    void OnMatchMessage(const Gumo::MatchMessage& message);
    // The state the list is in, for the tests and the tour.
    enum class State : uint8_t {
        kWait,
        kIn,
        kRun,
        kOut,
        kBonus,
        kCountAllClear,
        kCountChain,
        kBonusOut,
        kDone,
        kDanger,
        kWaitInput,
    };
    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool IsDangerShown() const { return dangerStarted_; }
    // The list's clock (null when its kind has none or it went away).
    [[nodiscard]] UITokotonUpTimer* GetUpTimer() const;
    // True without a clock, else once the clock has built its display.
    [[nodiscard]] bool IsUpTimerReady() const;
    // The match on screen is a replay being watched.
    [[nodiscard]] static bool IsReplayViewing();
    // Whether the list has its sound (the game kind's option switch) and is ticking.
    [[nodiscard]] bool HasSound() const { return hasSound_; }
    [[nodiscard]] bool IsTimerSoundTicking() const { return timerSound_.IsTicking(); }

protected:
    // Whether the list of the set-up kind has a clock beside it (the up-timer, its child).
    [[nodiscard]] virtual bool HasUpTimer() const = 0;
    void StartUpTimer(bool running);
    virtual void Build() = 0;
    virtual void ShowAll() = 0;
    virtual void RefreshNumbers() = 0;
    // One frame of the bonus count (one-player blob lists); true when it is done.
    virtual bool StepBonusCount(float /*seconds*/) { return true; }
    virtual void BeginBonus() {}
    [[nodiscard]] virtual bool WantsBonus() const { return false; }
    // The danger look of the list's time rows; true once every such row pulses in it.
    virtual void BeginDanger() {}
    [[nodiscard]] virtual bool IsDangerLookIn() const { return true; }
    // The list waits for a key press after its bonus count (the one-player blob lists).
    [[nodiscard]] virtual bool WaitsForInput() const { return false; }
    virtual void BeginInputWait() {}
    [[nodiscard]] virtual bool IsInputGiven() const { return true; }
    [[nodiscard]] bool ShouldEnterDanger() const;
    void StartTimerSound();
    void UpdateTimerSound();

    void SetState(State state) { state_ = state; }
    // The layer of the list's project that the set-up kind shows.
    [[nodiscard]] virtual const char* ListLayerName() const;
    rk::ui::LayerController* MakeListLayer(const char* project, const char* scene);
    [[nodiscard]] rk::ui::LayerController* GetListLayer() const { return list_; }
    [[nodiscard]] rk::ui::GOCSprite* GetSprite() const { return sprite_; }
    [[nodiscard]] rk::ui::GOCUIComposition* GetComposition() const { return composition_; }
    void SetNumberText(const char* cast, const std::string& text);
    void SetLabelKey(const char* cast, const char* key);
    void SetCastShown(const char* cast, bool shown);
    static constexpr const char* kTextCastPrefix = "sysf_";
    [[nodiscard]] static std::string TextCast(const char* name);

    TokotonListSetup setup_;
    bool started_ = false;
    bool endRequested_ = false;
    bool finished_ = false;
    bool idle_ = true;
    bool dangerStarted_ = false;

private:
    void StepState(float seconds);
    // The list's states, one a frame: waiting for the start, coming in, running, the danger
    // look coming in, the bonus rows coming in, the two bonus counts, waiting for a press, and
    // going out (after play or after the bonus).
    void StateWait();
    void StateIn();
    void StateRun();
    void StateDanger();
    void StateBonus();
    void StateCountAllClear(float seconds);
    void StateCountChain(float seconds);
    void StateWaitInput();
    void StateOut();
    void StateBonusOut();

    State state_ = State::kWait;
    // The text each number cast shows, by cast name, and the frames a newer one has waited
    // for the text before it to be built (it is set anyway after a while).
    struct ShownText {
        std::string text;
        uint32_t framesWaited = 0;
    };
    static constexpr uint32_t kMostFramesBuilding = 30;
    static constexpr uint32_t kMostBonusInFrames = 60;
    uint32_t bonusInFrames_ = 0;
    std::unordered_map<std::string, ShownText> shownTexts_;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* list_ = nullptr;
    rk::game::GameObjectHandle upTimer_;
    TokotonTimerSound timerSound_;
    bool hasSound_ = false;
};

// One player's list: the rows of the kind, each row pulsing as its value passes a step.
class UITokotonList1P final : public UITokotonListBase {
public:
    static constexpr const char* kProject = "tokoton_list_1p";
    // The bonuses count up over a second and a half each.
    static constexpr float kBonusSeconds = 1.5f;

    explicit UITokotonList1P(qel::fnd::IAllocator* allocator) : UITokotonListBase(allocator) {}
    [[nodiscard]] static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();

    void RequestEnd() override;
    void HideScore(uint8_t /*player*/) override {}
    [[nodiscard]] const StepCounters& GetStepCounters() const { return steps_; }
    // The bonus shown after `progress` seconds of its count (the whole from 1.5 seconds on).
    [[nodiscard]] static uint32_t ShownBonus(uint32_t bonus, float progress);

protected:
    [[nodiscard]] bool HasUpTimer() const override;
    void Build() override;
    void ShowAll() override;
    void RefreshNumbers() override;
    bool StepBonusCount(float seconds) override;
    void BeginBonus() override;
    [[nodiscard]] bool WantsBonus() const override { return bonusRequested_; }
    void BeginDanger() override;
    [[nodiscard]] bool IsDangerLookIn() const override;
    [[nodiscard]] bool WaitsForInput() const override { return true; }
    void BeginInputWait() override;
    [[nodiscard]] bool IsInputGiven() const override;

public:
    // How many step pulses the rows have played.
    [[nodiscard]] uint32_t GetPulseCount() const { return pulses_; }
    // A story stage's mark of its reached goal has come in.
    [[nodiscard]] bool IsClearShown() const { return clearShown_; }
    // The level a story stage's level rows show: the stage's start level for player 0's rule
    // set until the match plays, from then on player 0's fall level; -1 without a match, its
    // player 0 or its scene.
    [[nodiscard]] int32_t GetAdventureLevel();

    [[nodiscard]] const char* ListLayerName() const override;

private:
    // The rows of the set-up kind, a story stage's own when the list serves one.
    [[nodiscard]] std::span<const ListRow> Rows() const;
    [[nodiscard]] bool IsRowShown(const ListRow& row) const;
    void UpdateNormaTexts();
    void UpdateClearDisplay();
    [[nodiscard]] bool IsStoryStageTimed() const;
    void SetItemNumber(uint32_t item, uint32_t value);
    // A row's text: in a story stage the level rows and the level goal go by the stage's level.
    [[nodiscard]] std::string RowText(uint32_t item);
    void PlayStepPulses();
    void MakeRowLayers();
    // The layer a row's label or number reference cast shows (null when it has none).
    std::array<rk::ui::LayerController*, kItemCount> labels_{};
    std::array<rk::ui::LayerController*, kItemCount> numbers_{};
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::LayerController* clear_ = nullptr;
    bool storyStage_ = false;
    bool watchingReplay_ = false;
    bool recordsWritten_ = false;
    bool clearDone_ = false;
    bool clearShown_ = false;
    bool levelLatched_ = false;
    std::string goalText_;

    StepCounters steps_;
    bool bonusRequested_ = false;
    uint32_t bonusPhase_ = 0;
    float progress_ = 0.0f;
    uint32_t allClearBonus_ = 0;
    uint32_t chainBonus_ = 0;
    uint32_t pulses_ = 0;
};

// Two players' list: the rows of the kind in a column per player, and the players' ranks.
class UITokotonList2P final : public UITokotonListBase {
public:
    static constexpr const char* kProject = "tokoton_list_2p";

    explicit UITokotonList2P(qel::fnd::IAllocator* allocator) : UITokotonListBase(allocator) {}
    [[nodiscard]] static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();

    void RequestEnd() override;
    void HideScore(uint8_t player) override;
    // The rank each display position shows (0 first).
    [[nodiscard]] uint8_t GetShownRank(uint32_t position) const { return position < 2 ? shownRank_[position] : 0; }

protected:
    [[nodiscard]] bool HasUpTimer() const override;
    void Build() override;
    void ShowAll() override;
    void RefreshNumbers() override;

private:
    void UpdateRanks();

    std::array<uint8_t, 2> shownRank_{};
    std::array<bool, 2> hidden_{};
};

// The list of three or four players' endless game: a column under each field with the kind's
// rows (the four-block kinds have two, the blob kinds none) and the players' ranks.
class UITokotonList4P final : public UITokotonListBase {
public:
    static constexpr const char* kProject = "tokoton_list_4p";
    static constexpr uint32_t kColumns = 4;

    explicit UITokotonList4P(qel::fnd::IAllocator* allocator) : UITokotonListBase(allocator) {}
    [[nodiscard]] static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();

    void RequestEnd() override;
    void HideScore(uint8_t player) override;
    [[nodiscard]] uint8_t GetShownRank(uint32_t position) const { return position < kColumns ? shownRank_[position] : 0; }
    // The columns the list shows: the fourth only in a game of four.
    [[nodiscard]] uint32_t GetColumnCount() const;

protected:
    [[nodiscard]] bool HasUpTimer() const override;
    [[nodiscard]] const char* ListLayerName() const override;
    void Build() override;
    void ShowAll() override;
    void RefreshNumbers() override;

private:
    void UpdateRanks();

    std::array<uint8_t, kColumns> shownRank_{};
    std::array<bool, kColumns> hidden_{};
};

// Makes and adds the list of a game to the game (the program's one when null); the list
// goes when the returned object does.
[[nodiscard]] std::unique_ptr<Gumo::Toko::EndlessList> MakeTokotonList(rk::game::GameManager* game, uint32_t columns,
                                                                       int32_t gameKind, uint32_t players);

}  // namespace app::ui::tokoton
