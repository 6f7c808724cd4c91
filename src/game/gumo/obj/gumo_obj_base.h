#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/obj/recycled_block_pool.h"
#include "src/game/rules/match_cues.h"

namespace Gumo {
namespace Field {
class GumoFieldBase;
struct Cell;
}
namespace Obj {

// Anything that occupies a cell of a blob field: blobs, garbage, items, walls and the parts
// of the falling piece. The field owns the objects and decides when they fall, land, erase
// and fly off; the objects animate and report back. Every animation advances by the owning
// field's normal speed, and runs backwards when that speed is negative.
class GumoObjBase {
public:
    GumoObjBase(Field::GumoFieldBase* field, int32_t column, int32_t row, int32_t tallField);
    GumoObjBase(const GumoObjBase&) = delete;
    GumoObjBase& operator=(const GumoObjBase&) = delete;
    virtual ~GumoObjBase() = default;

    // Every landed piece makes new objects: their memory is recycled, not asked of the heap.
    static void* operator new(std::size_t size) { return RecycledBlockPool::Take(size); }
    // Recycled blocks keep only the default alignment: an over-aligned object type fails to
    // compile instead of landing misaligned.
    static void* operator new(std::size_t, std::align_val_t) = delete;
    static void operator delete(void* block, std::size_t size) noexcept { RecycledBlockPool::Give(block, size); }

    virtual bool Update();
    // The base class's frame update, called without the virtual call (defined with the field,
    // whose cells it reads).
    bool RunBaseUpdate();
    // Makes an object of class T, noting whether T keeps the base class's Update and its
    // IsVisible: the field's scan then runs the update in place of the virtual call and reads
    // the visibility flag in place of the other. Objects made otherwise take both calls.
    template <typename T, typename... Args>
    static T* Make(Args&&... args);
    bool KeepsBaseUpdate() const { return keepsBaseUpdate_ != 0; }
    // Whether the object's class keeps the garbage kinds' counted update (OjamaBase) and the
    // base IsVisible, which the scan then runs and reads in place of the virtual calls.
    bool KeepsCountedUpdate() const { return keepsCountedUpdate_ != 0; }
    virtual void SetEraseDelay(float delay) { delay_ = delay; }
    virtual void SetFallSpeed(float speed) { fallSpeed_ = speed; }
    virtual void SetFallAccel(float accel) { fallAccel_ = accel; }
    virtual void Squash(float amount);
    virtual void RaiseWobble(float value);
    virtual void SetLandingCue(uint32_t cue) { landingCue_ = cue; }
    virtual void SetTargetY(float y) { targetY_ = y; }
    virtual void ReleaseParts() {}
    virtual int32_t GetEraseFramesLeft();
    virtual int32_t GetFallFrames(float rows, float wait);
    virtual int32_t GetLandingFrames();
    virtual void SetPieceColor(uint32_t kind);
    virtual GumoObjBase* GetPrevInColumn() const final { return prevInColumn_; }
    virtual GumoObjBase* GetNextInColumn() const final { return nextInColumn_; }
    virtual void SetPrevInColumn(GumoObjBase* obj) final { prevInColumn_ = obj; }
    virtual void SetNextInColumn(GumoObjBase* obj) final { nextInColumn_ = obj; }
    virtual void SetMark(uint8_t mark) final { mark_ = mark; }
    uint8_t GetMark() const { return mark_; }
    virtual uint32_t GetKind() const final { return kind_; }
    virtual void SetState(uint32_t state);
    virtual uint32_t GetState() const final { return state_; }
    virtual uint32_t GetPrevState() const { return prevState_; }
    virtual bool IsBusy() const final { return state_ != kObjIdle; }
    virtual bool IsSettled() const final { return settled_ != 0; }
    virtual bool IsErasing() const final { return state_ == kObjErasing; }
    virtual bool IsFalling() const final { return state_ == kObjFalling || state_ == kObjFalling2; }
    // Idle or landing: how the resolution's tests see an object that stands in the grid.
    bool IsStanding() const { return state_ == kObjIdle || state_ == kObjLanding; }
    virtual bool CanLink() const { return false; }
    virtual void AddLinkFlags(uint8_t bits) final { linkFlags_ |= bits; }
    virtual void ClearLinkFlags(uint8_t bits) final { linkFlags_ &= static_cast<uint8_t>(~bits); }
    virtual void ResetLinkFlags() { linkFlags_ = 0; }
    virtual bool HasLinkFlags(uint8_t bits) const final { return (linkFlags_ & bits) != 0; }
    virtual uint8_t GetLinkFlags() const final { return linkFlags_; }
    virtual bool IsErasePreview() const final { return erasePreview_ != 0; }
    // The scan clears the preview of every object it walks; only setting it has to reach the
    // scan's record of the object's column.
    virtual void SetErasePreview(bool on) final {
        if (on) TouchRestingColumn();
        erasePreview_ = on ? 1 : 0;
    }
    virtual bool IsVisible() const { return (objFlags_ & 2) == 0; }
    virtual void SetVisible(bool visible) final {
        TouchRestingColumn();  // the scan lists only visible objects
        if (visible) objFlags_ &= static_cast<uint8_t>(~2);
        else objFlags_ |= 2;
    }
    virtual bool IsPiece() const { return false; }
    virtual bool IsOjamaKind() const { return false; }
    virtual bool IsItem() const { return false; }
    virtual bool IsGridBlob() const { return true; }
    // IsGridBlob, asked of the object once: what an object is never changes, and the field's
    // scan and support walks ask it of every listed object every frame.
    bool IsGridBlobKept() const {
        if (gridBlob_ == GridBlob::kUnknown) gridBlob_ = IsGridBlob() ? GridBlob::kYes : GridBlob::kNo;
        return gridBlob_ == GridBlob::kYes;
    }
    virtual Vec2 GetPosition() const final { return {x_, y_}; }
    virtual void SetPosition(float x, float y) final {
        Disturb();
        x_ = x;
        y_ = y;
    }
    virtual Vec2 GetDrawPosition() const final { return {drawX_, drawY_}; }
    virtual float GetSpinAngle() const { return spinAngle_; }
    virtual Vec2 GetScale() const final { return {scaleX_, scaleY_}; }
    virtual Vec2 GetDrawScale() const final { return {drawScaleX_, drawScaleY_}; }
    virtual uint16_t GetAngle() const { return angle_; }
    virtual void SetAngle(uint16_t angle) { angle_ = angle; }
    virtual uint8_t GetAlpha() const { return alpha_; }
    virtual void SetAlpha(uint8_t alpha) { alpha_ = alpha; }
    virtual Vec2 GetPivot() const final { return {pivotX_, pivotY_}; }
    virtual void SetPivot(float x, float y) {
        pivotX_ = x;
        pivotY_ = y;
    }
    virtual uint16_t GetSpriteCell() const { return spriteCell_; }
    virtual int8_t GetColumn() const final { return column_; }
    virtual int8_t GetRow() const final { return row_; }
    virtual uint16_t GetCellIndex() const final { return cellIndex_; }
    virtual void SetColumn(int8_t column) final {
        Disturb();
        column_ = column;
    }
    virtual void SetRow(int8_t row) final {
        Disturb();
        row_ = row;
    }
    virtual void SetCellIndex(uint16_t index) final { cellIndex_ = index; }
    virtual void MarkFallStart() final { fallStartY_ = y_; }
    virtual float GetFallStartY() const { return fallStartY_; }
    virtual void SetNoLink(uint16_t value);
    virtual uint16_t GetNoLink() const final { return noLink_; }
    virtual float GetFallGlow() const { return fallGlow_; }
    virtual bool IsBlockPiece() const { return false; }
    // Piece-part, garbage and mixed-rule hooks; the kinds that use them override.
    virtual void RememberCell() {}
    virtual void SetPieceParam(float) {}
    virtual void SetFallPower(int32_t) {}
    virtual bool GetPieceFlag() const { return false; }
    virtual void SetBigBlockCorner(int32_t) {}
    virtual int32_t GetBigBlockCorner() const { return 0; }
    virtual void BreakBigBlock() {}
    virtual void StartControl(uint32_t /*kind*/, float /*x*/, float /*y*/) {}
    virtual void StartControlWithShape() {}
    virtual void StepPieceAnimation() {}
    virtual void StartFlashOnce() {}
    virtual void StepFlash(bool /*refresh*/) {}
    virtual void SetAuxByteA(uint8_t) {}
    virtual void SetAuxByteB(uint8_t) {}
    virtual void SetPieceFlag(uint8_t) {}
    virtual void StopFlash() {}
    virtual bool IsFlashing() const { return false; }
    virtual bool IsFlashDone() const { return false; }
    virtual float GetPieceParam() const { return 0.0f; }
    virtual int32_t GetRememberedRow() const { return 0; }
    virtual int32_t GetRememberedColumn() const { return 0; }
    virtual void EndFlash() {}
    virtual void SetPartColor(uint32_t) {}
    virtual void StartFlash(int32_t) {}
    virtual int32_t GetFlashFrame() const { return 0; }
    // The landing height a piece part would come to rest at (piece parts only).
    virtual void SetLandingY(float) {}
    // Whether a piece part blocks the moves of the controlled piece.
    virtual bool IsBlockingPart() const { return false; }
    // A piece part takes part in the move tests of the field (on by default); the operate
    // object turns its own parts off while it tests a move of them.
    virtual void SetCollisionEnabled(bool) {}
    // Called by the field when it takes the object out of its column without removing it.
    virtual void OnDetached() {}

    // Entries and per-step operations of the states.
    virtual void OnEnterIdle() {}
    virtual void OnLand();
    virtual void OnFall();
    virtual void OnErase();
    virtual void OnFlyOff();
    virtual void StepIdle() {}
    virtual void StepLanding();
    virtual void StepFall();
    virtual void StepErase();
    virtual void StepFlyOff();
    virtual void ReverseLanding();
    virtual void StepToTargetHeight();
    virtual void ReverseErase();
    virtual void StepWobble() final;
    virtual void ResetLook() final;
    virtual void StepSquash() final;
    virtual void StepStackSquash();
    virtual void SetClassicSquash() final { stackSquash_ = 0.98f; }
    virtual void ResetSquash() final { stackSquash_ = 1.0f; }
    virtual void ChooseStepFunctions(bool classic);
    virtual float GetEraseSpeed() const;
    virtual void RefreshState() final {
        if (stateChanged_) stateChanged_ = 0;
        else prevState_ = state_;
    }
    virtual void OnFallStart() {}
    virtual float GetGroundAnimSpeed() const;

    // Field-side access to the drawing values (the field rests objects on each other).
    void SetDrawPosition(float x, float y) {
        Disturb();
        drawX_ = x;
        drawY_ = y;
    }
    float GetStackSquash() const { return stackSquash_; }
    void SetStackSquash(float value) {
        Disturb();
        stackSquash_ = value;
    }
    // Where the object's squash under its stack last came to rest: the field's stack stamp
    // then (0: not at rest), the squash and the cell. While all four still hold, the field's
    // squash step would leave the squash as it is.
    struct SquashRest {
        uint32_t stamp = 0;
        uint32_t columnStamp = 0;
        float squash = 0.0f;
        int8_t column = 0;
        int8_t row = 0;
    };
    SquashRest& GetSquashRest() {
        Disturb();
        return squashRest_;
    }
    const SquashRest& GetSquashRest() const { return squashRest_; }
    // The squash step's record of a squash at rest, written by the field without the step: the
    // step would have written the same and left the rest of the object as it is, so the
    // object's resting mark holds.
    void RenewSquashRest(const SquashRest& rest) { squashRest_ = rest; }
    float GetWobbleAmp() const { return wobbleAmp_; }
    float GetStretch() const { return stretch_; }
    float GetStretchFloor() const { return stretchFloor_; }
    float GetBounce() const { return bounce_; }
    float GetTimer() const { return timer_; }
    int32_t GetPhase() const { return phase_; }
    float GetDelay() const { return delay_; }
    float GetFallSpeed() const { return fallSpeed_; }
    float GetFallAccel() const { return fallAccel_; }
    float GetAnimCounter() const { return animCounter_; }
    uint32_t GetLandingCue() const { return landingCue_; }
    Vec2 GetVelocity() const { return {vx_, vy_}; }
    int16_t GetSpinSpeed() const { return spinSpeed_; }
    Field::GumoFieldBase* GetField() const { return field_; }
    int32_t GetFirstVisibleRow() const { return firstVisibleRow_; }
    // The field marks piece parts settled while it probes the grid with them.
    void SetSettledFlag(bool settled);
    void SetScale(float x, float y) {
        Disturb();
        scaleX_ = x;
        scaleY_ = y;
    }

    // The object's own mark, a member like its position (nothing shared between objects,
    // fields or matches): whether the scan found that the object's update would leave it as it
    // is, resting on the cell below (the field's, which lives as long as the field) and the
    // object it held then (null: none), or over that cell while it was empty, and nothing has
    // written to the object since: while what it rests on is unchanged too, the scan passes
    // over the update. Every write from outside the update to what the update reads or writes
    // clears it.
    [[nodiscard]] bool IsResting() const { return (rest_ & kRestOn) != 0; }
    // For a resting object: whether its pass over still steps the idle blink, counts the
    // garbage or fades the glow of its last fall (the first two do not change while it rests:
    // the step changes only with the state, which clears the mark; the fade ends once the glow
    // is out), or it rests over an empty cell, which the walk's records of its column do not
    // take in.
    [[nodiscard]] bool RestsWithSteps() const { return (rest_ & kRestSteps) != 0; }
    [[nodiscard]] bool RestsBlinking() const { return (rest_ & kRestBlinks) != 0; }
    [[nodiscard]] bool RestsCounted() const { return (rest_ & kRestCounted) != 0; }
    [[nodiscard]] bool RestsGlowing() const { return (rest_ & kRestGlows) != 0; }
    [[nodiscard]] bool RestsOverEmpty() const { return (rest_ & kRestOverEmpty) != 0; }
    [[nodiscard]] const Field::Cell* GetRestCell() const { return restCell_; }
    [[nodiscard]] const GumoObjBase* GetRestsOn() const { return restsOn_; }
    // Only an object at its update's rest comes to rest: its step is none or the idle blink.
    // Over an empty cell it rests on no object.
    void SetResting(const Field::Cell* cell, const GumoObjBase* on, bool overEmpty) {
        assert(!stepFn_ || BlinksAtRest());
        assert(!(overEmpty && on));
        rest_ = static_cast<uint8_t>(kRestOn | (stepFn_ ? kRestBlinks : 0) | (keepsCountedUpdate_ ? kRestCounted : 0) |
                                     (GlowsAtRest() ? kRestGlows : 0) | (overEmpty ? kRestOverEmpty : 0));
        restCell_ = cell;
        restsOn_ = on;
        if (on) NoteRestedOn(*on);
    }
    // Whether the object rested on (there is one) stands as it stood when the mark was set:
    // the update rests this object on that one and reads nothing else of it than whether it
    // erases, its drawn height and, unless it erases, its height.
    [[nodiscard]] bool RestsOnUnmoved() const {
        const bool erasing = restsOn_->IsErasing();
        return erasing == (restsOnErasing_ != 0) && std::bit_cast<uint32_t>(restsOn_->drawY_) == restsOnDrawY_ &&
               (erasing || std::bit_cast<uint32_t>(restsOn_->y_) == restsOnY_);
    }
    // What the base update of a resting object does when the object it rests on (there is
    // one) has moved and nothing else has changed: its heights follow that object's, as the
    // update would put them, and it keeps resting on it.
    void FollowRestedOn(float y, float drawY) {
        assert(IsResting() && restsOn_);
        y_ = y;
        drawY_ = drawY;
        NoteRestedOn(*restsOn_);
    }
    // A resting object's mark is all the field's scan keeps of it: clearing it tells the field
    // that the object's column has to be walked again.
    void Disturb() {
        if (IsResting()) [[unlikely]] DisturbResting();
    }
    // A write to what the scan reads of a resting object besides its update (its visibility,
    // its erase preview, the sprite cell it blinks with): the mark holds, the column is walked.
    void TouchRestingColumn() {
        if (IsResting()) [[unlikely]] NoteRestingTouched();
    }
    // Whether the base update, run again on the object as the last run left it (with the cells
    // and the objects below unchanged), would write nothing new but the idle blink's cell.
    [[nodiscard]] bool IsAtUpdateRest() const;
    // Whether the squash step follows the stack above (and so the field's stack stamp).
    [[nodiscard]] bool StepsStackSquash() const { return stackStep_ == StackStep::kStack; }
    // What the base update does to an object at rest that blinks: the idle blink. The field
    // that owns the object hands itself over, so that its scan leaves the object's own link to
    // it (off the members the scan reads) unread.
    void StepAtRestIn(const Field::GumoFieldBase& field);
    [[nodiscard]] bool BlinksAtRest() const { return stepFn_ == &GumoObjBase::StepIdleBlink; }
    // Whether the base update, with nothing else to write, still fades the fall's glow: the
    // plain look does while some is left.
    [[nodiscard]] bool GlowsAtRest() const { return lookStep_ == LookStep::kReset && fallGlow_ > 0.0f; }
    // What the base update does to a resting object that glows: one frame's fade.
    void FadeGlowAtRest() {
        assert(RestsGlowing());
        FadeGlow();
        if (!(fallGlow_ > 0.0f)) rest_ = static_cast<uint8_t>(rest_ & ~kRestGlows);
    }
    // Everything the base update may write, bit for bit, for the check that it writes nothing
    // new to an object the scan passes over.
    [[nodiscard]] std::array<uint32_t, 29> UpdateWrites() const;
    // UpdateWrites with the glow faded by one frame, as the update leaves an object that
    // glows at rest.
    [[nodiscard]] std::array<uint32_t, 29> UpdateWritesFaded() const;
    // For that check, which runs the update itself: the glow put back as it was before.
    void PutBackGlow(float glow) { fallGlow_ = glow; }

protected:
    using StepFn = void (GumoObjBase::*)();
    void NoteRestedOn(const GumoObjBase& on) {
        restsOnErasing_ = on.IsErasing() ? 1 : 0;
        restsOnY_ = std::bit_cast<uint32_t>(on.y_);
        restsOnDrawY_ = std::bit_cast<uint32_t>(on.drawY_);
    }
    void DisturbResting();
    void NoteRestingTouched();
    // The flags of the object's resting mark: whether it rests, whether its pass over still
    // steps the idle blink, counts the garbage and fades the glow, and whether it rests over an
    // empty cell. Plain bits, so that the scan tests all but the first at once.
    static constexpr uint8_t kRestOn = 1;
    static constexpr uint8_t kRestBlinks = 2;
    static constexpr uint8_t kRestCounted = 4;
    static constexpr uint8_t kRestGlows = 8;
    static constexpr uint8_t kRestOverEmpty = 16;
    static constexpr uint8_t kRestSteps = kRestBlinks | kRestCounted | kRestGlows | kRestOverEmpty;
    // How a settled object's look and its squash under a stack step each frame (chosen by
    // ChooseStepFunctions); tested in turn, not called through a member pointer, so the
    // common steps inline. The plain reset, the most common, is tested first.
    enum class LookStep : uint8_t { kReset, kWobble, kSquash };
    enum class StackStep : uint8_t { kReset, kClassic, kStack };
    enum class GridBlob : uint8_t { kUnknown, kYes, kNo };

    // The glow of a fall fades over so many frames of the plain look.
    static constexpr float kFallGlowFade = 1.0f / 24.0f;

    void SetKind(uint32_t kind) { kind_ = kind; }
    float NormalSpeed() const;
    void FadeGlow();
    void ApplyWobbleAndScales();
    void EaseStretch();
    void StepLook() {
        if (lookStep_ == LookStep::kReset) ResetLook();
        else if (lookStep_ == LookStep::kWobble) StepWobble();
        else StepSquash();
    }
    // Defined with the field, which tells whether the squash under a stack is at rest.
    void StepStack();
    // The idle blink of the kinds that follow the field's idle animation: a plain step, which
    // the base update runs in place of the call through the step pointer (defined with the
    // field, whose animation cell it reads).
    void StepIdleBlink();

    // What the field's scan reads of an object it passes over at rest, and the idle blink it
    // writes, together at the object's start: most frames the scan touches nothing else of
    // most objects.
    GumoObjBase* nextInColumn_ = nullptr;
    const Field::Cell* restCell_ = nullptr;
    const GumoObjBase* restsOn_ = nullptr;
    StepFn stepFn_ = nullptr;
    int8_t row_;
    uint8_t objFlags_ = 0;
    uint8_t rest_ = 0;  // kRest flags
    uint8_t restsOnErasing_ = 0;  // whether the object rested on erased then (see restsOnY_)
    StackStep stackStep_ = StackStep::kReset;
    uint8_t keepsCountedUpdate_ = 0;
    uint8_t keepsBaseUpdate_ = 0;
    uint8_t settled_ = 1;
    uint16_t spriteCell_ = 0;
    mutable GridBlob gridBlob_ = GridBlob::kUnknown;
    // A byte of its own, apart from the visibility flag: the scan clears it on every object
    // with a plain store.
    uint8_t erasePreview_ = 0;
    uint32_t state_ = kObjIdle;

    Field::GumoFieldBase* field_;
    uint32_t kind_ = kKindEmpty;
    uint32_t prevState_ = kObjIdle;
    uint8_t stateChanged_ = 0;
    uint8_t linkFlags_ = 0;
    int8_t column_;
    uint16_t cellIndex_ = 0;
    float fallStartY_ = 0.0f;
    float x_ = 0.0f;
    float y_ = 0.0f;
    float drawX_ = 0.0f;
    float drawY_ = 0.0f;
    float pivotX_ = 0.0f;
    float pivotY_ = 0.0f;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float drawScaleX_ = 1.0f;
    float drawScaleY_ = 1.0f;
    uint16_t angle_ = 0;
    uint8_t alpha_ = 255;
    uint16_t noLink_ = 0;
    float fallGlow_ = 0.0f;
    float spinAngle_ = 0.0f;
    int32_t firstVisibleRow_;
    int32_t phase_ = 0;
    float delay_ = 0.0f;
    float timer_ = 0.0f;
    LookStep lookStep_ = LookStep::kWobble;
    float fallSpeed_ = 0.0f;
    float fallAccel_ = 0.0f;
    float vx_ = 0.0f;
    float vy_ = 0.0f;
    float vr_ = 0.0f;
    int16_t spinSpeed_ = 0;
    float spinRate_ = 0.0f;
    float bounce_ = 1.0f;
    float stackSquash_ = 1.0f;
    float stretch_ = 1.0f;
    uint16_t wobblePhase_ = 0;
    float wobbleAmp_ = 0.0f;
    float wobbleOffset_ = 0.0f;
    float stretchFloor_ = 1.0f;
    float targetY_ = 0.0f;
    float animCounter_ = 0.0f;
    SquashRest squashRest_;
    GumoObjBase* prevInColumn_ = nullptr;
    uint8_t mark_ = 0;
    // The height and drawn height of the object rested on when the mark was set or this one
    // last followed it, bit for bit.
    uint32_t restsOnY_ = 0;
    uint32_t restsOnDrawY_ = 0;
    uint32_t landingCue_ = Cue::kLanding;
    float eraseSpeedRatio_ = 1.03f;
    float ojamaEraseSpeedRatio_ = 1.65f;
    float groundAnimSpeedRatio_ = 1.0f;
    float landingSpeedScale_ = -1.0f;
};

// The shared sine table of the wobble: 4096 steps, three decimals.
float WobbleSine(uint16_t angle);

// Whether class T runs the base class's Update: neither T nor a class between it and the base
// declares one (the member's address then names the base's function).
template <typename T>
inline constexpr bool kKeepsBaseUpdate = std::is_same_v<decltype(&T::Update), bool (GumoObjBase::*)()>;

// Whether class T answers IsVisible from the base class's flag.
template <typename T>
inline constexpr bool kKeepsBaseVisibility =
    std::is_same_v<decltype(&T::IsVisible), bool (GumoObjBase::*)() const>;

// Whether class T's Update only runs the garbage kinds' counted update: T names the class
// whose Update does that (`CountedUpdateOf`), and no class below it declares another.
template <typename T>
inline constexpr bool kKeepsCountedUpdate = [] {
    if constexpr (requires { typename T::CountedUpdateOf; }) {
        return std::is_same_v<decltype(&T::Update), bool (T::CountedUpdateOf::*)()>;
    } else {
        return false;
    }
}();

template <typename T, typename... Args>
T* GumoObjBase::Make(Args&&... args) {
    T* obj = new T(std::forward<Args>(args)...);
    static_cast<GumoObjBase*>(obj)->keepsBaseUpdate_ = kKeepsBaseUpdate<T> && kKeepsBaseVisibility<T> ? 1 : 0;
    static_cast<GumoObjBase*>(obj)->keepsCountedUpdate_ = kKeepsCountedUpdate<T> && kKeepsBaseVisibility<T> ? 1 : 0;
    return obj;
}

// The steps of a settled object's look, here so that the field's scan inlines them with the
// base update.
inline void GumoObjBase::EaseStretch() {
    const float g = 1.0f - stretch_;
    if (g * g > 0.0004f) stretch_ += g * 0.203125f;
    else stretch_ = 1.0f;
}

inline void GumoObjBase::ApplyWobbleAndScales() {
    if (wobbleAmp_ > 0.0f) {
        wobbleOffset_ = wobbleAmp_ * WobbleSine(wobblePhase_) * 0.5f;
        wobbleAmp_ *= 0.9375f;
        wobblePhase_ = static_cast<uint16_t>(wobblePhase_ + 8192);
        if (wobbleAmp_ <= 1.0f / 512.0f) {
            wobbleAmp_ = 0.0f;
            wobbleOffset_ = 0.0f;
            wobblePhase_ = 0;
        }
    }
    scaleY_ = std::max(stretch_ * bounce_, 0.02f);
    scaleX_ = 2.0f - scaleY_;
    drawScaleY_ = scaleY_ * stackSquash_;
    drawScaleX_ = std::max(2.0f - drawScaleY_, 1.0f);
}

inline void GumoObjBase::StepWobble() {
    EaseStretch();
    ApplyWobbleAndScales();
}

inline void GumoObjBase::ResetLook() {
    scaleX_ = scaleY_ = 1.0f;
    drawScaleX_ = scaleX_;
    drawScaleY_ = scaleY_;
    stackSquash_ = 1.0f;
    FadeGlow();
}

inline void GumoObjBase::FadeGlow() {
    if (fallGlow_ > 0.0f) fallGlow_ -= kFallGlowFade;
}

// A named real tunable of the match, or the fallback when the list or the name is missing.
float ReadRealTunable(const char* name, float fallback);
int32_t ReadIntTunable(const char* name, int32_t fallback);

}  // namespace Obj
}  // namespace Gumo
