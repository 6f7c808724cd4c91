#include "engine/ui/text/text_decoration.h"

#include <cmath>

#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/text/text_format.h"
#include "engine/ui/text/text_texture.h"
#include "platform/gpu/gpu_device.h"

namespace rk::ui {

namespace gpu = platform::gpu;

namespace {

constexpr float kCleared[4] = {0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

bool TextDecoration::Build(OrvaniteRenderer& renderer, const TextTexture& text, const DecoTechParam& record,
                           const DecoRect& area, const DecoRect& covered) {
    const auto width = static_cast<uint32_t>(covered.width);
    const auto height = static_cast<uint32_t>(covered.height);
    if (!images_.Create(decorator_.GetDevice(), width, height, true)) return false;
    const DecoSurface& plain = images_.GetImage(TextTextureBuilder::kPlain).surface;
    const DecoSurface& decorated = images_.GetImage(TextTextureBuilder::kDecorated).surface;
    gpu::DeviceContext* context = renderer.GetTarget().context;
    context->ClearRenderTargetView(plain.target, kCleared);
    context->ClearRenderTargetView(decorated.target, kCleared);
    // The glyphs go into the plain image with the covered rectangle's corner at its origin.
    OrvaniteRenderer glyphs(renderer.GetShaderSet());
    glyphs.SetSizeOverride(width, height);
    if (!glyphs.Begin({context, plain.target, width, height})) return false;
    (void)text.DrawGlyphs(glyphs, static_cast<float>(-covered.x), static_cast<float>(-covered.y));
    glyphs.End();
    const DecoRect inImage{area.x - covered.x, area.y - covered.y, area.width, area.height};
    return decorator_.Apply(context, plain, inImage, decorated, 0, 0, record);
}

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
    const DecoRect covered = DecoManager::GetDecoratedRect(record, area);
    const uint32_t version = text.GetBuildCount();
    if (!built_ || version != builtTextVersion_ || &record != builtRecord_ || covered.x != covered_.x ||
        covered.y != covered_.y || covered.width != covered_.width || covered.height != covered_.height) {
        images_.Invalidate();
    }
    if (images_.NeedsRender() || !built_) {
        renderer.Flush();
        built_ = Build(renderer, text, record, area, covered);
        images_.MarkRendered(built_);
        renderer.Resume();
        builtTextVersion_ = version;
        builtRecord_ = &record;
        covered_ = covered;
        ++builds_;
    }
    if (!built_) return false;
    renderer.DrawTextureQuad(images_.GetTexture().surface.view, x + static_cast<float>(covered.x),
                             y + static_cast<float>(covered.y), static_cast<float>(covered.width),
                             static_cast<float>(covered.height));
    return true;
}

}  // namespace rk::ui
