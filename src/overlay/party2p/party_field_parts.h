#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/gumo2p/field/field_gumo_2p.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/next_gumo_2p.h"
#include "src/graphic/draw_list.h"
#include "src/system/task_base.h"

class ResTex;

namespace Gumo::Field {
class GumoFieldBase;
}

namespace Party::P2P {

// Ice over the blobs and items frozen in a party field: a crack stage 0 (nearly broken) to 3
// (whole) shows its own picture of the ice sheet.
struct IceOverlay {
    static constexpr uint32_t kStages = 4;
    static constexpr int32_t kFirstIceBlob = 14;
    static constexpr int32_t kLastIceBlob = 18;
    static constexpr int32_t kFirstIceItem = 34;
    static constexpr int32_t kLastIceItem = 43;
    // The state of an object flying off the field, which keeps no ice.
    static constexpr uint32_t kFlyingOff = 5;

    // {u, v, width, height} of a stage's ice; a stage past the whole one shows the whole ice.
    [[nodiscard]] static std::array<float, 4> StageRect(int32_t stage);
    [[nodiscard]] static bool IsIceKind(int32_t kind);
    // The rows that show ice: neither of the top two rows nor the bottom row.
    [[nodiscard]] static bool IsIceRow(int32_t row, int32_t rowCount);
};

// How the ice stands over its cell, in the authored cell's pixels (scaled with the cell): on
// the two-field screen 72 x 70 against a 64 x 60 cell, 8 above its top.
struct IceLook {
    float width = 72.0f;
    float height = 70.0f;
    // How far its top stands above the cell's.
    float rise = 8.0f;
};

// Draws the ice over every frozen blob and item of a party field, in the blob layer's frame
// (cells of cellSize, the columns shifted by inset); answers how many it drew. The skin
// texture is bound again at the end.
uint32_t DrawPartyIce(const Gumo::Field::GumoFieldBase& rules, Gumo::Vec2 cellSize, int32_t columns, int32_t rows,
                      float inset, ResTex* skin, const IceLook& look);

// The blob layer of a party field: it also draws the ice over frozen blobs and items.
class FieldGumo2P final : public Gumo::P2P::FieldGumo2P {
public:
    explicit FieldGumo2P(Gumo::P2P::GumoField2P* field);
    // How many ice pictures the last draw showed.
    [[nodiscard]] uint32_t GetIceCount() const { return iceCount_; }

protected:
    void DrawOverCells() override;

private:
    uint32_t iceCount_ = 0;
};

// The band of ice that sweeps down a field as it freezes: it fades in over one period, runs
// from a cell above the field to its bottom and fades out over the last period.
class FrozenSweep {
public:
    // A field of `rows` rows (the top three never freeze) at `period` frames a row; the band
    // covers `fall` pixels in all.
    FrozenSweep(float period, uint32_t rows, float fall);
    // One frame at the match's speed; false once the sweep has ended.
    bool Step(float speed);
    // The band's alpha (0 to 255) as the frame's step found it.
    [[nodiscard]] uint8_t GetAlpha() const { return alpha_; }
    // How far the band has moved down from its start (pixels).
    [[nodiscard]] float GetDrop() const { return drop_; }
    [[nodiscard]] float GetTotal() const { return total_; }
    [[nodiscard]] float GetVelocity() const { return velocity_; }

private:
    float period_;
    float elapsed_ = 0.0f;
    float total_;
    float velocity_;
    float drop_ = 0.0f;
    uint8_t alpha_ = 0;
};

class PartyFrozenEffTask;

class PartyFrozenBandDraw final : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 73;
    PartyFrozenBandDraw(PartyFrozenEffTask* owner, uint8_t screen);
    void Draw(void* context) override;

private:
    PartyFrozenEffTask* task_;
};

// The frozen effect's task, a child of the field display it sweeps.
class PartyFrozenEffTask final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;
    PartyFrozenEffTask(Gumo::P2P::Field2PBase* field, float period, uint32_t rows);
    void Update() override;
    [[nodiscard]] const FrozenSweep& GetSweep() const { return sweep_; }
    [[nodiscard]] const Gumo::Vec2& GetStart() const { return start_; }
    [[nodiscard]] const Gumo::Vec2& GetBandScale() const { return bandScale_; }

private:
    FrozenSweep sweep_;
    Gumo::Vec2 start_;
    Gumo::Vec2 bandScale_;
    PartyFrozenBandDraw* band_;
};

// A piece of ice flying off a melting ice blob or item: hidden for its delay, still for seven
// frames, then flying outward and up, slowing sideways, through the eight melt frames.
class MeltPiece {
public:
    static constexpr int32_t kLastFrame = 32;
    static constexpr int32_t kStillFrames = 8;
    static constexpr float kSlowing = 0.94f;

    MeltPiece(Gumo::Vec2 at, Gumo::Vec2 velocity, uint32_t delay) : at_(at), velocity_(velocity), delay_(delay) {}
    // One frame; false once the piece has run its frames.
    bool Step();
    [[nodiscard]] bool IsShown() const { return shown_; }
    [[nodiscard]] const Gumo::Vec2& GetPosition() const { return at_; }
    // The melt frame shown (0 to 7).
    [[nodiscard]] uint32_t GetMeltFrame() const { return static_cast<uint32_t>(frame_ / 4); }
    // {u, v, width, height} of a melt frame on the ice sheet.
    [[nodiscard]] static std::array<float, 4> MeltFrameRect(uint32_t frame);

private:
    Gumo::Vec2 at_;
    Gumo::Vec2 velocity_;
    uint32_t delay_;
    int32_t frame_ = 0;
    bool shown_ = false;
};

class IceGumoMeltEff;

class IceMeltDraw final : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 78;
    IceMeltDraw(IceGumoMeltEff* owner, uint8_t screen);
    void Draw(void* context) override;

private:
    IceGumoMeltEff* task_;
};

// One melting piece's task, a child of the field display it flies off.
class IceGumoMeltEff final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;
    IceGumoMeltEff(Gumo::P2P::Field2PBase* field, const MeltPiece& piece);
    void Update() override;
    [[nodiscard]] const MeltPiece& GetPiece() const { return piece_; }
    [[nodiscard]] const Gumo::Vec2& GetDrawShift() const { return shift_; }
    [[nodiscard]] const Gumo::Vec2& GetPieceScale() const { return scale_; }

private:
    MeltPiece piece_;
    Gumo::Vec2 shift_;
    Gumo::Vec2 scale_;
    IceMeltDraw* draw_;
};

// The two pieces (right, then left) of a melting ice at a cell of a field display, each with
// its own draws of the display's cosmetic generator state (never the match's).
void StartIceMelt(Gumo::P2P::Field2PBase* field, Gumo::Vec2 cell, uint32_t* randomState);

// The good or bad notices over a blob next display's pieces after the one coming in: each at
// the field display's position plus the piece's point and the display's offset, on the field
// display's slot.
void ShowNextNotices(const Gumo::P2P::NextGumo2P& next, bool good);

namespace NextObj {

// The blob next display of a party field: it shows the good and bad notices over its pieces.
class NextGumo2P final : public Gumo::P2P::NextGumo2P {
public:
    using Gumo::P2P::NextGumo2P::NextGumo2P;
    void ShowGood() override { ShowNextNotices(*this, true); }
    void ShowBad() override { ShowNextNotices(*this, false); }
};

}  // namespace NextObj

namespace Field2P {

// The blob display of a party match, with the party blob layer.
class GumoField2P final : public Gumo::P2P::GumoField2P {
public:
    using Gumo::P2P::GumoField2P::GumoField2P;

protected:
    void CreateParts(int32_t gameKind) override;
};

}  // namespace Field2P

// The maker the party match's scene builds its blob displays with.
[[nodiscard]] Gumo::P2P::Field2PBase* MakePartyBlobField(TaskBase* parent, uint32_t player, uint8_t seat,
                                                         int32_t frameColour);

}  // namespace Party::P2P
