#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "src/overlay/replay/battle_history_parts.h"
#include "src/overlay/replay/battle_history_source.h"
#include "src/overlay/replay/battle_history_timeline.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui
namespace TaskManager {
class Pause;
}

namespace Gumo::P2P {

// Told when the battle history opens, with the column it opened at.
class ReplayBattleHistoryListener {
public:
    virtual void OnHistoryOpened(int32_t selected) = 0;

protected:
    ~ReplayBattleHistoryListener() = default;
};

// The battle history of a viewed replay: the match's notable events on a timeline, a row per
// player and a column per moment, each event a button with its icon, title and time, and group
// lines joining the events that belong together. While it is up the match stands still; a
// chosen column plays the game again up to that moment. Columns coming into view take their
// buttons and lines from two pools of 52 layers, columns leaving give them back.
class ObjReplayBattleHistory final : public rk::game::GameObject {
public:
    static constexpr int32_t kLayer = 4;
    static constexpr uint8_t kDrawPriority = 103;
    static constexpr const char* kProject = "ui_battle_history";
    static constexpr uint32_t kPoolSize = BattleHistoryLayerPool::kCapacity;
    // The timeline's screen: 1920 wide, its centre at 960; a button is 230 wide.
    static constexpr int32_t kScreenWidth = 1920;
    static constexpr int32_t kScreenCentre = 960;
    static constexpr int32_t kButtonHalfWidth = 115;
    // The layout's 1280 x 720 space against the timeline's 1920 x 1080.
    static constexpr float kLayoutScale = 2.0f / 3.0f;
    // Columns looked at on either side of the selected one.
    static constexpr int32_t kWindowBefore = 7;
    static constexpr int32_t kWindowAfter = 8;

    enum class State : uint8_t { kIdle, kOpening, kShown, kScrolling, kClosing };

    // What the history does with the pause it takes while it is up (the program's pauses the
    // match's task groups, its game step and its sound).
    class PauseHooks {
    public:
        virtual ~PauseHooks() = default;
        virtual void Pause() = 0;
        virtual void Resume() = 0;
        virtual void PlayCue(const char* cue) = 0;
        virtual void SendOpened(bool opened) = 0;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjReplayBattleHistory(qel::fnd::IAllocator* allocator);
    ~ObjReplayBattleHistory() override;

    // Before adding: reads this source and takes these hooks instead of the program's (both
    // must outlive the object).
    void SetSource(BattleHistorySource* source) { source_ = source; }
    void SetPauseHooks(PauseHooks* hooks) { hooks_ = hooks; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    void Rebuild();
    void SetVisible(bool show);
    void SelectColumn(int32_t column, bool animate);
    void AddListener(ReplayBattleHistoryListener* listener);
    void RemoveListener(ReplayBattleHistoryListener* listener);
    // A decide press: seeks to the selected column, or refuses in a kind that cannot seek.
    void Decide();

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool IsUp() const { return up_; }
    [[nodiscard]] bool IsReady() const { return ready_; }
    [[nodiscard]] bool AcceptsSelection() const { return acceptsSelection_; }
    [[nodiscard]] bool IsRequested() const { return requested_; }
    [[nodiscard]] bool IsPaused() const { return paused_; }
    [[nodiscard]] bool IsNoSeekKind() const { return noSeek_; }
    [[nodiscard]] int32_t GetSelected() const { return selected_; }
    [[nodiscard]] int32_t GetColumnCount() const { return static_cast<int32_t>(timeline_.GetColumns().size()); }
    [[nodiscard]] int32_t GetScrollX() const { return scrollX_; }
    [[nodiscard]] int32_t GetRemaining() const { return remaining_; }
    [[nodiscard]] const BattleHistoryTimeline& GetTimeline() const { return timeline_; }
    [[nodiscard]] const std::vector<uint32_t>& GetBoundColumns() const { return bound_; }
    [[nodiscard]] uint32_t GetFreeButtons() const { return buttonPool_.GetCount(); }
    [[nodiscard]] uint32_t GetFreeLines() const { return linePool_.GetCount(); }
    // The layer of an entry's button, null while its column is not bound.
    [[nodiscard]] rk::ui::LayerController* GetButton(uint32_t entry) const;
    [[nodiscard]] rk::ui::LayerController* GetFrameLayer() const { return frame_; }
    [[nodiscard]] rk::ui::LayerController* GetScrollLayer() const { return scroll_; }
    // The title key an entry's button shows and the variable it fills (empty for none).
    struct Title {
        std::string key;
        std::string variable;
        int32_t value = 0;
    };
    [[nodiscard]] Title TitleOf(const BattleHistoryEntry& entry) const;
    // The label key of a player's mark: people first, then the computers.
    [[nodiscard]] std::string PlayerLabelKey(uint32_t player) const;

private:
    struct Slot {
        rk::ui::LayerController* button = nullptr;
        rk::ui::LayerController* line = nullptr;
        int32_t x = 0;
        bool onScreen = false;
        bool pinned = false;
        bool visualDirty = false;
        bool textDirty = false;
        std::string name;
    };

    [[nodiscard]] BattleHistorySource& Source() const;
    void BuildLayers();
    void EnterState(State state);
    void UpdateState();
    void EnterOpening();
    void EndOverlay();
    void ResetView();
    void Refresh();
    void ComputeWindow(int32_t* low, int32_t* high) const;
    void Place(int32_t low, int32_t high);
    [[nodiscard]] bool IsColumnShown(int32_t column) const;
    void BindColumn(uint32_t column);
    void ReleaseColumn(uint32_t column);
    void BindEntry(uint32_t entry);
    void ReleaseEntry(uint32_t entry);
    void ApplyVisuals(uint32_t entry);
    void WriteTexts(uint32_t entry);
    void Layout();
    void LayoutScrollBar();
    [[nodiscard]] int32_t GroupLineLength(uint32_t entry, int32_t drawX) const;
    [[nodiscard]] int32_t DrawX(uint32_t entry) const;
    void PlayShownEntries(const char* selectedAnimation, const char* otherAnimation);
    void ScrollStep();
    [[nodiscard]] bool IsSelectedColumn(uint32_t entry) const;
    template <typename F>
    void ForEachShownEntry(F&& f) const;

    BattleHistorySource* source_ = nullptr;
    PauseHooks* hooks_ = nullptr;
    std::unique_ptr<BattleHistorySource> ownSource_;
    std::unique_ptr<PauseHooks> ownHooks_;
    BattleHistoryTimeline timeline_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> bound_;
    std::vector<ReplayBattleHistoryListener*> listeners_;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* frame_ = nullptr;
    rk::ui::LayerController* scroll_ = nullptr;
    BattleHistoryLayerPool buttonPool_;
    BattleHistoryLayerPool linePool_;
    std::array<std::string, kPoolSize> buttonNames_;
    std::array<float, BattleHistoryTimeline::kMaxPlayers> rowY_{};
    uint32_t playerCount_ = 0;
    int32_t gameKind_ = 0;
    int32_t selected_ = -1;
    int32_t previous_ = -1;
    int32_t scrollX_ = 0;
    int32_t remaining_ = 0;
    int32_t step_ = 0;
    int32_t shownFirst_ = -1;
    int32_t shownEnd_ = -1;
    State state_ = State::kIdle;
    bool noSeek_ = false;
    bool swapKind_ = false;
    bool noGarbageIcons_ = false;
    bool requested_ = false;
    bool up_ = false;
    bool seekRequested_ = false;
    bool ready_ = true;
    bool acceptsSelection_ = false;
    bool openRequested_ = false;
    bool scrolling_ = false;
    bool paused_ = false;
};

}  // namespace Gumo::P2P
