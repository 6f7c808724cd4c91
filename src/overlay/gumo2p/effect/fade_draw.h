#pragma once
#include <cstdint>

#include "src/graphic/draw_list.h"

namespace Gumo::P2P {

// A screen's fade in a match scene: black over the whole screen at its draw priority, so that
// it darkens what is drawn below that priority and leaves what is drawn above it alone. Below
// an alpha of 8 it draws nothing. The fade of a match that is not drawn keeps its alpha but
// never joins the draw lists, which are the drawing thread's alone: such matches may run on
// threads of their own.
class FadeDraw final : public DrawList::Obj {
public:
    static constexpr uint8_t kStartPriority = 98;

    FadeDraw(TaskBase* owner, uint8_t screen, bool drawn = true);
    void Exec() override {
        if (drawn_) Register();
    }
    void Draw(void* context) override;
    void SetAlpha(uint8_t alpha) { alpha_ = alpha; }
    [[nodiscard]] uint8_t GetAlpha() const { return alpha_; }

private:
    bool drawn_;
    uint8_t alpha_ = 0;
};

}  // namespace Gumo::P2P
