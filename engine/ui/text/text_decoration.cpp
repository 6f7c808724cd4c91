#include "engine/ui/text/text_decoration.h"

#include <cmath>
#include <cstring>

#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/text/text_format.h"
#include "engine/ui/text/text_texture.h"

namespace rk::ui {

namespace {

bool SameRect(const DecoRect& a, const DecoRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

bool TextDecoration::Draw(OrvaniteRenderer& renderer, const TextTexture& text, const DecoTechParam& record, float x,
                          float y) {
    // The glyphs stand in the text's whole area (aligned within it), so the area is what the
    // decoration grows from.
    const std::array<int32_t, 2> size = {text.GetFormat().areaWidth, text.GetFormat().areaHeight};
    if (!decorator_.IsReady() || renderer.IsWritingMask() || renderer.GetTarget().context == nullptr || size[0] <= 0 ||
        size[1] <= 0) {
        return false;
    }
    const std::array<float, 2> offset = text.GetAreaOffset();
    const DecoRect area{static_cast<int32_t>(std::floor(offset[0])), static_cast<int32_t>(std::floor(offset[1])),
                        size[0], size[1]};
    // The image is the grown area taken up to even sizes, the area centred in it (on whole
    // pixels, so the glyphs stay sharp).
    const TextTextureSizeRequest request{static_cast<uint32_t>(size[0]), static_cast<uint32_t>(size[1]), &record};
    const std::array<uint32_t, 2> imageSize = GetTextTextureSize(request);
    const std::array<float, 2> centred = GetTextTextureOffset(request);
    const DecoRect inImage{static_cast<int32_t>(std::floor(centred[0])), static_cast<int32_t>(std::floor(centred[1])),
                           size[0], size[1]};
    const uint32_t version = text.GetBuildCount();
    if (!built_ || version != builtTextVersion_ || &record != builtRecord_ || !SameRect(area, area_)) {
        images_.Invalidate();
        const std::string_view name(record.name, strnlen(record.name, sizeof(record.name)));
        built_ = images_.Create(decorator_.GetDevice(), imageSize[0], imageSize[1], true, name) &&
                 images_.Update(renderer, text, static_cast<float>(inImage.x - area.x),
                                static_cast<float>(inImage.y - area.y), &decorator_, &record, inImage);
        builtTextVersion_ = version;
        builtRecord_ = &record;
        area_ = area;
        placed_ = {area.x - inImage.x, area.y - inImage.y};
        ++builds_;
    }
    if (!built_) return false;
    renderer.DrawTextureQuad(images_.GetTexture().surface.view, x + static_cast<float>(placed_[0]),
                             y + static_cast<float>(placed_[1]), static_cast<float>(images_.GetWidth()),
                             static_cast<float>(images_.GetHeight()));
    return true;
}

}  // namespace rk::ui
