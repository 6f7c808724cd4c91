#include "engine/ui/text/text_cast_draw_hook.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/transform.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/text/deco_manager.h"
#include "engine/ui/text/text_decoration.h"
#include "engine/ui/text/text_object.h"
#include "engine/ui/text/text_texture.h"

namespace rk::ui {

// Image casts call AfterDraw; other casts with children call BeforeChildren.
void TextCastDrawHook::AfterDraw(const Orvanite::Cast& cast, Orvanite::DrawInterface& draw, void* context) {
    (void)context;
    OnDraw(cast, draw);
}

void TextCastDrawHook::BeforeChildren(const Orvanite::Cast& cast, Orvanite::DrawInterface& draw, void* context) {
    (void)context;
    if (cast.GetKind() != Orvanite::kCastKindImage) OnDraw(cast, draw);
}

void TextCastDrawHook::OnDraw(const Orvanite::Cast& cast, Orvanite::DrawInterface& draw) const {
    auto* renderer = dynamic_cast<OrvaniteRenderer*>(&draw);
    const TextTexture* texture = owner_.texture_.get();
    if (!visible || renderer == nullptr || texture == nullptr) {
        return;
    }
    const std::array<float, 3> at = cast.GetWorldPositionCached();
    float px = 0.0f;
    float py = 0.0f;
    // A cast placed by a pivot point of its own is moved back by that point, as its quad is.
    const std::array<float, 2> pivot = cast.GetPivotPoint();
    Orvanite::GetPivotOffset(cast.GetPivotType(), cast.GetWidth(), cast.GetHeight(), pivot[0], pivot[1], &px, &py);
    float x = at[0] - px;
    float y = at[1] - py;
    if (!smoothPosition) {
        // Whole drawn pixels, so that glyphs rasterised for the drawn size meet the pixels
        // they were made for.
        const float scale = texture->GetRasterScale();
        x = std::floor(x * scale + 0.5f) / scale;
        y = std::floor(y * scale + 0.5f) / scale;
    }
    const int32_t decoIndex = texture->GetFormat().decoIndex;
    const DecoTechParam* record =
        owner_.decoration_ != nullptr && decoIndex >= 0 ? owner_.services_.decos->GetTechParam(decoIndex) : nullptr;
    if (record != nullptr && owner_.decoration_->Draw(*renderer, *texture, *record, x, y)) return;
    // The words fade with their cast (its colour's alpha, inherited from its parents).
    const auto alpha = static_cast<uint8_t>(cast.GetTransform().worldColor >> 24);
    (void)texture->DrawGlyphs(*renderer, x, y, alpha);
}

}  // namespace rk::ui
