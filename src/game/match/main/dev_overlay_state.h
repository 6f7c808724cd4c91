#pragma once
#include <cstdint>

namespace Gumo::Main {

// What the developer overlay of a match keeps from frame to frame: the page shown, the
// skill page, each player's debug seed-drop controls and the screen column each player's
// lines start in. Pages and tables wrap around at either end.
class DevOverlayState {
public:
    // A player's debug seed-drop controls: the chosen preset tables and pending requests.
    struct SeedControls {
        uint8_t blobDropRequest = 0;
        uint8_t instantFire = 1;
        int32_t blobFallTable = 0;
        uint8_t blockDropRequest = 0;
        uint8_t blockFlag = 1;
        int32_t blockGenerationTable = 0;
    };
    static constexpr int32_t kOverlayPageCount = 4;
    static constexpr int32_t kSkillPageFirst = -1;
    static constexpr int32_t kSkillPageLast = 2;
    static constexpr int32_t kBlobFallTableCount = 55;
    static constexpr int32_t kBlockGenerationTableCount = 20;
    static constexpr uint32_t kPlayers = 4;

    // Direction -1, 0 or +1.
    void TurnOverlayPage(int32_t direction);
    void TurnSkillPage(int32_t direction);
    void TurnBlobFallTable(uint32_t player, int32_t direction);
    void TurnBlockGenerationTable(uint32_t player, int32_t direction);

    [[nodiscard]] int32_t GetOverlayPage() const { return overlayPage_; }
    [[nodiscard]] int32_t GetSkillPage() const { return skillPage_; }
    // The player index wraps to the four seats.
    [[nodiscard]] SeedControls& Seeds(uint32_t player) { return seeds_[player & 3]; }
    [[nodiscard]] const SeedControls& Seeds(uint32_t player) const { return seeds_[player & 3]; }
    [[nodiscard]] float GetColumnX(uint32_t player) const { return columnX_[player & 3]; }
    void SetColumnX(uint32_t player, float x) { columnX_[player & 3] = x; }

private:
    int32_t overlayPage_ = 0;
    int32_t skillPage_ = kSkillPageFirst;
    SeedControls seeds_[kPlayers];
    float columnX_[kPlayers] = {};
};

}  // namespace Gumo::Main
