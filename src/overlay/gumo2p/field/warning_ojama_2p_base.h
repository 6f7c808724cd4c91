#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"

namespace Gumo {
namespace OjamaGauge {
class GumoOjamaGaugeBase;
}
}  // namespace Gumo

namespace Gumo::P2P {

// What every garbage warning row above a field answers, whichever rules its field plays: the
// gauge it shows, where its icons stand and the texture they come from.
class WarningOjama2PBase : public DrawList::Obj {
public:
    using DrawList::Obj::Obj;

    // Whether the icons are drawn as four-block warning blocks rather than blob skin cells.
    [[nodiscard]] virtual bool UsesBlockIcons() const = 0;

    // Where icon `index` of the row is drawn this frame, in the row's drawing frame (its bottom
    // centre); false when no icon is drawn there.
    virtual bool GetIconPosition(Vec2* out, uint32_t index) const = 0;
    virtual void SetIconSize(float width, float height) = 0;
    virtual void SetPosition(float x, float y) = 0;
    [[nodiscard]] virtual OjamaGauge::GumoOjamaGaugeBase* GetOjamaGauge() const = 0;
    virtual void BindIconTexture() = 0;
};

}  // namespace Gumo::P2P
