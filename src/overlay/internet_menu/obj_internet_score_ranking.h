#pragma once
#include <cstdint>

#include "src/overlay/internet_menu/ranking_screen.h"

namespace rk::game {
class GameObjectClass;
}

namespace app::ui {

// The online board of one endless mode, the one the score ranking menu chose: the player's
// saved best is uploaded first (nothing when there is none; the 40-line time as its
// complement), then the world's top twenty and the entries around the player are shown in
// seven rows with medals for the first three ranks, a badge on the player's own entry and the
// score or time; the player window shows the highlighted entry. Back returns to the menu.
class ObjInternetScoreRanking final : public RankingScreen {
public:
    static constexpr uint32_t kMenuId = 39;
    static constexpr int32_t kRows = 7;
    // The presence the player shows while looking at the boards ("PRESENCE_ranking").
    static constexpr uint32_t kPresenceRanking = 46;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjInternetScoreRanking(qel::fnd::IAllocator* allocator);

    [[nodiscard]] int32_t GetMode() const { return mode_; }
    // The value a row shows for a board value: the score as it stands, or the 40-line time
    // of the complemented value.
    [[nodiscard]] static std::string ValueText(int32_t mode, uint32_t boardValue);
    // The medal pose of a world rank.
    [[nodiscard]] static const char* MedalPose(uint32_t worldRank);
    [[nodiscard]] const std::string& GetMedalLook(int32_t row) const { return medals_[static_cast<size_t>(row)]; }

    void OnAddedToGame(rk::game::GameManager* manager) override;

private:
    [[nodiscard]] int32_t BoardMode() const override { return mode_; }
    void InitTexts() override;
    void PresentBoard(bool empty) override;
    void PresentRowLook(int32_t row, int32_t listIndex, bool isTarget, int32_t delta, bool animate) override;
    void AfterMove() override { WriteRows(); }
    void WriteRows() override;
    void PresentEnteringRow(int32_t row, bool in) override;
    // The new board's row texts wait for their layout.
    void OnBoardSwitched() override;
    void ClearRow(int32_t row);
    void FillRow(int32_t row, const RateUserData& user);
    void ShowPlayer(const RateUserData* user);

    int32_t mode_ = score_modes::kDefault;
    std::array<std::string, kRows> medals_;
};

}  // namespace app::ui
