#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/mydata/mydata_option_common.h"
#include "src/overlay/mydata/mydata_player_tab_base.h"

struct GameKindSelection;

namespace app::ui::MydataPlayerTab {

// How the player's matches look and sound: the background stage, the blob skin, the
// four-block skin and the music (each may be "random"), and the match's one on/off setting.
// The choice is written into all fourteen per-game-kind records of the main save record, but
// some game kinds keep their own stage or music. Only content the player may use now is
// offered; deciding on the music row plays the chosen track.
class MydataPlayer_DecorateTab final : public MydataPlayer_TabBase {
public:
    static constexpr int32_t kStageRow = 0;
    static constexpr int32_t kBlobSkinRow = 1;
    static constexpr int32_t kFourBlockSkinRow = 2;
    static constexpr int32_t kMusicRow = 3;
    static constexpr int32_t kSwitchRow = 4;
    static constexpr int32_t kRandomStage = 42;
    static constexpr int32_t kRandomBlobSkin = 17;
    static constexpr int32_t kRandomFourBlockSkin = 16;
    static constexpr int32_t kMusicOff = 0;
    static constexpr int32_t kRandomMusic = 44;
    static constexpr uint32_t kRecordCount = 14;
    // The record the tab reads.
    static constexpr uint32_t kShownRecord = 12;

    MydataPlayer_DecorateTab(ProfileScreenState& screen, OptionView& view, ProfileStore& store);
    ~MydataPlayer_DecorateTab() override { ReleaseAvailableContentLists(&content_); }

    void Enter() override;
    void Unfocus() override;
    void OnAction(int32_t action) override;
    [[nodiscard]] bool IsValueSelectable(int32_t row, int32_t value) const override;
    void Focus() override;

    // The stored form of a skin row value, and the value of a stored skin.
    [[nodiscard]] static int32_t StoredSkin(int32_t value, int32_t random);
    [[nodiscard]] static int32_t SkinValue(int32_t stored, int32_t random);
    // The name text of a blob skin row value.
    [[nodiscard]] static const char* BlobSkinNameKey(int32_t value);

protected:
    [[nodiscard]] std::vector<ProfileRow> DefaultRows() const override;
    void SetupTexts() override;
    void LoadValues() override;
    bool SaveValues() override;
    void UpdateDisplay() override;
    void OnHide() override;
    void OnPlayOut() override;

private:
    void Apply(GameKindSelection& record, uint32_t index) const;
    void Reset(GameKindSelection& record, uint32_t index) const;
    void ResetAllOnFirstVisit();

    AvailableContentLists content_;
    std::array<int32_t, 5> shown_{-1, -1, -1, -1, -1};
    int32_t helpItem_ = -2;
    bool fullReset_ = false;
};

}  // namespace app::ui::MydataPlayerTab
