#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "src/overlay/mydata/mydata_player_tab_base.h"

namespace app::ui::MydataPlayerTab {

// The icon other players see, made of three parts: a frame (0 to 29), a picture (0 to 225)
// and a background (0 to 29), kept in three bytes of the main save record. A few pictures
// open with unlocks, and those of the shop only once bought.
class MydataPlayer_IconTab final : public MydataPlayer_TabBase {
public:
    static constexpr int32_t kFrameRow = 0;
    static constexpr int32_t kPictureRow = 1;
    static constexpr int32_t kBackgroundRow = 2;

    MydataPlayer_IconTab(ProfileScreenState& screen, OptionView& view, ProfileStore& store);

    void Leave() override;
    void Unfocus() override;
    void OnAction(int32_t action) override;
    [[nodiscard]] bool IsValueSelectable(int32_t row, int32_t value) const override;
    // Whether the shop's picture has been bought (pictures 96 to 165).
    [[nodiscard]] static bool IsPictureBought(const SaveMainBlock& record, int32_t picture);
    // The texture that shows a row's value in the preview, numbered from 1, and the picture of
    // the layout it takes the place of.
    [[nodiscard]] static std::string PreviewTextureName(int32_t row, int32_t value);
    [[nodiscard]] static std::string PreviewPlaceholderName(int32_t row);

protected:
    [[nodiscard]] std::vector<ProfileRow> DefaultRows() const override;
    void SetupTexts() override;
    void LoadValues() override;
    bool SaveValues() override;
    void UpdateDisplay() override;
    void OnPlayOut() override;

private:
    std::array<int32_t, 3> shown_{-1, -1, -1};
    int32_t helpItem_ = -2;
    bool reset_ = false;
};

}  // namespace app::ui::MydataPlayerTab
