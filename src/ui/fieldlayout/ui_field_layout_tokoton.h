#pragma once
#include <cstdint>
#include <vector>

#include "src/ui/fieldlayout/field_frame_follow.h"
#include "src/ui/fieldlayout/field_layout_view.h"

namespace app::ui::fieldlayout {

// The endless kinds' layout for one or two players, on the classic two-player project: the
// frames and next areas of each player's style follow the fields, and the name plates show;
// the score lines stay hidden (the endless displays count the score themselves). Only the hold
// message is answered.
class UIFieldLayoutTokoton {
public:
    UIFieldLayoutTokoton(FieldLayoutView* view, uint32_t playerCount) : view_(view), playerCount_(playerCount) {}

    void OnAddedToWorld();
    // Once a frame: the frames follow their fields.
    void Update();
    void OnUpdateHold(bool enabled, int32_t player);
    // Endless layouts take their scores elsewhere.
    void OnUpdateScore(uint32_t /*player*/, uint32_t /*score*/) {}
    void OnUpdateFormula(uint32_t /*player*/, uint32_t /*base*/, uint32_t /*magnification*/) {}

    // Whether a layer id of the classic scheme shows at the start for a player count.
    [[nodiscard]] static bool IsShownAtStart(uint32_t id, uint32_t playerCount);
    [[nodiscard]] const FieldFrameFollow* GetFollow(uint32_t player) const {
        return player < follows_.size() ? &follows_[player] : nullptr;
    }

private:
    void SetupPlayer(uint32_t player);
    void SetHoldCover(uint32_t position, bool enabled);

    FieldLayoutView* view_;
    uint32_t playerCount_;
    std::vector<FieldFrameFollow> follows_;
};

// The endless kinds' layout for three or four players, on the party four-player project: per
// player a frame, a grid cell and a plate in three sprites, by player index; seats past the
// player count stay hidden. In the blob endless kinds each plate shows the player's score, read
// every frame, and plays "count" each time it passes another hundred thousand.
class UIFieldLayoutTokoton4p {
public:
    static constexpr uint32_t kSpriteFrames = 0;
    static constexpr uint32_t kSpriteGrid = 1;
    static constexpr uint32_t kSpriteUser = 2;
    static constexpr uint32_t kSeats = 4;
    static constexpr uint32_t kCountStep = 100000;

    // The game kind says whether it is a blob endless kind.
    UIFieldLayoutTokoton4p(FieldLayoutView* view, uint32_t playerCount);

    void OnAddedToWorld();
    void Update();
    void OnUpdateHold(bool enabled, int32_t player);
    // The score is read every frame instead.
    void OnUpdateScore(uint32_t /*player*/, uint32_t /*score*/) {}
    void OnUpdateFormula(uint32_t /*player*/, uint32_t /*base*/, uint32_t /*magnification*/) {}

    [[nodiscard]] const FieldFrameFollow* GetFollow(uint32_t player) const {
        return player < follows_.size() ? &follows_[player] : nullptr;
    }
    [[nodiscard]] uint32_t GetPassedSteps(uint32_t player) const { return player < kSeats ? passed_[player] : 0; }
    // The plate's score and its "count" for a score read this frame.
    void ShowScore(uint32_t player, uint32_t score);

private:
    void SetupPlayer(uint32_t player);

    FieldLayoutView* view_;
    uint32_t playerCount_;
    bool blobEndless_;
    uint32_t passed_[kSeats] = {};
    std::vector<FieldFrameFollow> follows_;
};

}  // namespace app::ui::fieldlayout
