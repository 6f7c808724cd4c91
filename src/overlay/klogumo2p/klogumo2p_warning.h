#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/field/warning_ojama_2p.h"

namespace KloGumo::P2P {

class KloGumoField2P;

// The pending-garbage row above a mixed field: the blob row without its slide, its lift in the
// skill battle or the largest icon's own size; every icon is one icon in size and comes from
// the four-block block sheet.
class WarningOjama2P : public Gumo::P2P::WarningOjama2P {
public:
    static constexpr float kIconWidth = 64.0f;
    static constexpr float kIconHeight = 60.0f;

    WarningOjama2P(KloGumoField2P* field, int32_t gaugeIndex);

    void Draw(void* context) override;
    // The row is never asked for an icon's place.
    bool GetIconPosition(Gumo::Vec2* out, uint32_t index) const override;
    void BindIconTexture() override;
    [[nodiscard]] const Gumo::Vec2* GetIconTable() const override;
    void SetIconSize(float width, float height) override;
    void SetPosition(float x, float y) override;
    // Icons of 64 x 60 times the scale.
    void SetDisplayScale(float scale);
    [[nodiscard]] Gumo::Vec2 GetIconSize() const { return iconSize_; }
    [[nodiscard]] float GetDisplayScale() const { return displayScale_; }
    // Whether any player of the match plays the four-block rules; kept at each draw unless fixed.
    [[nodiscard]] bool UsesBlockIcons() const override;
    void SetBlockStyleFixed(bool fixed) { blockStyleFixed_ = fixed ? 1 : 0; }
    [[nodiscard]] bool GetBlockStyle() const { return blockStyle_ != 0; }

    // Where each icon of the slots goes (its bottom centre), stopping at the first empty slot;
    // answers the number of icons.
    uint32_t PlaceRow(const uint32_t* slots, float step, Gumo::Vec2 out[kIcons]) const;
    // The sheet rectangle of a warning kind (1 the largest amount, 7 the smallest).
    [[nodiscard]] static uint32_t SheetIconOf(uint32_t kind) { return kKinds - kind; }

    // One icon-sized picture of a kind with its bottom centre at a point, from the bound sheet.
    void DrawIcon(uint32_t kind, Gumo::Vec2 at, float depth) const;

private:

    Gumo::Vec2 iconSize_{kIconWidth, kIconHeight};
    Gumo::Vec2 position_;
    float displayScale_ = 1.0f;
    uint8_t blockStyle_ = 0;
    uint8_t blockStyleFixed_ = 0;
};

}  // namespace KloGumo::P2P
