#pragma once
#include <cstdint>

#include <memory>

#include "src/overlay/toko/toko_streak_layout.h"
#include "src/system/task_base.h"

namespace app::ui {
class LegacyLayout;
}

namespace Gumo::P2P {

class cGumo2P;

// The winning streak's record display: the stored best of the kind while the streak starts,
// leaving as play begins; after the streak, the wins reached, until the player confirms with
// a decide press. The scene's end display is done once it has been confirmed.
class VsRecordDisp final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 3;
    static constexpr const char* kProject = kStreakProject;
    static constexpr uint8_t kBestPriority = 78;
    static constexpr uint8_t kScorePriority = 84;
    enum class State : uint8_t { kBestShown, kBestLeaving, kWaiting, kScoreEntering, kScoreShown, kDone };

    explicit VsRecordDisp(cGumo2P* scene);
    ~VsRecordDisp() override;

    void Update() override;
    // The streak has ended with `wins`: the wins come in and wait for the decide.
    void SetScore(uint32_t wins);
    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool IsDone() const { return state_ == State::kDone; }
    void Release();

    // The stored best wins of the streak of a game kind (0 for a kind with no versus record).
    [[nodiscard]] static uint32_t StoredBestWins(int32_t gameKind);

private:
    [[nodiscard]] bool IsDecidePressed() const;
    [[nodiscard]] bool HasEnded(const app::ui::LegacyLayout& layout) const;

    cGumo2P* scene_;
    std::unique_ptr<app::ui::LegacyLayout> best_;
    std::unique_ptr<app::ui::LegacyLayout> score_;
    State state_ = State::kBestShown;
};

}  // namespace Gumo::P2P
