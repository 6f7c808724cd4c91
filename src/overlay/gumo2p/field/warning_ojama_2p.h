#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"
#include "src/overlay/gumo2p/field/warning_ojama_2p_base.h"

namespace Gumo::P2P {

class GumoField2P;
class KlotanSceneDisplays;

// The row of up to six icons above a field that announces the garbage waiting to fall on
// its player, read afresh from the player's garbage gauge every frame: blob skin cells, or the
// four-block warning blocks when a four-block player takes part.
class WarningOjama2P : public WarningOjama2PBase {
public:
    static constexpr uint8_t kPriority = 49;
    static constexpr uint32_t kIcons = 6;
    static constexpr uint32_t kKinds = 7;
    static constexpr uint32_t kUnitKind = 7;
    static constexpr float kRaisedDepth = 8.0f;

    WarningOjama2P(GumoField2P* field, int32_t gaugeIndex, float displayScale);

    void Draw(void* context) override;
    // A blob field's row: never in the big-bang kind; in the special-rules context player 1's
    // when player 0 plays the four-block rules; otherwise when any player of the match does.
    [[nodiscard]] bool UsesBlockIcons() const override;
    void SetIconSize(float width, float height) override;
    void SetPosition(float x, float y) override { position_ = {x, y}; }
    // Where the row stands against its field's draw frame (the first icon's offset).
    [[nodiscard]] const Vec2& GetPosition() const { return position_; }
    void SetOffset(float x, float y) { unitOrigin_ = {x, y}; }
    void SetUnitIconSpacing(float spacing) { unitSpacing_ = spacing; }
    void MoveBy(float dx, float dy) {
        position_.x += dx;
        position_.y += dy;
    }
    [[nodiscard]] OjamaGauge::GumoOjamaGaugeBase* GetOjamaGauge() const override;
    // For an effect placed on an icon: false without a gauge, with the field hidden, or for a
    // slot past the row's icons.
    bool GetIconPosition(Vec2* out, uint32_t index) const override;
    // The blob skin, whose warning cells the icons are.
    void BindIconTexture() override;
    // The rest and raised points of the row for the field's seat parity: gauge 0 slides from
    // the first to the second, gauge 1 back.
    [[nodiscard]] virtual const Vec2* GetIconTable() const;

    // Where the row starts (x, y in field units) and how it looks, from the gauge's display
    // scale and appear ratio.
    struct RowLook {
        Vec2 start;
        float step = 0.0f;
        uint32_t greyLevel = 31;  // of 31
        float depth = 0.0f;
    };
    [[nodiscard]] RowLook ComputeRow(float gaugeScale, float appearRatio) const;
    // Where each icon of the slots goes: x, y of its bottom centre; stops at the first empty
    // slot. Answers the number of icons.
    uint32_t PlaceIcons(const uint32_t* slots, float step, bool skillBattle, Vec2 out[kIcons]) const;
    // The icon's quad: kinds 2 to 7 fill the icon size, kind 1 keeps its picture's own size.
    void DrawIcon(SpriteSink& sink, uint32_t kind, Vec2 at, float depth) const;

protected:
    [[nodiscard]] GumoField2P* GetField() const { return field_; }

private:
    [[nodiscard]] static bool IsSkillBattleKind();
    [[nodiscard]] static KlotanSceneDisplays* BlockIconDisplays();

    GumoField2P* field_;
    int32_t gaugeIndex_;
    float iconWidth_ = kAuthoredCellWidth;
    float iconHeight_ = kAuthoredCellHeight;
    float rowWidth_ = kAuthoredCellWidth * kIcons;
    Vec2 position_;
    Vec2 unitOrigin_;
    float unitSpacing_ = 0.0f;
    float displayScale_;
};

}  // namespace Gumo::P2P
