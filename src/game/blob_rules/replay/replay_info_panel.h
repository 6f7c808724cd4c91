#pragma once
#include <cstdint>

#include "src/game/blob_rules/replay/replay_header.h"

namespace Gumo::Replay {

// What the replay information panel needs of the 2D layout, its texts and the input: the
// display side implements it over the layout scene "ui_replay_4p".
class ReplayInfoHost {
public:
    enum class Value : uint8_t { kGrade, kRate, kDivision, kLeague, kWorldRank };

    virtual ~ReplayInfoHost() = default;
    virtual void LoadLayoutFile(const char* /*path*/) {}
    // Adds the sprite of the scene with its set-up values; false when the scene is missing.
    virtual bool AddSprite(const char* objectName, const char* scene, const uint32_t* values, uint32_t count) = 0;
    virtual bool HasInfoLayer() = 0;
    virtual void PlayInfoAnimation(const char* name) = 0;
    virtual void QueueInfoAnimation(const char* name) = 0;
    virtual void SetInfoVisible(bool visible) = 0;
    virtual void RestartInfoLayer() = 0;
    virtual bool IsInfoPlaying(const char* name) = 0;
    virtual bool HasInfoAnimationEnded() = 0;
    // Finds the panel cast of a slot by name and cast index; false when it is missing.
    virtual bool FindPanel(uint32_t slot, const char* name, uint32_t castIndex) = 0;
    virtual void PlayPanelAnimation(uint32_t slot, const char* name) = 0;
    virtual void SetPanelVisible(uint32_t slot, bool visible) = 0;
    // A text variable of a cast group shows a summary value (the display formats it).
    virtual void SetPanelValue(uint32_t slot, const char* group, const char* variable, Value kind,
                               const RankSummary& summary) = 0;
    // A text variable of a cast group shows a text key.
    virtual void SetPanelValueKey(uint32_t slot, const char* group, const char* variable, const char* key) = 0;
    virtual void SetPanelTagKey(uint32_t slot, const char* group, const char* key) = 0;
    virtual void SetMeterCrop(uint32_t slot, const char* cast, uint32_t crop) = 0;
    // Lit segments (0..10) of the meter for the summary's grade.
    virtual uint32_t GetMeterLevel(const RankSummary& summary) = 0;
    // The top face button repeats or the panel's keyboard key is pressed.
    virtual bool IsTogglePressed() = 0;
    virtual void ReleaseHandles() {}
};

// The information panel shown over a replay: up to four players' grade, rate, division,
// league, world rank and a ten-segment meter from the replay header, shown and hidden by
// the viewer with a button.
class ReplayInfoPanel {
public:
    enum class State : uint8_t { kWaitForReady, kHidden, kShowing, kVisible, kHiding };
    static constexpr uint32_t kPanelCount = 4;
    static constexpr uint32_t kMeterSegments = 10;
    static constexpr uint32_t kHiddenMeterLevel = 5;
    static constexpr uint8_t kNoPagingGameKind = 4;

    explicit ReplayInfoPanel(ReplayInfoHost* host) : host_(host) {}

    // The header of kHeaderSize bytes stays the caller's.
    void SetReplayHeader(const uint8_t* header);
    void MarkReady() { ready_ = 1; }
    void SetPageIfEnabled(bool on);
    // One update of the panel's state machine.
    void Step();

    State GetState() const { return state_; }
    uint32_t GetPlayerCount() const { return playerCount_; }
    bool IsShown() const { return shown_ != 0; }
    bool IsPagingEnabled() const { return pagingEnabled_ != 0; }
    bool IsSwapFirstTwo() const { return swapFirstTwo_ != 0; }
    bool HasPanel(uint32_t slot) const { return slot < kPanelCount && panelFound_[slot]; }

private:
    void BuildLayout();
    void FillPanels();
    void FillPanel(uint32_t slot, uint32_t seat);
    void CheckToggle();
    void SetAllPanelsVisible(bool visible);
    uint32_t NameIndex(uint32_t slot) const;

    ReplayInfoHost* host_;
    const uint8_t* header_ = nullptr;
    uint32_t playerCount_ = 1;
    uint8_t ready_ = 0;
    uint8_t shown_ = 0;
    uint8_t pagingEnabled_ = 1;
    uint8_t swapFirstTwo_ = 0;
    bool panelFound_[kPanelCount] = {};
    State state_ = State::kWaitForReady;
};

}  // namespace Gumo::Replay
