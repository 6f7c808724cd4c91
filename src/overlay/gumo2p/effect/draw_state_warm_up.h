#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "src/graphic/draw_list.h"

class ResTex;

namespace Gumo::P2P {

// Draws, once, a quad of no area with each of its textures in each blend mode the match's
// effects draw with, in the first frame drawn after it was given them. A graphics driver that
// builds a program for every new pairing of program, texture kind and blend state (a software
// one does, allocating as it builds) then builds them as the match starts instead of when an
// effect first shows in play. Nothing reaches the screen; the blend and colour modes it found
// are put back and no texture is left bound. The textures must live as long as the object
// (works of the same owner do); the object of a match that is not drawn never joins the draw
// lists and draws nothing.
class DrawStateWarmUp final : public DrawList::Obj {
public:
    static constexpr uint32_t kMostTextures = 16;

    DrawStateWarmUp(TaskBase* owner, uint8_t screen, bool drawn);
    void Exec() override {
        if (drawn_ && !warmed_) Register();
    }
    void Draw(void* context) override;
    // The textures to draw with from now on (at most kMostTextures; null ones are passed
    // over); they are drawn with at the next drawn frame.
    void SetTextures(std::span<ResTex* const> textures);
    [[nodiscard]] bool IsWarmed() const { return warmed_; }

private:
    bool drawn_;
    bool warmed_ = true;
    std::array<ResTex*, kMostTextures> textures_{};
};

}  // namespace Gumo::P2P
