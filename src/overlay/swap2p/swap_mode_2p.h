#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "src/game/gumo/gumo_types.h"
#include "src/game/mode/swap_mode.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/swap2p/field_2p.h"
#include "src/overlay/swap2p/field_2p_swap.h"
#include "src/system/task_base.h"
#include "src/system/task_ref.h"

class ResTex;

namespace Gumo::P2P {
class cGumo2P;
class Field2PBase;
struct MatchPartMakers;
}  // namespace Gumo::P2P

namespace Swap::P2P {

class SwapMode2P;

// Where the countdown's digits are cut from and drawn.
struct TimerDigits {
    static constexpr uint32_t kDigits = 10;
    // {u, v, width, height} of the digits 0 to 9 in the swap digit texture.
    std::array<std::array<float, 4>, kDigits> glyphs{};
    Vec2 tens;
    Vec2 units;
    // x shift of the units digit when there is no tens digit.
    int32_t singleShift = 0;

    [[nodiscard]] static TimerDigits TwoPlayer();
};

// One digit of the countdown, at its point of the screen (y down).
struct CountdownGlyph {
    uint32_t digit = 0;
    Vec2 at;
};

struct CountdownGlyphs {
    uint32_t count = 0;
    std::array<CountdownGlyph, 2> glyphs{};
};

// The seconds the countdown shows: a part of a second counts as a whole one, never above the
// interval.
[[nodiscard]] uint32_t CountdownSeconds(uint32_t framesLeft, uint32_t interval);
// The digits of a shown value and where they go (two digits at most).
[[nodiscard]] CountdownGlyphs PlaceCountdownDigits(uint32_t seconds, const TimerDigits& digits);

// The pulse of a pinch fade: the cover sweeps from clear to its darkest and back, 30 frames
// each way.
struct PinchSweep {
    static constexpr float kMaximum = 16.0f;
    static constexpr float kMinimum = 0.0f;
    static constexpr uint8_t kFramesPerSweep = 30;
    float alpha = 0.0f;
    float step = (kMaximum - kMinimum) / kFramesPerSweep;

    void Step();
    void Reset();
};

class cTimerDraw final : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 62;
    static constexpr Vec2 kOrigin{960.0f, 240.0f};
    explicit cTimerDraw(SwapMode2P* owner);
    void Draw(void* context) override;
    TimerDigits digits;

private:
    SwapMode2P* mode_;
};

// The countdown's task: it only owns its draw object.
class cTimerObj final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 3;
    explicit cTimerObj(SwapMode2P* mode);
    void Update() override {}
    [[nodiscard]] cTimerDraw* GetDraw() const { return draw_; }

private:
    cTimerDraw* draw_;
};

class cPinchFadeDraw : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 75;
    explicit cPinchFadeDraw(SwapMode2P* owner);
    void Draw(void* context) override;
    Vec2 position;
    Vec2 size;
    PinchSweep sweep;
    uint32_t displaySlot = 0;

protected:
    // The cover in the screen's frame; `fromIdentity` first drops whatever frame is current.
    void DrawCover(bool fromIdentity);
};

// A slot's pinch fade: a pulsing dark cover over a field in danger.
class cPinchFade : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 3;
    explicit cPinchFade(SwapMode2P* mode);
    void Update() override {}
    [[nodiscard]] cPinchFadeDraw* GetDraw() const { return draw_; }

protected:
    // A fade with a draw object of its own kind, owned by the mode as the plain one.
    cPinchFade(SwapMode2P* mode, cPinchFadeDraw* draw);

private:
    cPinchFadeDraw* draw_;
};

// The swap mode of a drawn match: the countdown to the next exchange, a pinch fade per slot
// and a swap animator per player, which exchanges the slot's blob and four-block field
// displays on screen. The four-block display of a slot is made beside the blob display the
// scene makes, as a child of the pair's four-block player.
class SwapMode2P : public Gumo::GameMode::SwapMode {
public:
    static constexpr uint32_t kSlots = 4;

    explicit SwapMode2P(Gumo::P2P::cGumo2P* scene);
    ~SwapMode2P() override;

    [[nodiscard]] static SwapMode2P* GetCurrent();

    void OnGameStart() override;
    void OnGameEnd() override;
    [[nodiscard]] FrontSide GetDisplayFront(uint32_t index) const override;
    [[nodiscard]] float GetBackFieldScale() const override { return SwapPlacement::kKlotanSmallScale; }
    void ShowPinch(uint32_t side, uint32_t slot) override { PlacePinchFade(side, slot); }
    void StepPinch(uint32_t slot) override { StepPinchFade(slot); }
    void ResetPinch(uint32_t slot) override { ResetPinchFade(slot); }
    void OnFieldSwapStart(uint32_t index) override { BeginSwap(index); }
    void SwitchFieldsNow(uint32_t index) override;
    void StepDisplays() override { UpdateSwapAnimators(); }

    void SetupDisplaySlot(uint32_t slot);
    virtual void PlacePinchFade(uint32_t side, uint32_t slot);
    void StepPinchFade(uint32_t slot);
    void ResetPinchFade(uint32_t slot);
    void BeginSwap(uint32_t index);
    void UpdateSwapAnimators();
    void SetTimerDigits(const TimerDigits& digits);

    // The inner display of a side of a player's pair (null when it is not built).
    [[nodiscard]] Gumo::P2P::Field2PBase* GetSideDisplay(uint32_t index, uint32_t side) const;
    [[nodiscard]] TaskBase* GetSideDisplayTask(uint32_t index, uint32_t side) const override;
    [[nodiscard]] const Field2pSwap* GetSwapAnimator(uint32_t index) const {
        return index < kMaxPlayers ? swapAnimators_[index].get() : nullptr;
    }
    [[nodiscard]] const cPinchFadeDraw* GetPinchFade(uint32_t slot) const;
    // The swap field of a player's pair (null before its displays are built).
    [[nodiscard]] const Field2P::Field2P* GetSwapField(uint32_t index) const {
        return index < kMaxPlayers ? swapFields_[index].get() : nullptr;
    }
    [[nodiscard]] ResTex* GetDigitTexture() const { return digitTexture_; }
    // The sheet of the small fields' cover borders.
    [[nodiscard]] ResTex* GetCoverTexture() const { return coverTexture_; }
    // The sheet of the large four-block field's frame.
    [[nodiscard]] ResTex* GetKlotanFrameTexture() const { return klotanFrameTexture_; }

protected:
    // Where this screen's slots put their two fields.
    [[nodiscard]] virtual const SwapLayout& GetLayout() const { return SwapLayout::TwoPlayer(); }
    // Whether the four-block displays are built for four fields to a screen.
    [[nodiscard]] virtual bool HasFourFields() const { return false; }
    // A new swap field for a player's pair, laid out for this screen's slots.
    [[nodiscard]] virtual std::unique_ptr<Field2P::Field2P> MakeSwapField() const;
    // Lays a player's two displays out for the side in play, without an exchange.
    void ApplySide(uint32_t index, bool blobInPlay);
    // Gives a player its swap animator when it has none.
    virtual void CreateSwapAnimator(uint32_t index);
    // Gives a display slot its pinch fade when it has none.
    virtual void CreatePinchFade(uint32_t slot);
    [[nodiscard]] bool HasPinchFade(uint32_t slot) const { return slot < kSlots && pinchFades_[slot].Get() != nullptr; }
    void AdoptPinchFade(uint32_t slot, cPinchFade* fade);
    [[nodiscard]] bool HasSwapAnimator(uint32_t index) const {
        return index < kMaxPlayers && swapAnimators_[index] != nullptr;
    }
    void AdoptSwapAnimator(uint32_t index, std::unique_ptr<Field2pSwap> animator);
    [[nodiscard]] cPinchFadeDraw* GetPinchFadeDraw(uint32_t slot) const;

private:
    // Builds the four-block display of every player whose blob display the scene has made.
    void EnsureKlotanDisplays();

    Gumo::P2P::cGumo2P* scene_;
    cTimerObj* timer_ = nullptr;
    ResTex* digitTexture_ = nullptr;
    ResTex* coverTexture_ = nullptr;
    ResTex* klotanFrameTexture_ = nullptr;
    std::array<std::unique_ptr<Field2pSwap>, kMaxPlayers> swapAnimators_{};
    std::array<TaskRef, kSlots> pinchFades_{};
    std::array<TaskRef, kMaxPlayers> klotanDisplays_{};
    std::array<TaskRef, kMaxPlayers> blobDisplays_{};
    std::array<std::unique_ptr<Field2P::Field2P>, kMaxPlayers> swapFields_{};
};

// Fills the makers of a match with the drawn swap mode.
void AddSwapDisplays(Gumo::P2P::MatchPartMakers& makers);

}  // namespace Swap::P2P
