#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"

namespace Klotan {
class KlotanPiece;
namespace Next {
class Normal;
}
}

namespace Klotan::P2P {

class Field2P;
class NextKlotan2P;

// The hold box of a four-block next display, rendered apart from the display's draw object
// among the draw objects' renderables, as if at draw priority 51: over the field's layers.
class NextKlotanHoldRenderer {
public:
    static constexpr uint8_t kOrder = 51;

    explicit NextKlotanHoldRenderer(NextKlotan2P* display);
    ~NextKlotanHoldRenderer();
    NextKlotanHoldRenderer(const NextKlotanHoldRenderer&) = delete;
    NextKlotanHoldRenderer& operator=(const NextKlotanHoldRenderer&) = delete;

    // Draws the display's hold view in its own batch, unless the display is hidden.
    void Render(void* context);
    // The engine's renderable (null without a render bridge).
    [[nodiscard]] void* GetRenderable() const { return renderable_; }

private:
    static void RenderThunk(void* owner, void* context);

    NextKlotan2P* display_;
    void* renderable_ = nullptr;
};

// The next pieces of a four-block player's queue beside the field (five by default) and the
// held piece, each drawn with a soft shadow from the block sheet. The draw object shows the
// next pieces; the hold box and the held piece go through the hold renderer.
class NextKlotan2P : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 27;
    static constexpr uint32_t kPreviews = 5;
    static constexpr uint32_t kModels = 9;
    static constexpr uint32_t kRenderSlots = 8;
    static constexpr uint32_t kHoldLayout = 6;
    using Percentages = std::array<float, kRenderSlots>;
    static constexpr Percentages kDefaultPercentages = {64, 64, 64, 64, 64, 80, 64, 100};

    explicit NextKlotan2P(Field2P* display, const Percentages* percentages = nullptr,
                          const Gumo::Vec2* cellSize = nullptr);
    ~NextKlotan2P() override;

    // The next box and the next pieces.
    void Draw(void* context) override;
    // The party good and bad notices over the pieces an item changed; a plain display shows
    // none.
    virtual void ShowGood() {}
    virtual void ShowBad() {}
    // The hold box and the held piece, drawn by the hold renderer; in the field's frame, so
    // the hold shakes and turns with the field.
    void DrawHoldView();
    [[nodiscard]] const NextKlotanHoldRenderer& GetHoldRenderer() const { return *holdRenderer_; }
    [[nodiscard]] bool IsHoldDisabled() const { return holdDisabled_; }
    void ResetLayout();
    // Where a piece of a type sits against its anchor, by the type's width in blocks.
    [[nodiscard]] static Gumo::Vec2 CentringOffset(int32_t type, Gumo::Vec2 cellSize);
    // Draws one piece with its shadow; a type outside the nine models is drawn as the type
    // it reduces to. False when nothing is drawn: a negative type, a layout past the render
    // slots or no displays.
    bool DrawPiece(int32_t type, float x, float y, uint32_t layoutIndex);
    // The model a piece type is drawn with (types come from the rules as they are).
    [[nodiscard]] static uint32_t ModelOf(int32_t type) { return static_cast<uint32_t>(type) % kModels; }
    [[nodiscard]] static bool DecideHoldDisabled();
    // How many of the shown previews a queue fills: while a lesson deals its own list (a try
    // problem), no more than the list's pieces not yet drawn.
    [[nodiscard]] static uint32_t PreviewCountOf(uint32_t shown, const Next::Normal& queue);

    // Where the next box and the hold box stand against the pieces' origin, and their sizes.
    [[nodiscard]] static Gumo::Vec2 NextBoxOffset();
    [[nodiscard]] static Gumo::Vec2 NextBoxSize();
    [[nodiscard]] static Gumo::Vec2 HoldBoxSize();
    [[nodiscard]] const Gumo::Vec2& GetHoldBoxOffset() const { return holdBoxOffset_; }
    [[nodiscard]] const std::array<Gumo::Vec2, kPreviews>& GetAnchors() const { return anchors_; }
    [[nodiscard]] const Gumo::Vec2& GetHoldAnchor() const { return holdAnchor_; }
    // The point a layout keeps beside the hold anchor; no piece is drawn at it.
    [[nodiscard]] const Gumo::Vec2& GetFurtherAnchor() const { return furtherAnchor_; }
    [[nodiscard]] const Percentages& GetPercentages() const { return percentages_; }

protected:
    // The wells the next pieces and the held piece stand in (the hold one marked when holding
    // is off); a display without boxes draws none.
    virtual void DrawNextMask();
    virtual void DrawHoldBox();
    virtual void DrawNextQueue();
    virtual void DrawHoldPiece();
    [[nodiscard]] virtual Gumo::Vec2 GetShadowOffset() const { return {4.0f, 4.0f}; }
    virtual bool BeginDraw();
    [[nodiscard]] virtual bool BeginHoldDraw();
    // What the anchors are measured from: the field's outer origin here.
    [[nodiscard]] virtual Gumo::Vec2 PieceOrigin() const;

    Field2P* display_;
    bool holdDisabled_ = false;
    std::array<Gumo::Vec2, kPreviews> anchors_{};
    Gumo::Vec2 holdBoxOffset_;
    Gumo::Vec2 holdAnchor_;
    Gumo::Vec2 furtherAnchor_;
    Gumo::Vec2 cellSize_{28.0f, 28.0f};
    Percentages percentages_ = kDefaultPercentages;
    std::array<std::unique_ptr<KlotanPiece>, kModels> models_;
    uint32_t shown_ = kPreviews;
    std::unique_ptr<NextKlotanHoldRenderer> holdRenderer_;
};

}  // namespace Klotan::P2P
