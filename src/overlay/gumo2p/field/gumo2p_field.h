#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"
#include "src/system/task_base.h"

class ResTex;

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
}  // namespace Gumo

namespace Gumo::P2P {

// The manager's selector of the player a display shows (in the swap mode, the active side).
inline constexpr uint32_t kRulesPlayerSelector = 2;

class FieldBg2P;
class FieldGumo2P;
class FieldSpot2P;
class NextGumo2P;
class WarningOjama2P;

// What every part and effect reads to draw in a field's coordinates: origin, depth-axis tilt,
// sizes, cell scale, shift and depth.
struct FieldDrawFrame {
    Vec2 origin;
    uint16_t tilt = 0;
    Vec2 fieldSize{400.0f, 725.0f};
    Vec2 cellSize{kAuthoredCellWidth, kAuthoredCellHeight};
    Vec2 cellScale{1.0f, 1.0f};
    Vec2 shift;
    float depth = 0.0f;
};

// A player's field display: places the field on the 1,920 x 1,080 virtual screen, maps cells to
// screen points, follows the display transform the rules field publishes (shift, tilt, shown
// flag) and gates the drawing of its parts. Every rule set's display derives from it.
class Field2PBase : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 8;
    static constexpr float kFieldWidth = 400.0f;
    static constexpr float kFieldHeight = 725.0f;

    Field2PBase(TaskBase* parent, uint32_t playerIndex, uint8_t displaySlot, int32_t frameColour);
    ~Field2PBase() override = default;

    virtual void Setup();
    virtual void ResetParts() = 0;
    [[nodiscard]] uint8_t GetDisplaySlot() const { return displaySlot_; }
    void MoveTo(Vec2 position);
    [[nodiscard]] const Vec2& GetPosition() const { return position_; }
    void SetScale(Vec2 scale) { scale_ = scale; }
    [[nodiscard]] const Vec2& GetScale() const { return scale_; }
    [[nodiscard]] const Vec2& GetOffset() const { return factor_; }
    [[nodiscard]] uint8_t GetScreen() const { return screen_; }
    [[nodiscard]] FieldDrawFrame& GetInnerRect() { return frame_; }
    [[nodiscard]] const FieldDrawFrame& GetInnerRect() const { return frame_; }
    // The origin of the frame and the parts drawn round the field, moved by the field's shake.
    [[nodiscard]] Vec2 GetOuterRect() const { return {outerOrigin_.x + shake_.x, outerOrigin_.y + shake_.y}; }
    // How far a hit's shake moves the field's surroundings now; it is kept apart from the
    // frame's own origin, so that a decaying shake ends where the frame stands.
    [[nodiscard]] const Vec2& GetShake() const { return shake_; }
    void SetShake(Vec2 shake) { shake_ = shake; }
    [[nodiscard]] virtual const CellRect* GetCellTable() const = 0;
    [[nodiscard]] virtual const CellRect* GetCellTable2() const = 0;
    [[nodiscard]] virtual ResTex* GetSkinTexture() const = 0;
    [[nodiscard]] virtual uint32_t GetDrawStyle() const = 0;
    [[nodiscard]] virtual DrawList::Obj* GetPart() const = 0;
    // Screen point of a field cell (fractions allowed); the tilt and the field shift do not
    // apply here.
    [[nodiscard]] Vec2 CellToScreen(Vec2 cell) const;
    void SetAnchor(Vec2 anchor) { anchor_ = anchor; }
    void UpdateAnchor();
    [[nodiscard]] const Vec2& GetAnchor() const { return anchor_; }
    [[nodiscard]] const Vec2& GetReferencePoint() const { return reference_; }

    [[nodiscard]] uint32_t GetPlayerIndex() const { return playerIndex_; }
    [[nodiscard]] int32_t GetFrameColour() const { return frameColour_; }
    [[nodiscard]] bool IsFieldShown() const { return fieldShown_ != 0; }
    [[nodiscard]] bool IsReady() const { return ready_ != 0; }
    [[nodiscard]] bool IsNextHidden() const { return nextHidden_ != 0; }
    void SetNextHidden(bool hidden) { nextHidden_ = hidden ? 1 : 0; }
    [[nodiscard]] const Vec2& GetTiltCosines() const { return tiltCosines_; }
    [[nodiscard]] const Vec2& GetFieldShift() const { return fieldShift_; }
    [[nodiscard]] const Vec2& GetPivot() const { return pivot_; }
    // The rules player of the display's index (null without a manager or player).
    [[nodiscard]] Player::GumoPlayerBase* GetPlayer() const;

protected:
    // Reads the rules field's display transform; false (not ready) without a player.
    bool RefreshFromRules();
    // The tilt pivot in pixels from the rules field's layout size (half its width, its height,
    // in cells): the bottom middle of the shown field.
    [[nodiscard]] Vec2 PivotOfLayout(Vec2 layout) const;

    uint32_t playerIndex_;
    int32_t frameColour_;
    uint8_t displaySlot_;
    uint8_t screen_ = 0;
    uint8_t fieldShown_ = 0;
    uint8_t ready_ = 0;
    uint8_t nextHidden_ = 0;
    Vec2 position_;
    Vec2 scale_{1.0f, 1.0f};
    Vec2 factor_{1.0f, 1.0f};
    Vec2 tiltCosines_{1.0f, 1.0f};
    Vec2 fieldShift_;
    Vec2 pivot_{200.0f, 725.0f};
    Vec2 anchor_;
    Vec2 reference_;
    FieldDrawFrame frame_;
    Vec2 outerOrigin_;
    Vec2 shake_;
};

// The blob game's field display: it builds its parts by game kind (cell layer, background,
// next display) and hands out the skin's cell tables of its draw style.
class GumoField2P : public Field2PBase {
public:
    static constexpr uint32_t kStyleNormal = 0;
    static constexpr uint32_t kStyleLarge = 1;
    static constexpr uint32_t kStyleSmall = 2;

    GumoField2P(TaskBase* parent, uint32_t playerIndex, uint8_t displaySlot, int32_t frameColour);
    ~GumoField2P() override;

    void Update() override;
    void Setup() override;
    void ResetParts() override;
    [[nodiscard]] const CellRect* GetCellTable() const override { return cellTable_; }
    [[nodiscard]] const CellRect* GetCellTable2() const override { return cellTable2_; }
    [[nodiscard]] ResTex* GetSkinTexture() const override;
    [[nodiscard]] uint32_t GetDrawStyle() const override { return drawStyle_; }
    [[nodiscard]] DrawList::Obj* GetPart() const override;
    void SetDrawStyle(uint32_t style);
    [[nodiscard]] const float* GetBgRect() const { return bgRect_; }
    [[nodiscard]] float GetColumnInset() const { return columnInset_; }
    [[nodiscard]] FieldBg2P* GetBackground() const { return background_; }
    [[nodiscard]] FieldGumo2P* GetBlobLayer() const { return blobLayer_; }
    [[nodiscard]] NextGumo2P* GetNextDisplay() const { return next_; }
    [[nodiscard]] WarningOjama2P* GetWarning(uint32_t index) const { return index < 2 ? warnings_[index] : nullptr; }
    void DeleteNext();
    // The spot lights of the kinds that have them (party, skill battle 6): on for a number of
    // frames, or off.
    virtual void SetSpotLight(bool on, int32_t frames);
    [[nodiscard]] FieldSpot2P* GetSpotLight() const { return spot_; }
    // Right-aligned digits from a glyph table of rows of 16 rectangles (entries 0..9 the
    // digits, the row's first width its advance); leading zeros skipped unless asked for.
    void DrawNumber(SpriteSink& sink, float x, float y, float z, uint32_t value, uint32_t divisor,
                    const CellRect* glyphRow, bool leadingZeros) const;

protected:
    // The parts of a blob field: cell layer, background and next display, by game kind.
    virtual void CreateParts(int32_t gameKind);

    float bgRect_[4] = {0.0f, 0.0f, kFieldWidth, kFieldHeight};
    const CellRect* cellTable_ = nullptr;
    const CellRect* cellTable2_ = nullptr;
    uint32_t drawStyle_ = kStyleNormal;
    float columnInset_ = 0.0f;
    ResTex* plateTexture_ = nullptr;
    FieldBg2P* background_ = nullptr;
    FieldGumo2P* blobLayer_ = nullptr;
    NextGumo2P* next_ = nullptr;
    WarningOjama2P* warnings_[2] = {nullptr, nullptr};
    FieldSpot2P* spot_ = nullptr;
};

// Begin-draw functions: each answers false and changes nothing when its tests fail; when they
// pass it sets blend mode 1, full alpha and white, pushes the matrix and opens the display's
// transform (the caller pops the matrix).
bool BeginFieldDraw(const Field2PBase& field, Vec2 offset);
bool BeginFieldDrawNoCheck(const Field2PBase& field, Vec2 offset);
bool BeginFieldDrawScaled(const Field2PBase& field, Vec2 offset);
bool BeginFieldDrawScaledNoCheck(const Field2PBase& field, Vec2 offset);
bool BeginFieldDrawOffset(const Field2PBase& field, Vec2 offset);
bool BeginFieldDrawOffsetNoCheck(const Field2PBase& field, Vec2 offset);
// The scene runs and the display's field part is shown.
[[nodiscard]] bool IsFieldPartShown(const Field2PBase& field);

}  // namespace Gumo::P2P
