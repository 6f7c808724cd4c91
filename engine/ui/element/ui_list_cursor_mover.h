#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/ui/collision/ui_point.h"

namespace Orvanite {
class Cast;
class Layer;
}  // namespace Orvanite

namespace rk::ui {

// Where a list view shows its items: the spot (in the list cast's space) of an item that an
// item layer shows now.
class UIListPlacements {
public:
    // False when no item layer shows the item.
    virtual bool GetItemPlacement(int32_t index, UIPoint* position) const = 0;

protected:
    ~UIListPlacements() = default;
};

// Moves a list cursor's reference cast from item to item in three timed phases (move in,
// move loop, move out) with the cursor layer's standard animations, and rests it on its item
// with "in" followed by "loop".
class UIListCursorMover {
public:
    enum Phase : uint32_t { kSettled = 1, kMoveIn = 2, kMoveLoop = 3, kMoveOut = 4 };

    // Shows the cursor cast and its layer and starts "in" then "loop".
    UIListCursorMover(const UIListPlacements* list, Orvanite::Cast* cursorCast);

    void MoveTo(int32_t from, int32_t to);
    // Rests on the item at once, with "in" at its end and "loop" playing.
    void SetImmediately(int32_t index);
    // Advances the phases by the time step and puts the cursor cast where it belongs.
    void Update(float deltaTime);
    // Puts the cursor cast where the phase says (also after the list scrolled).
    void Apply();
    // Hides the cursor cast: the cursor is no longer shown.
    void Hide();

    [[nodiscard]] bool IsMoving() const { return moving_; }
    [[nodiscard]] Phase GetPhase() const { return phase_; }
    [[nodiscard]] int32_t GetTargetIndex() const { return toIndex_; }
    [[nodiscard]] Orvanite::Cast* GetCast() const { return cast_; }

private:
    enum Animation : size_t { kIn, kLoop, kMoveInAnimation, kMoveLoopAnimation, kMoveOutAnimation, kAnimationCount };

    void SetPhase(Phase phase);
    void Advance(float deltaTime);
    void Play(Animation animation);
    void PlayLoopAfterIn();
    void PlaceAt(UIPoint position);
    [[nodiscard]] float Duration(Animation animation) const { return durations_[animation]; }

    const UIListPlacements* list_;
    Orvanite::Cast* cast_;
    Orvanite::Layer* layer_ = nullptr;
    std::array<const char*, kAnimationCount> names_{};
    std::array<float, kAnimationCount> durations_{};
    bool moving_ = false;
    bool loopAfterIn_ = false;
    Phase phase_ = kSettled;
    float timer_ = 0.0f;
    int32_t fromIndex_ = -1;
    int32_t toIndex_ = 0;
};

}  // namespace rk::ui
