#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}

namespace app::ui::teamselect {

class TeamSelectContext;

// What a user asks of the screen; applied once a frame in posting order.
struct TeamSelectEvent {
    enum Kind : uint8_t {
        ShowArrows = 0,
        HideArrows = 1,
        ChangeTeam = 2,
        DecideTeam = 3,
        CancelTeam = 4,
        ChangeControlType = 5,
        DecideControlType = 6,
        CancelControlType = 7,
        Lock = 8,
        RequestTeamSetting = 9,
    };
    uint8_t kind = ShowArrows;
    uint32_t player = 0;
    uint8_t valueA = 0;
    uint8_t valueB = 0;
    uint8_t valueC = 0;
};

// The screen's one input object: the users post their events here, and each frame it applies
// them to the users and the panels. Online it also times the screen out.
class ObjTeamSelectInput final : public rk::game::GameObject {
public:
    static constexpr float kOnlineTimeoutSeconds = 55.0f;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjTeamSelectInput(qel::fnd::IAllocator* allocator);
    ~ObjTeamSelectInput() override;

    void Configure(TeamSelectContext* context) { context_ = context; }
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame: the online clock, then every queued event in order.
    void Step(float seconds);

    void PostShowArrows(uint32_t player);
    void PostHideArrows(uint32_t player);
    void PostTeam(uint32_t player, uint32_t team);
    void PostDecide(uint32_t player, uint32_t team);
    void PostCancel(uint32_t player, uint32_t team);
    void PostControlType(uint32_t player, uint32_t type, uint8_t right);
    void PostDecideControlType(uint32_t player, uint32_t type);
    void PostCancelControlType(uint32_t player, uint32_t type);
    void PostTeamSetting(uint32_t player);

    // One other machine's shared slot read: its player's decision, withdrawal, lock or team
    // becomes the same events a local user posts. Slots of another code change nothing.
    void ApplyRemoteSlot(uint32_t player, const uint8_t* slot);

    [[nodiscard]] const std::vector<TeamSelectEvent>& GetQueue() const { return queue_; }
    [[nodiscard]] bool IsTimedOut() const { return timedOut_; }
    [[nodiscard]] uint8_t GetLastTeam(uint32_t player) const { return player < lastTeam_.size() ? lastTeam_[player] : 0; }

private:
    void Post(const TeamSelectEvent& event);
    void PollOtherMachines();
    void Apply(const TeamSelectEvent& event);
    [[nodiscard]] bool IsOffline() const;

    TeamSelectContext* context_ = nullptr;
    std::vector<TeamSelectEvent> queue_;
    std::array<uint8_t, 8> lastTeam_{};
    float onlineSeconds_ = 0.0f;
    bool lockSent_ = false;
    bool timedOut_ = false;
};

}  // namespace app::ui::teamselect
