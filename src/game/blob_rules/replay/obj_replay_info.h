#pragma once
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "src/game/blob_rules/replay/replay_info_panel.h"

namespace Gumo::Replay {

// The game object of the replay information panel; it runs the panel's state machine in
// its update. One instance is current.
class ObjReplayInfo : public rk::game::GameObject {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr const char* kLayoutPath = "ui/replay/ui_replay_4p.pac";

    // Made from the allocator and registered as current; null when the allocator is empty.
    static ObjReplayInfo* Create(qel::fnd::IAllocator* allocator, ReplayInfoHost* host);
    static ObjReplayInfo* GetCurrent();

    ObjReplayInfo(qel::fnd::IAllocator* allocator, ReplayInfoHost* host);
    ~ObjReplayInfo() override;

    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    // Loads the panel's layout file while the match scene loads.
    void LoadLayout();
    void SetReplayHeader(const uint8_t* header) { panel_.SetReplayHeader(header); }
    void MarkReady() { panel_.MarkReady(); }
    void SetPageIfEnabled(bool on) { panel_.SetPageIfEnabled(on); }
    ReplayInfoPanel& GetPanel() { return panel_; }

private:
    ReplayInfoHost* host_;
    ReplayInfoPanel panel_;
};

}  // namespace Gumo::Replay
